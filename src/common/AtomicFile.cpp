#include "common/AtomicFile.h"

#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#ifdef _WIN32
#include <chrono>
#include <io.h>
#include <share.h>
#include <thread>
#else
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;

// ---- The system calls, one place per platform ----

enum class FileKind { RegularFile, Folder, Other };

struct OpenFileInfo {
    FileKind kind;
    std::uintmax_t size;
};

std::error_code lastError() {
    return {errno, std::generic_category()};
}

#ifdef _WIN32

int openNewFile(const fs::path& path) {
    int fd = -1;
    // _O_EXCL fails on anything already there, a reparse point included, so nothing planted is followed
    _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
              _S_IREAD | _S_IWRITE);
    return fd;
}

int openForReading(const fs::path& path) {
    int fd = -1;
    _wsopen_s(&fd, path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0);
    return fd;
}

bool describeOpenFile(int fd, OpenFileInfo& info) {
    struct _stat64 status {};
    if (_fstat64(fd, &status) != 0)
        return false;
    const auto type = status.st_mode & _S_IFMT;
    info.kind = type == _S_IFREG   ? FileKind::RegularFile
                : type == _S_IFDIR ? FileKind::Folder
                                   : FileKind::Other;
    info.size = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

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
void syncFolder(const fs::path&) {}

// A folder is not renamed over an empty one: the name kept for it is freed first.
constexpr bool RenameReplacesEmptyFolder = false;

// Windows has no exchange of two names; the caller moves the old folder aside instead.
std::error_code exchangeFolders(const fs::path&, const fs::path&) {
    return std::make_error_code(std::errc::function_not_supported);
}

// A folder handle cannot be locked here: saves take turns within this program only (see SaveTurn).
int lockFolderSaves(const fs::path&) {
    return -1;
}

// Windows refuses to replace a file that someone holds open for a moment (a virus scanner, the search
// indexer, another save renaming onto it) with "access denied": the rename is tried again for a while.
std::error_code renameOver(const fs::path& from, const fs::path& to) {
    constexpr int Attempts = 200;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        fs::rename(from, to, error);
        if (error != std::errc::permission_denied)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return error;
}

#else

int openNewFile(const fs::path& path) {
    // O_EXCL fails on anything already there, a link included, and O_NOFOLLOW says so twice
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int openForReading(const fs::path& path) {
    // a pipe opens at once without a writer and reads as nothing; it is refused before any read
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool describeOpenFile(int fd, OpenFileInfo& info) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    info.kind = S_ISREG(status.st_mode)   ? FileKind::RegularFile
                : S_ISDIR(status.st_mode) ? FileKind::Folder
                                          : FileKind::Other;
    info.size = static_cast<std::uintmax_t>(status.st_size);
    return true;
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
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

constexpr bool RenameReplacesEmptyFolder = true;

std::error_code exchangeFolders(const fs::path& first, const fs::path& second) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    const int result = ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
#elif defined(__linux__) && defined(SYS_renameat2)
    constexpr unsigned RenameExchange = 2; // the kernel's RENAME_EXCHANGE, for a C library without it
    const auto result =
        ::syscall(SYS_renameat2, AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RenameExchange);
#else
    const int result = -1;
    errno = ENOSYS;
#endif
    return result == 0 ? std::error_code() : lastError();
}

std::error_code renameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

// Saves of the folders of one parent take turns, between threads and between programs: a save that
// carries a folder's other files while another save exchanges and removes that folder would lose them.
// The lock is the parent folder's own, so nothing is left behind; it ends when the descriptor closes.
int lockFolderSaves(const fs::path& parent) {
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && ::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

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

// Saves into the folders of one parent take turns: within this program by a lock of its own, since
// Windows cannot lock a folder, and between programs by the folder's lock where the system has one.
class SaveTurn {
public:
    explicit SaveTurn(const fs::path& parent)
        : inProgram_(programSaves()), folder_(lockFolderSaves(parent)) {}

private:
    static std::mutex& programSaves() {
        static std::mutex saves;
        return saves;
    }
    std::lock_guard<std::mutex> inProgram_;
    FileDescriptor folder_;
};

// ---- Writing ----

// A step a test made fail reports the system's input/output error.
std::error_code stepRefused(const SaveSeams& seams, SaveStep step) {
    if (!seams.beforeStep || seams.beforeStep(step))
        return {};
    return std::make_error_code(std::errc::io_error);
}

// Hidden beside the destination under a name no other save picks, so a crash leaves nothing in the
// way of the next save and two saves at once never share a temporary.
fs::path siblingName(const fs::path& path, std::string_view ending) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random(std::random_device{}());
    char unique[24];
    std::snprintf(unique, sizeof unique, "%08x%04x", static_cast<unsigned>(random()), counter++ & 0xFFFFu);
    // built by appending: GCC 12 at -O3 takes "." + std::string for an overlapping copy (-Wrestrict)
    std::string name = ".";
    name.append(path.filename().string()).append(".").append(unique).append(ending);
    return path.parent_path() / name;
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

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Creates `file`, which must not exist, and writes it whole onto the disk; on failure it is removed.
std::error_code writeNewFile(const fs::path& file, std::string_view bytes, const SaveSeams& seams) {
    FileDescriptor fd(openNewFile(file));
    if (fd.get() < 0)
        return lastError();
    std::error_code error = stepRefused(seams, SaveStep::WriteFile);
    if (!error)
        error = writeAll(fd.get(), bytes);
    // on the disk before the rename, so that a power cut cannot leave an empty file in its place
    if (!error && syncFile(fd.get()) != 0)
        error = lastError();
    if (const auto closed = fd.close(); !error)
        error = closed;
    if (error)
        removeQuietly(file);
    return error;
}

Failure cannotWrite(const fs::path& path, const std::error_code& error) {
    return Failure{msg::CannotWrite, {path.string(), error.message()}};
}

// A document or image replaces a regular file or nothing: never a folder, and never a link, whose
// target may lie outside the project.
Result<void> refuseAnythingButAFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
        return {};
    case fs::file_type::none:
        return cannotWrite(path, error);
    case fs::file_type::directory:
        return Failure{msg::WriteOverFolder, {path.string()}};
    case fs::file_type::symlink:
        return Failure{msg::WriteOverLink, {path.string()}};
    default:
        return Failure{msg::WriteOverNonFile, {path.string()}};
    }
}

// A temporary file beside `path` holding `bytes`, or why there is none.
Result<fs::path> writeTemporaryFile(const fs::path& path, std::string_view bytes, const SaveSeams& seams) {
    constexpr int Attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const fs::path temporary = siblingName(path, ".tmp~");
        error = stepRefused(seams, SaveStep::CreateTemporary);
        if (!error)
            error = writeNewFile(temporary, bytes, seams);
        if (!error)
            return temporary;
        if (error != std::errc::file_exists)
            break;
    }
    return cannotWrite(path, error);
}

