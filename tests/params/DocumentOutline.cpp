#include "DocumentOutline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace velloran::test {
namespace {

std::string describeChild(pugi::xml_node node) {
    if (node.type() == pugi::node_comment)
        return std::string("<!--") + node.value() + "-->";
    std::string line = std::string(node.name()) + "=";
    for (pugi::xml_node part : node.children())
        line +=
            part.type() == pugi::node_element ? std::string("<nested ") + part.name() + ">" : part.value();
    if (node.first_attribute())
        line += " <with attributes>";
    return line;
}

std::string describeTopLevel(pugi::xml_node node) {
    if (node.type() == pugi::node_element)
        return std::string("element ") + node.name();
    if (node.type() == pugi::node_declaration)
        return "<?xml declaration?>";
    return std::string("<!--") + node.value() + "-->";
}

} // namespace

std::vector<std::string> documentOutline(const std::filesystem::path& file) {
    pugi::xml_document document;
    const auto parsed =
        document.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments |
                                             pugi::parse_ws_pcdata_single | pugi::parse_declaration);
    EXPECT_TRUE(parsed) << file << ": " << parsed.description();
    std::vector<std::string> lines;
    for (pugi::xml_node node : document.children())
        lines.push_back(describeTopLevel(node));
    for (pugi::xml_node child : document.document_element().children())
        lines.push_back(describeChild(child));
    return lines;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TempDir::TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("velloran-params-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace velloran::test
