#include "lorawan/GatewayDocument.h"

#include "GatewayXml.h"
#include "support/CaseName.h"
#include "support/FailureText.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace velloran {
namespace {

const std::filesystem::path Data = VELLORAN_TEST_DATA;

// The records data/full.xml holds, written out field by field.
DeviceList fullRecords() {
    DeviceList devices;
    TDeviceLoRa& first = devices[0];
    first = {true,
             "70B3D57ED0000001",
             "0000000000000000",
             "Meter & \"co\"",
             "Over-the-Air Activation [OTAA]",
             "",
             "",
             "2B7E151628AED2A6ABF7158809CF4F3C",
             "26011BDA",
             "A",
             "60000",
             "SF9BW125",
             "hall <1>",
             {},
             {}};
    TRuleLoRa hexTest;
    hexTest.Port = "2";
    hexTest.StartTest = "0";
    hexTest.LenTest = "2";
    hexTest.HexTest = true;
    hexTest.ValueTest = "01a2";
    hexTest.StartBit = "2";
    hexTest.NumBits = "4";
    hexTest.PosBit = "10";
    hexTest.Mnemonic = "temperature";
    TRuleLoRa disabled;
    disabled.Enable = false;
    disabled.Port = "3";
    disabled.StartBit = "0";
    disabled.NumBits = "2";
    disabled.PosBit = "20";
    first.UpLinkRules = {hexTest, disabled};
    TRuleLoRa timed;
    timed.Port = "5";
    timed.StartBit = "0";
    timed.NumBits = "2";
    timed.OnChange = true;
    timed.OnTimer = true;
    timed.Time = "1000";
    timed.PosBit = "100";
    timed.Mnemonic = "valve";
    first.DownLinkRules = {timed};
    devices[1] = {false,
                  " 70b3d57ed0000002 ",
                  "70B3D57ED0000000",
                  "",
                  "Activation by Personalization [ABP]",
                  "000102030405060708090A0B0C0D0E0F",
                  "101112131415161718191A1B1C1D1E1F",
                  "",
                  "26011BDB",
                  "C",
                  "",
                  "",
                  "",
                  {},
                  {}};
    return devices;
}

class GatewayFile : public ::testing::Test {
protected:
    GatewayLoad load(const std::string& document, bool modeMaster = true) {
        return Load_Configuration(devices, dir.write("LoRaWAN_Gateway.xml", document), modeMaster);
    }
    test::TempDir dir;
    DeviceList devices;
};

TEST_F(GatewayFile, HandWrittenDocumentLoadsIntoItsRecordsAndSavesByteForByte) {
    const auto load = Load_Configuration(devices, Data / "full.xml", true);
    EXPECT_TRUE(load.complete());
    const DeviceList expected = fullRecords();
    for (int i = 0; i < DeviceList::size(); ++i)
        ASSERT_EQ(devices[i], expected[i]) << "record " << i;
    ASSERT_TRUE(Save_Configuration(devices, dir.path() / "out.xml").ok());
    EXPECT_EQ(test::readFile(dir.path() / "out.xml"), test::readFile(Data / "full.xml"));
}

TEST_F(GatewayFile, SaveEndsAtTheFirstBlankDeviceEUI) {
    devices[0].DeviceEUI = "70B3D57ED0000001";
    devices[1].DeviceEUI = " \t";
    devices[2].DeviceEUI = "70B3D57ED0000003";
    EXPECT_EQ(savedDeviceCount(devices), 1);
    ASSERT_TRUE(Save_Configuration(devices, dir.path() / "out.xml").ok());
    DeviceList reread;
    ASSERT_TRUE(Load_Configuration(reread, dir.path() / "out.xml", true).complete());
    EXPECT_EQ(reread[0].DeviceEUI, "70B3D57ED0000001");
    EXPECT_EQ(reread[1], TDeviceLoRa{});
}

TEST_F(GatewayFile, NoDevicesWritesTheEmptyList) {
    ASSERT_TRUE(Save_Configuration(devices, dir.path() / "out.xml").ok());
    EXPECT_EQ(
        test::readFile(dir.path() / "out.xml"),
        "<LoRaWAN_Gateway>\n\t<LoRaWAN_Devices_List />\n</LoRaWAN_Gateway>\n<!--SW_VERSION = 1.002-->\n");
}

TEST_F(GatewayFile, SaveIntoAFolderFailsAndLeavesItAlone) {
    std::filesystem::create_directory(dir.path() / "LoRaWAN_Gateway.xml");
    const auto saved = Save_Configuration(devices, dir.path() / "LoRaWAN_Gateway.xml");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, msg::WriteOverFolder);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "LoRaWAN_Gateway.xml"));
}

