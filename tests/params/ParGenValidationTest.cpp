#include "params/ParGenValidation.h"

#include "support/CaseName.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velloran {
namespace {

using R = ParGenRecord;

std::optional<int> firstMessage(const ParGenRecord& record) {
    const auto failure = Controllo_Dati(record);
    return failure ? std::optional<int>(failure->message) : std::nullopt;
}

// The byte boxes: 0 to 255 when their condition holds, not looked at otherwise.
struct ByteCase {
    const char* name;
    std::string R::*field;
    int message;
    bool R::*condition; // nullptr: always checked
};

class ParGenByteBox : public ::testing::TestWithParam<ByteCase> {
protected:
    ParGenRecord withText(const std::string& text, bool conditionOn) {
        ParGenRecord record;
        if (GetParam().condition)
            record.*GetParam().condition = conditionOn;
        record.*GetParam().field = text;
        return record;
    }
};

TEST_P(ParGenByteBox, AcceptsZeroTo255AndNothingElse) {
    for (const char* good : {"0", "255", " 7", "$FF"})
        EXPECT_EQ(firstMessage(withText(good, true)), std::nullopt) << '"' << good << '"';
    for (const char* bad : {"256", "-1", "", "abc", "12 "})
        EXPECT_EQ(firstMessage(withText(bad, true)), GetParam().message) << '"' << bad << '"';
    if (GetParam().condition) {
        EXPECT_EQ(firstMessage(withText("abc", false)), std::nullopt) << "its box unticked";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenByteBox,
    ::testing::Values(ByteCase{"PrimaryDns1", &R::Eth_Conn_Primary_DNS1, msg::PrimaryDns1OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"PrimaryDns2", &R::Eth_Conn_Primary_DNS2, msg::PrimaryDns2OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"PrimaryDns3", &R::Eth_Conn_Primary_DNS3, msg::PrimaryDns3OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"PrimaryDns4", &R::Eth_Conn_Primary_DNS4, msg::PrimaryDns4OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"SecondaryDns1", &R::Eth_Conn_Secondary_DNS1, msg::SecondaryDns1OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"SecondaryDns2", &R::Eth_Conn_Secondary_DNS2, msg::SecondaryDns2OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"SecondaryDns3", &R::Eth_Conn_Secondary_DNS3, msg::SecondaryDns3OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"SecondaryDns4", &R::Eth_Conn_Secondary_DNS4, msg::SecondaryDns4OutOfRange,
                               &R::Eth_Conn_Enable_DNS},
                      ByteCase{"Ip1", &R::Ethernet_IP1, msg::IpAddress1OutOfRange, nullptr},
                      ByteCase{"Ip2", &R::Ethernet_IP2, msg::IpAddress2OutOfRange, nullptr},
                      ByteCase{"Ip3", &R::Ethernet_IP3, msg::IpAddress3OutOfRange, nullptr},
                      ByteCase{"Ip4", &R::Ethernet_IP4, msg::IpAddress4OutOfRange, nullptr},
                      ByteCase{"Mask1", &R::Ethernet_SM1, msg::SubnetMask1OutOfRange, nullptr},
                      ByteCase{"Mask2", &R::Ethernet_SM2, msg::SubnetMask2OutOfRange, nullptr},
                      ByteCase{"Mask3", &R::Ethernet_SM3, msg::SubnetMask3OutOfRange, nullptr},
                      ByteCase{"Mask4", &R::Ethernet_SM4, msg::SubnetMask4OutOfRange, nullptr},
                      ByteCase{"Gateway1", &R::Ethernet_GAT1, msg::GatewayIp1OutOfRange, &R::Ethernet_EN_GAT},
                      ByteCase{"Gateway2", &R::Ethernet_GAT2, msg::GatewayIp2OutOfRange, &R::Ethernet_EN_GAT},
                      ByteCase{"Gateway3", &R::Ethernet_GAT3, msg::GatewayIp3OutOfRange, &R::Ethernet_EN_GAT},
                      ByteCase{"Gateway4", &R::Ethernet_GAT4, msg::GatewayIp4OutOfRange,
                               &R::Ethernet_EN_GAT}),
    test::CaseName{});

struct RuleCase {
    const char* name;
    void (*change)(ParGenRecord&);
    std::optional<int> message;
};

class ParGenRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ParGenRule, GivesItsMessageOnlyBeyondItsBoundary) {
    ParGenRecord record;
    GetParam().change(record);
    EXPECT_EQ(firstMessage(record), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenRule,
    ::testing::Values(
        RuleCase{"Defaults", [](R&) {}, std::nullopt},
        RuleCase{"NoBand", [](R& r) { r.LoRaWAN_RF_Band = -1; }, msg::RfBandEmpty},
        RuleCase{"NoNetworkType", [](R& r) { r.LoRaWAN_Network_Type = -1; }, msg::NetworkTypeEmpty},
        RuleCase{"DiagnosticAtDataAreaEnd", [](R& r) { r.LoRaWAN_Diagostic_Position = "1536"; },
                 std::nullopt},
        RuleCase{"DiagnosticBeyondDataArea", [](R& r) { r.LoRaWAN_Diagostic_Position = "1537"; },
                 msg::DiagnosticPositionOutOfRange},
        RuleCase{"DiagnosticNegative", [](R& r) { r.LoRaWAN_Diagostic_Position = "-1"; },
                 msg::DiagnosticPositionOutOfRange},
        RuleCase{"DiagnosticEmpty", [](R& r) { r.LoRaWAN_Diagostic_Position = ""; },
                 msg::DiagnosticPositionOutOfRange},
        RuleCase{"TwoStopBitsNoParity", [](R& r) { r.MODBUS_SLAVE_STOPBITS = 1; }, std::nullopt},
        RuleCase{"TwoStopBitsOddParity",
                 [](R& r) {
                     r.MODBUS_SLAVE_STOPBITS = 1;
                     r.MODBUS_SLAVE_PARITY = 1;
                 },
                 msg::TwoStopBitsNeedNoParity},
        RuleCase{"OneStopBitEvenParity", [](R& r) { r.MODBUS_SLAVE_PARITY = 2; }, std::nullopt},
        RuleCase{"NoStopBitsChosenEvenParity",
                 [](R& r) {
                     r.MODBUS_SLAVE_STOPBITS = -1;
                     r.MODBUS_SLAVE_PARITY = 2;
                 },
                 std::nullopt},
        RuleCase{"NetIdOfTheThingsNetworkLowerCase", [](R& r) { r.LoRaWAN_NetID = " 00001a "; },
                 std::nullopt},
        RuleCase{"NetIdFiveDigits", [](R& r) { r.LoRaWAN_NetID = "00000"; }, msg::NetIdNotHex},
        RuleCase{"NetIdSevenDigits", [](R& r) { r.LoRaWAN_NetID = "0000000"; }, msg::NetIdNotHex},
        RuleCase{"NetIdNotHex", [](R& r) { r.LoRaWAN_NetID = "00000G"; }, msg::NetIdNotHex},
        RuleCase{"NetIdEmpty", [](R& r) { r.LoRaWAN_NetID = ""; }, msg::NetIdNotHex},
        RuleCase{"IdDeviceZero", [](R& r) { r.MODBUS_SLAVE_IDDEVICE = "0"; }, msg::SlaveIdOutOfRange},
        RuleCase{"IdDeviceOne", [](R& r) { r.MODBUS_SLAVE_IDDEVICE = "1"; }, std::nullopt},
        RuleCase{"IdDevice247", [](R& r) { r.MODBUS_SLAVE_IDDEVICE = "247"; }, std::nullopt},
        RuleCase{"IdDevice248", [](R& r) { r.MODBUS_SLAVE_IDDEVICE = "248"; }, msg::SlaveIdOutOfRange},
        RuleCase{"AddressCheckedWithDhcpOn",
                 [](R& r) {
                     r.Eth_Conn_DHCP_Cable = true;
                     r.Ethernet_IP1 = "300";
                 },
                 msg::IpAddress1OutOfRange},
        RuleCase{"HiddenFieldsNotChecked",
                 [](R& r) {
                     r.LoRaWAN_DataRate = -1;
                     r.LoRaWAN_RX2_Datarate = -1;
                     r.LoRaWAN_Join_EUI = "XYZ";
                 },
                 std::nullopt}),
    test::CaseName{});

ParGenRecord withManyFailures() {
    ParGenRecord record;
    record.Eth_Conn_Enable_DNS = true;
    record.Eth_Conn_Secondary_DNS4 = "";
    record.LoRaWAN_RF_Band = -1;
    record.MODBUS_SLAVE_STOPBITS = 1;
    record.MODBUS_SLAVE_PARITY = 2;
    record.MODBUS_SLAVE_IDDEVICE = "0";
    record.Ethernet_IP1 = "abc";
    record.Ethernet_EN_GAT = true;
    record.Ethernet_GAT4 = "999";
    return record;
}

TEST(Controllo_Dati, FirstFailureInCheckOrderWins) {
    EXPECT_EQ(firstMessage(withManyFailures()), msg::SecondaryDns4OutOfRange);
    std::vector<int> order;
    for (const auto& failure : allCheckFailures(withManyFailures()))
        order.push_back(failure.message);
    EXPECT_EQ(order, (std::vector<int>{msg::SecondaryDns4OutOfRange, msg::RfBandEmpty,
                                       msg::TwoStopBitsNeedNoParity, msg::SlaveIdOutOfRange,
                                       msg::IpAddress1OutOfRange, msg::GatewayIp4OutOfRange}));
}

TEST(Controllo_Dati, MessageReadsAsTheUserSeesIt) {
    const Messages messages;
    ParGenRecord record;
    record.LoRaWAN_Diagostic_Position = "1537";
    EXPECT_EQ(messages.format(*Controllo_Dati(record)),
              "Error LoRaWAN!! Diagnostic Position must be between 0 and 1536");
    record = ParGenRecord{};
    record.Ethernet_SM3 = "256";
    EXPECT_EQ(messages.format(*Controllo_Dati(record)),
              "Error Ethernet!! SubNet Mask 3 must be between 0 and 255");
}

} // namespace
} // namespace velloran
