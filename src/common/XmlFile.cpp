#include "common/XmlFile.h"

#include "common/AtomicFile.h"
#include "common/MessageNumbers.h"

#include <sstream>

namespace velloran {
namespace {

void lineAndColumn(const std::string& bytes, std::ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const auto end =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), bytes.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

} // namespace

Failure notWellFormed(const std::filesystem::path& path, pugi::xml_parse_status status, int line,
                      int column) {
    return Failure{msg::XmlStatusFirst + static_cast<int>(status), {path.string(), line, column}};
}

LoadedXml loadXmlFile(const std::filesystem::path& path) {
    LoadedXml loaded;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return loaded;
    auto bytes = readWholeFile(path);
    if (!bytes) {
        loaded.parseError = bytes.error();
        return loaded;
    }
    auto document = std::make_unique<pugi::xml_document>();
    const auto result =
        document->load_buffer(bytes.value().data(), bytes.value().size(),
                              pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single);
    if (!result) {
        int line = 0;
        int column = 0;
        lineAndColumn(bytes.value(), result.offset, line, column);
        loaded.parseError = notWellFormed(path, result.status, line, column);
        return loaded;
    }
    loaded.document = std::move(document);
    return loaded;
}

pugi::xml_node firstNode(const pugi::xml_document& document) {
    return document.first_child();
}

std::optional<std::string> childText(pugi::xml_node parent, const char* name) {
    const pugi::xml_node element = parent.child(name);
    if (!element)
        return std::nullopt;
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return std::nullopt;
        text += child.value();
    }
    return text;
}

std::string xmlText(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Result<void> saveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path) {
    return writeFileAtomically(path, xmlText(document));
}

} // namespace velloran
