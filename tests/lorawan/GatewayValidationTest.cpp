#include "lorawan/GatewayValidation.h"

#include "support/CaseName.h"
#include "support/FailureText.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace velloran {
namespace {

struct HexCase {
    const char* name;
    std::string text;
    int digits;
    int expected;
};

class CheckStringHexCases : public ::testing::TestWithParam<HexCase> {};

TEST_P(CheckStringHexCases, JudgesLengthFirstThenDigits) {
    EXPECT_EQ(CheckStringHex(GetParam().text, GetParam().digits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckStringHexCases,
                         ::testing::Values(HexCase{"Valid", "0123456789ABCDEF", 16, 0},
                                           HexCase{"LowerCaseWithBlanksAround", " 0123456789abcdef\t", 16, 0},
                                           HexCase{"TooShort", "0123456789ABCDE", 16, 1},
                                           HexCase{"TooLongEvenIfNotHex", "GGGGGGGGG", 8, 1},
                                           HexCase{"LetterG", "0123456789ABCDEG", 16, 2},
                                           HexCase{"BlankInside", "0123 567", 8, 2},
                                           HexCase{"HexPrefixIsNotADigit", "0x12", 4, 2},
                                           HexCase{"EmptyForZeroDigits", "", 0, 0},
                                           HexCase{"NonAsciiCountsAsOneCharacter", "12\xC3\xA9", 3, 2}),
                         test::CaseName{});

// A device that passes every check, with one uplink and one downlink rule that pass too.
DeviceList validDevices() {
    DeviceList devices;
    TDeviceLoRa& device = devices[0];
    device.DeviceEUI = "70B3D57ED0000001";
    device.JoinEUI = "0000000000000000";
    device.ActMethod = "Activation by Personalization [ABP]";
    device.NetSessKey = "000102030405060708090A0B0C0D0E0F";
    device.AppSessKey = "101112131415161718191A1B1C1D1E1F";
    device.DevAdd = "26011BDA";
    device.DiagTimeOut = "60000";
    TRuleLoRa uplink;
    uplink.Port = "2";
    uplink.StartBit = "0";
    uplink.NumBits = "4";
    uplink.PosBit = "10";
    device.UpLinkRules = {uplink};
    TRuleLoRa downlink;
    downlink.Port = "3";
    downlink.StartBit = "1";
    downlink.NumBits = "2";
    downlink.PosBit = "20";
    device.DownLinkRules = {downlink};
    return devices;
}

const Rx2List Eu868Rx2 = rx2ListForBand(Band_EU868);

using Edit = std::function<void(DeviceList&)>;

struct CheckCase {
    const char* name;
    Edit edit;
    std::optional<MessageText> expected; // as the user is told it
    bool modeMaster = true;
};

std::optional<MessageText> told(const std::optional<Failure>& failure) {
    return failure ? std::optional<MessageText>(*failure) : std::nullopt;
}

std::vector<MessageText> told(const std::vector<Failure>& failures) {
    return {failures.begin(), failures.end()};
}

class CheckDataCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDataCases, GivesTheFirstFailure) {
    DeviceList devices = validDevices();
    GetParam().edit(devices);
    EXPECT_EQ(told(Check_Data(devices, GetParam().modeMaster, Eu868Rx2)), GetParam().expected);
}

TEST_P(CheckDataCases, ListingEveryFailureStartsWithTheFirst) {
    DeviceList devices = validDevices();
    GetParam().edit(devices);
    const auto all = allGatewayCheckFailures(devices, GetParam().modeMaster, Eu868Rx2);
    EXPECT_EQ(all.empty(), !GetParam().expected);
    if (!all.empty()) {
        EXPECT_EQ(told(all.front()), GetParam().expected);
    }
}

TDeviceLoRa& device(DeviceList& devices) {
    return devices[0];
}
TRuleLoRa& up(DeviceList& devices) {
    return devices[0].UpLinkRules[0];
}
TRuleLoRa& down(DeviceList& devices) {
    return devices[0].DownLinkRules[0];
}
void otaa(DeviceList& devices) {
    device(devices).ActMethod = "Over-the-Air Activation [OTAA]";
    device(devices).NetSessKey.clear();
    device(devices).AppSessKey.clear();
    device(devices).AppKey = "2B7E151628AED2A6ABF7158809CF4F3C";
}
void hexTest(DeviceList& devices, std::string length, std::string value) {
    up(devices).StartTest = "0";
    up(devices).LenTest = std::move(length);
    up(devices).HexTest = true;
    up(devices).ValueTest = std::move(value);
}
void textTest(DeviceList& devices, std::string length, std::string value) {
    hexTest(devices, std::move(length), std::move(value));
    up(devices).HexTest = false;
}

Failure device1(int message) {
    return {message, {1}};
}
Failure rule11(int message, std::vector<FailureArg> more = {}) {
    Failure failure{message, {1, 1}};
    failure.args.insert(failure.args.end(), more.begin(), more.end());
    return failure;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CheckDataCases,
    ::testing::Values(
        CheckCase{"ValidDevice", [](DeviceList&) {}, std::nullopt},
        CheckCase{"BlankEUISkipsTheRecordAndItsRules",
                  [](DeviceList& d) {
                      d[1] = d[0];
                      d[1].DeviceEUI = "  ";
                      d[1].JoinEUI = "bad";
                      d[1].UpLinkRules[0].Port = "x";
                      d[2] = d[0];
                      d[2].DeviceEUI = "70B3D57ED0000003";
                      d[2].DevAdd = "26011BDC";
                  },
                  std::nullopt},
        CheckCase{"LowerCaseEUIAfterABlank", [](DeviceList& d) { device(d).DeviceEUI = " 70b3d57ed0000001"; },
                  std::nullopt},
        CheckCase{"EUIOf15Digits", [](DeviceList& d) { device(d).DeviceEUI = "70B3D57ED000001"; },
                  device1(msg::DeviceEuiLength)},
        CheckCase{"EUIWithG", [](DeviceList& d) { device(d).DeviceEUI = "70B3D57ED000000G"; },
                  device1(msg::DeviceEuiNotHex)},
        CheckCase{"DisabledDeviceIsChecked",
                  [](DeviceList& d) {
                      device(d).Enable = false;
                      device(d).DeviceEUI = "70B3D57ED000001";
                  },
                  device1(msg::DeviceEuiLength)},
        CheckCase{"JoinEUILength", [](DeviceList& d) { device(d).JoinEUI = ""; },
                  device1(msg::JoinEuiLength)},
        CheckCase{"JoinEUIDigits", [](DeviceList& d) { device(d).JoinEUI = "000000000000000x"; },
                  device1(msg::JoinEuiNotHex)},
        CheckCase{"NoMethod", [](DeviceList& d) { device(d).ActMethod = " "; },
                  device1(msg::ActivationNotChosen)},
        CheckCase{"ABPNeedsNoApplicationKey", [](DeviceList& d) { device(d).AppKey = "junk"; }, std::nullopt},
        CheckCase{"ABPNetworkKeyLength", [](DeviceList& d) { device(d).NetSessKey.pop_back(); },
                  device1(msg::NetSessKeyLength)},
        CheckCase{"ABPNetworkKeyDigits", [](DeviceList& d) { device(d).NetSessKey[0] = 'Z'; },
                  device1(msg::NetSessKeyNotHex)},
        CheckCase{"ABPApplicationSessionKeyLength", [](DeviceList& d) { device(d).AppSessKey += "0"; },
                  device1(msg::AppSessKeyLength)},
        CheckCase{"ABPApplicationSessionKeyDigits", [](DeviceList& d) { device(d).AppSessKey[5] = '-'; },
                  device1(msg::AppSessKeyNotHex)},
        CheckCase{"OTAANeedsNoSessionKeys", otaa, std::nullopt},
        CheckCase{"OTAAApplicationKeyLength",
                  [](DeviceList& d) {
                      otaa(d);
                      device(d).AppKey.clear();
                  },
                  device1(msg::AppKeyLength)},
        CheckCase{"OTAAApplicationKeyDigits",
                  [](DeviceList& d) {
                      otaa(d);
                      device(d).AppKey[31] = 'q';
                  },
                  device1(msg::AppKeyNotHex)},
        CheckCase{"AddressLength", [](DeviceList& d) { device(d).DevAdd = "26011BD"; },
                  device1(msg::DevAddLength)},
        CheckCase{"AddressDigits", [](DeviceList& d) { device(d).DevAdd = "26011BDX"; },
                  device1(msg::DevAddNotHex)},
        CheckCase{"TimeOutEmpty", [](DeviceList& d) { device(d).DiagTimeOut.clear(); },
                  device1(msg::DiagTimeOutOutOfRange)},
        CheckCase{"TimeOutLargest", [](DeviceList& d) { device(d).DiagTimeOut = "4294967295"; },
                  std::nullopt},
        CheckCase{"TimeOutTooLarge", [](DeviceList& d) { device(d).DiagTimeOut = "4294967296"; },
                  device1(msg::DiagTimeOutOutOfRange)},
        CheckCase{"FirstFaultWins",
                  [](DeviceList& d) {
                      device(d).JoinEUI = "1";
                      device(d).DevAdd = "1";
                      up(d).Port = "-1";
                  },
                  device1(msg::JoinEuiLength)},
        CheckCase{"DeviceNumberIsItsRow",
                  [](DeviceList& d) {
                      d[2] = d[0];
                      d[1] = d[0];
                      d[2].DevAdd = "";
                  },
                  Failure{msg::DevAddLength, {3}}}),
    test::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Uplinks, CheckDataCases,
    ::testing::Values(
        CheckCase{"DisabledRuleIsSkipped",
                  [](DeviceList& d) {
                      up(d).Enable = false;
                      up(d).Port = "70000";
                  },
                  std::nullopt},
        CheckCase{"PortInHexadecimal", [](DeviceList& d) { up(d).Port = "0x1F"; }, std::nullopt},
        CheckCase{"PortWithTrailingBlank", [](DeviceList& d) { up(d).Port = "31 "; },
                  rule11(msg::UplinkPortOutOfRange)},
        CheckCase{"PortTooLarge", [](DeviceList& d) { up(d).Port = "65536"; },
                  rule11(msg::UplinkPortOutOfRange)},
        CheckCase{"RuleNumberIsItsRow",
                  [](DeviceList& d) {
                      auto second = up(d);
                      second.Port = "";
                      d[0].UpLinkRules.push_back(second);
                  },
                  Failure{msg::UplinkPortOutOfRange, {1, 2}}},
        CheckCase{"BlankStartTestSkipsTheTest",
                  [](DeviceList& d) {
                      up(d).StartTest = " ";
                      up(d).LenTest = "x";
                      up(d).HexTest = true;
                      up(d).ValueTest = "any length";
                  },
                  std::nullopt},
        CheckCase{"StartTestNotANumber",
                  [](DeviceList& d) {
                      hexTest(d, "1", "00");
                      up(d).StartTest = "a";
                  },
                  rule11(msg::UplinkStartTestNotNumber)},
        CheckCase{"LenTestMissing", [](DeviceList& d) { hexTest(d, "", "00"); },
                  rule11(msg::UplinkLenTestNotNumber)},
        CheckCase{"HexValueMixedCase", [](DeviceList& d) { hexTest(d, "2", "0aBc"); }, std::nullopt},
        CheckCase{"HexValueOfThreeDigits", [](DeviceList& d) { hexTest(d, "2", "0aB"); },
                  rule11(msg::UplinkValueTestBytes, {2, 4})},
        CheckCase{"HexValueDigits", [](DeviceList& d) { hexTest(d, "2", "0aBG"); },
                  rule11(msg::UplinkValueTestNotHex)},
        CheckCase{"TextValueTrailingBlankCounts", [](DeviceList& d) { textTest(d, "3", "ab "); },
                  std::nullopt},
        CheckCase{"TextValueLength", [](DeviceList& d) { textTest(d, "3", "ab"); },
                  rule11(msg::UplinkValueTestCharacters, {3})},
        CheckCase{"StartByteTooLarge", [](DeviceList& d) { up(d).StartBit = "501"; },
                  rule11(msg::UplinkStartByteOutOfRange)},
        CheckCase{"NumberBytesZero", [](DeviceList& d) { up(d).NumBits = "0"; },
                  rule11(msg::UplinkNumberBytesOutOfRange, {1536})},
        CheckCase{"PositionPastTheArea", [](DeviceList& d) { up(d).PosBit = "1536"; },
                  rule11(msg::UplinkPositionByteOutOfRange, {1535})},
        CheckCase{"EndsOnTheLastByte",
                  [](DeviceList& d) {
                      up(d).PosBit = "1000";
                      up(d).NumBits = "536";
                  },
                  std::nullopt},
        CheckCase{"EndsPastTheLastByte",
                  [](DeviceList& d) {
                      up(d).PosBit = "1000";
                      up(d).NumBits = "537";
                  },
                  rule11(msg::UplinkPastDataArea, {1536})}),
    test::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Downlinks, CheckDataCases,
    ::testing::Values(
        CheckCase{"Port", [](DeviceList& d) { down(d).Port = ""; }, rule11(msg::DownlinkPortOutOfRange)},
        CheckCase{"StartByte", [](DeviceList& d) { down(d).StartBit = "-1"; },
                  rule11(msg::DownlinkStartByteOutOfRange)},
        CheckCase{"NumberBytes", [](DeviceList& d) { down(d).NumBits = "1537"; },
                  rule11(msg::DownlinkNumberBytesOutOfRange, {1536})},
        CheckCase{"TimeIgnoredWithoutTimer", [](DeviceList& d) { down(d).Time = ""; }, std::nullopt},
        CheckCase{"TimeNeededWithTimer", [](DeviceList& d) { down(d).OnTimer = true; },
                  rule11(msg::DownlinkTimeOutOfRange)},
        CheckCase{"TimeTooLarge",
                  [](DeviceList& d) {
                      down(d).OnTimer = true;
                      down(d).Time = "100000001";
                  },
                  rule11(msg::DownlinkTimeOutOfRange)},
        CheckCase{"Position", [](DeviceList& d) { down(d).PosBit = "x"; },
                  rule11(msg::DownlinkPositionByteOutOfRange, {1535})},
        CheckCase{"EndsPastTheLastByte",
                  [](DeviceList& d) {
                      down(d).PosBit = "1000";
                      down(d).NumBits = "537";
                  },
                  rule11(msg::DownlinkPastDataArea, {1536})}),
    test::CaseName{});

// In end-node mode record 0 holds only the converter's own rules.
INSTANTIATE_TEST_SUITE_P(
    EndNode, CheckDataCases,
    ::testing::Values(CheckCase{"ContainerIdentityNotChecked",
                                [](DeviceList& d) {
                                    TDeviceLoRa container;
                                    container.DeviceEUI = "0000000000000000";
                                    container.UpLinkRules = device(d).UpLinkRules;
                                    container.DownLinkRules = device(d).DownLinkRules;
                                    device(d) = container;
                                },
                                std::nullopt, false},
                      CheckCase{"ContainerRulesChecked", [](DeviceList& d) { down(d).NumBits = ""; },
                                rule11(msg::DownlinkNumberBytesOutOfRange, {1536}), false},
                      CheckCase{"OtherRecordsIgnored", [](DeviceList& d) { d[1].DeviceEUI = "1"; },
                                std::nullopt, false}),
    test::CaseName{});

TEST(CheckData, MessageShowsTheLengthAndTheDigits) {
    DeviceList devices = validDevices();
    hexTest(devices, "2", "ABC");
    EXPECT_EQ(test::englishText(*Check_Data(devices, true, Eu868Rx2)),
              "Error Device 1, UpLink Rule 1!! Value Test must have 2 bytes (4 characters)");
}

TEST(CheckData, ListingEveryFailureGoesOnPastTheFirst) {
    DeviceList devices = validDevices();
    devices[0].JoinEUI = "1";
    devices[0].UpLinkRules[0].Port = "";
    devices[1] = devices[0];
    devices[1].DevAdd.clear();
    EXPECT_EQ(told(allGatewayCheckFailures(devices, true, Eu868Rx2)),
              (std::vector<MessageText>{{msg::JoinEuiLength, {1}},
                                        {msg::UplinkPortOutOfRange, {1, 1}},
                                        {msg::JoinEuiLength, {2}},
                                        {msg::DevAddLength, {2}},
                                        {msg::UplinkPortOutOfRange, {2, 1}},
                                        {msg::DuplicateDeviceEUI, {2, "70B3D57ED0000001", 1}}}));
}

// Each failure names the device, the rule and the attribute it judged, whatever its message says
// and in whichever order, so that code can go to the cell.
struct PlaceCase {
    const char* name;
    Edit edit;
    FailurePlace expected;
};

class CheckDataPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CheckDataPlaces, NameTheCellJudged) {
    DeviceList devices = validDevices();
    GetParam().edit(devices);
    const auto failure = Check_Data(devices, true, Eu868Rx2);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->place, GetParam().expected);
    EXPECT_EQ(failure->kind, FailureKind::Refused);
}

