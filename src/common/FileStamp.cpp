#include "common/FileStamp.h"

#include "common/FileReading.h"

#include <string_view>

namespace velloran {
namespace {

// FNV-1a: fast, and no two versions of a document a user makes collide by chance.
std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

FileStamp FileStamp::of(const std::filesystem::path& file) {
    FileStamp stamp;
    stamp.present = somethingAt(file);
    const auto bytes = stamp.present ? readWholeFile(file) : Result<std::string>(std::string());
    stamp.readable = bytes.ok() && stamp.present;
    if (stamp.readable) {
        stamp.size = bytes.value().size();
        stamp.hash = hashOf(bytes.value());
    }
    return stamp;
}

} // namespace velloran
