#include "common/FileSystemCalls.h"
#include "common/SaveTurn.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velloran::files {

namespace fs = std::filesystem;

std::optional<Folder> openFolder(const fs::path& path, std::error_code& error) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError();
        return std::nullopt;
    }
    return std::optional<Folder>(std::in_place, fd, path);
}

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

namespace {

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

} // namespace

std::error_code describeOpen(int fd, EntryInfo& info) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return lastError();
    info = infoOf(status);
    return {};
}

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

void syncFolder(const Folder& folder) {
    ::fsync(folder.fd());
}

bool renameReplacesEmptyFolder() {
    return true;
}

// Between threads and between programs. The lock is the parent folder's own, so nothing is left behind;
// it ends when the folder is closed.
SaveTurn::SaveTurn(const Folder& parent) {
    while (::flock(parent.fd(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

SaveTurn::~SaveTurn() = default;

} // namespace velloran::files
