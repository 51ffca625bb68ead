#include "common/Utf.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace velloran {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

class ValidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, AcceptsOnlyWellFormedUtf8) {
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ValidUtf8,
                         ::testing::Values(Utf8Case{"Ascii", "STR13 = Optionen", true},
                                           Utf8Case{"Empty", "", true},
                                           Utf8Case{"TwoBytes", "Men\xC3\xBC", true},
                                           Utf8Case{"ThreeBytesEuro", "\xE2\x82\xAC", true},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true},
                                           Utf8Case{"ReplacementCharacter", "\xEF\xBF\xBD", true},
                                           Utf8Case{"LastCodePoint", "\xF4\x8F\xBF\xBF", true},
                                           Utf8Case{"Windows1252Letter", "Men\xFC", false},
                                           Utf8Case{"LoneContinuation", "\x80", false},
                                           Utf8Case{"CutShort", "a\xC3", false},
                                           Utf8Case{"ContinuationMissing", "\xE2\x82x", false},
                                           Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false},
                                           Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false},
                                           Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                           Utf8Case{"AboveLastCodePoint", "\xF4\x90\x80\x80", false},
                                           Utf8Case{"NoSuchLeadByte", "\xF8\x88\x80\x80\x80", false}),
                         test::CaseName{});

} // namespace
} // namespace velloran
