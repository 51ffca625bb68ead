#include "app/Projects.h"

#include "support/CaseName.h"
#include "support/FailureText.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velloran {
namespace {

namespace fs = std::filesystem;

class Projects : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramState state;

    void SetUp() override { Init_Workspace(state, dir.path()); }
};

TEST_F(Projects, WorkspaceFoldersAreCreatedBesideTheProgram) {
    EXPECT_TRUE(fs::is_directory(dir.path() / "MASTER"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "PROJECTS"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "LANGUAGE"));
    EXPECT_EQ(state.run.Projects_Dir, dir.path() / "PROJECTS");
}

TEST_F(Projects, CreatingANameWithABlankMakesTheFolderAndItsBin) {
    ASSERT_TRUE(Create_Project(state, "Plant A"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "PROJECTS" / "Plant A" / "bin"));
    EXPECT_EQ(state.settings.Project_Name, "Plant A");
    EXPECT_EQ(state.run.Project_Dir, dir.path() / "PROJECTS" / "Plant A");
    EXPECT_EQ(state.run.ParGen_File, state.run.Project_Dir / "ParGen.xml");
    EXPECT_EQ(state.run.LoRaWAN_Gateway_File, state.run.Project_Dir / "LoRaWAN_Gateway.xml");
    EXPECT_EQ(state.run.Other_Family_Files.size(), 27u);
}

TEST_F(Projects, RefusedNamesLeaveTheOpenConfigurationAndCreateNothing) {
    ASSERT_TRUE(Create_Project(state, "Open"));
    const auto refusal = [this](const std::string& name) {
        const auto created = Create_Project(state, name);
        return created ? 0 : created.error().message;
    };
    for (const char* blank : {"", " ", "   ", "\t ", " \n"})
        EXPECT_EQ(refusal(blank), msg::NewProjectNameEmpty) << '"' << blank << '"';
    EXPECT_EQ(refusal("Open"), msg::NewProjectFolderExists);
    EXPECT_EQ(refusal("oPEN"), msg::NewProjectFolderExists) << "one folder on Windows";
    for (const char* escaping : {"..", ".", "../outside", "a/b", "a\\b", "/tmp/velloran-abs"})
        EXPECT_EQ(refusal(escaping), msg::NewProjectNameInvalid) << escaping;
    EXPECT_EQ(state.settings.Project_Name, "Open");
    EXPECT_FALSE(fs::exists(dir.path() / "outside"));
    EXPECT_FALSE(fs::exists("/tmp/velloran-abs"));
    EXPECT_EQ(listProjects(state.run.Projects_Dir), std::vector<std::string>{"Open"});
}

// A folder the system will not make is not a bad name: the user is told the system's reason. PROJECTS
// being a file refuses even an administrator.
TEST_F(Projects, AFolderTheSystemRefusesIsToldWithItsReason) {
    fs::remove(state.run.Projects_Dir);
    dir.write("PROJECTS", "not a folder");
    const auto created = Create_Project(state, "Plant");
    ASSERT_FALSE(created);
    const std::string told =
        "Cannot create the folder \"" + (state.run.Projects_Dir / "Plant").string() + "\": ";
    const std::string text = test::englishText(created.error());
    EXPECT_TRUE(text.starts_with(told) && text.size() > told.size()) << text;
    EXPECT_FALSE(state.projectOpen());
}

TEST_F(Projects, ListingHoldsFoldersOnlyAndPreselectsIgnoringCase) {
    fs::create_directories(state.run.Projects_Dir / "Alpha");
    fs::create_directories(state.run.Projects_Dir / "Beta");
    dir.write("PROJECTS/notes.txt", "x");
    auto names = listProjects(state.run.Projects_Dir);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));

    state.run.Project_Dir = state.run.Projects_Dir / "BETA";
    EXPECT_EQ(preselectedProject(names, state.run.Project_Dir), 1);
    // folders that differ in case only, as older versions made them: the exact one
    state.run.Project_Dir = state.run.Projects_Dir / "Plant1";
    EXPECT_EQ(preselectedProject({"plant1", "Plant1"}, state.run.Project_Dir), 1);
    state.run.Project_Dir.clear();
    EXPECT_EQ(preselectedProject(names, state.run.Project_Dir), 0);
    EXPECT_EQ(preselectedProject({}, state.run.Project_Dir), -1);
}

TEST_F(Projects, OpeningAnEmptyNameLeavesNoConfigurationOpen) {
    Open_Project(state, "Alpha");
    EXPECT_EQ(state.run.Project_Dir, state.run.Projects_Dir / "Alpha");
    Open_Project(state, "");
    EXPECT_FALSE(state.projectOpen());
    EXPECT_TRUE(state.run.ParGen_File.empty());
}

TEST_F(Projects, RememberedConfigurationIsReopenedOnlyWhenItsFolderExists) {
    state.settings.Project_Name = "Gone";
    Reopen_Last_Project(state);
    EXPECT_FALSE(state.projectOpen());
    EXPECT_EQ(state.settings.Project_Name, "Gone");

    fs::create_directories(state.run.Projects_Dir / "Here");
    state.settings.Project_Name = "Here";
    Reopen_Last_Project(state);
    EXPECT_EQ(state.run.Project_Dir, state.run.Projects_Dir / "Here");

    state.settings.Project_Name = "..";
    Reopen_Last_Project(state);
    EXPECT_FALSE(state.projectOpen());
}

} // namespace
} // namespace velloran
