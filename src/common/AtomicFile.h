#pragma once

#include "common/Limits.h"
#include "common/Result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// The steps of a save that can fail or be cut short by a crash, in the order they run.
enum class SaveStep {
    CreateTemporary,   // a fresh temporary file or folder beside the destination
    WriteFile,         // one file's bytes, flushed to the disk
    CarryEarlierFiles, // the folder's other files, linked into the new folder
    Exchange,          // the new folder and the old one trade places in one step
    MoveEarlierAside,  // where the system cannot exchange: the old folder moves aside...
    MoveNewIntoPlace,  // ...and the new one takes its name
    RestoreEarlier,    // after a failure of the step before: the old folder back
    RenameIntoPlace,   // a single file over its destination
    RemoveEarlier,     // what the save replaced
};

// What tests change in a save: `beforeStep` runs before each step and makes it fail as the system
// would by returning false; throwing from it stops the save where a crash would, without any
// clean-up. `exchangeAvailable` false takes the way of systems that cannot exchange two folders.
struct SaveSeams {
    std::function<bool(SaveStep)> beforeStep;
    bool exchangeAvailable = true;
};

// Writes the whole file beside its destination under a fresh temporary name, created exclusively so
// that no link planted there is followed, flushes it, then renames it over the destination: a crash
// or a full disk never leaves a half-written document. The destination must be a regular file its
// owner may write, or absent; a folder or link in its place is refused. The file keeps the mode and
// owner of the one it replaces; a new file is never wider than `newModeLike`, where that file exists,
// nor than the umask allows. The temporary file never outlives a failure.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 const SaveSeams& seams = {}, const std::filesystem::path& newModeLike = {});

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

// Finishes what a save cut short by a crash left in `folder`: hidden temporaries of the saves above
// are removed, and an earlier folder moved aside comes back where nothing took its place. Only names of
// their own making are touched; the caller holds the project's lock, so no save is under way.
void finishInterruptedSaves(const std::filesystem::path& folder);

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
