#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "params/ModbusSlaveLists.h"
#include "params/RadioLists.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

namespace velloran::compiler {
namespace {

using test::readFile;
using test::TempDir;

enum class Verdict { Compiles, Refused, Unreadable };

// A project varied in one field: both documents as written, and what every step must say of it.
struct AgreementCase {
    std::string name;
    std::string parGenElements;
    std::optional<std::string> gateway;
    Verdict verdict;
};

test::CommandRun run(test::CliCommand command, const TempDir& project) {
    return test::runCommand(command, {project.path().string()});
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class Agreement : public ::testing::TestWithParam<AgreementCase> {};

// check passes exactly the projects compile compiles, and refuses the others in the same words, so that
// no project passes the checks and reaches the converter as something else.
TEST_P(Agreement, CheckAndEveryStepThatCompilesGiveOneVerdict) {
    const AgreementCase& c = GetParam();
    const TempDir project;
    project.write("ParGen.xml", test::parGen(c.parGenElements));
    if (c.gateway)
        project.write("LoRaWAN_Gateway.xml", *c.gateway);
    project.write("bin/bank1.bin", "old bank 1");
    project.write("bin/bank2.bin", "old bank 2");

    const test::CommandRun check = run(cli::runCheck, project);
    const test::CommandRun compile = run(cli::runCompile, project);
    const test::CommandRun conftext = run(cli::runConftext, project);
    const test::CommandRun map = run(cli::runMap, project);
    const int exitCode = c.verdict == Verdict::Compiles ? 0 : c.verdict == Verdict::Refused ? 1 : 2;
    EXPECT_EQ(check.exitCode, exitCode) << check.out << check.err;
    EXPECT_EQ(compile.exitCode, exitCode) << compile.err;
    EXPECT_EQ(conftext.exitCode, exitCode) << conftext.err;
    EXPECT_EQ(map.exitCode, exitCode) << map.err;
    if (c.verdict == Verdict::Compiles) {
        EXPECT_EQ(check.out, "OK\n");
        EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin").size(), 2048u);
        return;
    }
    const std::string refusal = c.verdict == Verdict::Refused ? firstLine(check.out) : firstLine(check.err);
    EXPECT_EQ(firstLine(compile.err), (c.verdict == Verdict::Refused ? "velloran-cli: " : "") + refusal);
    EXPECT_EQ(compile.err, conftext.err);
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), "old bank 1");
    EXPECT_EQ(readFile(project.path() / "bin" / "bank2.bin"), "old bank 2");
}

std::string element(std::string_view name, std::string_view text) {
    return "<" + std::string(name) + ">" + std::string(text) + "</" + std::string(name) + ">";
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string caseName(std::string text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    }
    return name;
}

// Every entry of a pick list compiles; the same text in other letter case, with a blank after it or
// unknown is refused, never read as another entry.
void addPickList(std::vector<AgreementCase>& cases, std::string_view name, ItemList items,
                 const std::string& context = "") {
    const std::string prefix = caseName(std::string(name));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item(items[i]);
        cases.push_back(
            {prefix + "Entry" + std::to_string(i), context + element(name, item), {}, Verdict::Compiles});
        if (lowerCase(item) != item)
            cases.push_back({prefix + "LowerCase" + std::to_string(i),
                             context + element(name, lowerCase(item)),
                             {},
                             Verdict::Refused});
        cases.push_back({prefix + "TrailingBlank" + std::to_string(i),
                         context + element(name, item + " "),
                         {},
                         Verdict::Refused});
    }
    cases.push_back({prefix + "Unknown", context + element(name, "xx"), {}, Verdict::Refused});
}

