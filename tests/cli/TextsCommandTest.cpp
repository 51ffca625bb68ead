#include "cli/Commands.h"
#include "support/TempDir.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velloran {
namespace {

std::string texts(const cli::Arguments& args, int expectedExit = 0) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::runTexts(args, out, err), expectedExit) << err.str();
    return out.str();
}

TEST(TextsCommand, PrintsEveryTextThatIsNotBlankAsALanguageFile) {
    const std::string printed = texts({});
    EXPECT_TRUE(printed.starts_with("\xEF\xBB\xBF"
                                    "STR0 = \xC2\xB6"
                                    "Begin\xC2\xB6\r\n"));
    EXPECT_NE(printed.find("STR9 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"), std::string::npos);
    EXPECT_EQ(printed.find("STR5599"), std::string::npos);
}

TEST(TextsCommand, WithALanguageFileReadsBackToTheSameTable) {
    test::TempDir dir;
    const auto file = dir.write("Deutsch.lng", "STR13 = Optionen\nSTR14 = \xB6 Schlie\xDF"
                                               "en \xB6\n");
    const std::string printed = texts({"--language", file.string()});

    Messages expected;
    Read_Lang_File(expected, file);
    Messages readBack;
    readBack.replace(0, "something else");
    applyLanguageText(readBack, decodeLanguageFile(printed), Messages::Count);
    EXPECT_EQ(readBack[14], " Schlie\xC3\x9F"
                            "en ");
    for (int n = 0; n < Messages::Count; ++n)
        ASSERT_EQ(readBack[n], expected[n]) << "entry " << n;
}

TEST(TextsCommand, AnUnreadableLanguageFileFailsSayingWhy) {
    test::TempDir dir;
    for (const auto& [file, why] : {std::pair{dir.path() / "missing.lng", "No such file or directory"},
                                    std::pair{dir.path(), "it is a folder, not a file"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(cli::runTexts({"--language", file.string()}, out, err), 2);
        EXPECT_EQ(err.str(), "velloran-cli: Cannot read \"" + file.string() + "\": " + why + "\n");
        EXPECT_EQ(out.str(), "");
    }
    texts({"--bogus"}, 2);
}

} // namespace
} // namespace velloran
