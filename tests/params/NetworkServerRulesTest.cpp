#include "params/NetworkServerRules.h"

#include "params/ParGenValidation.h"
#include "support/CaseName.h"
#include "support/FailureText.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velloran {
namespace {

using R = ParGenRecord;

// One server row: where the editor keeps it and the message its check shows.
struct Row {
    std::string R::*field;
    int editorMessage;
};

constexpr Row Address{&R::LoRaWAN_Server_Address, msg::ServerAddressNotAHost};
constexpr Row PortUp{&R::LoRaWAN_Server_Port_Up, msg::ServerPortUpOutOfRange};
constexpr Row PortDown{&R::LoRaWAN_Server_Port_Down, msg::ServerPortDownOutOfRange};
constexpr Row KeepAlive{&R::LoRaWAN_KeepAlive_Interval, msg::KeepAliveOutOfRange};

struct TextCase {
    const char* name;
    Row row;
    std::string text;
    bool passes;
};

class ServerText : public ::testing::TestWithParam<TextCase> {};

// What the packet forwarder takes from the configuration text, as the editor, check and compile judge
// it alike.
TEST_P(ServerText, PassesWhenTheForwarderCanUseIt) {
    const TextCase& c = GetParam();
    ParGenRecord record;
    record.*c.row.field = c.text;
    if (c.passes) {
        EXPECT_EQ(networkServerFailures(record), std::vector<Failure>{});
        EXPECT_EQ(Controllo_Dati(record), std::nullopt);
        return;
    }
    EXPECT_EQ(networkServerFailures(record), (std::vector<Failure>{{c.row.editorMessage, {}}}));
    EXPECT_EQ(Controllo_Dati(record), (Failure{c.row.editorMessage, {}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerText,
    ::testing::Values(
        TextCase{"HostName", Address, "eu1.cloud.thethings.network", true},
        TextCase{"OneLetterHost", Address, "a", true}, TextCase{"Ipv4", Address, "192.168.0.10", true},
        TextCase{"Ipv6", Address, "2001:db8::1", false}, TextCase{"Loopback6", Address, "::1", false},
        TextCase{"HostWithPort", Address, "127.0.0.1:1700", false},
        TextCase{"SixtyThreeCharacters", Address, std::string(59, 'a') + ".org", true},
        TextCase{"SixtyFourCharacters", Address, std::string(60, 'a') + ".org", false},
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
    EXPECT_EQ(order, (std::vector<int>{msg::DiagnosticPositionOutOfRange, msg::ServerAddressNotAHost,
                                       msg::ServerPortDownOutOfRange, msg::KeepAliveOutOfRange,
                                       msg::SlaveIdOutOfRange}));
}

TEST(NetworkServerRules, MessagesSayWhatTheForwarderWouldDo) {
    ParGenRecord record;
    record.LoRaWAN_Server_Port_Down = "70000";
    EXPECT_EQ(test::englishText(*Controllo_Dati(record)),
              "Error LoRaWAN!! Server Port Down must be a decimal number between 1 and 65535: the packet "
              "forwarder cuts a larger port to 16 bits (70000 becomes 4464) and cannot send to port 0");
}

} // namespace
} // namespace velloran
