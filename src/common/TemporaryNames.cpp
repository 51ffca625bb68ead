#include "common/TemporaryNames.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>

namespace velloran::files {

constexpr std::size_t UniquePartLength = 12;

std::string siblingName(const std::string& name, std::string_view ending) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random(std::random_device{}());
    char unique[UniquePartLength + 1];
    std::snprintf(unique, sizeof unique, "%08x%04x", static_cast<unsigned>(random()), counter++ & 0xFFFFu);
    // built by appending: GCC 12 at -O3 takes "." + std::string for an overlapping copy (-Wrestrict)
    std::string sibling = ".";
    sibling.append(name).append(".").append(unique).append(ending);
    return sibling;
}

std::optional<std::string> ownTemporaryOf(const std::string& name, std::string_view ending) {
    const std::size_t fixed = 1 + 1 + UniquePartLength + ending.size();
    if (name.size() <= fixed || name[0] != '.' || !name.ends_with(ending))
        return std::nullopt;
    const std::size_t unique = name.size() - ending.size() - UniquePartLength;
    if (name[unique - 1] != '.' ||
        !std::all_of(name.begin() + static_cast<long>(unique), name.end() - static_cast<long>(ending.size()),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c); }))
        return std::nullopt;
    return name.substr(1, unique - 2);
}

} // namespace velloran::files
