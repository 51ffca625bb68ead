#pragma once

#include "common/Limits.h"
#include "common/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace velloran {

// Whether anything stands at `path`, a link to nothing included: only where nothing does is a
// document missing rather than unreadable.
bool somethingAt(const std::filesystem::path& path);

// Reads a whole regular file of at most `maxBytes` into the memory `buffer(size)` gives and returns
// the count read. A folder, pipe, device, dangling link or larger file is refused before anything is
// read, and a pipe never blocks; the failure names the file and why.
Result<std::size_t> readWholeFileInto(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                      const std::function<char*(std::size_t)>& buffer);

// Reads a whole file, as readWholeFileInto.
Result<std::string> readWholeFile(const std::filesystem::path& path,
                                  std::uintmax_t maxBytes = MaxDocumentBytes);

} // namespace velloran
