#include "text/BareMessageNumbers.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velloran {
namespace {

// Code in which the scan must find exactly the one bare entry `found`, or none when it is empty.
struct ScanCase {
    const char* name;
    const char* code;
    const char* found;
};

class BareNumberScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BareNumberScan, FindsTheEntriesWrittenAsNumbers) {
    const auto found = test::bareMessageNumbers(GetParam().code);
    if (*GetParam().found == '\0') {
        EXPECT_TRUE(found.empty()) << found.front().code;
    } else {
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().code, GetParam().found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Code, BareNumberScan,
    ::testing::Values(
        ScanCase{"FailureBraces", "return Failure{2000, {path, reason}};", "2000"},
        ScanCase{"FailureParentheses", "fail(Failure(2101, {file}));", "2101"},
        ScanCase{"UnnamedFailure", "questions.ask({{3346, {row + 1}}});", "3346"},
        ScanCase{"TableRowOfEntryAndField", "constexpr Column c[] = {{5418, {}, CellKind::RowNumber}};",
                 "5418"},
        ScanCase{"RequireSecondArgument", "failures.require(inRange(x, 1, 247), 1064);", "1064"},
        ScanCase{"RequireAcrossLines", "checks.require(inRange(t, 0, MaxTime),\n    5511, {d, k});", "5511"},
        ScanCase{"MessageText", "setWindowTitle(messageText(messages_, 400));", "400"},
        ScanCase{"Caption", "texts_.caption(Btn_OK, 103);", "103"},
        ScanCase{"Hint", "texts_.hint(Btn_OK, 109);", "109"},
        ScanCase{"TextLookup", "label->setText(text(messages_, 304));", "304"},
        ScanCase{"TableText", "out << messages.text(2001);", "2001"},
        ScanCase{"OtherObjectsText", "EXPECT_EQ(grid.text(0, 12), \"N\");", ""},
        ScanCase{"RowNumbersWithCells", "rows = {{1, {\"A\", \"B\"}}, {2, {\"1\", \"2\"}}};", ""},
        ScanCase{"Subscript", "boxes_.error(this, QString::fromStdString(messages_[18]));", "18"},
        ScanCase{"ReplacedEntry", "messages.replace(436, \"Passerella\");", "436"},
        ScanCase{"ComparedMessage", "EXPECT_EQ(failure.message, 2600);", "2600"},
        ScanCase{"MessageEquality", "if (failure.message == 1'636) return;", "1'636"},
        ScanCase{"NamedEntry", "return Failure{msg::CannotWrite, {path, reason}};", ""},
        ScanCase{"NamedRunOffset", "messages[msg::XmlStatusFirst + status]", ""},
        ScanCase{"SizesAndLimits", "require(integerInRange(x, 0, 255), check.message); resize(110, 28);", ""},
        ScanCase{"DigitSeparator", "constexpr int LaterCheckMs = 7'200'000; caption(w, msg::Step1);", ""},
        ScanCase{"Comment", "// Failure{2000, {}} was the old way\n/* messageText(m, 19) */", ""},
        ScanCase{"StringLiteral", "const char* usage = \"Failure{2000, {x}} messages[18]\";", ""},
        ScanCase{"RawStringLiteral", "auto s = R\"(Failure{2000, {x}})\";", ""},
        ScanCase{"NotAnEntry", "messages[6000]; Failure{0, {}};", ""}),
    test::CaseName{});

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The catalogue is the one place where an entry's number is written; everywhere else names it.
TEST(BareMessageNumbers, NoneOutsideTheCatalogue) {
    const std::filesystem::path root = VELLORAN_SOURCE_ROOT;
    // the language-file reader's own tests address the table by number, as the files do
    const std::filesystem::path numbered[] = {root / "src" / "text" / "MessageCatalogue.h",
                                              root / "tests" / "text" / "LanguageFileTest.cpp"};
    std::vector<std::string> found;
    for (const char* folder : {"src", "tests", "bench"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                std::ranges::find(numbered, entry.path()) != std::end(numbered))
                continue;
            for (const auto& bare : test::bareMessageNumbers(contents(entry.path())))
                found.push_back(std::filesystem::relative(entry.path(), root).generic_string() + ':' +
                                std::to_string(bare.line) + ": " + bare.code);
        }
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

} // namespace
} // namespace velloran
