#include "text/LanguageFile.h"

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velloran {
namespace {

struct LineCase {
    const char* name;
    std::string line;
    int entry;
    std::string expected;
};

class LanguageLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLine, SetsTheEntryAsTheFormatSays) {
    Messages messages;
    messages.replace(GetParam().entry, "unchanged");
    applyLanguageLine(messages, GetParam().line, Messages::Lang_File_Entries);
    EXPECT_EQ(messages[GetParam().entry], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLine,
    ::testing::Values(LineCase{"Plain", "STR13 = Optionen", 13, "Optionen"},
                      LineCase{"BlankAfterStr", "STR 13 = Optionen", 13, "Optionen"},
                      LineCase{"NoSeparatorTakesLastDigitAsSeparator", "STR13=Optionen", 1, "Optionen"},
                      LineCase{"NoSeparatorLeavesIntendedEntry", "STR13=Optionen", 13, "unchanged"},
                      LineCase{"PilcrowsKeepBlanks", "STR12 = \xC2\xB6Page \xC2\xB6", 12, "Page "},
                      LineCase{"TrailingBlanksTrimmed", "STR12 = Page   ", 12, "Page"},
                      LineCase{"Comment", "STR12 = Options /#/ main window button", 12, "Options"},
                      LineCase{"OnlyComment", "STR12 = /#/ not needed", 12, ""},
                      LineCase{"EmptyTextSkipped", "STR12 =   ", 12, "unchanged"},
                      LineCase{"TextAfterClosingPilcrowDropped",
                               "STR12 = \xC2\xB6"
                               "a\xC2\xB6 b",
                               12, "a"},
                      LineCase{"LeadingBlanksOfLine", "   STR12 = x", 12, "x"},
                      LineCase{"LowerCaseStrIgnored", "str12 = x", 12, "unchanged"},
                      LineCase{"NoEquals", "STR12 x", 12, "unchanged"},
                      LineCase{"BadNumber", "STR1a = x", 1, "unchanged"},
                      LineCase{"NegativeNumber", "STR-1 = x", 0, "unchanged"},
                      LineCase{"FirstLockedEntry", "STR5500 = x", 5500, "unchanged"},
                      LineCase{"LastReplaceableEntry", "STR5499 = x", 5499, "x"}),
    test::CaseName{});

// Each test has a folder of its own: ctest runs them in parallel.
class LanguageFileOnDisk : public ::testing::Test {
protected:
    test::TempDir folder;
    const std::filesystem::path& dir = folder.path();
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        return folder.write(name, bytes);
    }
};

std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

TEST_F(LanguageFileOnDisk, ReadsEveryEncodingAndLineEnd) {
    const std::string body = "header\r\nSTR12 = One\nSTR13 = Two\rSTR14 = Three";
    for (const auto& bytes :
         {std::string("\xEF\xBB\xBF") + body, utf16(body, false), utf16(body, true), body}) {
        Messages messages;
        ASSERT_TRUE(Read_Lang_File(messages, write("x.lng", bytes)));
        EXPECT_EQ(messages[12], "One");
        EXPECT_EQ(messages[13], "Two");
        EXPECT_EQ(messages[14], "Three");
    }
}

TEST_F(LanguageFileOnDisk, WithoutMarkBytesAreWindows1252) {
    Messages messages;
    Read_Lang_File(messages, write("x.lng", "STR12 = \xB6 Men\xFC \x80 \xB6"));
    EXPECT_EQ(messages[12], " Men\xC3\xBC \xE2\x82\xAC ");
}

// Files saved by today's editors are UTF-8 without a mark; older ones are Windows-1252. A file that is
// not valid UTF-8 throughout is Windows-1252 as a whole.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string expected; // entry 12
};

