#include "common/AtomicFile.h"

#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"
#include "common/SafetyMessages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#ifdef _WIN32
#include <chrono>
#include <io.h>
#include <mutex>
#include <share.h>
#include <thread>
#else
#include <dirent.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;

// ---- The system calls, one place per platform ----

enum class FileKind { Missing, RegularFile, Folder, Link, Other };

struct EntryInfo {
    FileKind kind = FileKind::Missing;
    unsigned mode = 0; // the permission bits
    std::uintmax_t size = 0;
    long long owner = -1;
    long long group = -1;
    std::uintmax_t device = 0; // with `inode`, which entry this is
    std::uintmax_t inode = 0;
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// A folder opened once: every name below it is taken relative to it, so that a folder swapped for a
// link meanwhile never redirects a write. Where the system has no folder handles, its path stands in.
class Folder {
public:
    Folder() = default;
    Folder(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}
    Folder& operator=(Folder&&) = delete;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    int fd_ = -1;
    fs::path path_;
};

#ifdef _WIN32

Folder::~Folder() = default;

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
constexpr bool RenameReplacesEmptyFolder = false;

// Saves into the folders of one parent take turns within this program, since a folder handle cannot
// be locked here; between programs the project's lock keeps saves of one project apart.
class SaveTurn {
public:
    explicit SaveTurn(const Folder&) : turn_(programSaves()) {}

private:
    static std::mutex& programSaves() {
        static std::mutex saves;
        return saves;
    }
    std::lock_guard<std::mutex> turn_;
};

#else

Folder::~Folder() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The folder the caller names, links on its way followed as the user set them up.
std::optional<Folder> openFolder(const fs::path& path, std::error_code& error) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError();
        return std::nullopt;
    }
    return std::optional<Folder>(std::in_place, fd, path);
}

// A folder inside `parent`, never through a link: a folder swapped for one is refused.
std::optional<Folder> openFolderIn(const Folder& parent, const std::string& name, std::error_code& error) {
    const int fd = ::openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = lastError();
        return std::nullopt;
    }
    return std::optional<Folder>(std::in_place, fd, parent / name);
}