// Each number at both sides of both ends of its range.
void addRange(std::vector<AgreementCase>& cases, std::string_view name, long low, long high,
              const std::string& context = "") {
    const std::string prefix = caseName(std::string(name));
    for (const auto& [suffix, value, verdict] :
         {std::tuple{"BelowLowest", low - 1, Verdict::Refused}, std::tuple{"Lowest", low, Verdict::Compiles},
          std::tuple{"Highest", high, Verdict::Compiles},
          std::tuple{"AboveHighest", high + 1, Verdict::Refused}})
        cases.push_back({prefix + suffix, context + element(name, std::to_string(value)), {}, verdict});
}

// Item indices as the editor writes them: each index of the list, and one past it.
void addIndexList(std::vector<AgreementCase>& cases, std::string_view name, ItemList items) {
    addRange(cases, name, 0, static_cast<long>(items.size()) - 1);
    cases.push_back({caseName(std::string(name)) + "NotANumber", element(name, "abc"), {}, Verdict::Refused});
}

const std::string Us915 = element("LoRaWAN_RF_Band", "US915");

std::vector<AgreementCase> parameterCases() {
    std::vector<AgreementCase> cases;
    addPickList(cases, "LoRaWAN_RF_Band", LoRaWAN_RF_Band_Items);
    addPickList(cases, "LoRaWAN_Network_Type", LoRaWAN_Network_Type_Items);
    addPickList(cases, "LoRaWAN_RX2_Datarate", EU868_RX2_Items);
    addPickList(cases, "LoRaWAN_Frequency_Sub_Band", LoRaWAN_FreqSubBand_Items, Us915);
    addPickList(cases, "LoRaWAN_Class", LoRaWAN_Class_Items);
    addIndexList(cases, "MODBUS_SLAVE_SERIAL", ModbusSlave_Serial_Items);
    addIndexList(cases, "MODBUS_SLAVE_BAUDRATE", ModbusSlave_Baudrate_Items);
    addIndexList(cases, "MODBUS_SLAVE_PARITY", ModbusSlave_Parity_Items);
    addIndexList(cases, "MODBUS_SLAVE_STOPBITS", ModbusSlave_StopBits_Items);
    addRange(cases, "Ethernet_IP1", 0, 255);
    addRange(cases, "Ethernet_SM4", 0, 255);
    addRange(cases, "Ethernet_GAT2", 0, 255, element("Ethernet_EN_GAT", "1"));
    addRange(cases, "Eth_Conn_Primary_DNS3", 0, 255, element("Eth_Conn_Enable_DNS", "1"));
    addRange(cases, "MODBUS_SLAVE_IDDEVICE", 1, 247);
    addRange(cases, "LoRaWAN_Diagostic_Position", 0, 1536);
    addRange(cases, "LoRaWAN_Server_Port_Up", 1, 65535);
    addRange(cases, "LoRaWAN_Server_Port_Down", 1, 65535);
    addRange(cases, "LoRaWAN_KeepAlive_Interval", 1, 3600);
    const std::string address = "LoRaWAN_Server_Address";
    cases.insert(
        cases.end(),
        {
            {"Us915WithoutSubBandTakesTheFirst", Us915, {}, Verdict::Compiles},
            {"Us915EmptySubBand", Us915 + element("LoRaWAN_Frequency_Sub_Band", ""), {}, Verdict::Refused},
            {"Us915HexadecimalSubBand",
             Us915 + element("LoRaWAN_Frequency_Sub_Band", "0x3"),
             {},
             Verdict::Refused},
            {"Eu868EmptySubBand", element("LoRaWAN_Frequency_Sub_Band", ""), {}, Verdict::Compiles},
            {"PortUpNotANumber", element("LoRaWAN_Server_Port_Up", "abc"), {}, Verdict::Refused},
            {"HostIpv6Loopback", element(address, "::1"), {}, Verdict::Refused},
            {"HostWithPort", element(address, "127.0.0.1:1700"), {}, Verdict::Refused},
            {"Host63Characters", element(address, std::string(59, 'a') + ".org"), {}, Verdict::Compiles},
            {"Host64Characters", element(address, std::string(60, 'a') + ".org"), {}, Verdict::Refused},
            {"DeviceName31Characters",
             element("Eth_Conn_Device_Name", std::string(31, 'n')),
             {},
             Verdict::Compiles},
            {"DeviceName32Characters",
             element("Eth_Conn_Device_Name", std::string(32, 'n')),
             {},
             Verdict::Refused},
            {"GatewayEui16Digits", element("LoRaWAN_Gateway_EUI", "00800000a0001234"), {}, Verdict::Compiles},
            {"GatewayEui15Digits", element("LoRaWAN_Gateway_EUI", "00800000A000123"), {}, Verdict::Refused},
            {"GatewayEui17Digits", element("LoRaWAN_Gateway_EUI", "00800000A00012345"), {}, Verdict::Refused},
            {"GatewayEuiNotHex", element("LoRaWAN_Gateway_EUI", "00800000A000123G"), {}, Verdict::Refused},
            {"GatewayEuiEmpty", element("LoRaWAN_Gateway_EUI", ""), {}, Verdict::Compiles},
            {"NetIdSixDigits", element("LoRaWAN_NetID", "00001a"), {}, Verdict::Compiles},
            {"NetIdFiveDigits", element("LoRaWAN_NetID", "00013"), {}, Verdict::Refused},
            {"EndNodeUsesTheDefaultServer",
             element("LoRaWAN_Mode", "End Node") + element("LoRaWAN_Server_Port_Up", "abc"),
             {},
             Verdict::Compiles},
            {"EndNodeJoinEuiOfSixteenDigits",
             element("LoRaWAN_Mode", "End Node") + element("LoRaWAN_Join_EUI", "0011223344556677"),
             {},
             Verdict::Compiles},
            {"EndNodeJoinEuiOfSeventeenDigits",
             element("LoRaWAN_Mode", "End Node") + element("LoRaWAN_Join_EUI", "00112233445566778"),
             {},
             Verdict::Refused},
        });
    return cases;
}

