#pragma once

#include "common/Result.h"
#include "common/SaveSeams.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

struct FileContent {
    std::string name; // inside the folder
    std::string_view bytes;
};

// Replaces the named files of `folder` together: they are written into a fresh sibling folder, which
// also takes the folder's other files, and the two folders then trade places in one step. After a
// crash at any point the folder holds either all earlier files or all new ones. Where the system
// cannot exchange two folders, the old one is moved aside and put back on any failure. A failure
// says what is on disk. The folder is created when missing; a link in its place, or a folder or link
// in the place of one of the files, is refused. Saves into folders of one parent take turns (on
// Windows only within one program), so that two at once never lose the folder's other files. Modes
// are kept as by writeFileAtomically, the folder's own included. Every name is taken relative to
// folders opened once, never through a link, so that a folder swapped meanwhile never redirects a
// write.
Result<void> replaceFilesTogether(const std::filesystem::path& folder, const std::vector<FileContent>& files,
                                  const SaveSeams& seams = {}, const std::filesystem::path& newModeLike = {});

} // namespace velloran