class LanguageFileEncoding : public LanguageFileOnDisk, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(LanguageFileEncoding, GivesTheSameTextsAsTheWindows1252File) {
    Messages messages;
    Read_Lang_File(messages, write("x.lng", GetParam().bytes));
    EXPECT_EQ(messages[12], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LanguageFileEncoding,
    ::testing::Values(EncodingCase{"Windows1252", "STR12 = \xB6Men\xFC \x80\xB6", "Men\xC3\xBC \xE2\x82\xAC"},
                      EncodingCase{"Utf8WithoutMark", "STR12 = \xC2\xB6Men\xC3\xBC \xE2\x82\xAC\xC2\xB6",
                                   "Men\xC3\xBC \xE2\x82\xAC"},
                      EncodingCase{"Utf8WithMark", "\xEF\xBB\xBFSTR12 = Men\xC3\xBC \xE2\x82\xAC",
                                   "Men\xC3\xBC \xE2\x82\xAC"},
                      EncodingCase{"OneWindows1252ByteMakesTheWholeFileWindows1252",
                                   "STR12 = Men\xC3\xBC\nSTR13 = \xFC", "Men\xC3\x83\xC2\xBC"},
                      EncodingCase{"AsciiOnly", "STR12 = Menu", "Menu"}),
    test::CaseName{});

TEST_F(LanguageFileOnDisk, LaterLinesWin) {
    Messages messages;
    Read_Lang_File(messages, write("x.lng", "STR12 = One\nSTR12 = Two\n"));
    EXPECT_EQ(messages[12], "Two");
}

TEST_F(LanguageFileOnDisk, MissingLanguageFallsBackToEnglish) {
    Messages messages;
    std::string language = "Deutsch";
    Load_Language(messages, dir, language);
    EXPECT_EQ(language, "English");
    EXPECT_EQ(messages[0], "Begin");

    write("English.lng", "STR0 = Start");
    language = "Deutsch";
    Load_Language(messages, dir, language);
    EXPECT_EQ(messages[0], "Start");
}

TEST_F(LanguageFileOnDisk, LoadLanguageStartsFromEnglish) {
    write("Deutsch.lng", "STR13 = Optionen");
    Messages messages;
    messages.replace(12, "left over");
    std::string language = "Deutsch";
    Load_Language(messages, dir, language);
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(messages[13], "Optionen");
    EXPECT_NE(messages[12], "left over");
}

TEST_F(LanguageFileOnDisk, UnreadableFileLeavesTheTable) {
    Messages messages;
    messages.replace(12, "kept");
    EXPECT_FALSE(Read_Lang_File(messages, dir / "missing.lng"));
    EXPECT_FALSE(Read_Lang_File(messages, dir)); // a folder cannot be read as a file
    EXPECT_EQ(messages[12], "kept");
}

TEST(MessageTable, HoldsBlanksWhereNoTextIsQuoted) {
    Messages messages;
    EXPECT_EQ(messages[0], "Begin");
    EXPECT_EQ(messages[9], "None Configuration Opened ");
    EXPECT_EQ(messages[306], " / ");
    EXPECT_EQ(messages[5516], "Select the RX2 Datarate of LoRaWAN Device");
    EXPECT_EQ(messages[5599], " ");
    EXPECT_EQ(messages[99], " ");
}

TEST(MessageTable, FormatsMarkersInOrder) {
    const std::vector<FailureArg> deviceAndRule{3, 2};
    EXPECT_EQ(formatMessage("Device %d, Rule %d!!", deviceAndRule), "Device 3, Rule 2!!");
    const std::vector<FailureArg> mixed{std::string("bank2.bin"), 1536};
    EXPECT_EQ(formatMessage("\"%s\" between 0 and %d", mixed), "\"bank2.bin\" between 0 and 1536");
    EXPECT_EQ(formatMessage("%d and %d", std::span(deviceAndRule).first(1)), "3 and %d");
}

TEST(LanguageFileText, ReadsBackToTheSameTable) {
    Messages original;
    original.replace(12, "  padded  ");
    original.replace(13, "");
    Messages copy;
    copy.replace(0, "changed");
    applyLanguageText(copy, decodeLanguageFile(languageFileText(original)), Messages::Count);
    for (int n = 0; n < Messages::Count; ++n)
        ASSERT_EQ(copy[n], original[n]) << "entry " << n;
}

} // namespace
} // namespace velloran
