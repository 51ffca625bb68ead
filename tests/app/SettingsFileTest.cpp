#include "app/SettingsFile.h"

#include "support/FailureText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

class SettingsFile : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramState state;

    void SetUp() override { state.Program_Dir = dir.path(); }
    void readFrom(const std::string& xml) {
        dir.write("Velloran.xml", xml);
        Read_Settings(state);
    }
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndWritesThemBack) {
    state.IP_Address = "10.0.0.1";
    state.Enable_Update = true;
    Read_Settings(state);
    EXPECT_EQ(state.Project_Name, "");
    EXPECT_EQ(state.IP_Address, "192.168.2.205");
    EXPECT_EQ(state.Current_Language, "English");
    EXPECT_FALSE(state.Enable_Internet || state.Enable_Update || state.Enable_Jump_Field_Tables ||
                 state.Double_Click_Auto_Size);

    ASSERT_TRUE(Save_Setting(state));
    EXPECT_EQ(test::readFile(dir.path() / "Velloran.xml"),
              test::readFile(std::filesystem::path(VELLORAN_TEST_DATA) / "settings-defaults.expected"));
}

TEST_F(SettingsFile, EachValueMissingTakesItsOwnDefault) {
    readFrom("<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
             "<lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>");
    EXPECT_EQ(state.Project_Name, "Plant A");
    EXPECT_EQ(state.IP_Address, "192.168.2.205");
    EXPECT_EQ(state.Current_Language, "English");
    EXPECT_TRUE(state.Enable_Internet);
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_FALSE(state.Double_Click_Auto_Size);
}

TEST_F(SettingsFile, FlagsAreSetOnlyByExactlyOne) {
    readFrom("<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
             "<enable_update>yes</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
             "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_FALSE(state.Enable_Jump_Field_Tables);
    EXPECT_TRUE(state.Double_Click_Auto_Size);
}

TEST_F(SettingsFile, EmptyElementGivesEmptyTextAndRootNameIsNotChecked) {
    readFrom("<Something><lastipadd><ipaddress/></lastipadd><lastlang><language>Deutsch</language></lastlang>"
             "</Something>");
    EXPECT_EQ(state.IP_Address, "");
    EXPECT_EQ(state.Current_Language, "Deutsch");
}

TEST_F(SettingsFile, MalformedFileGivesTheDefaultsOfAMissingOne) {
    state.Current_Language = "Deutsch";
    readFrom("<Conf_Settings><lastlang><language>Deutsch</language></lastlang>");
    EXPECT_EQ(state.Current_Language, "English");
    EXPECT_EQ(state.IP_Address, "192.168.2.205");
}

TEST_F(SettingsFile, RoundTripsEveryValue) {
    state.Project_Name = "Plant <A> & B";
    state.IP_Address = "10.1.2.3";
    state.Current_Language = "Fran\xC3\xA7"
                             "ais";
    state.Enable_Internet = true;
    state.Double_Click_Auto_Size = true;
    ASSERT_TRUE(Save_Setting(state));
    ProgramState read;
    read.Program_Dir = dir.path();
    Read_Settings(read);
    EXPECT_EQ(read.Project_Name, state.Project_Name);
    EXPECT_EQ(read.IP_Address, state.IP_Address);
    EXPECT_EQ(read.Current_Language, state.Current_Language);
    EXPECT_TRUE(read.Enable_Internet);
    EXPECT_FALSE(read.Enable_Update);
    EXPECT_FALSE(read.Enable_Jump_Field_Tables);
    EXPECT_TRUE(read.Double_Click_Auto_Size);
}

TEST_F(SettingsFile, UnwritableFolderIsReported) {
    state.Program_Dir = dir.path() / "missing" / "folder";
    const auto saved = Save_Setting(state);
    ASSERT_FALSE(saved);
    EXPECT_NE(test::englishText(saved.error()).find("Velloran.xml"), std::string::npos);
}

} // namespace
} // namespace velloran