TEST_F(GatewayFile, MissingFileReadsAsNoDevice) {
    EXPECT_TRUE(Load_Configuration(devices, dir.path() / "absent.xml", true).complete());
    EXPECT_EQ(savedDeviceCount(devices), 0);
}

TEST_F(GatewayFile, MalformedFileIsReportedWithFileLineAndColumnAndNothingIsRead) {
    const auto result = load(test::gatewayXml(test::deviceXml(test::CompleteDevice)) + "\n<oops");
    ASSERT_TRUE(result.parseError);
    EXPECT_FALSE(result.complete());
    const std::string text = test::englishText(*result.parseError);
    EXPECT_NE(text.find("LoRaWAN_Gateway.xml, line 2, column "), std::string::npos) << text;
    EXPECT_EQ(devices[0], TDeviceLoRa{});
}

TEST_F(GatewayFile, DevicesAndRulesArePlacesAmongElementsNotComments) {
    const auto result = load(test::gatewayXml(
        "<!--first-->" +
        test::deviceXml(test::CompleteDevice, "<!--x-->" + test::ruleXml(test::CompleteUplink)) + "<Other" +
        test::attributesText(test::with(test::CompleteDevice, "DeviceEUI", "2")) +
        "><LoRaWAN_Rules><LoRaWAN_UpLink_Rules/><LoRaWAN_DownLink_Rules/></LoRaWAN_Rules></Other>"));
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(devices[0].UpLinkRules.size(), 1u);
    EXPECT_EQ(devices[1].DeviceEUI, "2") << "taken by position, whatever its name";
}

TEST_F(GatewayFile, MoreDevicesThanTheTableHoldsKeepsTheFirstAndSaysSo) {
    std::string list;
    for (int i = 1; i <= 1001; ++i)
        list += test::deviceXml(test::with(test::CompleteDevice, "DeviceName", std::to_string(i)));
    const auto result = load(test::gatewayXml(list));
    EXPECT_EQ(result.cut, (std::vector<Failure>{{msg::TooManyDevices, {1001, 1000}}}));
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(devices[999].DeviceName, "1000");
}

TEST_F(GatewayFile, MoreRulesThanTheTableHoldsKeepsTheFirstAndReadsOn) {
    std::string uplinks;
    for (int i = 1; i <= 1025; ++i)
        uplinks += test::ruleXml(test::with(test::CompleteUplink, "Mnemonic", std::to_string(i)));
    const auto result = load(test::gatewayXml(test::deviceXml(test::CompleteDevice, uplinks) +
                                              test::deviceXml(test::CompleteDevice)));
    EXPECT_EQ(result.reports(), (std::vector<Failure>{{msg::TooManyRules, {1, 1025, "UpLink", 1024}}}));
    ASSERT_EQ(devices[0].UpLinkRules.size(), 1024u);
    EXPECT_EQ(devices[0].UpLinkRules.back().Mnemonic, "1024");
    EXPECT_EQ(devices[1].DeviceName, "meter");
}

struct MissingElementCase {
    const char* name;
    std::string secondDevice;
    Failure expected;
};

class GatewayMissingElement : public ::testing::TestWithParam<MissingElementCase> {};

TEST_P(GatewayMissingElement, StopsReadingThereKeepingWhatWasRead) {
    test::TempDir dir;
    DeviceList devices;
    const auto document = test::gatewayXml(test::deviceXml(test::CompleteDevice) + GetParam().secondDevice);
    const auto result = Load_Configuration(devices, dir.write("g.xml", document), true);
    EXPECT_EQ(result.stopped, GetParam().expected);
    EXPECT_EQ(devices[0].DeviceName, "meter");
}

const std::string SecondAttributes = test::attributesText(test::CompleteDevice);

INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayMissingElement,
    ::testing::Values(
        MissingElementCase{
            "Rules", "<LoRaWAN_Device" + SecondAttributes + "/>",
            Failure::unreadable(msg::DeviceElementMissing, {2, "LoRaWAN_Rules"}, FailurePlace::ofDevice(2))},
        MissingElementCase{"Uplinks",
                           "<LoRaWAN_Device" + SecondAttributes +
                               "><LoRaWAN_Rules><LoRaWAN_DownLink_Rules/></LoRaWAN_Rules></LoRaWAN_Device>",
                           Failure::unreadable(msg::DeviceElementMissing, {2, "LoRaWAN_UpLink_Rules"},
                                               FailurePlace::ofDevice(2))},
        MissingElementCase{"Downlinks",
                           "<LoRaWAN_Device" + SecondAttributes +
                               "><LoRaWAN_Rules><LoRaWAN_UpLink_Rules/></LoRaWAN_Rules></LoRaWAN_Device>",
                           Failure::unreadable(msg::DeviceElementMissing, {2, "LoRaWAN_DownLink_Rules"},
                                               FailurePlace::ofDevice(2))}),
    test::CaseName{});

TEST_F(GatewayFile, DocumentWithoutDevicesListIsReported) {
    EXPECT_EQ(load("<LoRaWAN_Gateway><Devices/></LoRaWAN_Gateway>").stopped,
              Failure::unreadable(msg::ElementMissing, {"LoRaWAN_Devices_List"}));
}

// One attribute left out of a complete device, uplink or downlink rule: either the load stops naming
// it, or the field takes its default and every other field is read.
enum class Element { Device, Uplink, Downlink };

struct AbsentCase {
    const char* name;
    Element element;
    const char* attribute;
    std::function<void(TDeviceLoRa&)> defaulted; // empty when the load must stop
};

class GatewayAbsentAttribute : public ::testing::TestWithParam<AbsentCase> {
protected:
    static std::string document(const AbsentCase& c) {
        const auto& removed = c.attribute;
        const auto device = c.element == Element::Device ? test::without(test::CompleteDevice, removed)
                                                         : test::CompleteDevice;
        const auto uplink = c.element == Element::Uplink ? test::without(test::CompleteUplink, removed)
                                                         : test::CompleteUplink;
        const auto downlink = c.element == Element::Downlink ? test::without(test::CompleteDownlink, removed)
                                                             : test::CompleteDownlink;
        return test::gatewayXml(test::deviceXml(device, test::ruleXml(uplink), test::ruleXml(downlink)));
    }
};

