#include "compiler/Conversions.h"

#include "Documents.h"
#include "compiler/RadioBand.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velloran::compiler {
namespace {

using test::bytes;

struct NumberCase {
    const char* name;
    std::optional<std::string_view> text;
    std::int32_t expected;
};

class NumberWithDefault : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberWithDefault, ReadsTheDocumentFormsOrGivesTheDefault) {
    EXPECT_EQ(numberWithDefault(GetParam().text, 77), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberWithDefault,
                         ::testing::Values(NumberCase{"Missing", std::nullopt, 77},
                                           NumberCase{"Empty", "", 77}, NumberCase{"Decimal", " 42", 42},
                                           NumberCase{"Negative", "-3", -3}, NumberCase{"Dollar", "$1F", 31},
                                           NumberCase{"X", "x1f", 31}, NumberCase{"ZeroX", "0X1F", 31},
                                           NumberCase{"TrailingBlank", "42 ", 77},
                                           NumberCase{"OutOfRange", "2147483648", 77},
                                           NumberCase{"HexWraps", "$FFFFFFFF", -1}),
                         test::CaseName{});

struct UnsignedCase {
    const char* name;
    std::optional<std::string_view> text;
    std::uint32_t expected;
};

class UnsignedNumberWithDefault : public ::testing::TestWithParam<UnsignedCase> {};

TEST_P(UnsignedNumberWithDefault, CoversTheWholeUnsigned32BitRange) {
    EXPECT_EQ(unsignedNumberWithDefault(GetParam().text, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsignedNumberWithDefault,
                         ::testing::Values(UnsignedCase{"Largest", "4294967295", 4294967295u},
                                           UnsignedCase{"OneMore", "4294967296", 0},
                                           UnsignedCase{"SignedLargest", "2147483647", 2147483647u},
                                           UnsignedCase{"AboveSigned", "2147483648", 2147483648u},
                                           UnsignedCase{"HexLargest", "$FFFFFFFF", 4294967295u},
                                           UnsignedCase{"Negative", "-1", 0}, UnsignedCase{"Empty", "", 0},
                                           UnsignedCase{"Missing", std::nullopt, 0}),
                         test::CaseName{});

struct WholeNumberCase {
    const char* name;
    std::optional<std::string_view> text;
    std::optional<std::int32_t> expected;
};

class WholeNumber : public ::testing::TestWithParam<WholeNumberCase> {};

TEST_P(WholeNumber, AcceptsWhatValidationAcceptsAndNothingElse) {
    EXPECT_EQ(wholeNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    ::testing::Values(WholeNumberCase{"Plain", "12", 12}, WholeNumberCase{"LeadingBlanks", "  12", 12},
                      WholeNumberCase{"Sign", "+12", 12}, WholeNumberCase{"Dollar", "$0C", 12},
                      WholeNumberCase{"X", "xC", 12}, WholeNumberCase{"ZeroX", "0x0c", 12},
                      WholeNumberCase{"TrailingBlank", "12 ", std::nullopt},
                      WholeNumberCase{"Fraction", "1.5", std::nullopt},
                      WholeNumberCase{"Thousands", "1,000", std::nullopt},
                      WholeNumberCase{"Empty", "", std::nullopt},
                      WholeNumberCase{"Missing", std::nullopt, std::nullopt}),
    test::CaseName{});

struct HexCase {
    const char* name;
    std::string_view text;
    std::size_t width;
    ByteOrder order;
    std::string expected;
};

class StoreHexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(StoreHexText, PadsOnTheLeftAndFillsTheFieldInItsOrder) {
    std::vector<std::uint8_t> field(GetParam().width, 0xEE);
    storeHexText(GetParam().text, field, GetParam().order);
    EXPECT_EQ(std::string(field.begin(), field.end()), GetParam().expected);
}

constexpr auto Lsb = ByteOrder::LeastSignificantFirst;
constexpr auto Written = ByteOrder::Written;

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreHexText,
    ::testing::Values(HexCase{"EuiLeastSignificantFirst", "0011223344556677", 8, Lsb,
                              bytes({0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00})},
                      HexCase{"ShortEuiPaddedInFront", "1", 8, Lsb, bytes({0x01, 0, 0, 0, 0, 0, 0, 0})},
                      HexCase{"OddDigitsPaddedInFront", "ABC", 4, Lsb, bytes({0xBC, 0x0A, 0, 0})},
                      HexCase{"KeyInWrittenOrder", "000102030405060708090a0B0C0D0E0F", 16, Written,
                              bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
                      HexCase{"ShortKeyPaddedInFront", "FF", 4, Written, bytes({0, 0, 0, 0xFF})},
                      HexCase{"BlanksTrimmed", " 26011BDA\t", 4, Lsb, bytes({0xDA, 0x1B, 0x01, 0x26})},
                      HexCase{"InvalidPairIsZero", "12G45678", 4, Written, bytes({0x12, 0, 0x56, 0x78})},
                      HexCase{"LongerTextFillsFromItsFirstPairs", "1122334455", 2, Written,
                              bytes({0x11, 0x22})},
                      HexCase{"LongerEuiFillsFromItsFirstPairs", "112233", 2, Lsb, bytes({0x22, 0x11})},
                      HexCase{"EmptyIsZero", "", 4, Lsb, bytes({0, 0, 0, 0})}),
    test::CaseName{});

TEST(HexTestBytes, ReadsPairsAfterAZeroInFrontOfAnOddCount) {
    EXPECT_EQ(hexTestBytes("ABC"), bytes({0x0A, 0xBC}));
    EXPECT_EQ(hexTestBytes("0102"), bytes({0x01, 0x02}));
    EXPECT_EQ(hexTestBytes("zz01"), bytes({0x00, 0x01}));
    EXPECT_EQ(hexTestBytes(""), "");
}

TEST(CharacterBytes, KeepsTheLowByteOfEachUtf16UnitUpToTheLimit) {
    EXPECT_EQ(characterBytes("AB", 16), "AB");
    EXPECT_EQ(characterBytes("\xC3\xA9t\xC4\x81", 16), bytes({0xE9, 't', 0x01})); // é, t, ā (U+0101)
    EXPECT_EQ(characterBytes("abcdef", 4), "abcd");
}

struct DataRateCase {
    const char* name;
    std::string_view text;
    std::int32_t band;
    std::uint8_t expected;
};

class DataRateIndex : public ::testing::TestWithParam<DataRateCase> {};

TEST_P(DataRateIndex, LooksTheNameUpInTheTableOfTheBand) {
    EXPECT_EQ(dataRateIndex(GetParam().text, GetParam().band, 99), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataRateIndex,
                         ::testing::Values(DataRateCase{"Eu868First", "SF12BW125", EU868, 0},
                                           DataRateCase{"Eu868Wide", "sf7bw250 ", EU868, 6},
                                           DataRateCase{"Us915First", "SF12BW500", US915, 8},
                                           DataRateCase{"Us915Last", "SF7BW500", US915, 13},
                                           DataRateCase{"Us915Has125Not", "SF7BW250", US915, 99},
                                           DataRateCase{"Kr920", "SF7BW125", KR920, 5},
                                           DataRateCase{"As923HasNoWide", "SF7BW250", AS923, 99},
                                           DataRateCase{"UnknownBandReadsAsEu868", "SF7BW250", 7, 6},
                                           DataRateCase{"Empty", "", EU868, 99}),
                         test::CaseName{});

} // namespace
} // namespace velloran::compiler
