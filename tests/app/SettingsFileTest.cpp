#include "app/SettingsFile.h"

#include "support/FailureText.h"
#include "support/TempDir.h"
#include "update/UpdaterLocation.h"

#include <gtest/gtest.h>

namespace velloran {
namespace {

class SettingsFile : public ::testing::Test {
protected:
    test::TempDir dir;
    Settings settings;

    void readFrom(const std::string& xml) {
        dir.write("Velloran.xml", xml);
        Read_Settings(settings, dir.path());
    }
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndWritesThemBack) {
    settings.IP_Address = "10.0.0.1";
    settings.Enable_Update = true;
    Read_Settings(settings, dir.path());
    EXPECT_EQ(settings.Project_Name, "");
    EXPECT_EQ(settings.IP_Address, "192.168.2.205");
    EXPECT_EQ(settings.Current_Language, "English");
    EXPECT_FALSE(settings.Enable_Internet || settings.Enable_Update || settings.Enable_Jump_Field_Tables ||
                 settings.Double_Click_Auto_Size);

    ASSERT_TRUE(Save_Setting(settings, dir.path()));
    EXPECT_EQ(test::readFile(dir.path() / "Velloran.xml"),
              test::readFile(std::filesystem::path(VELLORAN_TEST_DATA) / "settings-defaults.expected"));
}

TEST_F(SettingsFile, EachValueMissingTakesItsOwnDefault) {
    readFrom("<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
             "<lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>");
    EXPECT_EQ(settings.Project_Name, "Plant A");
    EXPECT_EQ(settings.IP_Address, "192.168.2.205");
    EXPECT_EQ(settings.Current_Language, "English");
    EXPECT_TRUE(settings.Enable_Internet);
    EXPECT_FALSE(settings.Enable_Update);
    EXPECT_FALSE(settings.Double_Click_Auto_Size);
}

TEST_F(SettingsFile, FlagsAreSetOnlyByExactlyOne) {
    readFrom("<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
             "<enable_update>yes</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
             "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
    EXPECT_FALSE(settings.Enable_Internet);
    EXPECT_FALSE(settings.Enable_Update);
    EXPECT_FALSE(settings.Enable_Jump_Field_Tables);
    EXPECT_TRUE(settings.Double_Click_Auto_Size);
}

TEST_F(SettingsFile, EmptyElementGivesEmptyTextAndRootNameIsNotChecked) {
    readFrom("<Something><lastipadd><ipaddress/></lastipadd><lastlang><language>Deutsch</language></lastlang>"
             "</Something>");
    EXPECT_EQ(settings.IP_Address, "");
    EXPECT_EQ(settings.Current_Language, "Deutsch");
}

TEST_F(SettingsFile, MalformedFileGivesTheDefaultsOfAMissingOne) {
    settings.Current_Language = "Deutsch";
    readFrom("<Conf_Settings><lastlang><language>Deutsch</language></lastlang>");
    EXPECT_EQ(settings.Current_Language, "English");
    EXPECT_EQ(settings.IP_Address, "192.168.2.205");
}

TEST_F(SettingsFile, RoundTripsEveryValue) {
    settings.Project_Name = "Plant <A> & B";
    settings.IP_Address = "10.1.2.3";
    settings.Current_Language = "Fran\xC3\xA7"
                                "ais";
    settings.Enable_Internet = true;
    settings.Double_Click_Auto_Size = true;
    settings.Updater_Path = "/opt/maker/Ethernet Update & Co/Ethernet_Update";
    ASSERT_TRUE(Save_Setting(settings, dir.path()));
    Settings read;
    Read_Settings(read, dir.path());
    EXPECT_EQ(read.Project_Name, settings.Project_Name);
    EXPECT_EQ(read.IP_Address, settings.IP_Address);
    EXPECT_EQ(read.Current_Language, settings.Current_Language);
    EXPECT_TRUE(read.Enable_Internet);
    EXPECT_FALSE(read.Enable_Update);
    EXPECT_FALSE(read.Enable_Jump_Field_Tables);
    EXPECT_TRUE(read.Double_Click_Auto_Size);
    EXPECT_EQ(read.Updater_Path, settings.Updater_Path);
    EXPECT_EQ(update::readUpdaterSetting(dir.path()), settings.Updater_Path)
        << "as the command line reads it";
}

TEST_F(SettingsFile, UnwritableFolderIsReported) {
    const auto saved = Save_Setting(settings, dir.path() / "missing" / "folder");
    ASSERT_FALSE(saved);
    EXPECT_NE(test::englishText(saved.error()).find("Velloran.xml"), std::string::npos);
}

} // namespace
} // namespace velloran
