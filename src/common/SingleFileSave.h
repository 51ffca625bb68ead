#pragma once

#include "common/Result.h"
#include "common/SaveSeams.h"

#include <filesystem>
#include <string_view>

namespace velloran {

// Writes the whole file beside its destination under a fresh temporary name, created exclusively so
// that no link planted there is followed, flushes it, then renames it over the destination: a crash
// or a full disk never leaves a half-written document. The destination must be a regular file its
// owner may write, or absent; a folder or link in its place is refused. The file keeps the mode and
// owner of the one it replaces; a new file is never wider than `newModeLike`, where that file exists,
// nor than the umask allows. The temporary file never outlives a failure.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 const SaveSeams& seams = {}, const std::filesystem::path& newModeLike = {});

} // namespace velloran
