#include "lorawan/Csv.h"

#include "support/CaseName.h"
#include "support/FailureText.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velloran {
namespace {

using namespace std::string_literals;
using Fields = std::vector<std::string>;

struct Row {
    int line;
    Fields fields;

    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const CsvTable& table) {
    const auto copied = [](const CsvRecord& record) {
        const auto fields = record.fields();
        return Fields(fields.begin(), fields.end());
    };
    std::vector<Row> rows{{table.header.line, copied(table.header)}};
    for (const CsvRecord& record : table.records)
        rows.push_back({record.line, copied(record)});
    return rows;
}

struct ReadCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<Row> rows; // the header first
};

class ReadCsv : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCsv, GivesTheFieldsAndTheLineEachRecordStartsOn) {
    const auto table = readCsv(GetParam().text, "devices.csv");
    ASSERT_TRUE(table) << test::englishText(table.error());
    EXPECT_EQ(table.value().separator, GetParam().separator);
    EXPECT_EQ(rowsOf(table.value()), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCsv,
    ::testing::Values(
        ReadCase{"Semicolons", "A;B\n1;2\n", ';', {{1, {"A", "B"}}, {2, {"1", "2"}}}},
        ReadCase{"CommasFromTheHeader", "A,B\n1;x,2\n", ',', {{1, {"A", "B"}}, {2, {"1;x", "2"}}}},
        ReadCase{"QuotedSeparator", "A;B\n\"x;y\";2\n", ';', {{1, {"A", "B"}}, {2, {"x;y", "2"}}}},
        ReadCase{"CommaInQuotedHeaderDoesNotDecide",
                 "\"A,1\";B\n1;2\n",
                 ';',
                 {{1, {"A,1", "B"}}, {2, {"1", "2"}}}},
        ReadCase{"DoubledQuotes",
                 "A;B\n\"say \"\"hi\"\"\";\"\"\n",
                 ';',
                 {{1, {"A", "B"}}, {2, {"say \"hi\"", ""}}}},
        ReadCase{"EmbeddedLineBreakMovesTheNextLine",
                 "A;B\r\n\"two\r\nlines\";2\r\n3;4\r\n",
                 ';',
                 {{1, {"A", "B"}}, {2, {"two\r\nlines", "2"}}, {4, {"3", "4"}}}},
        ReadCase{"CrLf", "A;B\r\n1;2\r\n", ';', {{1, {"A", "B"}}, {2, {"1", "2"}}}},
        ReadCase{"NoFinalLineEnd", "A;B\n1;2", ';', {{1, {"A", "B"}}, {2, {"1", "2"}}}},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "A;B\n1;2\n",
                 ';',
                 {{1, {"A", "B"}}, {2, {"1", "2"}}}},
        ReadCase{"Windows1252WithoutMark",
                 "A;B\nM\xFCller;\x80\n",
                 ';',
                 {{1, {"A", "B"}}, {2, {"M\xC3\xBCller", "\xE2\x82\xAC"}}}},
        ReadCase{"BlanksKept", "A;B\n 1 ; 2\n", ';', {{1, {"A", "B"}}, {2, {" 1 ", " 2"}}}},
        ReadCase{"EmptyRowsDropped", "\nA;B\n;\n\n1;2\n;;;\n", ';', {{2, {"A", "B"}}, {5, {"1", "2"}}}},
        ReadCase{"ShortRowAndTrailingSeparators",
                 "A;B;C\n1\n1;2;3;;\n",
                 ';',
                 {{1, {"A", "B", "C"}}, {2, {"1"}}, {3, {"1", "2", "3", "", ""}}}}),
    test::CaseName{});

struct FailureCase {
    const char* name;
    std::string text;
    MessageText expected;
};

class ReadCsvFailure : public ::testing::TestWithParam<FailureCase> {};

// A file that is not a well-formed list is unreadable, not refused: nothing it says was judged.
TEST_P(ReadCsvFailure, NamesTheFileTheLineAndTheColumn) {
    const auto table = readCsv(GetParam().text, "devices.csv");
    ASSERT_FALSE(table);
    EXPECT_EQ(static_cast<const MessageText&>(table.error()), GetParam().expected)
        << test::englishText(table.error());
    EXPECT_EQ(table.error().kind, FailureKind::Unreadable);
}

