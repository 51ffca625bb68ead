#include "CompileProject.h"
#include "Documents.h"
#include "compiler/Bank2Layout.h"
#include "support/CaseName.h"
#include "support/FailureText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velloran::compiler {
namespace {

using test::bytes;
using test::compiledImages;
using test::compileDocuments;
using test::device;
using test::downlink;
using test::gatewayDocument;
using test::le;
using test::parGen;
using test::readLe;
using test::rule;
using test::uplink;

constexpr std::uint32_t Load = 0x80000;
// Header and 100 empty device slots: where the rule table starts while there are at most 100 devices.
constexpr std::size_t RuleTable = 36 + 100 * 96;

// The attributes a device is written with where a test names none: each device its own identity.
const std::string Identity = R"(DeviceName="")";

std::string enabledDevice(std::string_view uplinks = "", std::string_view downlinks = "") {
    return device(R"(Enable="Y" )" + Identity, uplinks, downlinks);
}

std::string bank2Of(const std::string& devices) {
    return compiledImages({std::nullopt, gatewayDocument(devices)}).bank2;
}

std::string slot(const std::string& bank2, std::size_t index) {
    return bank2.substr(36 + 96 * index, 96);
}

std::string ruleRecord(const std::string& bank2, std::size_t index, std::size_t table = RuleTable) {
    return bank2.substr(table + 24 * index, 24);
}

// The configuration text area: the lines, each ended by a line feed, then one zero byte.
void expectTextArea(std::string_view area, std::size_t lines) {
    EXPECT_TRUE(area.starts_with("{\n    \"SX130x_conf\": {\n"));
    EXPECT_TRUE(area.ends_with("\n}\n" + std::string(1, '\0')));
    EXPECT_EQ(std::count(area.begin(), area.end(), '\n'), static_cast<std::ptrdiff_t>(lines));
    EXPECT_EQ(area.find('\0'), area.size() - 1);
}

TEST(Bank2, OneDeviceWithAnUplinkAndADownlinkRule) {
    std::string expected(RuleTable + 2 * 24 + 2, '\0');
    const std::uint32_t ruleList = Load + RuleTable;
    expected.replace(0, 36,
                     le(1, 4) + le(2, 4) + le(Load + 36, 4) + le(ruleList, 4) + le(ruleList + 48 + 2, 4) +
                         le(0x1111, 4) + bytes({0, 2, 0, 0}) + le(0, 4) + bytes({1, 0, 0, 0}));
    expected.replace(36, 96,
                     bytes({0x34, 0x12, 0x00, 0xD0, 0x7E, 0xD5, 0xB3, 0x70}) +
                         bytes({1, 0, 0, 0, 0, 0, 0, 0}) + std::string("Boiler room\0\0\0\0\0", 16) +
                         bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) +
                         bytes({0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x70, 0x60, 0x50, 0x40, 0x30,
                                0x20, 0x10, 0x00}) +
                         std::string(16, '\0') + bytes({0xDA, 0x1B, 0x01, 0x26}) + le(0x22, 4) +
                         le(60000, 4) + bytes({3, 0, 0, 0}));
    expected.replace(RuleTable, 24,
                     le(0, 2) + le(10, 2) + le(0, 2) + le(2, 2) + le(ruleList + 48, 4) + le(0, 4) + le(2, 2) +
                         le(100, 2) + le(4, 2) + le(0, 2));
    expected.replace(RuleTable + 24, 24,
                     le(0, 2) + le(11, 2) + le(0, 2) + le(0, 2) + le(ruleList + 50, 4) + le(5000, 4) +
                         le(0, 2) + le(200, 2) + le(2, 2) + le(0x0B, 2));
    expected.replace(RuleTable + 48, 2, bytes({0x01, 0x02}));

    const auto banks = compiler::Compile_Banks(VELLORAN_TEST_DATA "/one-device");
    ASSERT_TRUE(banks.ok()) << test::englishText(banks.error());
    const std::string& bank2 = banks.value().bank2;
    ASSERT_GT(bank2.size(), expected.size());
    for (std::size_t offset = 0; offset < expected.size(); ++offset)
        ASSERT_EQ(bank2[offset], expected[offset]) << "byte at offset " << offset;
    expectTextArea(std::string_view(bank2).substr(expected.size()), 125);
}

TEST(Bank2, ProjectWithoutDevicesHoldsHeaderHundredEmptySlotsAndText) {
    for (const auto& documents :
         {test::ProjectDocuments{},
          test::ProjectDocuments{std::nullopt, gatewayDocument(device(R"(Enable="N" )" + Identity))}}) {
        const std::string bank2 = compiledImages(documents).bank2;
        ASSERT_GT(bank2.size(), RuleTable);
        EXPECT_EQ(bank2.substr(0, 20),
                  le(0, 4) + le(0, 4) + le(Load + 36, 4) + le(Load + RuleTable, 4) + le(Load + RuleTable, 4));
        EXPECT_EQ(bank2.substr(36, 9600), std::string(9600, '\0'));
        expectTextArea(std::string_view(bank2).substr(RuleTable), 125);
    }
}

