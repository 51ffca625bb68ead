#include "common/Workspace.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

class WorkspaceChoice : public ::testing::Test {
protected:
    TempDir dir;
    fs::path programDir = dir.path() / "portable";
    fs::path userDataDir = dir.path() / "home" / ".local" / "share" / "Velloran";

    void SetUp() override { fs::create_directories(programDir); }
};

TEST_F(WorkspaceChoice, AWritableProgramFolderHoldsTheWorkspaceAndNoProbeStaysBehind) {
    EXPECT_EQ(chooseWorkspaceDir(programDir, userDataDir), programDir);
    EXPECT_TRUE(fs::is_empty(programDir));
}

TEST_F(WorkspaceChoice, AProgramFolderThatCannotExistSendsTheWorkspaceToTheUser) {
    // a folder beneath a regular file cannot hold a file, whoever asks
    dir.write("file", "x");
    EXPECT_EQ(chooseWorkspaceDir(dir.path() / "file" / "bin", userDataDir), userDataDir);
}

TEST_F(WorkspaceChoice, AnInstalledProgramNeverWritesBesideItself) {
    const fs::path prefix = dir.path() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "velloran");
    EXPECT_EQ(chooseWorkspaceDir(prefix / "bin", userDataDir), userDataDir);
    EXPECT_TRUE(fs::is_empty(prefix / "bin"));
}

// The choice made in a child process that sees programDir as a read-only mount: a private mount
// namespace keeps the mount from everyone else and ends with the child. 0 user folder chosen,
// 1 program folder chosen, 77 no such mount can be made here.
int choiceOnReadOnlyMount(const fs::path& programDir, const fs::path& userDataDir) {
#ifndef __linux__
    (void)programDir, (void)userDataDir;
    return 77;
#else
    const pid_t child = fork();
    if (child == 0) {
        const char* path = programDir.c_str();
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(path, path, nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(77);
        _exit(chooseWorkspaceDir(programDir, userDataDir) == userDataDir ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST_F(WorkspaceChoice, AReadOnlyProgramFolderSendsTheWorkspaceToTheUser) {
    const int result = choiceOnReadOnlyMount(programDir, userDataDir);
    if (result == 77)
        GTEST_SKIP() << "no read-only bind mount here (needs the superuser and mount namespaces); "
                        "AProgramFolderThatCannotExistSendsTheWorkspaceToTheUser covers the choice";
    EXPECT_EQ(result, 0) << "the read-only program folder was chosen";
}

#ifdef _WIN32
TEST(UserDataDir, IsTheApplicationDataFolderWhateverTheUsersName) {
    const wchar_t* earlier = _wgetenv(L"APPDATA");
    const std::wstring kept = earlier ? earlier : L"";
    _wputenv_s(L"APPDATA", L"C:\\users\\\u0141ukasz\\AppData\\Roaming");
    const fs::path dir = userDataDir();
    _wputenv_s(L"APPDATA", kept.c_str());
    EXPECT_EQ(dir, fs::path(L"C:\\users\\\u0141ukasz\\AppData\\Roaming\\Velloran"));
}
#endif

class WorkspaceFolder : public ::testing::Test {
protected:
    TempDir dir;
    fs::path shipped = dir.path() / "share" / "velloran" / "LANGUAGE";
    fs::path folder = dir.path() / "home" / "Velloran" / "LANGUAGE";

    void SetUp() override {
        dir.write("share/velloran/LANGUAGE/Deutsch.lng", "STR13 = Optionen\n");
        dir.write("share/velloran/LANGUAGE/flags/Deutsch.bmp", "BM");
    }
};

TEST_F(WorkspaceFolder, ANewFolderReceivesTheShippedFiles) {
    createWorkspaceFolder(folder, shipped);
    EXPECT_EQ(readFile(folder / "Deutsch.lng"), "STR13 = Optionen\n");
    EXPECT_EQ(readFile(folder / "flags" / "Deutsch.bmp"), "BM");
}

TEST_F(WorkspaceFolder, AnExistingFolderKeepsTheUsersEditsAndRemovals) {
    createWorkspaceFolder(folder, shipped);
    std::ofstream(folder / "Deutsch.lng", std::ios::binary) << "STR13 = Einstellungen\n";
    fs::remove_all(folder / "flags");

    createWorkspaceFolder(folder, shipped);
    EXPECT_EQ(readFile(folder / "Deutsch.lng"), "STR13 = Einstellungen\n");
    EXPECT_FALSE(fs::exists(folder / "flags"));
}

TEST_F(WorkspaceFolder, WithoutShippedContentTheFolderIsCreatedEmpty) {
    createWorkspaceFolder(folder, dir.path() / "share" / "velloran" / "PROJECTS");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
} // namespace velloran
