#include "common/FileSystemCalls.h"
#include "common/SaveTurn.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <io.h>
#include <mutex>
#include <share.h>
#include <sys/stat.h>
#include <thread>

namespace velloran::files {

namespace fs = std::filesystem;

std::optional<Folder> openFolder(const fs::path& path, std::error_code& error) {
    const fs::path folder = path.empty() ? fs::path(".") : path;
    if (!fs::is_directory(folder, error)) {
        if (!error)
            error = std::make_error_code(std::errc::not_a_directory);
        return std::nullopt;
    }
    return std::optional<Folder>(std::in_place, -1, folder);
}

std::optional<Folder> openFolderIn(const Folder& parent, const std::string& name, std::error_code& error) {
    const fs::file_status status = fs::symlink_status(parent / name, error);
    if (error)
        return std::nullopt;
    if (!fs::is_directory(status)) {
        error = std::make_error_code(fs::is_symlink(status) ? std::errc::too_many_symbolic_link_levels
                                                            : std::errc::not_a_directory);
        return std::nullopt;
    }
    return std::optional<Folder>(std::in_place, -1, parent / name);
}

int createFileIn(const Folder& folder, const std::string& name) {
    int fd = -1;
    // _O_EXCL fails on anything already there, a reparse point included, so nothing planted is followed
    _wsopen_s(&fd, (folder / name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
              _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return fd;
}

int openFileIn(const Folder& folder, const std::string& name) {
    int fd = -1;
    _wsopen_s(&fd, (folder / name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    return fd;
}

int openForReading(const fs::path& path) {
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    return fd;
}

namespace {

EntryInfo infoOf(const struct _stat64& status) {
    const auto type = status.st_mode & _S_IFMT;
    EntryInfo info;
    info.kind = type == _S_IFREG   ? FileKind::RegularFile
                : type == _S_IFDIR ? FileKind::Folder
                                   : FileKind::Other;
    info.mode = static_cast<unsigned>(status.st_mode & 0777);
    info.size = static_cast<std::uintmax_t>(status.st_size);
    return info;
}

} // namespace

std::error_code describeOpen(int fd, EntryInfo& info) {
    struct _stat64 status {};
    if (_fstat64(fd, &status) != 0)
        return lastError();
    info = infoOf(status);
    return {};
}

std::error_code describeIn(const Folder& folder, const std::string& name, EntryInfo& info) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder / name, error);
    info = EntryInfo{};
    if (status.type() == fs::file_type::not_found)
        return {};
    if (error)
        return error;
    info.kind = fs::is_regular_file(status) ? FileKind::RegularFile
                : fs::is_directory(status)  ? FileKind::Folder
                : fs::is_symlink(status)    ? FileKind::Link
                                            : FileKind::Other;
    info.mode = static_cast<unsigned>(status.permissions() & fs::perms::mask);
    return {};
}

std::error_code describeFolder(const Folder& folder, EntryInfo& info) {
    std::error_code error;
    const fs::file_status status = fs::status(folder.path(), error);
    info = EntryInfo{};
    info.kind = FileKind::Folder;
    info.mode = static_cast<unsigned>(status.permissions() & fs::perms::mask);
    return error;
}

// Without folder handles there is nothing to compare; the name is taken as it stands.
bool sameEntry(const EntryInfo&, const EntryInfo&) {
    return true;
}

std::error_code makeFolderIn(const Folder& folder, const std::string& name) {
    std::error_code error;
    if (!fs::create_directory(folder / name, error) && !error)
        error = std::make_error_code(std::errc::file_exists);
    return error;
}

// Windows refuses to replace a file that someone holds open for a moment (a virus scanner, the search
// indexer, another save renaming onto it) with "access denied": the rename is tried again for a while.
std::error_code renameIn(const Folder& from, const std::string& fromName, const Folder& to,
                         const std::string& toName) {
    constexpr int Attempts = 200;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        fs::rename(from / fromName, to / toName, error);
        if (error != std::errc::permission_denied)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return error;
}

// Windows has no exchange of two names; the caller moves the old folder aside instead.
std::error_code exchangeIn(const Folder&, const std::string&, const std::string&) {
    return std::make_error_code(std::errc::function_not_supported);
}

std::error_code removeIn(const Folder& folder, const std::string& name) {
    std::error_code error;
    fs::remove_all(folder / name, error);
    return error;
}

std::error_code linkIn(const Folder& from, const std::string& fromName, const Folder& to,
                       const std::string& toName) {
    std::error_code error;
    fs::create_hard_link(from / fromName, to / toName, error);
    return error;
}

std::error_code copyLinkIn(const Folder& from, const std::string& fromName, const Folder& to,
                           const std::string& toName) {
    std::error_code error;
    fs::copy_symlink(from / fromName, to / toName, error);
    return error;
}

std::vector<std::string> namesIn(const Folder& folder, std::error_code& error) {
    std::vector<std::string> names;
    fs::directory_iterator entries(folder.path(), error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error))
        names.push_back(entries->path().filename().string());
    return names;
}

// Windows keeps no permission bits beyond read-only, which a fresh file never has.
void setMode(int, const EntryInfo&) {}
void narrowMode(int, unsigned) {}
void setFolderMode(const Folder&, const EntryInfo&) {}
void narrowFolderMode(const Folder&, unsigned) {}

long long writeSome(int fd, const char* data, std::size_t count) {
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

long long readSome(int fd, char* data, std::size_t count) {
    return _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

int syncFile(int fd) {
    return _commit(fd);
}

int closeFile(int fd) {
    return _close(fd);
}

// NTFS journals its renames; there is no folder handle to flush.
void syncFolder(const Folder&) {}

// A folder is not renamed over an empty one: the name kept for it is freed first.
bool renameReplacesEmptyFolder() {
    return false;
}

namespace {

std::mutex& programSaves() {
    static std::mutex saves;
    return saves;
}

} // namespace

// Within this program only, since a folder handle cannot be locked here; between programs the
// project's lock keeps saves of one project apart.
SaveTurn::SaveTurn(const Folder&) {
    programSaves().lock();
}

SaveTurn::~SaveTurn() {
    programSaves().unlock();
}

} // namespace velloran::files
