#include "lorawan/GatewayValidation.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/Utf.h"
#include "lorawan/GatewayElements.h"
#include "lorawan/ListImport.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace velloran {
namespace {

constexpr std::int64_t MaxDiagTimeOut = 4294967295; // ms, the converter's unsigned 32-bit counter
constexpr std::int64_t MaxPort = 65535;
constexpr std::int64_t MaxStartByte = 500;
constexpr std::int64_t MaxTime = 100000000;  // ms
constexpr std::int64_t MaxTestField = 65535; // the image's 16-bit start and length of a test
constexpr std::int64_t LastDataByte = DataAreaSize - 1;

struct HexCheck {
    std::string TDeviceLoRa::*field;
    int digits;
    int wrongLength; // message when CheckStringHex gives 1
    int notHex;      // message when it gives 2
};

constexpr HexCheck DeviceEUICheck{&TDeviceLoRa::DeviceEUI, 16, msg::DeviceEuiLength, msg::DeviceEuiNotHex};
constexpr HexCheck JoinEUICheck{&TDeviceLoRa::JoinEUI, 16, msg::JoinEuiLength, msg::JoinEuiNotHex};
constexpr std::array<HexCheck, 2> SessionKeyChecks = {{
    {&TDeviceLoRa::NetSessKey, 32, msg::NetSessKeyLength, msg::NetSessKeyNotHex},
    {&TDeviceLoRa::AppSessKey, 32, msg::AppSessKeyLength, msg::AppSessKeyNotHex},
}};
constexpr HexCheck AppKeyCheck{&TDeviceLoRa::AppKey, 32, msg::AppKeyLength, msg::AppKeyNotHex};
constexpr HexCheck DevAddCheck{&TDeviceLoRa::DevAdd, 8, msg::DevAddLength, msg::DevAddNotHex};

// The messages of one rule direction, in the order its checks run.
struct RuleMessages {
    const char* direction;
    int port;
    int startByte;
    int numberBytes;
    int positionByte;
    int positionPlusNumber;
};
constexpr RuleMessages UplinkMessages{UplinkDirection,
                                      msg::UplinkPortOutOfRange,
                                      msg::UplinkStartByteOutOfRange,
                                      msg::UplinkNumberBytesOutOfRange,
                                      msg::UplinkPositionByteOutOfRange,
                                      msg::UplinkPastDataArea};
constexpr RuleMessages DownlinkMessages{DownlinkDirection,
                                        msg::DownlinkPortOutOfRange,
                                        msg::DownlinkStartByteOutOfRange,
                                        msg::DownlinkNumberBytesOutOfRange,
                                        msg::DownlinkPositionByteOutOfRange,
                                        msg::DownlinkPastDataArea};

// The document's name of the attribute that holds `field`.
template <class Record, std::size_t N>
std::string nameOf(const std::array<Attribute<Record>, N>& table, std::string Record::*field) {
    for (const auto& attribute : table) {
        if (const auto* held = std::get_if<std::string Record::*>(&attribute.field); held && *held == field)
            return attribute.name;
    }
    return {};
}

FailurePlace devicePlace(std::int64_t d, std::string TDeviceLoRa::*field) {
    return FailurePlace::ofDevice(d, nameOf(DeviceAttributes, field));
}

// A rule's field, by the name its own list gives the attribute.
FailurePlace rulePlace(const RuleMessages& messages, std::int64_t d, std::int64_t k,
                       std::string TRuleLoRa::*field) {
    const std::string name = std::string_view(messages.direction) == UplinkDirection
                                 ? nameOf(UplinkAttributes, field)
                                 : nameOf(DownlinkAttributes, field);
    return FailurePlace::ofRule(d, messages.direction, k, name);
}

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

template <class List> std::string quotedList(const List& items) {
    std::string text;
    for (std::string_view item : items) {
        if (!item.empty())
            text += (text.empty() ? "\"" : ", \"") + std::string(item) + "\"";
    }
    return text;
}

template <class List> bool isOneOf(const List& items, std::string_view text) {
    return std::ranges::find(items, text) != std::ranges::end(items);
}

class Checks {
public:
    explicit Checks(bool firstOnly) : firstOnly_(firstOnly) {}

