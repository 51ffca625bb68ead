#include "common/ProjectLock.h"

#include "common/InterruptedSaves.h"
#include "text/MessageCatalogue.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;

// The project folders this thread holds, with how often each was taken.
thread_local std::map<std::string, int> heldHere;

// ---- The system calls, one place per platform ----

#ifdef _WIN32

int openLockFile(const fs::path& file) {
    int fd = -1;
    _wsopen_s(&fd, file.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
              _S_IREAD | _S_IWRITE);
    return fd;
}

// The locked byte lies far past the holder's line, which the waiting program still reads.
OVERLAPPED lockedRange() {
    OVERLAPPED range{};
    range.OffsetHigh = 1;
    return range;
}

// True when taken; false with errno EWOULDBLOCK while another holds it.
bool tryLock(int fd) {
    OVERLAPPED range = lockedRange();
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &range))
        return true;
    errno = GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EACCES;
    return false;
}

void unlock(int fd) {
    OVERLAPPED range = lockedRange();
    UnlockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), 0, 1, 0, &range);
}

void replaceContent(int fd, const std::string& text) {
    _chsize_s(fd, 0);
    _lseeki64(fd, 0, SEEK_SET);
    _write(fd, text.data(), static_cast<unsigned>(text.size()));
}

std::string readContent(int fd) {
    char buffer[256];
    _lseeki64(fd, 0, SEEK_SET);
    const int count = _read(fd, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

int closeLockFile(int fd) {
    return _close(fd);
}

long long processNumber() {
    return _getpid();
}

std::string hostName() {
    const char* name = std::getenv("COMPUTERNAME");
    return name ? name : "";
}

// The same folder by whatever path it is named.
std::string identityOf(int, const fs::path& projectDir) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(projectDir, error), error);
    return (error ? projectDir : canonical).string();
}

std::string programName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return length > 0 ? fs::path(std::wstring(path, length)).stem().string() : std::string();
}

#else

int openLockFile(const fs::path& file) {
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool tryLock(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void unlock(int fd) {
    ::flock(fd, LOCK_UN);
}

void replaceContent(int fd, const std::string& text) {
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0)
        return; // the holder's line only helps whoever waits; the lock holds without it
}

std::string readContent(int fd) {
    char buffer[256];
    const auto count = ::pread(fd, buffer, sizeof buffer, 0);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

int closeLockFile(int fd) {
    return ::close(fd);
}

long long processNumber() {
    return ::getpid();
}

std::string hostName() {
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// The same lock file by whatever path it is named.
std::string identityOf(int fd, const fs::path& projectDir) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return projectDir.string();
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

std::string programName() {
#ifdef __GLIBC__
    return program_invocation_short_name;
#else
    return "";
#endif
}

#endif

// ---- The holder's line: process number, host and program, so that a waiting writer can name it ----

std::string holderLine() {
    std::ostringstream line;
    line << processNumber() << ' ' << hostName() << ' ' << programName() << '\n';
    return line.str();
}

Failure busy(const fs::path& projectDir, const std::string& holder) {
    std::istringstream line(holder);
    long long process = 0;
    std::string host;
    std::string program;
    if (line >> process >> host >> program && process > 0)
        return Failure{msg::ProjectBusyBy, {projectDir.string(), program, process, host}};
    return Failure{msg::ProjectBusy, {projectDir.string()}};
}

Failure cannotLock(const fs::path& projectDir, int error) {
    return Failure{msg::CannotLockProject,
                   {projectDir.string(), std::error_code(error, std::generic_category()).message()}};
}

} // namespace

Result<ProjectLock> ProjectLock::take(const fs::path& projectDir, std::chrono::milliseconds wait) {
    const int fd = openLockFile(projectDir / ProjectLockFileName);
    if (fd < 0)
        return cannotLock(projectDir, errno);
    std::string key = identityOf(fd, projectDir);
    if (const auto held = heldHere.find(key); held != heldHere.end()) {
        closeLockFile(fd);
        ++held->second;
        return ProjectLock(std::move(key), -1);
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!tryLock(fd)) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            const std::string holder = readContent(fd);
            closeLockFile(fd);
            return error == EWOULDBLOCK ? busy(projectDir, holder) : cannotLock(projectDir, error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    replaceContent(fd, holderLine());
    heldHere[key] = 1;
    // no save of this project is under way now: what a crash left can go
    finishInterruptedSaves(projectDir);
    return ProjectLock(std::move(key), fd);
}

ProjectLock::ProjectLock(ProjectLock&& other) noexcept
    : key_(std::move(other.key_)), fd_(std::exchange(other.fd_, -1)) {
    other.key_.clear();
}

ProjectLock::~ProjectLock() {
    if (key_.empty())
        return; // moved from
    const auto held = heldHere.find(key_);
    if (held != heldHere.end() && --held->second == 0)
        heldHere.erase(held);
    if (fd_ < 0)
        return;
    // no stale name for the next one who waits
    replaceContent(fd_, "");
    unlock(fd_);
    closeLockFile(fd_);
}

} // namespace velloran