int createFileIn(const Folder& folder, const std::string& name) {
    // O_EXCL fails on anything already there, a link included, and O_NOFOLLOW says so twice
    return ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int openFileIn(const Folder& folder, const std::string& name) {
    return ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

int openForReading(const fs::path& path) {
    // a pipe opens at once without a writer and reads as nothing; it is refused before any read
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

EntryInfo infoOf(const struct stat& status) {
    EntryInfo info;
    info.kind = S_ISREG(status.st_mode)   ? FileKind::RegularFile
                : S_ISDIR(status.st_mode) ? FileKind::Folder
                : S_ISLNK(status.st_mode) ? FileKind::Link
                                          : FileKind::Other;
    info.mode = static_cast<unsigned>(status.st_mode & 07777);
    info.size = static_cast<std::uintmax_t>(status.st_size);
    info.owner = status.st_uid;
    info.group = status.st_gid;
    info.device = status.st_dev;
    info.inode = status.st_ino;
    return info;
}

std::error_code describeOpen(int fd, EntryInfo& info) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return lastError();
    info = infoOf(status);
    return {};
}

// What stands under `name`, a link itself rather than where it points; Missing when nothing does.
std::error_code describeIn(const Folder& folder, const std::string& name, EntryInfo& info) {
    struct stat status {};
    info = EntryInfo{};
    if (::fstatat(folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        info = infoOf(status);
    else if (errno != ENOENT)
        return lastError();
    return {};
}

std::error_code describeFolder(const Folder& folder, EntryInfo& info) {
    return describeOpen(folder.fd(), info);
}

bool sameEntry(const EntryInfo& first, const EntryInfo& second) {
    return first.kind == second.kind && first.device == second.device && first.inode == second.inode;
}

std::error_code makeFolderIn(const Folder& folder, const std::string& name) {
    return ::mkdirat(folder.fd(), name.c_str(), 0777) == 0 ? std::error_code() : lastError();
}

std::error_code renameIn(const Folder& from, const std::string& fromName, const Folder& to,
                         const std::string& toName) {
    return ::renameat(from.fd(), fromName.c_str(), to.fd(), toName.c_str()) == 0 ? std::error_code()
                                                                                 : lastError();
}

std::error_code exchangeIn(const Folder& folder, const std::string& first, const std::string& second) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    const int result = ::renameat2(folder.fd(), first.c_str(), folder.fd(), second.c_str(), RENAME_EXCHANGE);
#elif defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned RenameExchange = 2; // the kernel's RENAME_EXCHANGE, for a C library without it
    const auto result =
        ::syscall(SYS_renameat2, folder.fd(), first.c_str(), folder.fd(), second.c_str(), RenameExchange);
#else
    const int result = -1;
    errno = ENOSYS;
#endif
    return result == 0 ? std::error_code() : lastError();
}

std::vector<std::string> namesIn(const Folder& folder, std::error_code& error) {
    std::vector<std::string> names;
    // the listing takes a descriptor of its own, which closedir closes
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing) {
        error = lastError();
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Removes `name` and, for a folder, everything in it; a link is removed, never followed.
std::error_code removeIn(const Folder& folder, const std::string& name) {
    EntryInfo info;
    if (auto error = describeIn(folder, name, info))
        return error;
    if (info.kind == FileKind::Missing)
        return {};
    if (info.kind == FileKind::Folder) {
        std::error_code error;
        if (const auto inside = openFolderIn(folder, name, error)) {
            for (const std::string& entry : namesIn(*inside, error))
                error = error ? error : removeIn(*inside, entry);
        }
        if (error)
            return error;
    }
    const int flags = info.kind == FileKind::Folder ? AT_REMOVEDIR : 0;
    return ::unlinkat(folder.fd(), name.c_str(), flags) == 0 ? std::error_code() : lastError();
}

std::error_code linkIn(const Folder& from, const std::string& fromName, const Folder& to,
                       const std::string& toName) {
    return ::linkat(from.fd(), fromName.c_str(), to.fd(), toName.c_str(), 0) == 0 ? std::error_code()
                                                                                  : lastError();
}

std::error_code copyLinkIn(const Folder& from, const std::string& fromName, const Folder& to,
                           const std::string& toName) {
    std::array<char, 4096> target{};
    const auto length = ::readlinkat(from.fd(), fromName.c_str(), target.data(), target.size() - 1);
    if (length < 0)
        return lastError();
    target[static_cast<std::size_t>(length)] = '\0';
    return ::symlinkat(target.data(), to.fd(), toName.c_str()) == 0 ? std::error_code() : lastError();
}

// The owner first: a change of owner clears the bits that run a program as its owner.
void setMode(int fd, const EntryInfo& like) {
    if (::fchown(fd, static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) != 0) {
        // only the superuser gives a file away; the group stays the creator's
    }
    ::fchmod(fd, static_cast<mode_t>(like.mode));
}

// Never wider than `atMost`, nor than what the umask gave the fresh file.
void narrowMode(int fd, unsigned atMost) {
    EntryInfo created;
    if (!describeOpen(fd, created))
        ::fchmod(fd, static_cast<mode_t>(created.mode & atMost));
}

void setFolderMode(const Folder& folder, const EntryInfo& like) {
    setMode(folder.fd(), like);
}

void narrowFolderMode(const Folder& folder, unsigned atMost) {
    narrowMode(folder.fd(), atMost);
}

long long writeSome(int fd, const char* data, std::size_t count) {
    return ::write(fd, data, count);
}

long long readSome(int fd, char* data, std::size_t count) {
    return ::read(fd, data, count);
}

int syncFile(int fd) {
    return ::fsync(fd);
}

int closeFile(int fd) {
    return ::close(fd);
}

// A rename reaches the disk with its folder.
void syncFolder(const Folder& folder) {
    ::fsync(folder.fd());
}

constexpr bool RenameReplacesEmptyFolder = true;

// Saves of the folders of one parent take turns, between threads and between programs: a save that
// carries a folder's other files while another save exchanges and removes that folder would lose them.
// The lock is the parent folder's own, so nothing is left behind; it ends when the folder is closed.
class SaveTurn {
public:
    explicit SaveTurn(const Folder& parent) {
        while (::flock(parent.fd(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
};

#endif

// The system cannot exchange these two names, though it could rename them one after the other.
bool exchangeUnsupported(const std::error_code& error) {
    return error == std::errc::invalid_argument || error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported;
}

// Closes the file when it goes out of scope, on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            closeFile(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, for the close's own error, which a full disk may only report here.
    std::error_code close() {
        const int fd = std::exchange(fd_, -1);
        return closeFile(fd) == 0 ? std::error_code() : lastError();
    }

private:
    int fd_;
};

// ---- Names of our own ----

// Hidden temporary names: "." + the name they stand beside + "." + 12 hex digits + one of these.
constexpr std::string_view TemporaryFileEnding = ".tmp~";
constexpr std::string_view NewFolderEnding = ".new~";
constexpr std::string_view EarlierFolderEnding = ".old~";
constexpr std::size_t UniquePartLength = 12;

// Beside `name` under a name no other save picks, so a crash leaves nothing in the way of the next
// save and two saves at once never share a temporary.
std::string siblingName(const std::string& name, std::string_view ending) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random(std::random_device{}());
    char unique[UniquePartLength + 1];
    std::snprintf(unique, sizeof unique, "%08x%04x", static_cast<unsigned>(random()), counter++ & 0xFFFFu);
    // built by appending: GCC 12 at -O3 takes "." + std::string for an overlapping copy (-Wrestrict)
    std::string sibling = ".";
    sibling.append(name).append(".").append(unique).append(ending);
    return sibling;
}

// The name a hidden temporary of ours stands beside, or nothing for any other name.
std::optional<std::string> ownTemporaryOf(const std::string& name, std::string_view ending) {
    const std::size_t fixed = 1 + 1 + UniquePartLength + ending.size();
    if (name.size() <= fixed || name[0] != '.' || !name.ends_with(ending))
        return std::nullopt;
    const std::size_t unique = name.size() - ending.size() - UniquePartLength;
    if (name[unique - 1] != '.' ||
        !std::all_of(name.begin() + static_cast<long>(unique), name.end() - static_cast<long>(ending.size()),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c); }))
        return std::nullopt;
    return name.substr(1, unique - 2);
}

// ---- Writing ----

// A step a test made fail reports the system's input/output error.
std::error_code stepRefused(const SaveSeams& seams, SaveStep step) {
    if (!seams.beforeStep || seams.beforeStep(step))
        return {};
    return std::make_error_code(std::errc::io_error);
}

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

void removeQuietly(const Folder& folder, const std::string& name) {
    removeIn(folder, name);
}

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

// A document or image replaces a regular file or nothing: never a folder, and never a link, whose
// target may lie outside the project. A file without its owner's write permission is kept as it is.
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

// The permission bits of `like`, for a file that replaces none; all of them when there is no such file.
unsigned permissionsLike(const fs::path& like) {
    std::error_code error;
    const fs::file_status status = like.empty() ? fs::file_status() : fs::status(like, error);
    if (error || !fs::is_regular_file(status))
        return 07777;
    return static_cast<unsigned>(status.permissions() & fs::perms::mask);
}

// A folder may be searched by whoever may read its files.
unsigned folderPermissionsLike(unsigned filePermissions) {
    return filePermissions | ((filePermissions & 0444) >> 2);
}

// A temporary file beside `name` holding `bytes`, or why there is none.
Result<std::string> writeTemporaryFile(const Folder& folder, const std::string& name, std::string_view bytes,
                                       const ModePlan& mode, const SaveSeams& seams) {
    constexpr int Attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string temporary = siblingName(name, TemporaryFileEnding);
        error = stepRefused(seams, SaveStep::CreateTemporary);
        if (!error)
            error = writeNewFile(folder, temporary, bytes, mode, seams);
        if (!error)
            return temporary;
        if (error != std::errc::file_exists)
            break;
    }
    return cannotWrite(folder / name, error);
}

std::error_code renameStep(const Folder& folder, const std::string& from, const std::string& to,
                           const SaveSeams& seams, SaveStep step) {
    std::error_code error = stepRefused(seams, step);
    if (!error)
        error = renameIn(folder, from, folder, to);
    return error;
}

// ---- Replacing files together ----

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
    if (!RenameReplacesEmptyFolder)
        removeQuietly(save.parent, aside.value());
    std::error_code error = stillOurs(save, fresh, freshInfo);
    if (!error)
        error = renameStep(save.parent, save.name, aside.value(), save.seams, SaveStep::MoveEarlierAside);
    if (error) {
        removeQuietly(save.parent, fresh);
        removeQuietly(save.parent, aside.value());
        return save.unchanged(save.folder(), error);
    }
    if (const auto moved =
            renameStep(save.parent, fresh, save.name, save.seams, SaveStep::MoveNewIntoPlace)) {
        if (renameStep(save.parent, aside.value(), save.name, save.seams, SaveStep::RestoreEarlier))
            return Failure{msg::EarlierFilesAside,
                           {save.folder().string(), moved.message(), save.folder().string(),
                            (save.parent / aside.value()).string()}};
        removeQuietly(save.parent, fresh);
        return save.unchanged(save.folder(), moved);
    }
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

// ---- After a crash ----

// A hidden temporary of ours that a crash left: a temporary file or new folder goes; an earlier folder
// moved aside goes back where its own folder is missing, and goes where the new one took its place.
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
    if (ownTemporaryOf(entry, NewFolderEnding)) {
        removeQuietly(folder, entry);
    } else if (const auto of = ownTemporaryOf(entry, EarlierFolderEnding)) {
        EntryInfo original;
        if (!describeIn(folder, *of, original) && original.kind == FileKind::Missing)
            renameIn(folder, entry, folder, *of);
        else
            removeQuietly(folder, entry);
    }
}

// ---- Reading ----

Failure cannotOpen(const fs::path& path, const std::error_code& error) {
    std::error_code ignored;
    if (fs::is_symlink(path, ignored) && !fs::exists(path, ignored))
        return Failure::unreadable(msg::ReadDanglingLink,
                                   {path.string(), fs::read_symlink(path, ignored).string()});
    // Windows does not open a folder as a file at all, and calls it a lack of permission
    if (fs::is_directory(path, ignored))
        return Failure::unreadable(msg::ReadFolder, {path.string()});
    return Failure::unreadable(msg::CannotReadBecause, {path.string(), error.message()});
}

} // namespace

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes, const SaveSeams& seams,
                                 const fs::path& newModeLike) {
    std::error_code error;
    const auto folder = openFolder(path.parent_path(), error);
    if (!folder)
        return cannotWrite(path, error);
    const std::string name = path.filename().string();
    const auto replaced = refuseAnythingButAFile(*folder, name);
    if (!replaced)
        return replaced.error();
    ModePlan mode{std::nullopt, permissionsLike(newModeLike)};
    if (replaced.value().kind == FileKind::RegularFile)
        mode.replaced = replaced.value();
    const auto temporary = writeTemporaryFile(*folder, name, bytes, mode, seams);
    if (!temporary)
        return temporary.error();
    // a rename replaces a link planted meanwhile instead of writing through it
    if (const auto renamed = renameStep(*folder, temporary.value(), name, seams, SaveStep::RenameIntoPlace)) {
        removeQuietly(*folder, temporary.value());
        return cannotWrite(path, renamed);
    }
    syncFolder(*folder);
    return {};
}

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

