#include "common/FolderSwap.h"

#include "common/FileDescriptor.h"
#include "common/SaveSteps.h"
#include "common/SaveTurn.h"
#include "common/TemporaryNames.h"
#include "text/MessageCatalogue.h"

#include <algorithm>

namespace velloran {

using namespace files;

namespace {

namespace fs = std::filesystem;

// The system cannot exchange these two names, though it could rename them one after the other.
bool exchangeUnsupported(const std::error_code& error) {
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported;
}

// A folder may be searched by whoever may read its files.
unsigned folderPermissionsLike(unsigned filePermissions) {
    return filePermissions | ((filePermissions & 0444) >> 2);
}

struct FolderSave {
    const Folder& parent;
    const std::string name; // the folder replaced, inside `parent`
    const std::vector<FileContent>& files;
    const SaveSeams& seams;
    unsigned newFileMode; // the most a file that replaces none may allow

    fs::path folder() const { return parent / name; }
    Failure unchanged(const fs::path& what, const std::error_code& error) const {
        return Failure{msg::FilesUnchanged, {what.string(), error.message(), folder().string()}};
    }
    bool isReplaced(const std::string& entry) const {
        return std::ranges::any_of(files, [&](const FileContent& file) { return entry == file.name; });
    }
};

// An empty folder beside the saved one under a fresh name.
Result<std::string> createSiblingFolder(const FolderSave& save, std::string_view ending) {
    constexpr int Attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string fresh = siblingName(save.name, ending);
        error = stepRefused(save.seams, SaveStep::CreateTemporary);
        // creating a folder never follows a link, and fails on any name already taken
        if (!error)
            error = makeFolderIn(save.parent, fresh);
        if (!error)
            return fresh;
        if (error != std::errc::file_exists)
            break;
    }
    return save.unchanged(save.folder(), error);
}

std::error_code copyFileIn(const Folder& from, const std::string& name, const Folder& to) {
    FileDescriptor source(openFileIn(from, name));
    EntryInfo info;
    if (source.get() < 0)
        return lastError();
    if (auto error = describeOpen(source.get(), info))
        return error;
    std::string bytes(static_cast<std::size_t>(info.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long count = readSome(source.get(), bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(count);
    }
    return writeNewFile(to, name, bytes, ModePlan{info, 07777}, {});
}

// One entry of the earlier folder goes along: a file as a hard link where the system allows, so no
// data is copied; a folder with all it holds; a link as a link.
std::error_code carryEntry(const Folder& from, const std::string& name, const Folder& to) {
    EntryInfo info;
    if (auto error = describeIn(from, name, info))
        return error;
    switch (info.kind) {
    case FileKind::RegularFile:
        return linkIn(from, name, to, name) ? copyFileIn(from, name, to) : std::error_code();
    case FileKind::Link:
        return copyLinkIn(from, name, to, name);
    case FileKind::Folder: {
        std::error_code error = makeFolderIn(to, name);
        const auto source = error ? std::nullopt : openFolderIn(from, name, error);
        const auto target = error ? std::nullopt : openFolderIn(to, name, error);
        if (error)
            return error;
        setFolderMode(*target, info);
        for (const std::string& entry : namesIn(*source, error))
            error = error ? error : carryEntry(*source, entry, *target);
        return error;
    }
    case FileKind::Missing:
        return {}; // removed meanwhile by someone else
    default:
        return std::make_error_code(std::errc::operation_not_supported);
    }
}

std::error_code carryEarlierFiles(const FolderSave& save, const Folder& earlier, const Folder& fresh) {
    if (auto refused = stepRefused(save.seams, SaveStep::CarryEarlierFiles))
        return refused;
    std::error_code error;
    for (const std::string& entry : namesIn(earlier, error)) {
        if (!error && !save.isReplaced(entry))
            error = carryEntry(earlier, entry, fresh);
    }
    return error;
}

// The new folder's files written; a failure removes it and says the folder is unchanged.
Result<void> fillNewFolder(const FolderSave& save, const Folder& fresh, const Folder* earlier) {
    EntryInfo earlierInfo;
    if (earlier && !describeFolder(*earlier, earlierInfo))
        setFolderMode(fresh, earlierInfo);
    else
        narrowFolderMode(fresh, folderPermissionsLike(save.newFileMode));
    for (const FileContent& file : save.files) {
        ModePlan mode{std::nullopt, save.newFileMode};
        if (earlier) {
            if (auto replaced = refuseAnythingButAFile(*earlier, file.name); !replaced)
                return replaced.error();
            else if (replaced.value().kind == FileKind::RegularFile)
                mode.replaced = replaced.value();
        }
        if (const auto error = writeNewFile(fresh, file.name, file.bytes, mode, save.seams))
            return save.unchanged(save.folder() / file.name, error);
    }
    if (earlier) {
        if (const auto error = carryEarlierFiles(save, *earlier, fresh))
            return save.unchanged(save.folder(), error);
    }
    syncFolder(fresh);
    return {};
}

// The hidden new folder, written whole with the earlier folder's other files and mode.
Result<std::string> prepareNewFolder(const FolderSave& save, const Folder* earlier, EntryInfo& freshInfo) {
    auto fresh = createSiblingFolder(save, NewFolderEnding);
    if (!fresh)
        return fresh;
    std::error_code error;
    const auto opened = openFolderIn(save.parent, fresh.value(), error);
    if (!error)
        error = describeFolder(*opened, freshInfo);
    const Result<void> filled =
        error ? save.unchanged(save.folder(), error) : fillNewFolder(save, *opened, earlier);
    if (!filled) {
        removeQuietly(save.parent, fresh.value());
        return filled.error();
    }
    return fresh;
}

// Whether `name` still names the folder this save made: one swapped in meanwhile is never put in place.
std::error_code stillOurs(const FolderSave& save, const std::string& name, const EntryInfo& ours) {
    EntryInfo found;
    if (auto error = describeIn(save.parent, name, found))
        return error;
    return sameEntry(found, ours) ? std::error_code()
                                  : std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

void removeEarlier(const FolderSave& save, const std::string& earlier) {
    syncFolder(save.parent);
    // a failure here leaves a hidden folder with the earlier files behind; the next save removes it
    if (!stepRefused(save.seams, SaveStep::RemoveEarlier))
        removeQuietly(save.parent, earlier);
}

// The new folder could not take the folder's name: the earlier folder, moved aside, takes it back and
// the folder is unchanged. Where even that fails, the failure says where the earlier files are.
Failure putEarlierFolderBack(const FolderSave& save, const std::string& aside, const std::string& fresh,
                             const std::error_code& why) {
    if (renameStep(save.parent, aside, save.name, save.seams, SaveStep::RestoreEarlier))
        return Failure{
            msg::EarlierFilesAside,
            {save.folder().string(), why.message(), save.folder().string(), (save.parent / aside).string()}};
    removeQuietly(save.parent, fresh);
    return save.unchanged(save.folder(), why);
}

// Where the system cannot exchange: the old folder moves aside and comes back on any failure. A crash
// between the two renames leaves the old folder aside, which the next save under the project's lock
// puts back (finishInterruptedSaves).
Result<void> moveAsideAndReplace(const FolderSave& save, const std::string& fresh,
                                 const EntryInfo& freshInfo) {
    const auto aside = createSiblingFolder(save, EarlierFolderEnding);
    if (!aside) {
        removeQuietly(save.parent, fresh);
        return aside.error();
    }
    // a folder may be renamed over an empty one, which keeps the name ours
    if (!renameReplacesEmptyFolder())
        removeQuietly(save.parent, aside.value());
    std::error_code error = stillOurs(save, fresh, freshInfo);
    if (!error)
        error = renameStep(save.parent, save.name, aside.value(), save.seams, SaveStep::MoveEarlierAside);
    if (error) {
        removeQuietly(save.parent, fresh);
        removeQuietly(save.parent, aside.value());
        return save.unchanged(save.folder(), error);
    }
    if (const auto moved = renameStep(save.parent, fresh, save.name, save.seams, SaveStep::MoveNewIntoPlace))
        return putEarlierFolderBack(save, aside.value(), fresh, moved);
    removeEarlier(save, aside.value());
    return {};
}

Result<void> exchangeWithNew(const FolderSave& save, const std::string& fresh, const EntryInfo& freshInfo) {
    if (save.seams.exchangeAvailable) {
        std::error_code error = stepRefused(save.seams, SaveStep::Exchange);
        if (!error)
            error = stillOurs(save, fresh, freshInfo);
        if (!error)
            error = exchangeIn(save.parent, fresh, save.name);
        if (!error) {
            removeEarlier(save, fresh);
            return {};
        }
        if (!exchangeUnsupported(error)) {
            removeQuietly(save.parent, fresh);
            return save.unchanged(save.folder(), error);
        }
    }
    return moveAsideAndReplace(save, fresh, freshInfo);
}

Result<void> moveNewIntoPlace(const FolderSave& save, const std::string& fresh, const EntryInfo& freshInfo) {
    std::error_code error = stillOurs(save, fresh, freshInfo);
    if (!error)
        error = renameStep(save.parent, fresh, save.name, save.seams, SaveStep::MoveNewIntoPlace);
    if (error) {
        removeQuietly(save.parent, fresh);
        return save.unchanged(save.folder(), error);
    }
    syncFolder(save.parent);
    return {};
}

} // namespace

Result<void> replaceFilesTogether(const fs::path& folder, const std::vector<FileContent>& files,
                                  const SaveSeams& seams, const fs::path& newModeLike) {
    std::error_code error;
    const auto parent = openFolder(folder.parent_path(), error);
    if (!parent)
        return Failure{msg::CannotCreateFolder, {folder.string(), error.message()}};
    const SaveTurn turn(*parent);
    const FolderSave save{*parent, folder.filename().string(), files, seams, permissionsLike(newModeLike)};
    EntryInfo status;
    if (const auto described = describeIn(*parent, save.name, status))
        return Failure{msg::CannotCreateFolder, {folder.string(), described.message()}};
    if (status.kind == FileKind::Link)
        return Failure{msg::FolderIsLink, {folder.string()}};
    const bool exists = status.kind != FileKind::Missing;
    if (exists && status.kind != FileKind::Folder)
        return Failure{msg::CannotCreateFolder,
                       {folder.string(), std::make_error_code(std::errc::not_a_directory).message()}};
    const auto earlier = exists ? openFolderIn(*parent, save.name, error) : std::nullopt;
    if (exists && !earlier)
        return save.unchanged(folder, error);
    EntryInfo freshInfo;
    const auto fresh = prepareNewFolder(save, earlier ? &*earlier : nullptr, freshInfo);
    if (!fresh)
        return fresh.error();
    return exists ? exchangeWithNew(save, fresh.value(), freshInfo)
                  : moveNewIntoPlace(save, fresh.value(), freshInfo);
}

} // namespace velloran
