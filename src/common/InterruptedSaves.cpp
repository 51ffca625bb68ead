#include "common/InterruptedSaves.h"

#include "common/FileSystemCalls.h"
#include "common/SaveSteps.h"
#include "common/TemporaryNames.h"

#include <string>

namespace velloran {

using namespace files;

namespace {

// A save cut short between its two renames left the earlier folder aside: it goes back where its own
// folder is missing, and goes where the new folder took its place.
void restoreEarlierFolderUnlessReplaced(const Folder& folder, const std::string& aside,
                                        const std::string& original) {
    EntryInfo standing;
    if (!describeIn(folder, original, standing) && standing.kind == FileKind::Missing)
        renameIn(folder, aside, folder, original);
    else
        removeQuietly(folder, aside);
}

// A hidden temporary of ours that a crash left: a temporary file or new folder goes; an earlier folder
// moved aside is restored or removed.
void finishInterruptedSave(const Folder& folder, const std::string& entry) {
    EntryInfo info;
    if (describeIn(folder, entry, info))
        return;
    if (info.kind == FileKind::RegularFile && ownTemporaryOf(entry, TemporaryFileEnding)) {
        removeQuietly(folder, entry);
        return;
    }
    if (info.kind != FileKind::Folder)
        return;
    if (ownTemporaryOf(entry, NewFolderEnding))
        removeQuietly(folder, entry);
    else if (const auto original = ownTemporaryOf(entry, EarlierFolderEnding))
        restoreEarlierFolderUnlessReplaced(folder, entry, *original);
}

} // namespace

void finishInterruptedSaves(const std::filesystem::path& folder) {
    std::error_code error;
    const auto opened = openFolder(folder, error);
    if (!opened)
        return;
    for (const std::string& entry : namesIn(*opened, error))
        finishInterruptedSave(*opened, entry);
}

} // namespace velloran