const std::string Abp = R"(ActivationMethod="Activation by Personalization [ABP]")";

std::string oneDevice(std::string_view attributes, std::string_view uplinks = "") {
    return test::gatewayDocument(test::device(R"(Enable="Y" )" + std::string(attributes), uplinks));
}

std::vector<AgreementCase> gatewayCases() {
    const std::string noDevicesList = "<LoRaWAN_Gateway><LoRaWAN_Device_List/></LoRaWAN_Gateway>";
    const std::string noRules =
        "<LoRaWAN_Gateway><LoRaWAN_Devices_List><LoRaWAN_Device Enable=\"Y\" "
        "DeviceEUI=\"0011223344556677\" JoinEUI=\"\" DeviceName=\"\" ActivationMethod=\"\" "
        "NetworkSessionKey=\"\" ApplicationSessionKey=\"\" ApplicationKey=\"\" "
        "DeviceAddress=\"\" Mnemonic=\"\"/></LoRaWAN_Devices_List></LoRaWAN_Gateway>";
    std::vector<AgreementCase> cases = {
        {"ValidDevice", "", oneDevice(""), Verdict::Compiles},
        {"ShortActivationName", "", oneDevice(R"(ActivationMethod="OTAA")"), Verdict::Refused},
        {"ClassA", "", oneDevice(R"(Class="A")"), Verdict::Compiles},
        {"ClassC", "", oneDevice(R"(Class="C")"), Verdict::Compiles},
        {"ClassEmpty", "", oneDevice(R"(Class="")"), Verdict::Compiles},
        {"ClassLowerCase", "", oneDevice(R"(Class="c")"), Verdict::Refused},
        {"ClassBlankBefore", "", oneDevice(R"(Class=" C")"), Verdict::Refused},
        {"ClassB", "", oneDevice(R"(Class="B")"), Verdict::Refused},
        {"Rx2OfTheBand", "", oneDevice(R"(RX2_Datarate="SF9BW125")"), Verdict::Compiles},
        {"Rx2Unknown", "", oneDevice(R"(RX2_Datarate="bogus")"), Verdict::Refused},
        {"Rx2OfUs915", Us915, oneDevice(R"(RX2_Datarate="SF9BW500")"), Verdict::Compiles},
        {"DeviceEui15Digits", "", oneDevice(R"(DeviceEUI="001122334455667")"), Verdict::Refused},
        {"DeviceEui17Digits", "", oneDevice(R"(DeviceEUI="00112233445566778")"), Verdict::Refused},
        {"DeviceAddress7Digits", "", oneDevice(R"(DeviceAddress="2601BDA")"), Verdict::Refused},
        {"DeviceAddress9Digits", "", oneDevice(R"(DeviceAddress="26011BDA0")"), Verdict::Refused},
        {"SessionKey31Digits", "", oneDevice(R"(NetworkSessionKey="000102030405060708090A0B0C0D0E0")"),
         Verdict::Refused},
        {"SameEuiTwice", "",
         test::gatewayDocument(test::device(R"(DeviceEUI="0011223344556677")") +
                               test::device(R"(DeviceEUI="0011223344556677")")),
         Verdict::Refused},
        {"SameAddressTwice", "",
         test::gatewayDocument(test::device(R"(DeviceAddress="26011BDA")") +
                               test::device(R"(DeviceAddress="26011BDA")")),
         Verdict::Refused},
        {"UplinkPortPastItsField", "",
         oneDevice("", test::rule(R"(Enable="Y" Port="65536" StartBit="0" NumberBits="1" PositionBit="0")")),
         Verdict::Refused},
        {"StartTestPastItsField", "",
         oneDevice("", test::uplink(R"(Port="2" StartTest="65536" LenTest="1" ValueTest="a")")),
         Verdict::Refused},
        {"DevicesListMisspelt", "", noDevicesList, Verdict::Unreadable},
        {"DeviceWithoutEui", "",
         "<LoRaWAN_Gateway><LoRaWAN_Devices_List><LoRaWAN_Device Enable=\"Y\"/></LoRaWAN_Devices_List>"
         "</LoRaWAN_Gateway>",
         Verdict::Unreadable},
        {"DeviceWithoutRules", "", noRules, Verdict::Unreadable},
        {"RuleWithoutPort", "",
         oneDevice("", R"(<Rule Enable="Y" StartBit="0" NumberBits="1" PositionBit="0"/>)"),
         Verdict::Unreadable},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Parameters, Agreement, ::testing::ValuesIn(parameterCases()), test::CaseName{});
INSTANTIATE_TEST_SUITE_P(GatewayRules, Agreement, ::testing::ValuesIn(gatewayCases()), test::CaseName{});

TEST(Agreement, CheckAllListsEveryRefusalInTheEditorsOrder) {
    const TempDir project;
    project.write("ParGen.xml", test::parGen(Us915 + element("LoRaWAN_Frequency_Sub_Band", "9") +
                                             element("LoRaWAN_Server_Port_Up", "0") +
                                             element("MODBUS_SLAVE_IDDEVICE", "0")));
    std::ostringstream out, err;
    EXPECT_EQ(cli::runCheck({"--all", project.path().string()}, out, err), 1);
    EXPECT_EQ(
        out.str(),
        "ParGen.xml: LoRaWAN_Frequency_Sub_Band \"9\" is not one of: \"1\", \"2\", \"3\", \"4\", \"5\", "
        "\"6\", \"7\", \"8\"\n"
        "Error LoRaWAN!! Server Port Up must be a decimal number between 1 and 65535: the packet "
        "forwarder cuts a larger port to 16 bits (70000 becomes 4464) and cannot send to port 0\n"
        "Error LoRaWAN!! With US915 a Frequency Sub Band from 1 to 8 must be chosen: without one the packet "
        "forwarder would not start its radios\n"
        "Error Modbus Slave!! ID Device must be between 1 and 247\n");
}

} // namespace
} // namespace velloran::compiler