std::error_code renamePath(const fs::path& from, const fs::path& to, const SaveSeams& seams, SaveStep step) {
    std::error_code error = stepRefused(seams, step);
    return error ? error : renameOver(from, to);
}

// ---- Replacing files together ----

struct FolderSave {
    const fs::path& folder;
    const std::vector<FileContent>& files;
    const SaveSeams& seams;

    Failure unchanged(const fs::path& what, const std::error_code& error) const {
        return Failure{msg::FilesUnchanged, {what.string(), error.message(), folder.string()}};
    }
    bool isReplaced(const fs::path& name) const {
        return std::ranges::any_of(files, [&](const FileContent& file) { return name == file.name; });
    }
};

// An empty folder beside `folder` under a fresh name.
Result<fs::path> createSiblingFolder(const FolderSave& save, std::string_view ending) {
    constexpr int Attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const fs::path fresh = siblingName(save.folder, ending);
        error = stepRefused(save.seams, SaveStep::CreateTemporary);
        // creating a folder never follows a link, and fails on any name already taken
        if (!error && fs::create_directory(fresh, error))
            return fresh;
        if (!error)
            error = std::make_error_code(std::errc::file_exists);
        if (error != std::errc::file_exists)
            break;
    }
    return save.unchanged(save.folder, error);
}

// The folder's other entries go along, as hard links where the system allows: no data is copied.
std::error_code carryEarlierFiles(const FolderSave& save, const fs::path& fresh) {
    if (auto refused = stepRefused(save.seams, SaveStep::CarryEarlierFiles))
        return refused;
    std::error_code error;
    fs::directory_iterator entries(save.folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& from = entries->path();
        if (save.isReplaced(from.filename()))
            continue;
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        fs::copy(from, fresh / from.filename(), options | fs::copy_options::create_hard_links, error);
        if (error)
            fs::copy(from, fresh / from.filename(), options, error);
        if (error)
            return error;
    }
    return error;
}

Result<fs::path> prepareNewFolder(const FolderSave& save, bool folderExists) {
    auto fresh = createSiblingFolder(save, ".new~");
    if (!fresh)
        return fresh;
    for (const FileContent& file : save.files) {
        if (const auto error = writeNewFile(fresh.value() / file.name, file.bytes, save.seams)) {
            removeQuietly(fresh.value());
            return save.unchanged(save.folder / file.name, error);
        }
    }
    if (folderExists) {
        if (const auto error = carryEarlierFiles(save, fresh.value())) {
            removeQuietly(fresh.value());
            return save.unchanged(save.folder, error);
        }
    }
    syncFolder(fresh.value());
    return fresh;
}

void removeEarlier(const FolderSave& save, const fs::path& earlier) {
    syncFolder(save.folder.parent_path());
    // a failure here leaves a hidden folder with the earlier files behind; the new ones are in place
    if (!stepRefused(save.seams, SaveStep::RemoveEarlier))
        removeQuietly(earlier);
}

