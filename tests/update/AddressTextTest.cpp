#include "update/AddressText.h"

#include "support/CaseName.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

namespace velloran::update {
namespace {

struct ParseCase {
    std::string name;
    std::string text;
    std::optional<IPv4Address> expected; // nullopt: refused
};

class ParseIPv4 : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIPv4, TakesOnlyAStrictDottedQuad) {
    const auto& row = GetParam();
    const auto parsed = parseIPv4(row.text);
    if (!row.expected) {
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error(), (Failure{msg::NotAnIPv4Address, {row.text}}));
        return;
    }
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value(), *row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIPv4,
    ::testing::Values(
        ParseCase{"Private", "192.168.2.205", IPv4Address{192, 168, 2, 205}},
        ParseCase{"Extremes", "0.0.0.255", IPv4Address{0, 0, 0, 255}},
        ParseCase{"Loopback", "127.0.0.1", IPv4Address{127, 0, 0, 1}},
        ParseCase{"ThreeParts", "192.168.0", std::nullopt}, ParseCase{"FiveParts", "1.2.3.4.5", std::nullopt},
        ParseCase{"OneNumber", "3232235525", std::nullopt}, ParseCase{"Above255", "10.0.0.256", std::nullopt},
        ParseCase{"EmptyPart", "10..0.1", std::nullopt}, ParseCase{"TrailingDot", "10.0.0.1.", std::nullopt},
        ParseCase{"LeadingZeroReadAsOctalElsewhere", "10.0.0.010", std::nullopt},
        ParseCase{"Blank", " 10.0.0.1", std::nullopt}, ParseCase{"Sign", "+10.0.0.1", std::nullopt},
        ParseCase{"Hexadecimal", "0x7f.0.0.1", std::nullopt},
        ParseCase{"HostName", "localhost", std::nullopt}, ParseCase{"Empty", "", std::nullopt}),
    test::CaseName{});

struct SplitCase {
    std::string name;
    std::string IP_Address;
    std::optional<AddressBoxes> boxes; // nullopt: the boxes keep what they show
};

class SplitAddress : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAddress, FillsTheFourBoxesOnlyFromFourNumbers) {
    EXPECT_EQ(Split_IP_Address(GetParam().IP_Address), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(
    RememberedAddresses, SplitAddress,
    ::testing::Values(
        SplitCase{"SettingsDefault", "192.168.2.205", AddressBoxes{"192", "168", "2", "205"}},
        SplitCase{"BlanksAroundTheTextAndItsParts", "  10 . 1 .2 . 3 ", AddressBoxes{"10", "1", "2", "3"}},
        SplitCase{"ZeroAnd255", "0.255.0.255", AddressBoxes{"0", "255", "0", "255"}},
        SplitCase{"LeadingZerosReadAsDecimal", "010.001.0.07", AddressBoxes{"10", "1", "0", "7"}},
        SplitCase{"ThreeParts", "10.0.0", std::nullopt},
        SplitCase{"PartAbove255", "10.0.0.300", std::nullopt},
        SplitCase{"NegativePart", "10.-1.0.1", std::nullopt},
        SplitCase{"RestHoldsAFourthDot", "1.2.3.4.5", std::nullopt},
        SplitCase{"NotANumber", "10.0.zero.1", std::nullopt}, SplitCase{"EmptyPart", "10..0.1", std::nullopt},
        SplitCase{"NoDot", "192", std::nullopt}, SplitCase{"Empty", "", std::nullopt}),
    test::CaseName{});

} // namespace
} // namespace velloran::update
