#include "app/SoftwareVersion.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace velloran {
namespace {

struct ConvCase {
    const char* name;
    std::string text;
    int expected;
};

class ConvVersion : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvVersion, ReadsOneDigitPointAndThreeDigits) {
    EXPECT_EQ(Conv_Version(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvVersion,
    ::testing::Values(ConvCase{"Answer", "VER. 1.003", 1003}, ConvCase{"OwnVersion", "1.002", 1002},
                      ConvCase{"WordsAfterTheVersionIgnored", "VER. 1.003 beta", 1003},
                      ConvCase{"BlanksAfterTheFirstTrimmed", "VER.   2.010  ", 2010},
                      ConvCase{"PointIsNotChecked", "VER. 1-004", 1004},
                      ConvCase{"MoreCharactersIgnored", "VER. 1.0045", 1004},
                      ConvCase{"TwoDigitMajor", "VER. 10.001", -1}, ConvCase{"TooShort", "VER. 1.1", -1},
                      ConvCase{"NoBlankReadsTheWhole", "VER.1.003", -1}, ConvCase{"Empty", "", -1},
                      ConvCase{"SignIsNoDigit", "VER. +.003", -1}, ConvCase{"HexIsNoDigit", "VER. $.ABC", -1},
                      // "1é003": the accent is one character, the skipped second one
                      ConvCase{"CountsCharactersNotBytes",
                               "VER. 1\xC3\xA9"
                               "003",
                               1003}),
    test::CaseName{});

struct AnswerCase {
    const char* name;
    int status;
    std::string body;
    bool newer;
};

class CheckVersion : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CheckVersion, IsNewerOnlyForAReadableHigherVersion) {
    EXPECT_EQ(Check_Version(GetParam().status, GetParam().body, "1.002"), GetParam().newer);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CheckVersion,
    ::testing::Values(
        AnswerCase{"Newer", 200, "VER. 1.003", true}, AnswerCase{"Same", 200, "VER. 1.002", false},
        AnswerCase{"Older", 200, "VER. 0.999", false}, AnswerCase{"LowerCase", 200, "ver. 1.003", true},
        AnswerCase{"LineEndAndBlanks", 200, "  VER. 1.003\r\n", true},
        AnswerCase{"TwoDigitMajor", 200, "VER. 10.001", false},
        AnswerCase{"TooShort", 200, "VER. 1.1", false}, AnswerCase{"NoBlank", 200, "VER.1.003", false},
        AnswerCase{"Empty", 200, "", false}, AnswerCase{"NoVersionKnown", 200, "ver. 0.000", false},
        AnswerCase{"OtherSuccessStatus", 203, "VER. 1.003", true},
        AnswerCase{"NotFound", 404, "VER. 1.003", false}, AnswerCase{"ServerError", 500, "VER. 1.003", false},
        AnswerCase{"Redirect", 302, "VER. 1.003", false}, AnswerCase{"NoAnswer", 0, "VER. 1.003", false}),
    test::CaseName{});

TEST(CheckVersion, UnreadableOwnVersionIsNeverOlder) {
    EXPECT_FALSE(Check_Version(200, "VER. 9.999", "1.2"));
}

} // namespace
} // namespace velloran
