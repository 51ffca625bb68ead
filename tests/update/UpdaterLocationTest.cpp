#include "update/UpdaterLocation.h"

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "update/UpdateJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velloran::update {
namespace {

namespace fs = std::filesystem;

// Folders of one test: the workspace, the program's folder, two PATH folders, and where each updater
// is put. An updater is a program file unless marked "plain" (no execute bit); "folder" puts a folder
// of the updater's name there.
struct SearchCase {
    std::string name;
    std::string chosen;                // relative to the test's folder; empty: none chosen
    std::vector<std::string> updaters; // "workspace", "program", "path1", "path2", with ":plain" or ":folder"
    std::string pathVariable;          // with the folders "path1" and "path2" made absolute
    std::string expected;              // the folder of the updater found, relative to the test's folder
};

class UpdaterSearchOrder : public ::testing::TestWithParam<SearchCase> {};

TEST_P(UpdaterSearchOrder, FindsTheFirstProgramInOrder) {
    const SearchCase& row = GetParam();
#ifdef _WIN32
    if (std::ranges::any_of(row.updaters, [](const std::string& u) { return u.ends_with(":plain"); }))
        GTEST_SKIP() << "Windows has no execute bit: every regular file there counts as a program";
#endif
    const test::TempDir dir;
    for (const char* folder : {"workspace", "program", "path1", "path2"})
        fs::create_directories(dir.path() / folder);
    for (const std::string& updater : row.updaters) {
        const std::string folder = updater.substr(0, updater.find(':'));
        const std::string kind =
            updater.find(':') == std::string::npos ? "" : updater.substr(updater.find(':') + 1);
        const fs::path file = dir.path() / folder / UpdaterProgramName;
        if (kind == "folder") {
            fs::create_directory(file);
            continue;
        }
        dir.write(fs::path(folder) / UpdaterProgramName, "#!/bin/sh\n");
        fs::permissions(file, kind == "plain" ? fs::perms::owner_read | fs::perms::owner_write
                                              : fs::perms::owner_all);
    }
    std::string pathVariable = row.pathVariable;
#ifdef _WIN32 // PATH separates its folders with ";", since ":" stands in every drive's name
    std::ranges::replace(pathVariable, ':', ';');
#endif
    for (const std::string folder : {"path1", "path2"})
        for (std::size_t at; (at = pathVariable.find("<" + folder + ">")) != std::string::npos;)
            pathVariable.replace(at, folder.size() + 2, (dir.path() / folder).string());

    // from the test's folder, where a relative PATH entry would find path1's updater
    const fs::path started = fs::current_path();
    fs::current_path(dir.path());
    const fs::path found =
        findUpdater(UpdaterSearch{row.chosen.empty() ? fs::path() : dir.path() / row.chosen,
                                  dir.path() / "workspace", dir.path() / "program", pathVariable});

    const fs::path expected =
        row.expected == "chosen" ? dir.path() / row.chosen : dir.path() / row.expected / UpdaterProgramName;
    fs::current_path(started);
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, UpdaterSearchOrder,
    ::testing::Values(
        SearchCase{"WorkspaceFirst", "", {"workspace", "program", "path1"}, "<path1>", "workspace"},
        SearchCase{"ThenBesideTheProgram", "", {"program", "path1"}, "<path1>", "program"},
        SearchCase{"ThenThePathInItsOrder", "", {"path1", "path2"}, "<path2>:<path1>", "path2"},
        SearchCase{"ChosenWinsEvenWhenAbsent", "tools/updater", {"workspace"}, "<path1>", "chosen"},
        SearchCase{
            "AFileWithoutExecuteBitIsPassedOver", "", {"workspace:plain", "path1"}, "<path1>", "path1"},
        SearchCase{"AFolderIsPassedOver", "", {"workspace:folder", "program"}, "", "program"},
        // an empty or relative entry would mean the folder the program was started from
        SearchCase{"EmptyAndRelativePathEntriesNameNoFolder", "", {"path1"}, ":path1:./path1::", "workspace"},
        SearchCase{"NoneFoundGivesTheWorkspaces", "", {"path1:plain"}, "<path1>", "workspace"}),
    test::CaseName{});

struct SettingCase {
    std::string name;
    std::string settingsFile; // empty: no file
    std::string expected;
};

class UpdaterSetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(UpdaterSetting, IsReadFromTheSettingsFileAsTheConfiguratorReadsIt) {
    const SettingCase& row = GetParam();
    const test::TempDir dir;
    if (!row.settingsFile.empty())
        dir.write("Velloran.xml", row.settingsFile);
    EXPECT_EQ(readUpdaterSetting(dir.path()), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UpdaterSetting,
    ::testing::Values(
        SettingCase{"TheChosenPath",
                    "<Conf_Settings><updater><path>/opt/u &amp; v</path></updater></Conf_Settings>",
                    "/opt/u & v"},
        SettingCase{"AnyRootName", "<!-- kept --><Other><updater><path>u</path></updater></Other>", "u"},
        SettingCase{"NoFile", "", ""},
        SettingCase{"NoValue", "<Conf_Settings><updater/><path>u</path></Conf_Settings>", ""},
        SettingCase{"MalformedFile", "<Conf_Settings><updater><path>u</path></updater>", ""}),
    test::CaseName{});

} // namespace
} // namespace velloran::update
