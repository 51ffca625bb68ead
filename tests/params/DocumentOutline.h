#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace velloran::test {

// A document as lines to compare: its top-level nodes, then every child of its first element as
// "name=text" (or the comment), with attributes and nested elements marked, so that two documents
// compare equal only when they hold the same nodes in the same order with the same texts.
std::vector<std::string> documentOutline(const std::filesystem::path& file);

// Reads a whole file as bytes.
std::string fileBytes(const std::filesystem::path& file);

// A fresh, empty folder under the system's temporary folder, removed again on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace velloran::test
