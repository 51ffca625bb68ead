#include "compiler/GatewayRulesReader.h"

#include "common/Limits.h"
#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"
#include "common/Utf.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Conversions.h"
#include "params/RadioLists.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace velloran::compiler {
namespace {

// What an uplink rule carries for a port or test its attributes do not give.
constexpr std::int32_t NotGiven = 0xFFFF;

// Where a rule sits as the installer sees it: device table row and rule table row, from 1.
struct RulePosition {
    int deviceRow;
    const char* direction;
    int ruleRow;

    // The failure's values: device, direction, rule, then those given.
    Failure failure(int message, std::initializer_list<FailureArg> more) const {
        Failure failure{message, {deviceRow, std::string(direction), ruleRow}};
        failure.args.insert(failure.args.end(), more);
        return failure;
    }
};

// The attributes of one element. Looked up in the order the editor writes them, each search starts
// where the last one ended, which keeps a project of many thousand rules quick to read.
class Attributes {
public:
    explicit Attributes(pugi::xml_node element) : element_(element) {}

    std::optional<std::string_view> text(const char* name) {
        const pugi::xml_attribute attribute = element_.attribute(name, hint_);
        if (!attribute)
            return std::nullopt;
        return std::string_view(attribute.value());
    }
    std::string_view textOrEmpty(const char* name) { return text(name).value_or(std::string_view()); }
    bool isUpperTrimmedY(const char* name) { return upperTrimmedIs(textOrEmpty(name), "Y"); }

private:
    pugi::xml_node element_;
    pugi::xml_attribute hint_;
};

// The element children, in document order; comments and text between them are not devices or rules.
template <class Visit> Result<void> forEachElement(pugi::xml_node parent, Visit visit) {
    int row = 0;
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (auto visited = visit(child, ++row); !visited)
            return visited;
    }
    return {};
}

int elementCount(pugi::xml_node parent) {
    return static_cast<int>(std::ranges::count_if(
        parent.children(), [](pugi::xml_node child) { return child.type() == pugi::node_element; }));
}

pugi::xml_node devicesList(pugi::xml_node document) {
    return document.child("LoRaWAN_Gateway").child("LoRaWAN_Devices_List");
}

// The values an image field holds, as the whole-number conversion reads them.
struct FieldRange {
    std::int64_t low;
    std::int64_t high;
};
constexpr FieldRange Unsigned16{0, 0xFFFF};
constexpr FieldRange Milliseconds{0, std::numeric_limits<std::int32_t>::max()};

// What a rule number means when it gives none.
constexpr std::int64_t NoneGiven = -1;

template <class Field>
Result<void> store(std::int64_t value, std::string_view text, const char* name, FieldRange range,
                   const RulePosition& where, Field& target) {
    // a number that converts but does not fit would reach the image cut to its low bits
    if (value < range.low || value > range.high)
        return where.failure(msg::RuleNumberOutOfRange, {name, std::string(text), range.low, range.high});
    target = static_cast<Field>(value);
    return {};
}

Result<void> readRequired(Attributes& attributes, const char* name, const RulePosition& where,
                          std::uint16_t& target) {
    const auto text = attributes.text(name);
    if (const auto value = wholeNumber(text))
        return store(*value, *text, name, Unsigned16, where, target);
    if (!text)
        return where.failure(msg::RuleNumberMissing, {name});
    return where.failure(msg::RuleNotWholeNumber, {name, std::string(*text)});
}

// A missing attribute, a text that is not a whole number and -1 take `fallback`.
template <class Field>
Result<void> readOptional(Attributes& attributes, const char* name, std::int32_t fallback, FieldRange range,
                          const RulePosition& where, Field& target) {
    const auto text = attributes.text(name);
    const auto value = wholeNumber(text);
    if (!value || *value == NoneGiven) {
        target = static_cast<Field>(fallback);
        return {};
    }
    return store(*value, *text, name, range, where, target);
}

std::string testBytes(Attributes& attributes) {
    const bool hex = attributes.isUpperTrimmedY("HexTest");
    const std::string_view value = attributes.textOrEmpty("ValueTest");
    // validation accepts hexadecimal test values with blanks around them, so they are read trimmed;
    // a character test value keeps its blanks, which count towards its length
    return hex ? hexTestBytes(trimmed(value)) : characterBytes(value);
}