void finishInterruptedSaves(const fs::path& folder) {
    std::error_code error;
    const auto opened = openFolder(folder, error);
    if (!opened)
        return;
    for (const std::string& entry : namesIn(*opened, error))
        finishInterruptedSave(*opened, entry);
}

bool somethingAt(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // a folder that cannot be searched hides whether the file is there: it counts as there, unreadable
    return status.type() != fs::file_type::not_found;
}

Result<std::size_t> readWholeFileInto(const fs::path& path, std::uintmax_t maxBytes,
                                      const std::function<char*(std::size_t)>& buffer) {
    FileDescriptor fd(openForReading(path));
    if (fd.get() < 0)
        return cannotOpen(path, lastError());
    EntryInfo info;
    if (const auto error = describeOpen(fd.get(), info))
        return Failure::unreadable(msg::CannotReadBecause, {path.string(), error.message()});
    if (info.kind == FileKind::Folder)
        return Failure::unreadable(msg::ReadFolder, {path.string()});
    if (info.kind != FileKind::RegularFile)
        return Failure::unreadable(msg::ReadNotRegularFile, {path.string()});
    if (info.size > maxBytes)
        return Failure::unreadable(msg::FileTooLarge, {path.string(), static_cast<std::int64_t>(info.size),
                                                       static_cast<std::int64_t>(maxBytes)});
    const auto size = static_cast<std::size_t>(info.size);
    char* data = buffer(size);
    if (!data && size > 0)
        return Failure::unreadable(
            msg::CannotReadBecause,
            {path.string(), std::make_error_code(std::errc::not_enough_memory).message()});
    std::size_t done = 0;
    while (done < size) {
        const long long count = readSome(fd.get(), data + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failure::unreadable(msg::CannotReadBecause, {path.string(), lastError().message()});
        if (count == 0)
            break; // the file shrank while it was read: what is there is all there is
        done += static_cast<std::size_t>(count);
    }
    return done;
}

Result<std::string> readWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::string bytes;
    const auto read = readWholeFileInto(path, maxBytes, [&bytes](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (!read)
        return read.error();
    bytes.resize(read.value());
    return bytes;
}

} // namespace velloran
