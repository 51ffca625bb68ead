#pragma once

#include "common/Result.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

// Why a document could not be read, for the user: "file.xml, line 3, column 7: Error parsing ...".
// Its values are the file, the line and the column, in that order.
Failure notWellFormed(const std::filesystem::path& path, pugi::xml_parse_status status, int line, int column);

// A document read from disk. Comments are kept as nodes, because every reader takes the document's
// first node as its root whatever it is; an XML declaration is not a node. An element holding only
// blanks keeps them, as a text value is taken unchanged.
struct LoadedXml {
    std::unique_ptr<pugi::xml_document> document;
    std::optional<Failure> parseError; // set when the file is there but cannot be read or parsed
};

// Loads `path`. Where nothing is there, a null document and no error; a file that is there but
// cannot be read (a folder, a link to nothing, a pipe, too large, no permission) or is not a
// well-formed document gives the failure.
LoadedXml loadXmlFile(const std::filesystem::path& path);

// Parses a document held in memory as loadXmlFile parses one read from disk; null when it is not
// well-formed. For documents the program has just written itself.
std::unique_ptr<pugi::xml_document> parseXmlText(std::string_view text);

// The document's first node, the root of every document of this system, whatever its name or kind.
pugi::xml_node firstNode(const pugi::xml_document& document);

// The text of the first child element named `name`; nullopt when there is none, or when its content
// is not plain text. An empty element gives an empty text.
std::optional<std::string> childText(pugi::xml_node parent, const char* name);

// Serialises with tab indentation, UTF-8, no declaration; the writers add their own comment nodes.
std::string xmlText(const pugi::xml_document& document);

// Serialises and writes atomically.
Result<void> saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path);

} // namespace velloran
