#include "params/NetworkServerRules.h"

#include "params/ParGenValidation.h"
#include "support/CaseName.h"
#include "support/FailureText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velloran {
namespace {

using R = ParGenRecord;

// One server row: where the editor keeps it, the message its check shows, the element it is written to.
struct Row {
    std::string R::*field;
    int editorMessage;
    const char* element;
    std::string_view ServerTexts::*text;
};

constexpr Row Address{&R::LoRaWAN_Server_Address, 2500, "LoRaWAN_Server_Address", &ServerTexts::address};
constexpr Row PortUp{&R::LoRaWAN_Server_Port_Up, 2501, "LoRaWAN_Server_Port_Up", &ServerTexts::portUp};
constexpr Row PortDown{&R::LoRaWAN_Server_Port_Down, 2502, "LoRaWAN_Server_Port_Down",
                       &ServerTexts::portDown};
constexpr Row KeepAlive{&R::LoRaWAN_KeepAlive_Interval, 2503, "LoRaWAN_KeepAlive_Interval",
                        &ServerTexts::keepAlive};

struct TextCase {
    const char* name;
    Row row;
    std::string text;
    bool passes;
};

class ServerText : public ::testing::TestWithParam<TextCase> {};

// The editor's check and the compiler's refusal agree on every text, so the editor never writes a
// document the compiler refuses.
TEST_P(ServerText, EditorAndCompilerAgree) {
    const TextCase& c = GetParam();
    ParGenRecord record;
    record.*c.row.field = c.text;
    ServerTexts texts{"eu1.cloud.thethings.network", "1780", "1780", "10"};
    texts.*c.row.text = c.text;

    std::vector<Failure> editor = networkServerFailures(record);
    std::vector<Failure> compiler = serverRefusals(texts);
    if (c.passes) {
        EXPECT_EQ(editor, std::vector<Failure>{});
        EXPECT_EQ(compiler, std::vector<Failure>{});
        EXPECT_EQ(Controllo_Dati(record), std::nullopt);
        return;
    }
    EXPECT_EQ(editor, (std::vector<Failure>{{c.row.editorMessage, {}}}));
    EXPECT_EQ(Controllo_Dati(record), (Failure{c.row.editorMessage, {}}));
    ASSERT_EQ(compiler.size(), 1u);
    EXPECT_EQ(compiler[0].args.at(0), FailureArg(std::string(c.row.element)));
    EXPECT_EQ(compiler[0].args.at(1), FailureArg(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerText,
    ::testing::Values(
        TextCase{"HostName", Address, "eu1.cloud.thethings.network", true},
        TextCase{"OneLetterHost", Address, "a", true}, TextCase{"Ipv4", Address, "192.168.0.10", true},
        TextCase{"Ipv6", Address, "2001:db8::1", true},
        TextCase{"HyphenedHost", Address, "lns-1.Example.ORG", true},
        TextCase{"EmptyHost", Address, "", false},
        TextCase{"BlankBeforeHost", Address, " lns.example.org", false},
        TextCase{"BlankAfterHost", Address, "lns.example.org ", false},
        TextCase{"UnderscoreInHost", Address, "lns_1.example.org", false},
        TextCase{"QuoteInHost", Address, "lns\".example.org", false},
        TextCase{"SlashInHost", Address, "udp://lns", false},
        TextCase{"NonAsciiLetterInHost", Address, "l\xC3\xA9n.example.org", false},
        TextCase{"PortUpZero", PortUp, "0", false}, TextCase{"PortUpOne", PortUp, "1", true},
        TextCase{"PortUpHighest", PortUp, "65535", true}, TextCase{"PortUpBeyond", PortUp, "65536", false},
        TextCase{"PortUpBlanksAround", PortUp, " \t1700 ", true},
        TextCase{"PortUpLeadingZero", PortUp, "01700", false}, TextCase{"PortUpPlus", PortUp, "+1700", false},
        TextCase{"PortUpNegative", PortUp, "-1700", false},
        TextCase{"PortUpHexadecimal", PortUp, "0x6A4", false},
        TextCase{"PortUpDollarHexadecimal", PortUp, "$6A4", false},
        TextCase{"PortUpBlankInside", PortUp, "17 00", false},
        TextCase{"PortUpTrailingLetter", PortUp, "1700a", false},
        TextCase{"PortUpFraction", PortUp, "1700.0", false}, TextCase{"PortUpEmpty", PortUp, "", false},
        TextCase{"PortUpOnlyBlanks", PortUp, "   ", false},
        TextCase{"PortUpTwentyDigits", PortUp, "18446744073709553380", false},
        TextCase{"PortDownZero", PortDown, "0", false}, TextCase{"PortDownOne", PortDown, "1", true},
        TextCase{"PortDownHighest", PortDown, "65535", true},
        TextCase{"PortDownBeyond", PortDown, "65536", false},
        TextCase{"KeepAliveZero", KeepAlive, "0", false}, TextCase{"KeepAliveOne", KeepAlive, "1", true},
        TextCase{"KeepAliveHour", KeepAlive, "3600", true},
        TextCase{"KeepAliveBeyond", KeepAlive, "3601", false},
        TextCase{"KeepAliveLeadingZero", KeepAlive, "010", false}),
    test::CaseName{});

TEST(NetworkServerRules, ServerRowsAreCheckedAfterThePanelsOwnChecksInRowOrder) {
    ParGenRecord record;
    record.LoRaWAN_KeepAlive_Interval = "0";
    record.LoRaWAN_Server_Port_Down = "";
    record.LoRaWAN_Server_Address = "";
    record.LoRaWAN_Diagostic_Position = "1537";
    record.MODBUS_SLAVE_IDDEVICE = "0";
    std::vector<int> order;
    for (const auto& failure : allCheckFailures(record))
        order.push_back(failure.message);
    EXPECT_EQ(order, (std::vector<int>{1408, 2500, 2502, 2503, 1064}));
}

TEST(NetworkServerRules, MessagesReadAsTheUserSeesThem) {
    ParGenRecord record;
    record.LoRaWAN_Server_Port_Down = "70000";
    EXPECT_EQ(test::englishText(*Controllo_Dati(record)),
              "Error LoRaWAN!! Server Port Down must be between 1 and 65535");
    EXPECT_EQ(test::englishText(serverRefusals({"lns", "1780", "1780", "-5"}).at(0)),
              "ParGen.xml: LoRaWAN_KeepAlive_Interval \"-5\" is not a decimal number from 1 to 3600, so the "
              "packet forwarder would refuse its configuration");
    EXPECT_EQ(
        test::englishText(serverRefusals({"my lns", "1780", "1780", "10"}).at(0)),
        "ParGen.xml: LoRaWAN_Server_Address \"my lns\" is not a host name or an IP address (letters, "
        "digits, \"-\", \".\" and \":\" only), so the packet forwarder could not reach the network server");
}

struct SubBandCase {
    const char* name;
    std::int64_t number;
    bool passes;
};

class SubBand : public ::testing::TestWithParam<SubBandCase> {};

TEST_P(SubBand, OneToEightPass) {
    const auto refused = subBandRefusal("as written", GetParam().number);
    EXPECT_EQ(!refused, GetParam().passes);
    if (refused) {
        EXPECT_EQ(test::englishText(*refused),
                  "ParGen.xml: LoRaWAN_Frequency_Sub_Band \"as written\" is not a "
                  "US915 sub-band from 1 to 8, so the packet forwarder would not "
                  "start its radios");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SubBand,
                         ::testing::Values(SubBandCase{"Zero", 0, false}, SubBandCase{"One", 1, true},
                                           SubBandCase{"Eight", 8, true}, SubBandCase{"Nine", 9, false},
                                           SubBandCase{"OneInItsLowByte", 257, false},
                                           SubBandCase{"Negative", -255, false}),
                         test::CaseName{});

} // namespace
} // namespace velloran