FailurePlace clashOf(std::int64_t device, std::int64_t earlier, std::string field) {
    FailurePlace place = FailurePlace::ofDevice(device, std::move(field));
    place.earlierDevice = earlier;
    return place;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDataPlaces,
    ::testing::Values(PlaceCase{"DeviceEui", [](DeviceList& d) { device(d).DeviceEUI = "1"; },
                                FailurePlace::ofDevice(1, "DeviceEUI")},
                      PlaceCase{"Class", [](DeviceList& d) { device(d).ClassLoRa = "B"; },
                                FailurePlace::ofDevice(1, "Class")},
                      PlaceCase{"Rx2", [](DeviceList& d) { device(d).RX2Datarate = "SF6"; },
                                FailurePlace::ofDevice(1, "RX2_Datarate")},
                      PlaceCase{"UplinkStartTest", [](DeviceList& d) { up(d).StartTest = "70000"; },
                                FailurePlace::ofRule(1, "UpLink", 1, "StartTest")},
                      PlaceCase{"UplinkValue", [](DeviceList& d) { hexTest(d, "2", "0aBG"); },
                                FailurePlace::ofRule(1, "UpLink", 1, "ValueTest")},
                      PlaceCase{"DownlinkTime",
                                [](DeviceList& d) {
                                    down(d).OnTimer = true;
                                    down(d).Time = "-1";
                                },
                                FailurePlace::ofRule(1, "DownLink", 1, "Time")},
                      PlaceCase{"DownlinkPosition", [](DeviceList& d) { down(d).PosBit = "1535"; },
                                FailurePlace::ofRule(1, "DownLink", 1, "PositionBit")},
                      PlaceCase{"SharedEui",
                                [](DeviceList& d) {
                                    d[1] = d[0];
                                    d[1].DevAdd = "26011BDB";
                                },
                                clashOf(2, 1, "DeviceEUI")}),
    test::CaseName{});

