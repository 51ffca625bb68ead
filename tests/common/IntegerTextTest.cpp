#include "common/IntegerText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velloran {
namespace {

struct IntegerCase {
    const char* name;
    std::string text;
    IntegerWidth width;
    std::optional<std::int64_t> expected;
};

class ParseInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseInteger, ReadsAsTheDocumentsAlwaysHaveBeenRead) {
    EXPECT_EQ(parseInteger(GetParam().text, GetParam().width), GetParam().expected);
}

constexpr auto W32 = IntegerWidth::Bits32;
constexpr auto W64 = IntegerWidth::Bits64;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInteger,
    ::testing::Values(
        IntegerCase{"Decimal", "247", W32, 247}, IntegerCase{"LeadingBlanks", "   12", W32, 12},
        IntegerCase{"TrailingBlank", "31 ", W32, std::nullopt}, IntegerCase{"Plus", "+5", W32, 5},
        IntegerCase{"Minus", "-1", W32, -1}, IntegerCase{"Empty", "", W32, std::nullopt},
        IntegerCase{"Blank", "  ", W32, std::nullopt}, IntegerCase{"SignOnly", "-", W32, std::nullopt},
        IntegerCase{"Letters", "abc", W32, std::nullopt},
        IntegerCase{"DigitsThenLetter", "12a", W32, std::nullopt}, IntegerCase{"Dollar", "$1F", W32, 31},
        IntegerCase{"ZeroX", "0x1F", W32, 31}, IntegerCase{"ZeroXUpper", "0X1f", W32, 31},
        IntegerCase{"X", "x1F", W32, 31}, IntegerCase{"PrefixOnly", "0x", W32, std::nullopt},
        IntegerCase{"HexWrapsToNegative", "$FFFFFFFF", W32, -1},
        IntegerCase{"HexTooLong32", "$100000000", W32, std::nullopt},
        IntegerCase{"NegativeHex", "-$10", W32, -16}, IntegerCase{"Max32", "2147483647", W32, 2147483647},
        IntegerCase{"Over32", "2147483648", W32, std::nullopt},
        IntegerCase{"Min32", "-2147483648", W32, -2147483648LL},
        IntegerCase{"Max32Unsigned64", "4294967295", W64, 4294967295LL},
        IntegerCase{"Over64", "9223372036854775808", W64, std::nullopt},
        IntegerCase{"Hex64", "$100000000", W64, 4294967296LL}),
    test::CaseName{});

TEST(IntegerOrMinusOne, TextThatDoesNotConvertCountsAsMinusOne) {
    EXPECT_EQ(integerOrMinusOne("abc"), -1);
    EXPECT_EQ(integerOrMinusOne(""), -1);
    EXPECT_TRUE(integerInRange("255", 0, 255));
    EXPECT_FALSE(integerInRange("256", 0, 255));
    EXPECT_FALSE(integerInRange("", 0, 255));
}

} // namespace
} // namespace velloran
