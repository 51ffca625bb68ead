#include "lorawan/GatewayValidation.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/Utf.h"

#include <array>
#include <cstdint>

namespace velloran {
namespace {

constexpr std::int64_t MaxDiagTimeOut = 4294967295; // ms, the converter's unsigned 32-bit counter
constexpr std::int64_t MaxPort = 65535;
constexpr std::int64_t MaxStartByte = 500;
constexpr std::int64_t MaxTime = 100000000; // ms
constexpr std::int64_t LastDataByte = DataAreaSize - 1;

struct HexCheck {
    std::string TDeviceLoRa::*field;
    int digits;
    int wrongLength; // message when CheckStringHex gives 1
    int notHex;      // message when it gives 2
};

constexpr HexCheck DeviceEUICheck{&TDeviceLoRa::DeviceEUI, 16, 5485, 5486};
constexpr HexCheck JoinEUICheck{&TDeviceLoRa::JoinEUI, 16, 5487, 5488};
constexpr std::array<HexCheck, 2> SessionKeyChecks = {{
    {&TDeviceLoRa::NetSessKey, 32, 5490, 5491},
    {&TDeviceLoRa::AppSessKey, 32, 5492, 5493},
}};
constexpr HexCheck AppKeyCheck{&TDeviceLoRa::AppKey, 32, 5494, 5495};
constexpr HexCheck DevAddCheck{&TDeviceLoRa::DevAdd, 8, 5496, 5514};

// The messages of one rule direction, in the order its checks run.
struct RuleMessages {
    int port;
    int startByte;
    int numberBytes;
    int positionByte;
    int positionPlusNumber;
};
constexpr RuleMessages UplinkMessages{5498, 5504, 5505, 5506, 5507};
constexpr RuleMessages DownlinkMessages{5508, 5509, 5510, 5512, 5513};

// CheckStringHex for any count of digits, as a test value's may exceed an int.
int hexTextResult(std::string_view text, std::int64_t digits) {
    const std::string upper = upperAscii(trimmed(text));
    if (static_cast<std::int64_t>(utf16Length(upper)) != digits)
        return 1;
    for (char c : upper) {
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'F'))
            return 2;
    }
    return 0;
}

std::int64_t integer(const std::string& text) {
    return integerOrMinusOne(text);
}

bool inRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

class Checks {
public:
    explicit Checks(bool firstOnly) : firstOnly_(firstOnly) {}

    void require(bool passes, int message, std::vector<FailureArg> args) {
        if (!passes && !done())
            list_.push_back({message, std::move(args)});
    }
    bool done() const { return firstOnly_ && !list_.empty(); }
    std::vector<Failure> take() { return std::move(list_); }

private:
    bool firstOnly_;
    std::vector<Failure> list_;
};

void checkHex(const TDeviceLoRa& device, const HexCheck& check, std::int64_t d, Checks& checks) {
    const int result = CheckStringHex(device.*check.field, check.digits);
    checks.require(result != 1, check.wrongLength, {d});
    checks.require(result != 2, check.notHex, {d});
}

void checkIdentity(const TDeviceLoRa& device, std::int64_t d, Checks& checks) {
    checkHex(device, DeviceEUICheck, d, checks);
    checkHex(device, JoinEUICheck, d, checks);
    checks.require(!trimmed(device.ActMethod).empty(), 5489, {d});
    if (device.ActMethod == ActMethodABP) {
        for (const auto& check : SessionKeyChecks)
            checkHex(device, check, d, checks);
    } else {
        checkHex(device, AppKeyCheck, d, checks);
    }
    checkHex(device, DevAddCheck, d, checks);
    checks.require(inRange(integerOrMinusOne(device.DiagTimeOut, IntegerWidth::Bits64), 0, MaxDiagTimeOut),
                   5497, {d});
}