TEST_P(GatewayAbsentAttribute, StopsTheLoadOrGivesTheDefault) {
    const auto& c = GetParam();
    test::TempDir dir;
    DeviceList complete;
    ASSERT_TRUE(Load_Configuration(
                    complete, dir.write("complete.xml", document({"", Element::Device, "none", {}})), true)
                    .complete());
    DeviceList devices;
    const auto result = Load_Configuration(devices, dir.write("g.xml", document(c)), true);
    if (!c.defaulted) {
        const char* direction = c.element == Element::Uplink ? "UpLink" : "DownLink";
        const Failure expected =
            c.element == Element::Device
                ? Failure::unreadable(msg::DeviceAttributeMissing, {1, c.attribute},
                                      FailurePlace::ofDevice(1, c.attribute))
                : Failure::unreadable(msg::RuleAttributeMissing, {1, direction, 1, c.attribute},
                                      FailurePlace::ofRule(1, direction, 1, c.attribute));
        EXPECT_EQ(result.stopped, expected);
        return;
    }
    EXPECT_TRUE(result.complete());
    c.defaulted(complete[0]);
    EXPECT_EQ(devices[0], complete[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayAbsentAttribute,
    ::testing::Values(
        AbsentCase{"DeviceEnableReadsFalse", Element::Device, "Enable", [](auto& d) { d.Enable = false; }},
        AbsentCase{"DeviceEUI", Element::Device, "DeviceEUI", {}},
        AbsentCase{"JoinEUI", Element::Device, "JoinEUI", {}},
        AbsentCase{"DeviceName", Element::Device, "DeviceName", {}},
        AbsentCase{"ActivationMethod", Element::Device, "ActivationMethod", {}},
        AbsentCase{"NetworkSessionKey", Element::Device, "NetworkSessionKey", {}},
        AbsentCase{"ApplicationSessionKey", Element::Device, "ApplicationSessionKey", {}},
        AbsentCase{"ApplicationKey", Element::Device, "ApplicationKey", {}},
        AbsentCase{"DeviceAddress", Element::Device, "DeviceAddress", {}},
        AbsentCase{"ClassReadsEmpty", Element::Device, "Class", [](auto& d) { d.ClassLoRa.clear(); }},
        AbsentCase{"DiagTimeOutReadsEmpty", Element::Device, "DiagTimeOut",
                   [](auto& d) { d.DiagTimeOut.clear(); }},
        AbsentCase{"RX2ReadsEmpty", Element::Device, "RX2_Datarate", [](auto& d) { d.RX2Datarate.clear(); }},
        AbsentCase{"DeviceMnemonic", Element::Device, "Mnemonic", {}},
        AbsentCase{"UplinkEnable", Element::Uplink, "Enable", {}},
        AbsentCase{"UplinkPort", Element::Uplink, "Port", {}},
        AbsentCase{"StartTestReadsEmpty", Element::Uplink, "StartTest",
                   [](auto& d) { d.UpLinkRules[0].StartTest.clear(); }},
        AbsentCase{"LenTestReadsEmpty", Element::Uplink, "LenTest",
                   [](auto& d) { d.UpLinkRules[0].LenTest.clear(); }},
        AbsentCase{"HexTestReadsFalse", Element::Uplink, "HexTest",
                   [](auto& d) { d.UpLinkRules[0].HexTest = false; }},
        AbsentCase{"ValueTestReadsEmpty", Element::Uplink, "ValueTest",
                   [](auto& d) { d.UpLinkRules[0].ValueTest.clear(); }},
        AbsentCase{"UplinkStartBit", Element::Uplink, "StartBit", {}},
        AbsentCase{"UplinkNumberBits", Element::Uplink, "NumberBits", {}},
        AbsentCase{"UplinkPositionBit", Element::Uplink, "PositionBit", {}},
        AbsentCase{"UplinkMnemonic", Element::Uplink, "Mnemonic", {}},
        AbsentCase{"DownlinkEnable", Element::Downlink, "Enable", {}},
        AbsentCase{"DownlinkPort", Element::Downlink, "Port", {}},
        AbsentCase{"DownlinkStartBit", Element::Downlink, "StartBit", {}},
        AbsentCase{"DownlinkNumberBits", Element::Downlink, "NumberBits", {}},
        AbsentCase{"OnChange", Element::Downlink, "OnChange", {}},
        AbsentCase{"OnCommand", Element::Downlink, "OnCommand", {}},
        AbsentCase{"OnTimer", Element::Downlink, "OnTimer", {}},
        AbsentCase{"Time", Element::Downlink, "Time", {}},
        AbsentCase{"DownlinkPositionBit", Element::Downlink, "PositionBit", {}},
        AbsentCase{"DownlinkMnemonic", Element::Downlink, "Mnemonic", {}}),
    test::CaseName{});

// Devices are enabled by exactly "Y"; rules and their flags by "Y" after trimming and upper-casing.
struct FlagCase {
    const char* name;
    std::string value;
    bool device;
    bool uplinkEnable;
    bool onChange;
};

class GatewayFlagReading : public ::testing::TestWithParam<FlagCase> {};

TEST_P(GatewayFlagReading, ReadsAsItsElementReadsIt) {
    const auto& c = GetParam();
    test::TempDir dir;
    DeviceList devices;
    const auto document = test::gatewayXml(
        test::deviceXml(test::with(test::CompleteDevice, "Enable", c.value),
                        test::ruleXml(test::with(test::CompleteUplink, "Enable", c.value)),
                        test::ruleXml(test::with(test::CompleteDownlink, "OnChange", c.value))));
    ASSERT_TRUE(Load_Configuration(devices, dir.write("g.xml", document), true).complete());
    EXPECT_EQ(devices[0].Enable, c.device);
    EXPECT_EQ(devices[0].UpLinkRules[0].Enable, c.uplinkEnable);
    EXPECT_EQ(devices[0].DownLinkRules[0].OnChange, c.onChange);
}

INSTANTIATE_TEST_SUITE_P(Cases, GatewayFlagReading,
                         ::testing::Values(FlagCase{"UpperY", "Y", true, true, true},
                                           FlagCase{"LowerYWithBlanks", " y ", false, true, true},
                                           FlagCase{"LowerY", "y", false, true, true},
                                           FlagCase{"N", "N", false, false, false},
                                           FlagCase{"Yes", "Yes", false, false, false},
                                           FlagCase{"Empty", "", false, false, false}),
                         test::CaseName{});

// What the editor takes from ParGen.xml: the mode and the RX2 list.
struct ParGenCase {
    const char* name;
    std::string parGen; // empty: no file
    bool modeMaster;
    std::vector<std::string_view> rx2;
};

const std::vector<std::string_view> Rx2OtherBands = {"SF12BW125", "SF11BW125", "SF10BW125", "SF9BW125",
                                                     "SF8BW125",  "SF7BW125",  "SF7BW250",  ""};
const std::vector<std::string_view> Rx2US915 = {"SF12BW500", "SF11BW500", "SF10BW500", "SF9BW500",
                                                "SF8BW500",  "SF7BW500",  ""};

class GatewayParGenInputs : public ::testing::TestWithParam<ParGenCase> {};

TEST_P(GatewayParGenInputs, GiveModeAndRX2List) {
    const auto& c = GetParam();
    test::TempDir dir;
    const auto parGen = dir.path() / "ParGen.xml";
    if (!c.parGen.empty())
        dir.write("ParGen.xml", c.parGen);
    EXPECT_EQ(Is_a_Master(parGen), c.modeMaster);
    const auto list = rx2ListFor(parGen);
    EXPECT_EQ(std::vector<std::string_view>(list.begin(), list.end()), c.rx2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayParGenInputs,
    ::testing::Values(
        ParGenCase{"NoDocument", "", true, Rx2OtherBands},
        ParGenCase{"Unreadable", "<Par_Gen><LoRaWAN_Mode>End Node", true, Rx2OtherBands},
        ParGenCase{"EndNodeAnyCase", test::parGenXml("<LoRaWAN_Mode>end NODE</LoRaWAN_Mode>"), false,
                   Rx2OtherBands},
        ParGenCase{"EndNodeWithoutBlank", test::parGenXml("<LoRaWAN_Mode>EndNode</LoRaWAN_Mode>"), true,
                   Rx2OtherBands},
        ParGenCase{"US915", test::parGenXml("<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>"), true, Rx2US915},
        ParGenCase{"US915LowerCase", test::parGenXml("<LoRaWAN_RF_Band>us915</LoRaWAN_RF_Band>"), true,
                   Rx2US915},
        ParGenCase{"AS923", test::parGenXml("<LoRaWAN_RF_Band>AS923</LoRaWAN_RF_Band>"), true,
                   Rx2OtherBands}),
    test::CaseName{});

TEST_F(GatewayFile, EndNodeReadsOnlyTheFirstDeviceAndSavesOne) {
    std::string list;
    for (const char* name : {"first", "second", "third"})
        list += test::deviceXml(test::with(test::CompleteDevice, "DeviceName", name),
                                test::ruleXml(test::CompleteUplink));
    ASSERT_TRUE(load(test::gatewayXml(list), false).complete());
    EXPECT_EQ(devices[0].DeviceName, "first");
    EXPECT_EQ(devices[1], TDeviceLoRa{});
    EXPECT_EQ(savedDeviceCount(devices), 1);
}

TEST_F(GatewayFile, EndNodeContainerWithoutDeviceEUIGetsThePlaceholderSoItsRulesAreSaved) {
    EXPECT_TRUE(Load_Configuration(devices, dir.path() / "absent.xml", false).complete());
    EXPECT_EQ(devices[0].DeviceEUI, EndNodePlaceholderEUI);

    DeviceList blankEUI;
    ASSERT_TRUE(Load_Configuration(blankEUI,
                                   dir.write("g.xml", test::gatewayXml(test::deviceXml(
                                                          test::with(test::CompleteDevice, "DeviceEUI", " "),
                                                          test::ruleXml(test::CompleteUplink)))),
                                   false)
                    .complete());
    EXPECT_EQ(savedDeviceCount(blankEUI), 1);
}

} // namespace
} // namespace velloran