    void require(bool passes, int message, std::vector<FailureArg> args, FailurePlace place) {
        if (!passes && !done())
            list_.push_back({message, std::move(args), std::move(place)});
    }
    bool done() const { return firstOnly_ && !list_.empty(); }
    std::vector<Failure> take() { return std::move(list_); }

private:
    bool firstOnly_;
    std::vector<Failure> list_;
};

void checkHex(const TDeviceLoRa& device, const HexCheck& check, std::int64_t d, Checks& checks) {
    const int result = CheckStringHex(device.*check.field, check.digits);
    checks.require(result != 1, check.wrongLength, {d}, devicePlace(d, check.field));
    checks.require(result != 2, check.notHex, {d}, devicePlace(d, check.field));
}

// A pick list holds one of its texts exactly: the compiler reads no other.
void checkChoices(const TDeviceLoRa& device, std::int64_t d, Rx2List rx2List, Checks& checks) {
    checks.require(trimmed(device.ActMethod).empty() || isOneOf(Act_Meth_SL, device.ActMethod),
                   msg::ActivationNotInList, {d, quotedList(Act_Meth_SL)},
                   devicePlace(d, &TDeviceLoRa::ActMethod));
    // an empty class is class A, as older documents without the attribute have it
    checks.require(device.ClassLoRa.empty() || isOneOf(Class_SL, device.ClassLoRa), msg::ClassNotInList,
                   {d, device.ClassLoRa, quotedList(Class_SL)}, devicePlace(d, &TDeviceLoRa::ClassLoRa));
    checks.require(rx2List.empty() || isOneOf(rx2List, device.RX2Datarate), msg::Rx2NotInList,
                   {d, device.RX2Datarate, quotedList(rx2List)}, devicePlace(d, &TDeviceLoRa::RX2Datarate));
}

void checkIdentity(const TDeviceLoRa& device, std::int64_t d, Rx2List rx2List, Checks& checks) {
    checkHex(device, DeviceEUICheck, d, checks);
    checkHex(device, JoinEUICheck, d, checks);
    checks.require(!trimmed(device.ActMethod).empty(), msg::ActivationNotChosen, {d},
                   devicePlace(d, &TDeviceLoRa::ActMethod));
    checkChoices(device, d, rx2List, checks);
    if (device.ActMethod == ActMethodABP) {
        for (const auto& check : SessionKeyChecks)
            checkHex(device, check, d, checks);
    } else {
        checkHex(device, AppKeyCheck, d, checks);
    }
    checkHex(device, DevAddCheck, d, checks);
    checks.require(inRange(integerOrMinusOne(device.DiagTimeOut, IntegerWidth::Bits64), 0, MaxDiagTimeOut),
                   msg::DiagTimeOutOutOfRange, {d}, devicePlace(d, &TDeviceLoRa::DiagTimeOut));
}

void checkPayloadTest(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    if (trimmed(rule.StartTest).empty())
        return;
    const FailurePlace start = rulePlace(UplinkMessages, d, k, &TRuleLoRa::StartTest);
    checks.require(integer(rule.StartTest) >= 0, msg::UplinkStartTestNotNumber, {d, k}, start);
    checks.require(integer(rule.StartTest) <= MaxTestField, msg::StartTestOutOfRange, {d, k, MaxTestField},
                   start);
    const std::int64_t length = integer(rule.LenTest);
    const FailurePlace lengthPlace = rulePlace(UplinkMessages, d, k, &TRuleLoRa::LenTest);
    checks.require(length >= 0, msg::UplinkLenTestNotNumber, {d, k}, lengthPlace);
    checks.require(length <= MaxTestField, msg::LenTestOutOfRange, {d, k, MaxTestField}, lengthPlace);
    if (length < 0 || length > MaxTestField)
        return; // reached only when listing every failure: there is no length to hold the value to
    const FailurePlace value = rulePlace(UplinkMessages, d, k, &TRuleLoRa::ValueTest);
    if (rule.HexTest) {
        const std::int64_t digits = 2 * length;
        const int result = hexTextResult(rule.ValueTest, digits);
        checks.require(result != 1, msg::UplinkValueTestBytes, {d, k, length, digits}, value);
        checks.require(result != 2, msg::UplinkValueTestNotHex, {d, k}, value);
    } else {
        checks.require(static_cast<std::int64_t>(utf16Length(rule.ValueTest)) == length,
                       msg::UplinkValueTestCharacters, {d, k, length}, value);
    }
}

void checkPlacement(const TRuleLoRa& rule, const RuleMessages& messages, std::int64_t d, std::int64_t k,
                    Checks& checks) {
    const std::int64_t number = integer(rule.NumBits);
    const std::int64_t position = integer(rule.PosBit);
    const FailurePlace place = rulePlace(messages, d, k, &TRuleLoRa::PosBit);
    checks.require(inRange(position, 0, LastDataByte), messages.positionByte, {d, k, LastDataByte}, place);
    // a rule may end on the data area's last byte
    checks.require(position + number <= DataAreaSize, messages.positionPlusNumber,
                   {d, k, std::int64_t{DataAreaSize}}, place);
}

void checkPort(const TRuleLoRa& rule, const RuleMessages& messages, std::int64_t d, std::int64_t k,
               Checks& checks) {
    checks.require(inRange(integer(rule.Port), 0, MaxPort), messages.port, {d, k},
                   rulePlace(messages, d, k, &TRuleLoRa::Port));
}

void checkBytesTaken(const TRuleLoRa& rule, const RuleMessages& messages, std::int64_t d, std::int64_t k,
                     Checks& checks) {
    checks.require(inRange(integer(rule.StartBit), 0, MaxStartByte), messages.startByte, {d, k},
                   rulePlace(messages, d, k, &TRuleLoRa::StartBit));
    checks.require(inRange(integer(rule.NumBits), 1, DataAreaSize), messages.numberBytes,
                   {d, k, std::int64_t{DataAreaSize}}, rulePlace(messages, d, k, &TRuleLoRa::NumBits));
}

void checkUplink(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    checkPort(rule, UplinkMessages, d, k, checks);
    checkPayloadTest(rule, d, k, checks);
    checkBytesTaken(rule, UplinkMessages, d, k, checks);
    checkPlacement(rule, UplinkMessages, d, k, checks);
}

void checkDownlink(const TRuleLoRa& rule, std::int64_t d, std::int64_t k, Checks& checks) {
    checkPort(rule, DownlinkMessages, d, k, checks);
    checkBytesTaken(rule, DownlinkMessages, d, k, checks);
    if (rule.OnTimer)
        checks.require(inRange(integer(rule.Time), 0, MaxTime), msg::DownlinkTimeOutOfRange, {d, k},
                       rulePlace(DownlinkMessages, d, k, &TRuleLoRa::Time));
    checkPlacement(rule, DownlinkMessages, d, k, checks);
}

using RuleCheck = void (*)(const TRuleLoRa&, std::int64_t, std::int64_t, Checks&);

void checkRules(const std::vector<TRuleLoRa>& rules, RuleCheck check, std::int64_t d, Checks& checks) {
    for (std::size_t k = 0; k < rules.size() && !checks.done(); ++k) {
        if (rules[k].Enable)
            check(rules[k], d, static_cast<std::int64_t>(k) + 1, checks);
    }
}

// Each identity the converter tells devices apart by belongs to one device only: the later device
// is named with the earlier one.
class IdentityOwners {
public:
    IdentityOwners(int message, std::string TDeviceLoRa::*field) : message_(message), field_(field) {}