Result<TLoRaWAN_Rule> uplinkRule(Attributes& attributes, std::uint16_t deviceIndex,
                                 const RulePosition& where) {
    TLoRaWAN_Rule rule;
    rule.num_device = deviceIndex;
    for (auto [name, target] : {std::pair{"Port", &rule.port}, std::pair{"StartTest", &rule.start_test},
                                std::pair{"LenTest", &rule.len_test}}) {
        if (auto read = readOptional(attributes, name, NotGiven, Unsigned16, where, *target); !read)
            return read.error();
    }
    rule.data_test = testBytes(attributes);
    for (auto [name, target] :
         {std::pair{"StartBit", &rule.byte_offset_frame}, std::pair{"NumberBits", &rule.num_bytes},
          std::pair{"PositionBit", &rule.byte_offset_memory}}) {
        if (auto read = readRequired(attributes, name, where, *target); !read)
            return read.error();
    }
    return rule;
}

Result<TLoRaWAN_Rule> downlinkRule(Attributes& attributes, std::uint16_t deviceIndex,
                                   const RulePosition& where) {
    TLoRaWAN_Rule rule;
    rule.num_device = deviceIndex;
    rule.options = RuleDownlink;
    for (auto [name, target] : {std::pair{"Port", &rule.port}, std::pair{"StartBit", &rule.byte_offset_frame},
                                std::pair{"NumberBits", &rule.num_bytes}}) {
        if (auto read = readRequired(attributes, name, where, *target); !read)
            return read.error();
    }
    if (attributes.isUpperTrimmedY("OnChange"))
        rule.options |= RuleSendOnChange;
    if (attributes.isUpperTrimmedY("OnCommand"))
        rule.options |= RuleSendOnCommand;
    if (attributes.isUpperTrimmedY("OnTimer"))
        rule.options |= RuleSendOnTimer;
    if (auto read = readOptional(attributes, "Time", 0, Milliseconds, where, rule.time_poll); !read)
        return read.error();
    if (auto read = readRequired(attributes, "PositionBit", where, rule.byte_offset_memory); !read)
        return read.error();
    return rule;
}

using RuleReader = Result<TLoRaWAN_Rule> (*)(Attributes&, std::uint16_t, const RulePosition&);

// What one device's rules are read into.
struct RuleTarget {
    int deviceRow;
    std::uint16_t deviceIndex;
    TLoRaWAN_Infos& infos;
    GatewayRulesOrigins* origins;
};

Result<void> readRules(pugi::xml_node rules, const char* direction, RuleReader read,
                       const RuleTarget& target) {
    return forEachElement(rules, [&](pugi::xml_node element, int ruleRow) -> Result<void> {
        Attributes attributes(element);
        if (!attributes.isUpperTrimmedY("Enable"))
            return {};
        auto rule = read(attributes, target.deviceIndex, RulePosition{target.deviceRow, direction, ruleRow});
        if (!rule)
            return rule.error();
        target.infos.Rules_List.push_back(std::move(rule.value()));
        if (target.origins)
            target.origins->rules.push_back({ruleRow, std::string(attributes.textOrEmpty("Mnemonic"))});
        return {};
    });
}

template <std::size_t N>
void storeHex(Attributes& attributes, const char* name, std::array<std::uint8_t, N>& field, ByteOrder order) {
    storeHexText(attributes.textOrEmpty(name), field, order);
}