void checkPayloadTest(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    if (trimmed(rule.StartTest).empty())
        return;
    checks.require(integer(rule.StartTest) >= 0, 5499, {d, k});
    const std::int64_t length = integer(rule.LenTest);
    checks.require(length >= 0, 5500, {d, k});
    if (length < 0)
        return; // reached only when listing every failure: there is no length to hold the value to
    if (rule.HexTest) {
        const std::int64_t digits = 2 * length;
        const int result = hexTextResult(rule.ValueTest, digits);
        checks.require(result != 1, 5501, {d, k, length, digits});
        checks.require(result != 2, 5502, {d, k});
    } else {
        checks.require(static_cast<std::int64_t>(utf16Length(rule.ValueTest)) == length, 5503,
                       {d, k, length});
    }
}

void checkPlacement(const TRuleLoRa& rule, const RuleMessages& messages, std::int64_t d, std::int64_t k,
                    Checks& checks) {
    const std::int64_t number = integer(rule.NumBits);
    const std::int64_t position = integer(rule.PosBit);
    checks.require(inRange(position, 0, LastDataByte), messages.positionByte, {d, k, LastDataByte});
    // a rule may end on the data area's last byte
    checks.require(position + number <= DataAreaSize, messages.positionPlusNumber,
                   {d, k, std::int64_t{DataAreaSize}});
}

void checkUplink(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    checks.require(inRange(integer(rule.Port), 0, MaxPort), UplinkMessages.port, {d, k});
    checkPayloadTest(rule, d, k, checks);
    checks.require(inRange(integer(rule.StartBit), 0, MaxStartByte), UplinkMessages.startByte, {d, k});
    checks.require(inRange(integer(rule.NumBits), 1, DataAreaSize), UplinkMessages.numberBytes,
                   {d, k, std::int64_t{DataAreaSize}});
    checkPlacement(rule, UplinkMessages, d, k, checks);
}

void checkDownlink(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    checks.require(inRange(integer(rule.Port), 0, MaxPort), DownlinkMessages.port, {d, k});
    checks.require(inRange(integer(rule.StartBit), 0, MaxStartByte), DownlinkMessages.startByte, {d, k});
    checks.require(inRange(integer(rule.NumBits), 1, DataAreaSize), DownlinkMessages.numberBytes,
                   {d, k, std::int64_t{DataAreaSize}});
    if (rule.OnTimer)
        checks.require(inRange(integer(rule.Time), 0, MaxTime), 5511, {d, k});
    checkPlacement(rule, DownlinkMessages, d, k, checks);
}

using RuleCheck = void (*)(const TRuleLoRa&, std::int64_t, std::int64_t, Checks&);

void checkRules(const std::vector<TRuleLoRa>& rules, RuleCheck check, std::int64_t d, Checks& checks) {
    for (std::size_t k = 0; k < rules.size() && !checks.done(); ++k) {
        if (rules[k].Enable)
            check(rules[k], d, static_cast<std::int64_t>(k) + 1, checks);
    }
}

std::vector<Failure> runChecks(const DeviceList& devices, bool modeMaster, bool firstOnly) {
    Checks checks(firstOnly);
    const int count = modeMaster ? DeviceList::size() : 1;
    for (int i = 0; i < count && !checks.done(); ++i) {
        const TDeviceLoRa& device = devices[i];
        const std::int64_t d = i + 1;
        if (modeMaster) {
            if (trimmed(device.DeviceEUI).empty())
                continue;
            checkIdentity(device, d, checks);
        }
        checkRules(device.UpLinkRules, checkUplink, d, checks);
        checkRules(device.DownLinkRules, checkDownlink, d, checks);
    }
    return checks.take();
}

} // namespace

int CheckStringHex(std::string_view Str, int NumChar) {
    return hexTextResult(Str, NumChar);
}

std::optional<Failure> Check_Data(const DeviceList& devices, bool modeMaster) {
    auto failures = runChecks(devices, modeMaster, true);
    if (failures.empty())
        return std::nullopt;
    return failures.front();
}

std::vector<Failure> allGatewayCheckFailures(const DeviceList& devices, bool modeMaster) {
    return runChecks(devices, modeMaster, false);
}

} // namespace velloran