    void claim(const TDeviceLoRa& device, std::int64_t d, Checks& checks) {
        const std::string key = euiKey(device.*field_);
        if (key.empty())
            return; // its own check has said so
        const auto [owner, isNew] = owners_.try_emplace(key, d);
        FailurePlace place = devicePlace(d, field_);
        place.earlierDevice = owner->second;
        checks.require(isNew, message_, {d, std::string(trimmed(device.*field_)), owner->second},
                       std::move(place));
    }

private:
    int message_;
    std::string TDeviceLoRa::*field_;
    std::unordered_map<std::string, std::int64_t> owners_;
};

void checkIdentitiesUnique(const DeviceList& devices, Checks& checks) {
    IdentityOwners euis(msg::DuplicateDeviceEUI, &TDeviceLoRa::DeviceEUI);
    IdentityOwners addresses(msg::DuplicateDeviceAddress, &TDeviceLoRa::DevAdd);
    for (int i = 0; i < DeviceList::size() && !checks.done(); ++i) {
        const TDeviceLoRa& device = devices[i];
        if (trimmed(device.DeviceEUI).empty())
            continue;
        euis.claim(device, i + 1, checks);
        // over the air the network server hands out the address at each join
        if (device.ActMethod == ActMethodABP)
            addresses.claim(device, i + 1, checks);
    }
}

std::vector<Failure> runChecks(const DeviceList& devices, bool modeMaster, Rx2List rx2List, bool firstOnly) {
    Checks checks(firstOnly);
    const int count = modeMaster ? DeviceList::size() : 1;
    for (int i = 0; i < count && !checks.done(); ++i) {
        const TDeviceLoRa& device = devices[i];
        const std::int64_t d = i + 1;
        if (modeMaster) {
            if (trimmed(device.DeviceEUI).empty())
                continue;
            checkIdentity(device, d, rx2List, checks);
        }
        checkRules(device.UpLinkRules, checkUplink, d, checks);
        checkRules(device.DownLinkRules, checkDownlink, d, checks);
    }
    if (modeMaster)
        checkIdentitiesUnique(devices, checks);
    return checks.take();
}

} // namespace

int CheckStringHex(std::string_view Str, int NumChar) {
    return hexTextResult(Str, NumChar);
}

std::optional<Failure> Check_Data(const DeviceList& devices, bool modeMaster, Rx2List rx2List) {
    auto failures = runChecks(devices, modeMaster, rx2List, true);
    if (failures.empty())
        return std::nullopt;
    return failures.front();
}

std::vector<Failure> allGatewayCheckFailures(const DeviceList& devices, bool modeMaster, Rx2List rx2List) {
    return runChecks(devices, modeMaster, rx2List, false);
}

} // namespace velloran