// Where the system cannot exchange: the old folder moves aside and comes back on any failure.
Result<void> moveAsideAndReplace(const FolderSave& save, const fs::path& fresh) {
    const auto aside = createSiblingFolder(save, ".old~");
    if (!aside) {
        removeQuietly(fresh);
        return aside.error();
    }
    // a folder may be renamed over an empty one, which keeps the name ours
    if (!RenameReplacesEmptyFolder)
        removeQuietly(aside.value());
    if (const auto error = renamePath(save.folder, aside.value(), save.seams, SaveStep::MoveEarlierAside)) {
        removeQuietly(fresh);
        removeQuietly(aside.value());
        return save.unchanged(save.folder, error);
    }
    if (const auto error = renamePath(fresh, save.folder, save.seams, SaveStep::MoveNewIntoPlace)) {
        if (renamePath(aside.value(), save.folder, save.seams, SaveStep::RestoreEarlier))
            return Failure{
                msg::EarlierFilesAside,
                {save.folder.string(), error.message(), save.folder.string(), aside.value().string()}};
        removeQuietly(fresh);
        return save.unchanged(save.folder, error);
    }
    removeEarlier(save, aside.value());
    return {};
}

Result<void> exchangeWithNew(const FolderSave& save, const fs::path& fresh) {
    if (save.seams.exchangeAvailable) {
        std::error_code error = stepRefused(save.seams, SaveStep::Exchange);
        if (!error)
            error = exchangeFolders(fresh, save.folder);
        if (!error) {
            removeEarlier(save, fresh);
            return {};
        }
        if (!exchangeUnsupported(error)) {
            removeQuietly(fresh);
            return save.unchanged(save.folder, error);
        }
    }
    return moveAsideAndReplace(save, fresh);
}

// ---- Reading ----

Failure cannotOpen(const fs::path& path, const std::error_code& error) {
    std::error_code ignored;
    if (fs::is_symlink(path, ignored) && !fs::exists(path, ignored))
        return Failure{msg::ReadDanglingLink, {path.string(), fs::read_symlink(path, ignored).string()}};
    // Windows does not open a folder as a file at all, and calls it a lack of permission
    if (fs::is_directory(path, ignored))
        return Failure{msg::ReadFolder, {path.string()}};
    return Failure{msg::CannotReadBecause, {path.string(), error.message()}};
}

} // namespace

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes, const SaveSeams& seams) {
    if (auto refused = refuseAnythingButAFile(path); !refused)
        return refused;
    const auto temporary = writeTemporaryFile(path, bytes, seams);
    if (!temporary)
        return temporary.error();
    // a rename replaces a link planted meanwhile instead of writing through it
    if (const auto error = renamePath(temporary.value(), path, seams, SaveStep::RenameIntoPlace)) {
        removeQuietly(temporary.value());
        return cannotWrite(path, error);
    }
    syncFolder(path.parent_path());
    return {};
}

Result<void> replaceFilesTogether(const fs::path& folder, const std::vector<FileContent>& files,
                                  const SaveSeams& seams) {
    const FolderSave save{folder, files, seams};
    const SaveTurn turn(folder.parent_path());
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::is_symlink(status))
        return Failure{msg::FolderIsLink, {folder.string()}};
    const bool exists = fs::exists(status);
    if (exists && !fs::is_directory(status))
        return Failure{msg::CannotCreateFolder,
                       {folder.string(), std::make_error_code(std::errc::not_a_directory).message()}};
    for (const FileContent& file : files) {
        if (auto refused = refuseAnythingButAFile(folder / file.name); !refused)
            return refused;
    }
    const auto fresh = prepareNewFolder(save, exists);
    if (!fresh)
        return fresh.error();
    if (exists)
        return exchangeWithNew(save, fresh.value());
    if (const auto renamed = renamePath(fresh.value(), folder, seams, SaveStep::MoveNewIntoPlace)) {
        removeQuietly(fresh.value());
        return save.unchanged(folder, renamed);
    }
    syncFolder(folder.parent_path());
    return {};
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
    OpenFileInfo info{};
    if (!describeOpenFile(fd.get(), info))
        return Failure{msg::CannotReadBecause, {path.string(), lastError().message()}};
    if (info.kind == FileKind::Folder)
        return Failure{msg::ReadFolder, {path.string()}};
    if (info.kind != FileKind::RegularFile)
        return Failure{msg::ReadNotRegularFile, {path.string()}};
    if (info.size > maxBytes)
        return Failure{
            msg::FileTooLarge,
            {path.string(), static_cast<std::int64_t>(info.size), static_cast<std::int64_t>(maxBytes)}};
    const auto size = static_cast<std::size_t>(info.size);
    char* data = buffer(size);
    if (!data && size > 0)
        return Failure{msg::CannotReadBecause,
                       {path.string(), std::make_error_code(std::errc::not_enough_memory).message()}};
    std::size_t done = 0;
    while (done < size) {
        const long long count = readSome(fd.get(), data + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failure{msg::CannotReadBecause, {path.string(), lastError().message()}};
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