TEST(Bank2, MoreThanHundredDevicesMoveTheRuleTable) {
    std::string devices;
    for (int i = 0; i < 149; ++i)
        devices += enabledDevice();
    devices += enabledDevice(uplink(""));
    const std::string bank2 = bank2Of(devices);
    const std::size_t ruleTable = 36 + 150 * 96;
    EXPECT_EQ(readLe(bank2, 0, 4), 150u);
    EXPECT_EQ(readLe(bank2, 12, 4), Load + ruleTable);
    EXPECT_EQ(readLe(bank2, 16, 4), Load + ruleTable + 24);
    EXPECT_EQ(readLe(bank2, 36 + 149 * 96 + 84, 4), 0x20u);
    EXPECT_EQ(readLe(ruleRecord(bank2, 0, ruleTable), 0, 2), 149u);
}

TEST(Bank2, DevicesNeedExactlyYWhileRulesAreTrimmedAndUpperCased) {
    const std::string bank2 =
        bank2Of(device(R"(Enable="y" )" + Identity, uplink("")) + device(Identity, uplink("")) +
                enabledDevice(rule(R"(Enable=" y " Port="5" StartBit="0" NumberBits="1" PositionBit="0")") +
                                  rule(R"(Enable="N" Port="6" StartBit="x" NumberBits="x" PositionBit="x")"),
                              rule(R"(Enable="n " Port="x" StartBit="x" NumberBits="x" PositionBit="x")")) +
                device(R"(Enable="N" )" + Identity, uplink("")) + enabledDevice("", downlink("")));
    EXPECT_EQ(readLe(bank2, 0, 4), 2u);
    ASSERT_EQ(readLe(bank2, 4, 4), 2u);
    EXPECT_EQ(readLe(ruleRecord(bank2, 0), 0, 2), 0u);
    EXPECT_EQ(readLe(ruleRecord(bank2, 0), 2, 2), 5u);
    EXPECT_EQ(readLe(ruleRecord(bank2, 1), 0, 2), 1u);
    EXPECT_EQ(readLe(ruleRecord(bank2, 1), 22, 2), 0x0008u);
}

struct DeviceCase {
    const char* name;
    std::string attributes;
    std::size_t offset; // in the slot
    std::string expected;
};

class DeviceSlot : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceSlot, HoldsTheConvertedAttribute) {
    const std::string bank2 =
        compiledImages({parGen("<LoRaWAN_RX2_Datarate>SF11BW125</LoRaWAN_RX2_Datarate>"),
                        gatewayDocument(device(GetParam().attributes))})
            .bank2;
    EXPECT_EQ(slot(bank2, 0).substr(GetParam().offset, GetParam().expected.size()), GetParam().expected);
}

const std::string Y = R"(Enable="Y" )";

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceSlot,
    ::testing::Values(
        DeviceCase{"EuiTrimmed", Y + R"(DeviceEUI=" 0011223344556677 ")", 0,
                   bytes({0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00})},
        DeviceCase{"KeyTrimmed", Y + R"(ApplicationKey="	000102030405060708090A0B0C0D0E0F ")", 64,
                   bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
        DeviceCase{"NameCutAt16", Y + R"(DeviceName="ABCDEFGHIJKLMNOPQRS")", 16, "ABCDEFGHIJKLMNOP"},
        DeviceCase{"ClassA", Y, 84, le(0x20, 4)}, DeviceCase{"ClassC", Y + R"(Class="C")", 84, le(0x22, 4)},
        DeviceCase{
            "OverTheAir",
            Y + R"(ActivationMethod="Over-the-Air Activation [OTAA]" ApplicationKey="000102030405060708090A0B0C0D0E0F")",
            84, le(0x120, 4)},
        DeviceCase{"TimeOutLargest", Y + R"(DiagTimeOut="4294967295")", 88, le(4294967295u, 4)},
        DeviceCase{"TimeOutSignedLargest", Y + R"(DiagTimeOut="2147483647")", 88, le(2147483647, 4)},
        DeviceCase{"TimeOutMissing", Y, 88, le(0, 4)},
        DeviceCase{"DataRate", Y + R"(RX2_Datarate="SF7BW250")", 92, bytes({6, 0, 0, 0})},
        DeviceCase{"DataRateDefaultsToTheGateway", Y + R"(RX2_Datarate="")", 92, bytes({1})}),
    test::CaseName{});

