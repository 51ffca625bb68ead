#pragma once

#include "compiler/Banks.h"

#include <filesystem>

namespace velloran::test {

// Images the converter accepts, compiled once from the compiler tests' project of one device, found
// from the calling test folder's data: for tests whose subject only sends or checks images.
inline const compiler::CompiledBanks& smallProjectImages() {
    static const compiler::CompiledBanks banks =
        compiler::Compile_Banks(std::filesystem::path(VELLORAN_TEST_DATA) / ".." / ".." / "compiler" /
                                "data" / "one-device")
            .value();
    return banks;
}

} // namespace velloran::test
