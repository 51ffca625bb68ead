#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "common/Limits.h"
#include "support/CaseName.h"
#include "support/FailureText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velloran::compiler {
namespace {

using test::compileDocuments;
using test::device;
using test::gatewayDocument;
using test::readLe;
using test::rule;

// Where the first rule record starts while there are at most 100 devices.
constexpr std::size_t FirstRule = 36 + 100 * 96;

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A device and rules the gateway rules editor reads and accepts, so that check judges the limits alone.
const std::string Identity =
    R"(JoinEUI="0000000000000000" DeviceName="meter" )"
    R"(ActivationMethod="Over-the-Air Activation [OTAA]" NetworkSessionKey="" ApplicationSessionKey="" )"
    R"(ApplicationKey="2B7E151628AED2A6ABF7158809CF4F3C" DeviceAddress="26011BDA" DiagTimeOut="60000" Mnemonic="")";
const std::string DisabledDevice = device(R"(Enable="N" )" + Identity);
const std::string EnabledDevice = R"(Enable="Y" )" + Identity;
const std::string DisabledRule =
    rule(R"(Enable="N" Port="1" StartBit="0" NumberBits="1" PositionBit="0" Mnemonic="")");
const std::string DisabledDownlink =
    rule(R"(Enable="N" Port="1" StartBit="0" NumberBits="1" OnChange="N" )"
         R"(OnCommand="N" OnTimer="N" Time="0" PositionBit="0" Mnemonic="")");

struct LimitCase {
    std::string name;
    std::string devices;
    std::string error; // empty when the document is within the limits
};

class GatewayLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(GatewayLimits, CompileAndCheckRefuseMoreDevicesOrRulesThanAProjectHolds) {
    const LimitCase& c = GetParam();
    const test::TempDir project;
    test::writeDocuments(project, {std::nullopt, gatewayDocument(c.devices)});
    const auto banks = Compile_Banks(project.path());
    std::ostringstream out, err;
    const int checked = cli::runCheck({project.path().string()}, out, err);
    if (c.error.empty()) {
        EXPECT_TRUE(banks.ok()) << test::englishText(banks.error());
        EXPECT_EQ(checked, 0) << out.str() << err.str();
        return;
    }
    ASSERT_FALSE(banks.ok());
    EXPECT_EQ(test::englishText(banks.error()), c.error);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(out.str(), c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    BothSidesOfEachBound, GatewayLimits,
    ::testing::Values(
        LimitCase{"MostDevices", repeated(DisabledDevice, MaxDevices), ""},
        LimitCase{"OneDeviceTooMany", repeated(DisabledDevice, MaxDevices + 1),
                  "LoRaWAN_Gateway.xml holds 1001 devices, more than the 1000 a project can have"},
        LimitCase{"MostUplinkRules", device(EnabledDevice, repeated(DisabledRule, MaxRulesPerList)), ""},
        LimitCase{"OneUplinkRuleTooMany",
                  DisabledDevice +
                      device(R"(Enable="N" )" + Identity, repeated(DisabledRule, MaxRulesPerList + 1)),
                  "Device 2 has 1025 UpLink rules, more than the 1024 a rule list can hold"},
        LimitCase{"MostDownlinkRules", device(EnabledDevice, "", repeated(DisabledDownlink, MaxRulesPerList)),
                  ""},
        LimitCase{"OneDownlinkRuleTooMany",
                  device(EnabledDevice, "", repeated(DisabledDownlink, MaxRulesPerList + 1)),
                  "Device 1 has 1025 DownLink rules, more than the 1024 a rule list can hold"}),
    test::CaseName{});

struct FitCase {
    std::string name;
    std::string uplinks;
    std::string downlinks;
    std::string error;          // empty when the rule compiles
    std::size_t offset = 0;     // in the first rule record, of the field then checked
    int width = 2;              // bytes
    std::uint32_t expected = 0; // its value
};

class RuleNumberFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(RuleNumberFit, ANumberOutsideItsRangeIsRefusedNeverCut) {
    const FitCase& c = GetParam();
    const auto banks =
        compileDocuments({std::nullopt, gatewayDocument(device(R"(Enable="Y")", c.uplinks, c.downlinks))});
    if (!c.error.empty()) {
        ASSERT_FALSE(banks.ok());
        EXPECT_EQ(test::englishText(banks.error()), c.error);
        return;
    }
    ASSERT_TRUE(banks.ok()) << test::englishText(banks.error());
    EXPECT_EQ(readLe(banks.value().bank2, FirstRule + c.offset, c.width), c.expected);
}

std::string up(const std::string& attributes) {
    return rule(R"(Enable="Y" StartBit="0" NumberBits="4" PositionBit="10" )" + attributes);
}

std::string down(const std::string& attributes) {
    return rule(R"(Enable="Y" NumberBits="2" PositionBit="20" )" + attributes);
}

// Rule record: port at 2, start_test at 4, len_test at 6, time_poll at 12, byte_offset_frame at 16. A
// number the rule's checks judge is refused outside its range, never cut to its field; one they do not
// judge (a test's without a test, a time without its timer) reaches its field only when it fits.
INSTANTIATE_TEST_SUITE_P(
    BothSidesOfEachBound, RuleNumberFit,
    ::testing::Values(
        FitCase{"UplinkPortLargest", up(R"(Port="65535")"), "", "", 2, 2, 65535},
        FitCase{"UplinkPortTooLarge", up(R"(Port="65536")"), "",
                "Error Device 1, UpLink Rule 1!! Port must be between 0 and 65535"},
        FitCase{"UplinkPortMinusOne", up(R"(Port="-1")"), "",
                "Error Device 1, UpLink Rule 1!! Port must be between 0 and 65535"},
        FitCase{"StartTestLargest", up(R"(Port="1" StartTest="65535" LenTest="0")"), "", "", 4, 2, 65535},
        FitCase{"StartTestTooLargeInHex", up(R"(Port="1" StartTest="$10000" LenTest="0")"), "",
                "Error Device 1, UpLink Rule 1!! Start Test must be between 0 and 65535"},
        FitCase{"LenTestTooLarge", up(R"(Port="1" StartTest="0" LenTest="70000")"), "",
                "Error Device 1, UpLink Rule 1!! Len Test must be between 0 and 65535"},
        FitCase{"LenTestWithoutATest", up(R"(Port="1" LenTest="70000")"), "", "", 6, 2, 0xFFFF},
        FitCase{"StartByteLargest", "", down(R"(Port="1" StartBit="500")"), "", 16, 2, 500},
        FitCase{"StartByteTooLarge", "", down(R"(Port="1" StartBit="501")"),
                "Error Device 1, DownLink Rule 1!! Start Byte must be between 0 and 500"},
        FitCase{"TimeZero", "", down(R"(Port="1" StartBit="0" OnTimer="Y" Time="0")"), "", 12, 4, 0},
        FitCase{"TimeNegativeOnTimer", "", down(R"(Port="1" StartBit="0" OnTimer="Y" Time="-2")"),
                "Error Device 1, DownLink Rule 1!! Time must be between 0 and 100000000 milliseconds"},
        FitCase{"TimeNegativeWithoutTimer", "", down(R"(Port="1" StartBit="0" Time="-2")"), "", 12, 4, 0}),
    test::CaseName{});

} // namespace
} // namespace velloran::compiler
