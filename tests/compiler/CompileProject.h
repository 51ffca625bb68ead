#pragma once

#include "compiler/Banks.h"
#include "support/FailureText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velloran::test {

// The two documents of a project; a document left out is a file the project does not have.
struct ProjectDocuments {
    std::optional<std::string> parGen;
    std::optional<std::string> gateway;
};

inline void writeDocuments(const TempDir& dir, const ProjectDocuments& documents) {
    if (documents.parGen)
        dir.write("ParGen.xml", *documents.parGen);
    if (documents.gateway)
        dir.write("LoRaWAN_Gateway.xml", *documents.gateway);
}

inline Result<compiler::CompiledBanks> compileDocuments(const ProjectDocuments& documents) {
    const TempDir dir;
    writeDocuments(dir, documents);
    return compiler::Compile_Banks(dir.path());
}

// The images of a project that must compile; empty images (and a failed test) when it does not.
inline compiler::CompiledBanks compiledImages(const ProjectDocuments& documents) {
    auto banks = compileDocuments(documents);
    EXPECT_TRUE(banks.ok()) << test::englishText(banks.error());
    return banks.ok() ? banks.value() : compiler::CompiledBanks{};
}

} // namespace velloran::test
