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

} // namespace velloran::test
