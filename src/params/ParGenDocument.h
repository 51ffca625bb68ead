#pragma once

#include "common/Result.h"
#include "common/XmlFile.h"
#include "params/ParGenRecord.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>

namespace velloran {

struct ParGenLoad {
    ParGenRecord record;
    std::optional<XmlParseError> parseError; // the file is not well-formed XML; `record` holds the defaults
};

// Reads ParGen.xml. A missing file, a missing element or a value that does not apply gives that
// field's default; the document's first node is its root whatever it is.
ParGenLoad loadParGen(const std::filesystem::path& file);

// The record from a document root; the band's lists are rebuilt before the data rates are matched.
ParGenRecord parGenFromRoot(pugi::xml_node root);

// Writes the whole document: root Par_Gen, the version comment, the 51 elements in order, nothing else.
Result<void> saveParGen(const ParGenRecord& record, const std::filesystem::path& file);

} // namespace velloran
