#include "text/LanguageList.h"

#include "support/CaseName.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velloran {
namespace {

namespace fs = std::filesystem;

TEST(LanguageList, ListsWritableLanguageFilesSortedIgnoringCase) {
    test::TempDir folder;
    for (const char* name : {"Italiano.lng", "deutsch.lng", "English.lng", "Zulu.lng", "readme.txt",
                             "English.bmp", "Shouting.LNG", "lng", "ReadOnly.lng"})
        folder.write(name, "STR0 = x");
    fs::create_directory(folder.path() / "Folder.lng");
    test::makeSymlink(folder.path() / "Zulu.lng", folder.path() / "Link.lng");
    if (IsSkipped())
        return;
    // the permission bit itself, not whether this user may write: as root too the file is read-only
    fs::permissions(folder.path() / "ReadOnly.lng",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    EXPECT_EQ(listLanguageFiles(folder.path()),
              (std::vector<std::string>{"deutsch.lng", "English.lng", "Italiano.lng", "Zulu.lng"}));
}

TEST(LanguageList, MissingFolderListsNothing) {
    test::TempDir folder;
    EXPECT_TRUE(listLanguageFiles(folder.path() / "missing").empty());
    EXPECT_TRUE(listLanguageFiles(folder.write("file", "x")).empty());
}

struct PageCase {
    const char* name;
    int languages, page;
    int pages, first, count;
};

class LanguagePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(LanguagePages, ShowSixLanguagesAPage) {
    const auto& c = GetParam();
    EXPECT_EQ(languagePageCount(c.languages), c.pages);
    const LanguagePage page = languagePage(c.languages, c.page);
    EXPECT_EQ(page.first, c.first);
    EXPECT_EQ(page.count, c.count);
}

INSTANTIATE_TEST_SUITE_P(Pages, LanguagePages,
                         ::testing::Values(PageCase{"SevenFirstPage", 7, 1, 2, 0, 6},
                                           PageCase{"SevenSecondPage", 7, 2, 2, 6, 1},
                                           PageCase{"SixFillOnePage", 6, 1, 1, 0, 6},
                                           PageCase{"TwelveSecondPageFull", 12, 2, 2, 6, 6},
                                           PageCase{"ThirteenThirdPage", 13, 3, 3, 12, 1},
                                           PageCase{"NoLanguageStillOnePage", 0, 1, 1, 0, 0},
                                           PageCase{"PageBeyondTheLast", 7, 3, 2, 12, 0}),
                         test::CaseName{});

TEST(LanguageList, NameDropsTheExtension) {
    EXPECT_EQ(languageName("Deutsch.lng"), "Deutsch");
    EXPECT_EQ(languageName("Deutsch"), "Deutsch");
}

TEST(LanguageList, FlagFallsBackToTheDefaultThenToNone) {
    test::TempDir folder;
    EXPECT_EQ(flagPicture(folder.path(), "Deutsch"), std::nullopt);
    folder.write("DefaultFlag.bmp", "BM");
    EXPECT_EQ(flagPicture(folder.path(), "Deutsch"), folder.path() / "DefaultFlag.bmp");
    folder.write("Deutsch.bmp", "BM");
    EXPECT_EQ(flagPicture(folder.path(), "Deutsch"), folder.path() / "Deutsch.bmp");
    fs::create_directory(folder.path() / "Italiano.bmp");
    EXPECT_EQ(flagPicture(folder.path(), "Italiano"), folder.path() / "DefaultFlag.bmp");
}

// The shipped files reach the workspace once; a translator's edits there are never overwritten.
class CopyLanguageFiles : public ::testing::Test {
protected:
    test::TempDir shipped;
    test::TempDir workspace;
    void SetUp() override {
        shipped.write("Deutsch.lng", "STR13 = Optionen");
        shipped.write("Deutsch.bmp", "BM flag");
        shipped.write("DefaultFlag.bmp", "BM default");
        shipped.write("sub/Other.lng", "STR13 = x");
    }
};

TEST_F(CopyLanguageFiles, AddsMissingFilesAndKeepsExistingOnes) {
    workspace.write("Deutsch.lng", "STR13 = Einstellungen");
    fs::create_directory(workspace.path() / "DefaultFlag.bmp");

    EXPECT_TRUE(copyMissingLanguageFiles(shipped.path(), workspace.path()));

    EXPECT_EQ(test::readFile(workspace.path() / "Deutsch.lng"), "STR13 = Einstellungen");
    EXPECT_EQ(test::readFile(workspace.path() / "Deutsch.bmp"), "BM flag");
    EXPECT_TRUE(fs::is_directory(workspace.path() / "DefaultFlag.bmp"));
    EXPECT_FALSE(fs::exists(workspace.path() / "sub"));
    EXPECT_EQ(std::distance(fs::directory_iterator(workspace.path()), fs::directory_iterator()), 3);
}

TEST_F(CopyLanguageFiles, SameFolderChangesNothing) {
    EXPECT_TRUE(copyMissingLanguageFiles(shipped.path(), shipped.path()));
    EXPECT_EQ(test::readFile(shipped.path() / "Deutsch.lng"), "STR13 = Optionen");
}

TEST_F(CopyLanguageFiles, NoShippedFolderCopiesNothing) {
    EXPECT_TRUE(copyMissingLanguageFiles(shipped.path() / "missing", workspace.path()));
    EXPECT_TRUE(fs::is_empty(workspace.path()));
}

TEST_F(CopyLanguageFiles, TargetThatIsAFileFailsNamingTheFile) {
    const auto notAFolder = workspace.write("LANGUAGE", "x");
    const auto copied = copyMissingLanguageFiles(shipped.path(), notAFolder);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().message, msg::CannotWrite);
}

} // namespace
} // namespace velloran