TLoRaWAN_Device gatewayDevice(Attributes& attributes, std::int32_t band, std::uint8_t defaultDataRate) {
    TLoRaWAN_Device device;
    storeHex(attributes, "DeviceEUI", device.DevEUI, ByteOrder::LeastSignificantFirst);
    storeHex(attributes, "JoinEUI", device.JoinEUI, ByteOrder::LeastSignificantFirst);
    const std::string name = characterBytes(attributes.textOrEmpty("DeviceName"), device.DevNAME.size());
    std::copy(name.begin(), name.end(), device.DevNAME.begin());
    if (upperTrimmedIs(attributes.textOrEmpty("ActivationMethod"), upperTrimmed(OverTheAirActivation)))
        device.options |= DeviceOverTheAir;
    storeHex(attributes, "NetworkSessionKey", device.NwkSKey, ByteOrder::Written);
    storeHex(attributes, "ApplicationSessionKey", device.AppSKey, ByteOrder::Written);
    storeHex(attributes, "ApplicationKey", device.AppKey, ByteOrder::Written);
    storeHex(attributes, "DeviceAddress", device.DevADDR, ByteOrder::LeastSignificantFirst);
    if (attributes.textOrEmpty("Class") == "C")
        device.options |= DeviceClassC;
    device.timeout = unsignedNumberWithDefault(attributes.text("DiagTimeOut"), 0);
    device.DL_settings = dataRateIndex(attributes.textOrEmpty("RX2_Datarate"), band, defaultDataRate);
    return device;
}

// In end-node mode the converter is the device: its identity comes from ParGen.xml.
TLoRaWAN_Device endNodeDevice(const TLoRaWAN_ParGenl& settings) {
    TLoRaWAN_Device device;
    device.options = settings.LoRaWAN_Class;
    device.JoinEUI = settings.JoinEUI;
    if (settings.Activation_method == 1)
        device.options |= DeviceOverTheAir;
    device.NwkSKey = settings.NwkSKey;
    device.AppSKey = settings.AppSKey;
    device.AppKey = settings.AppKey;
    device.DevADDR = settings.Dev_Address;
    return device;
}

Result<void> readDevice(pugi::xml_node element, int deviceRow, const TLoRaWAN_ParGenl& settings,
                        TLoRaWAN_Infos& infos, GatewayRulesOrigins* origins) {
    Attributes attributes(element);
    // devices and rules compare their Enable differently: a device's must be exactly "Y"
    if (settings.ModeMaster && attributes.textOrEmpty("Enable") != "Y")
        return {};
    TLoRaWAN_Device device = settings.ModeMaster ? gatewayDevice(attributes, settings.RF_Band, infos.DataRate)
                                                 : endNodeDevice(settings);
    device.options |= DeviceCompiled;
    const auto index = static_cast<std::uint16_t>(infos.Devices_List.size());
    infos.Devices_List.push_back(device);
    if (origins)
        origins->devices.push_back({deviceRow, element.attribute("DeviceName").value()});
    const pugi::xml_node rules = element.child("LoRaWAN_Rules");
    const RuleTarget target{deviceRow, index, infos, origins};
    if (auto read = readRules(rules.child("LoRaWAN_UpLink_Rules"), "UpLink", uplinkRule, target); !read)
        return read;
    return readRules(rules.child("LoRaWAN_DownLink_Rules"), "DownLink", downlinkRule, target);
}

} // namespace

Result<void> checkGatewayRulesLimits(pugi::xml_node document) {
    const pugi::xml_node devices = devicesList(document);
    if (const int count = elementCount(devices); count > MaxDevices)
        return Failure{msg::DevicesPastLimit, {count, MaxDevices}};
    return forEachElement(devices, [](pugi::xml_node device, int deviceRow) -> Result<void> {
        const pugi::xml_node rules = device.child("LoRaWAN_Rules");
        for (const auto& [list, direction] :
             {std::pair{"LoRaWAN_UpLink_Rules", "UpLink"}, std::pair{"LoRaWAN_DownLink_Rules", "DownLink"}}) {
            if (const int count = elementCount(rules.child(list)); count > MaxRulesPerList)
                return Failure{msg::RulesPastLimit, {deviceRow, count, direction, MaxRulesPerList}};
        }
        return {};
    });
}

Result<void> readGatewayRules(pugi::xml_node document, const TLoRaWAN_ParGenl& settings,
                              TLoRaWAN_Infos& infos, GatewayRulesOrigins* origins) {
    if (auto withinLimits = checkGatewayRulesLimits(document); !withinLimits)
        return withinLimits;
    return forEachElement(devicesList(document), [&](pugi::xml_node element, int deviceRow) {
        return readDevice(element, deviceRow, settings, infos, origins);
    });
}

} // namespace velloran::compiler
