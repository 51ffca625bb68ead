#pragma once

#include <filesystem>
#include <string>

namespace velloran::test {

// A relative path written with "/" as the system writes it: with "\" on Windows.
inline std::string nativePath(const std::string& path) {
    return std::filesystem::path(path).make_preferred().string();
}

} // namespace velloran::test