void secondDevice(DeviceList& d, std::string eui, std::string address) {
    d[1] = d[0];
    d[1].DeviceEUI = std::move(eui);
    d[1].DevAdd = std::move(address);
}

const std::string AbpText = "\"Activation by Personalization [ABP]\", \"Over-the-Air Activation [OTAA]\"";
const std::string Eu868Rx2Text = "\"SF12BW125\", \"SF11BW125\", \"SF10BW125\", \"SF9BW125\", \"SF8BW125\", "
                                 "\"SF7BW125\", \"SF7BW250\"";

// A pick list holds one of its texts as the editor writes it, since the compiler reads no other; and
// the identities the converter tells devices apart by belong to one device each.
INSTANTIATE_TEST_SUITE_P(
    ChoicesAndIdentities, CheckDataCases,
    ::testing::Values(
        CheckCase{"ShortActivationName", [](DeviceList& d) { device(d).ActMethod = "OTAA"; },
                  Failure{msg::ActivationNotInList, {1, AbpText}}},
        CheckCase{"ActivationInOtherCase",
                  [](DeviceList& d) { device(d).ActMethod = "activation by personalization [abp]"; },
                  Failure{msg::ActivationNotInList, {1, AbpText}}},
        CheckCase{"ClassC", [](DeviceList& d) { device(d).ClassLoRa = "C"; }, std::nullopt},
        CheckCase{"ClassEmptyIsA", [](DeviceList& d) { device(d).ClassLoRa = ""; }, std::nullopt},
        CheckCase{"ClassLowerCase", [](DeviceList& d) { device(d).ClassLoRa = "c"; },
                  Failure{msg::ClassNotInList, {1, "c", "\"A\", \"C\""}}},
        CheckCase{"ClassB", [](DeviceList& d) { device(d).ClassLoRa = "B"; },
                  Failure{msg::ClassNotInList, {1, "B", "\"A\", \"C\""}}},
        CheckCase{"ClassWithBlank", [](DeviceList& d) { device(d).ClassLoRa = " C"; },
                  Failure{msg::ClassNotInList, {1, " C", "\"A\", \"C\""}}},
        CheckCase{"Rx2OfTheBand", [](DeviceList& d) { device(d).RX2Datarate = "SF9BW125"; }, std::nullopt},
        CheckCase{"Rx2LowerCase", [](DeviceList& d) { device(d).RX2Datarate = "sf9bw125"; },
                  Failure{msg::Rx2NotInList, {1, "sf9bw125", Eu868Rx2Text}}},
        CheckCase{"Rx2OfAnotherBand", [](DeviceList& d) { device(d).RX2Datarate = "SF9BW500"; },
                  Failure{msg::Rx2NotInList, {1, "SF9BW500", Eu868Rx2Text}}},
        CheckCase{"SameEuiInOtherCase",
                  [](DeviceList& d) { secondDevice(d, " 70b3d57ed0000001", "26011BDB"); },
                  Failure{msg::DuplicateDeviceEUI, {2, "70b3d57ed0000001", 1}}},
        CheckCase{"SameAddressByPersonalization",
                  [](DeviceList& d) { secondDevice(d, "70B3D57ED0000002", "26011bda"); },
                  Failure{msg::DuplicateDeviceAddress, {2, "26011bda", 1}}},
        CheckCase{"SameAddressOverTheAir",
                  [](DeviceList& d) {
                      otaa(d);
                      secondDevice(d, "70B3D57ED0000002", "26011BDA");
                  },
                  std::nullopt},
        CheckCase{"StartTestPastItsField",
                  [](DeviceList& d) { textTest(d, "1", "a"), up(d).StartTest = "65536"; },
                  rule11(msg::StartTestOutOfRange, {65535})},
        CheckCase{"LenTestPastItsField", [](DeviceList& d) { textTest(d, "65536", "a"); },
                  rule11(msg::LenTestOutOfRange, {65535})}),
    test::CaseName{});

} // namespace
} // namespace velloran