struct UplinkCase {
    const char* name;
    std::string attributes;
    std::uint16_t port;
    std::uint16_t startTest;
    std::uint16_t lenTest;
    std::string testBytes;
};

class UplinkRule : public ::testing::TestWithParam<UplinkCase> {};

TEST_P(UplinkRule, HoldsItsPortTestAndTestBytes) {
    const std::string bank2 = bank2Of(enabledDevice(
        rule(R"(Enable="Y" StartBit="0" NumberBits="4" PositionBit="10" )" + GetParam().attributes)));
    const std::string record = ruleRecord(bank2, 0);
    EXPECT_EQ(readLe(record, 2, 2), GetParam().port);
    EXPECT_EQ(readLe(record, 4, 2), GetParam().startTest);
    EXPECT_EQ(readLe(record, 6, 2), GetParam().lenTest);
    EXPECT_EQ(readLe(record, 8, 4), Load + RuleTable + 24);
    const std::size_t size = GetParam().testBytes.size();
    EXPECT_EQ(bank2.substr(RuleTable + 24, size), GetParam().testBytes);
    EXPECT_EQ(readLe(bank2, 16, 4), Load + RuleTable + 24 + size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UplinkRule,
    ::testing::Values(
        UplinkCase{"HexFlagTrimmed", R"(Port="7" StartTest="1" LenTest="2" HexTest=" y " ValueTest="0102")",
                   7, 1, 2, bytes({0x01, 0x02})},
        UplinkCase{"HexValueTrimmedAsValidationReadsIt",
                   R"(Port="7" StartTest="0" LenTest="2" HexTest="Y" ValueTest=" 0102 ")", 7, 0, 2,
                   bytes({0x01, 0x02})},
        UplinkCase{"Text", R"(Port="7" StartTest="0" LenTest="2" HexTest="N" ValueTest="AB")", 7, 0, 2, "AB"},
        UplinkCase{"TextKeepsItsBlanks", R"(Port="7" StartTest="0" LenTest="3" ValueTest="AB ")", 7, 0, 3,
                   "AB "},
        UplinkCase{"TextWithoutHexFlag", R"(Port="7" ValueTest="01")", 7, 0xFFFF, 0xFFFF, "01"},
        UplinkCase{"NoTest", R"(Port="7")", 7, 0xFFFF, 0xFFFF, ""},
        UplinkCase{"TestNumbersWithoutATestTakeTheirDefaults", R"(Port="7" StartTest="" LenTest="2 ")", 7,
                   0xFFFF, 0xFFFF, ""},
        UplinkCase{"HexadecimalForms", R"(Port="$1F" StartTest="0x2" LenTest="x1" ValueTest="a")", 31, 2, 1,
                   "a"}),
    test::CaseName{});

TEST(Bank2, DownlinkRuleHasOptionsAndCycleButNoTest) {
    const std::string bank2 = bank2Of(enabledDevice(
        "", downlink(R"(OnChange="N" OnCommand=" y" OnTimer="Y" Time="60000")") +
                rule(R"(Enable="Y" Port="0x0c" StartBit=" 3" NumberBits="+4" PositionBit="$10")")));
    EXPECT_EQ(ruleRecord(bank2, 0), le(0, 2) + le(3, 2) + le(0, 2) + le(0, 2) + le(Load + RuleTable + 48, 4) +
                                        le(60000, 4) + le(1, 2) + le(20, 2) + le(2, 2) + le(0x0E, 2));
    EXPECT_EQ(ruleRecord(bank2, 1), le(0, 2) + le(12, 2) + le(0, 2) + le(0, 2) +
                                        le(Load + RuleTable + 48, 4) + le(0, 4) + le(3, 2) + le(16, 2) +
                                        le(4, 2) + le(0x08, 2));
}

TEST(Bank2, EndNodeCompilesEveryDeviceWithTheConvertersOwnIdentity) {
    const auto banks = compiler::Compile_Banks(VELLORAN_TEST_DATA "/end-node");
    ASSERT_TRUE(banks.ok()) << test::englishText(banks.error());
    const std::string& bank2 = banks.value().bank2;
    EXPECT_EQ(readLe(bank2, 0, 4), 1u);
    EXPECT_EQ(readLe(bank2, 4, 4), 1u);
    EXPECT_EQ(readLe(bank2, 20, 4), 0x2100u);
    EXPECT_EQ(bank2[25], 3); // the RX2 data rate of ParGen.xml
    EXPECT_EQ(slot(bank2, 0), std::string(8, '\0') + bytes({1, 0, 0, 0, 0, 0, 0, 0}) + std::string(16, '\0') +
                                  bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) +
                                  bytes({0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x70, 0x60, 0x50,
                                         0x40, 0x30, 0x20, 0x10, 0x00}) +
                                  std::string(16, '\0') + bytes({0xDA, 0x1B, 0x01, 0x26}) + le(0x22, 4) +
                                  le(0, 4) + le(0, 4));
}

