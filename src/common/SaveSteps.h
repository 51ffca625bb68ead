#pragma once

#include "common/FileSystemCalls.h"
#include "common/Result.h"
#include "common/SaveSeams.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The steps both saves are made of: writing a new file whole, renaming, and judging what a save
// may replace.
namespace velloran::files {

// A step a test made fail reports the system's input/output error.
std::error_code stepRefused(const SaveSeams& seams, SaveStep step);

void removeQuietly(const Folder& folder, const std::string& name);

// The mode a written file takes: that of the file it replaces, or no wider than `atMost`.
struct ModePlan {
    std::optional<EntryInfo> replaced;
    unsigned atMost = 07777;

    void apply(int fd) const {
        if (replaced)
            setMode(fd, *replaced);
        else
            narrowMode(fd, atMost);
    }
};

// Creates `name`, which must not exist, and writes it whole onto the disk; on failure it is removed.
std::error_code writeNewFile(const Folder& folder, const std::string& name, std::string_view bytes,
                             const ModePlan& mode, const SaveSeams& seams);

Failure cannotWrite(const std::filesystem::path& path, const std::error_code& error);

// A document or image replaces a regular file or nothing: never a folder, and never a link, whose
// target may lie outside the project. A file without its owner's write permission is kept as it is.
Result<EntryInfo> refuseAnythingButAFile(const Folder& folder, const std::string& name);

// The permission bits of `like`, for a file that replaces none; all of them when there is no such file.
unsigned permissionsLike(const std::filesystem::path& like);

std::error_code renameStep(const Folder& folder, const std::string& from, const std::string& to,
                           const SaveSeams& seams, SaveStep step);

} // namespace velloran::files
