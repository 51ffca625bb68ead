#pragma once

#include "common/Result.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace velloran {

// How long a second writer of a project waits for the first before it gives up.
inline constexpr std::chrono::milliseconds ProjectLockWait{5000};

// The hidden file in a project folder that carries the lock; it stays there between writers.
inline constexpr const char* ProjectLockFileName = ".velloran.lock";

// One writer per project: while a ProjectLock lives, no other program or thread gets the lock of the
// same project folder, so a read-modify-write never loses another's result. The lock is advisory and
// ends when its holder exits, however it exits. The thread that holds it may take it again at once:
// a save that locks runs inside a command that locked first. Whoever takes it first finishes what
// a save cut short by a crash left in the folder.
class ProjectLock {
public:
    // Waits at most `wait` for another holder; the failure then names that holder where it can.
    static Result<ProjectLock> take(const std::filesystem::path& projectDir,
                                    std::chrono::milliseconds wait = ProjectLockWait);

    ProjectLock(ProjectLock&& other) noexcept;
    ProjectLock& operator=(ProjectLock&&) = delete;
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;
    ~ProjectLock();

private:
    ProjectLock(std::string key, int fd) : key_(std::move(key)), fd_(fd) {}

    std::string key_; // the project folder, as this thread's table of held locks knows it
    int fd_;          // the lock file, or -1 where an outer lock of this thread covers this one
};

} // namespace velloran