TEST(Bank2, EndNodeOverTheAirTakesTheApplicationKeyOnly) {
    const std::string bank2 =
        compiledImages(
            {parGen("<LoRaWAN_Mode>END NODE</LoRaWAN_Mode>"
                    "<LoRaWAN_Activation_Method>Over-the-Air Activation [OTAA]</LoRaWAN_Activation_Method>"
                    "<LoRaWAN_Device_Address>26011BDA</LoRaWAN_Device_Address>"
                    "<LoRaWAN_Application_Key>0F</LoRaWAN_Application_Key>"
                    "<LoRaWAN_Class>B</LoRaWAN_Class>"),
             gatewayDocument(device(Identity))})
            .bank2;
    EXPECT_EQ(slot(bank2, 0).substr(64, 24),
              std::string(15, '\0') + bytes({0x0F}) + std::string(4, '\0') + le(0x121, 4));
}

struct AbortCase {
    const char* name;
    std::string devices;
    std::string message;
};

class AbortingRule : public ::testing::TestWithParam<AbortCase> {};

TEST_P(AbortingRule, StopsTheCompilationNamingDeviceRuleAndAttribute) {
    const auto banks = compileDocuments({std::nullopt, gatewayDocument(GetParam().devices)});
    ASSERT_FALSE(banks.ok());
    EXPECT_EQ(test::englishText(banks.error()), GetParam().message);
}

// The rule's checks of the editor stop the compilation in the editor's words; a rule that lacks an
// attribute the document needs stops the reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbortingRule,
    ::testing::Values(
        AbortCase{
            "UplinkStartBit",
            device(R"(Enable="N" )" + Identity) +
                enabledDevice(uplink("") +
                              rule(R"(Enable="N" Port="1" StartBit="0" NumberBits="1" PositionBit="0")") +
                              rule(R"(Enable="Y" Port="1" StartBit="abc" NumberBits="1" PositionBit="0")")),
            "Error Device 2, UpLink Rule 3!! Start Byte must be between 0 and 500"},
        AbortCase{"UplinkNumberBitsMissing",
                  enabledDevice(rule(R"(Enable="Y" Port="1" StartBit="0" PositionBit="0")")),
                  "Device 1, UpLink Rule 1: the attribute NumberBits is missing"},
        AbortCase{"UplinkPositionBitTrailingBlank",
                  enabledDevice(rule(R"(Enable="Y" Port="1" StartBit="0" NumberBits="1" PositionBit="12 ")")),
                  "Error Device 1, UpLink Rule 1!! Position Byte must be between 0 and 1535"},
        AbortCase{"DownlinkPort",
                  enabledDevice(
                      "", downlink("") +
                              rule(R"(Enable="Y" Port="1.5" StartBit="0" NumberBits="1" PositionBit="0")")),
                  "Error Device 1, DownLink Rule 2!! Port must be between 0 and 65535"},
        AbortCase{
            "DownlinkPositionBitEmpty",
            enabledDevice("", rule(R"(Enable="Y" Port="1" StartBit="0" NumberBits="1" PositionBit="")")),
            "Error Device 1, DownLink Rule 1!! Position Byte must be between 0 and 1535"}),
    test::CaseName{});

// The configuration text of a project without ParGen.xml, as bank 2 stores it.
std::size_t defaultTextAreaSize() {
    return compiledImages({}).bank2.size() - RuleTable;
}

TEST(Bank2, FillingTheConvertersRoomExactlyCompilesOneByteMoreIsRefused) {
    const std::size_t room = 524288 - RuleTable - 24 - defaultTextAreaSize();
    auto projectWithTest = [](std::size_t testLength) {
        return test::ProjectDocuments{
            std::nullopt,
            gatewayDocument(enabledDevice(uplink(R"(ValueTest=")" + std::string(testLength, 'v') + "\"")))};
    };
    EXPECT_EQ(compiledImages(projectWithTest(room)).bank2.size(), 524288u);

    const auto refused = compileDocuments(projectWithTest(room + 1));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(test::englishText(refused.error()),
              "bank2.bin would hold 524289 bytes, more than the 524288 bytes the converter "
              "has room for; remove devices, rules or test values");
}

TEST(Bank2, DocumentThatIsNotWellFormedStopsTheCompilationNamingItsFile) {
    const auto banks = compileDocuments({std::nullopt, "<LoRaWAN_Gateway><LoRaWAN_Devices_List>"});
    ASSERT_FALSE(banks.ok());
    EXPECT_NE(test::englishText(banks.error()).find("LoRaWAN_Gateway.xml, line 1"), std::string::npos)
        << test::englishText(banks.error());
}

} // namespace
} // namespace velloran::compiler