TEST(ReadCsvFailurePlace, IsTheFileLineAndColumnOfTheFault) {
    const auto table = readCsv("A;B\n1;2\n\"x\"y;2\n", "devices.csv");
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().place, FailurePlace::inFile("devices.csv", 3, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCsvFailure,
    ::testing::Values(
        FailureCase{"QuoteNotClosed", "A;B\n1;\"open\n\n", {msg::CsvQuoteNotClosed, {"devices.csv", 2, 2}}},
        FailureCase{"TextAfterClosingQuote",
                    "A;B\n1;2\n\"x\"y;2\n",
                    {msg::CsvTextAfterQuote, {"devices.csv", 3, 1, ";"}}},
        FailureCase{"UnquotedSeparatorShiftsTheRow",
                    "A;B\n1;2\nname;with;semicolon\n",
                    {msg::CsvTooManyFields, {"devices.csv", 3, 3, 2}}},
        FailureCase{"ZeroByte", "A;B\n1;x\0y\n"s, {msg::CsvZeroByte, {"devices.csv", 2, 2}}},
        FailureCase{"ZeroByteOnTheSecondLineOfAQuotedField",
                    "A;B\n1;2\n3;\"x\r\n\0\"\n"s,
                    {msg::CsvZeroByte, {"devices.csv", 4, 2}}},
        FailureCase{"OnlyEmptyLines", "\r\n;;\r\n", {msg::CsvNoHeader, {"devices.csv"}}},
        FailureCase{"Empty", "", {msg::CsvNoHeader, {"devices.csv"}}}),
    test::CaseName{});

TEST(CsvTable, FindsAColumnByAnyOfItsNamesIgnoringCaseAndBlanks) {
    const auto table = readCsv("id; DEV_EUI ;app_eui\n", "t.csv");
    ASSERT_TRUE(table);
    EXPECT_EQ(table.value().column({"dev_eui"}), 1u);
    EXPECT_EQ(table.value().column({"join_eui", "app_eui"}), 2u);
    EXPECT_EQ(table.value().column({"name"}), std::nullopt);
    const auto shortRows = readCsv("A;B;C\nx\n", "t.csv");
    ASSERT_TRUE(shortRows);
    const CsvRecord& shortRecord = shortRows.value().records.at(0);
    EXPECT_EQ(fieldAt(shortRecord, 0), "x");
    EXPECT_EQ(fieldAt(shortRecord, 2), "");
    EXPECT_EQ(fieldAt(shortRecord, std::nullopt), "");
}

// What the writer quotes must come back unchanged, byte for byte.
TEST(CsvLine, QuotesWhereNeededAndReadsBackTheSameFields) {
    const std::vector<std::string_view> fields = {"plain",  "a;b", "say \"hi\"", "two\r\nlines",
                                                  " blank", "",    "x,y"};
    const std::string line = csvLine(fields);
    EXPECT_EQ(line, "plain;\"a;b\";\"say \"\"hi\"\"\";\"two\r\nlines\";\" blank\";;x,y\r\n");
    const auto table = readCsv(line, "t.csv");
    ASSERT_TRUE(table);
    EXPECT_EQ(table.value().header.fields(), fields);
}

// A cell a spreadsheet would run as a formula goes out behind a ' and comes back without it; a cell
// that already begins with such guards keeps them all.
TEST(CsvLine, GuardsCellsThatLookLikeFormulasAndReadsThemBackByteForByte) {
    const std::vector<std::string_view> fields = {"=1+1", "+33", "-2", "@SUM(A1)", "\tx", "\rx", "'=x",
                                                  "''-1", "'",   "'a", "a=b",      "1-2", "",    "it's"};
    const std::string line = csvLine(fields);
    EXPECT_EQ(line, "'=1+1;'+33;'-2;'@SUM(A1);'\tx;\"'\rx\";''=x;'''-1;';'a;a=b;1-2;;it's\r\n");
    const auto table = readCsv(line, "t.csv");
    ASSERT_TRUE(table);
    EXPECT_EQ(table.value().header.fields(), fields);
}

} // namespace
} // namespace velloran
