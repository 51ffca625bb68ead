#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace velloran {

// Writes the whole file beside its destination under a temporary name, flushes it, then renames it
// over the destination: a crash or a full disk never leaves a half-written document or image.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Writes several files so that either all of them are replaced or none is: every file is first
// written in full under a temporary name, and only then are they renamed into place.
struct FileContent {
    std::filesystem::path path;
    std::string_view bytes;
};
Result<void> writeFilesAtomically(const std::vector<FileContent>& files);

// Reads a whole file; the failure names the file when it cannot be read.
Result<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace velloran
