#include "common/ProjectLock.h"

#include "support/FailureText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;

// Holds the project's lock on a thread of its own until released, however slowly the machine runs.
class OtherHolder {
public:
    explicit OtherHolder(const fs::path& project) {
        std::promise<void> held;
        auto taken = held.get_future();
        thread_ = std::thread([this, project, &held] {
            const auto lock = ProjectLock::take(project);
            held.set_value();
            release_.get_future().wait();
        });
        taken.wait();
    }
    ~OtherHolder() {
        release();
        thread_.join();
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    // Set before the lock goes: a writer that got the lock finds it set.
    void release() {
        if (!released_.exchange(true))
            release_.set_value();
    }
    bool released() const { return released_; }

private:
    std::promise<void> release_;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};

TEST(ProjectLock, ASecondWriterWaitsForTheFirstAndGivesUpAfterItsWaitNamingIt) {
    const TempDir project;
    {
        OtherHolder holder(project.path());
        auto releasing = std::async(std::launch::async, [&holder] {
            std::this_thread::sleep_for(300ms);
            holder.release();
        });
        const auto lock = ProjectLock::take(project.path(), 60s);
        EXPECT_TRUE(lock.ok()) << test::englishText(lock.error());
        EXPECT_TRUE(holder.released()) << "taken before the holder let go";
    }
    {
        const OtherHolder holder(project.path());
        const auto refused = ProjectLock::take(project.path(), 100ms);
        ASSERT_FALSE(refused.ok());
#ifndef _WIN32 // the holder's name as Linux tells it
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        EXPECT_EQ(test::englishText(refused.error()),
                  "\"" + project.path().string() + "\" is being changed by " + program_invocation_short_name +
                      " (process " + std::to_string(getpid()) + " on " + host +
                      "); nothing was written, try again once it has finished");
#endif
    }
}

// Symbolic links and the shell's flock are Linux's: under Wine the lock is taken and refused above.
#ifndef _WIN32

TEST(ProjectLock, TheHolderTakesItAgainAtOnceByAnyPathOfTheFolder) {
    const TempDir project;
    fs::create_directory_symlink(project.path(), project.path().string() + "-link");
    const auto outer = ProjectLock::take(project.path());
    ASSERT_TRUE(outer.ok());
    {
        const auto inner = ProjectLock::take(project.path().string() + "-link/", 0ms);
        EXPECT_TRUE(inner.ok()) << test::englishText(inner.error());
    }
    // the inner one ended; the outer one still holds
    std::async(std::launch::async, [&] { EXPECT_FALSE(ProjectLock::take(project.path(), 0ms).ok()); }).wait();
    fs::remove(project.path().string() + "-link");
}

// As `flock` of the shell would: the lock held, nothing written into the file.
TEST(ProjectLock, AHolderThatLeftNoLineIsAnotherProgram) {
    const TempDir project;
    const int fd = open((project.path() / ProjectLockFileName).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const auto refused = ProjectLock::take(project.path(), 50ms);
    close(fd);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(
        test::englishText(refused.error()),
        "\"" + project.path().string() +
            "\" is being changed by another program; nothing was written, try again once it has finished");
}

#endif

TEST(ProjectLock, ACrashLeftoverGoesWhenTheLockIsTaken) {
    const TempDir project;
    project.write(".LoRaWAN_Gateway.xml.0123456789ab.tmp~", "half");
    project.write(".bin.0123456789ab.new~/bank1.bin", "half");
    ASSERT_TRUE(ProjectLock::take(project.path()).ok());
    EXPECT_FALSE(fs::exists(project.path() / ".LoRaWAN_Gateway.xml.0123456789ab.tmp~"));
    EXPECT_FALSE(fs::exists(project.path() / ".bin.0123456789ab.new~"));
}

TEST(ProjectLock, AMissingFolderCannotBeLocked) {
    const TempDir parent;
    const auto refused = ProjectLock::take(parent.path() / "absent", 0ms);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(test::englishText(refused.error()), "Cannot take the lock of the project \"" +
                                                      (parent.path() / "absent").string() +
                                                      "\": No such file or directory");
}

} // namespace
} // namespace velloran
