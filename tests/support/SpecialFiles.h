#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace velloran::test {

// A named pipe at `path`, for the readers' refusal of anything but a regular file. Windows keeps no
// pipe in its file system: there the test is skipped, and its caller returns on IsSkipped().
inline void makeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    GTEST_SKIP() << "Windows has no named pipe in its file system";
#else
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
#endif
}

// A symbolic link at `link` to `target` (a folder's link when `target` is a folder), for the refusal of
// links. Wine makes no links, nor does Windows without the privilege to: there the test is skipped, and
// its caller returns on IsSkipped().
inline void makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    if (std::filesystem::is_directory(target))
        std::filesystem::create_directory_symlink(target, link, error);
    else
        std::filesystem::create_symlink(target, link, error);
#ifdef _WIN32
    if (error)
        GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
#else
    ASSERT_FALSE(error) << error.message();
#endif
}

} // namespace velloran::test
