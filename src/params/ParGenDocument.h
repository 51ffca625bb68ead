#pragma once

#include "common/Result.h"
#include "common/XmlFile.h"
#include "params/ParGenRecord.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

// The parameter document's name in a project folder.
inline constexpr const char* ParGenFileName = "ParGen.xml";

struct ParGenLoad {
    ParGenRecord record;
    std::optional<Failure> parseError; // the file is not well-formed XML; `record` holds the defaults
    // texts the editor could not hold, which no project may carry: a list's item in other letter case
    // or with blanks, an index outside its list
    std::vector<Failure> refused;
};

// Reads ParGen.xml. A missing file, a missing element or a value that does not apply gives that
// field's default; the document's first node is its root whatever it is.
ParGenLoad loadParGen(const std::filesystem::path& file);

// The whole document: root Par_Gen, the version comment, the elements of parGenElements() in order,
// nothing else.
std::string parGenText(const ParGenRecord& record);

// Writes parGenText whole, replacing the file, under the lock of the folder's project.
Result<void> saveParGen(const ParGenRecord& record, const std::filesystem::path& file);

} // namespace velloran
