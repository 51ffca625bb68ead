#include "common/SaveSteps.h"

#include "common/FileDescriptor.h"
#include "text/MessageCatalogue.h"

namespace velloran::files {
namespace {

namespace fs = std::filesystem;

std::error_code writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long long written = writeSome(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace

std::error_code stepRefused(const SaveSeams& seams, SaveStep step) {
    if (!seams.beforeStep || seams.beforeStep(step))
        return {};
    return std::make_error_code(std::errc::io_error);
}

void removeQuietly(const Folder& folder, const std::string& name) {
    removeIn(folder, name);
}

std::error_code writeNewFile(const Folder& folder, const std::string& name, std::string_view bytes,
                             const ModePlan& mode, const SaveSeams& seams) {
    FileDescriptor fd(createFileIn(folder, name));
    if (fd.get() < 0)
        return lastError();
    mode.apply(fd.get());
    std::error_code error = stepRefused(seams, SaveStep::WriteFile);
    if (!error)
        error = writeAll(fd.get(), bytes);
    // on the disk before the rename, so that a power cut cannot leave an empty file in its place
    if (!error && syncFile(fd.get()) != 0)
        error = lastError();
    if (const auto closed = fd.close(); !error)
        error = closed;
    if (error)
        removeQuietly(folder, name);
    return error;
}

Failure cannotWrite(const fs::path& path, const std::error_code& error) {
    return Failure{msg::CannotWrite, {path.string(), error.message()}};
}

Result<EntryInfo> refuseAnythingButAFile(const Folder& folder, const std::string& name) {
    EntryInfo info;
    const fs::path path = folder / name;
    if (const auto error = describeIn(folder, name, info))
        return cannotWrite(path, error);
    switch (info.kind) {
    case FileKind::Missing:
        return info;
    case FileKind::RegularFile:
        if ((info.mode & 0200) == 0)
            return Failure{msg::WriteReadOnly, {path.string()}};
        return info;
    case FileKind::Folder:
        return Failure{msg::WriteOverFolder, {path.string()}};
    case FileKind::Link:
        return Failure{msg::WriteOverLink, {path.string()}};
    default:
        return Failure{msg::WriteOverNonFile, {path.string()}};
    }
}

unsigned permissionsLike(const fs::path& like) {
    std::error_code error;
    const fs::file_status status = like.empty() ? fs::file_status() : fs::status(like, error);
    if (error || !fs::is_regular_file(status))
        return 07777;
    return static_cast<unsigned>(status.permissions() & fs::perms::mask);
}

std::error_code renameStep(const Folder& folder, const std::string& from, const std::string& to,
                           const SaveSeams& seams, SaveStep step) {
    std::error_code error = stepRefused(seams, step);
    if (!error)
        error = renameIn(folder, from, folder, to);
    return error;
}

} // namespace velloran::files
