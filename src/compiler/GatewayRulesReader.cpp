#include "compiler/GatewayRulesReader.h"

#include "common/Utf.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Conversions.h"

#include <algorithm>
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

    std::string text() const {
        return "Device " + std::to_string(deviceRow) + ", " + direction + " Rule " + std::to_string(ruleRow);
    }
};

std::optional<std::string_view> attributeText(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return std::nullopt;
    return std::string_view(attribute.value());
}

std::string_view attributeOrEmpty(pugi::xml_node element, const char* name) {
    return attributeText(element, name).value_or(std::string_view());
}

bool isUpperTrimmedY(pugi::xml_node element, const char* name) {
    return upperTrimmed(attributeOrEmpty(element, name)) == "Y";
}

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

Result<std::uint16_t> requiredNumber(pugi::xml_node rule, const char* name, const RulePosition& where) {
    const auto text = attributeText(rule, name);
    if (const auto value = wholeNumber(text))
        return static_cast<std::uint16_t>(*value);
    if (!text)
        return Error{where.text() + ": attribute " + name + " is missing; it must be a whole number"};
    return Error{where.text() + ": attribute " + name + " \"" + std::string(*text) +
                 "\" is not a whole number"};
}

std::uint16_t numberOr(pugi::xml_node rule, const char* name, std::int32_t fallback) {
    return static_cast<std::uint16_t>(numberWithDefault(attributeText(rule, name), fallback));
}

// StartBit, NumberBits and PositionBit, in the order the attributes are written.
Result<void> readPayloadPlace(pugi::xml_node element, const RulePosition& where, TLoRaWAN_Rule& rule) {
    const std::pair<const char*, std::uint16_t*> places[] = {{"StartBit", &rule.byte_offset_frame},
                                                             {"NumberBits", &rule.num_bytes},
                                                             {"PositionBit", &rule.byte_offset_memory}};
    for (const auto& [name, target] : places) {
        const auto value = requiredNumber(element, name, where);
        if (!value)
            return value.error();
        *target = value.value();
    }
    return {};
}

std::string testBytes(pugi::xml_node element) {
    const std::string_view value = attributeOrEmpty(element, "ValueTest");
    if (attributeText(element, "HexTest") && isUpperTrimmedY(element, "HexTest"))
        return hexTestBytes(value);
    return lowBytesOfUtf16(value);
}

Result<TLoRaWAN_Rule> uplinkRule(pugi::xml_node element, std::uint16_t deviceIndex,
                                 const RulePosition& where) {
    TLoRaWAN_Rule rule;
    rule.num_device = deviceIndex;
    rule.port = numberOr(element, "Port", NotGiven);
    rule.start_test = numberOr(element, "StartTest", NotGiven);
    rule.len_test = numberOr(element, "LenTest", NotGiven);
    rule.data_test = testBytes(element);
    if (auto placed = readPayloadPlace(element, where, rule); !placed)
        return placed.error();
    return rule;
}

Result<TLoRaWAN_Rule> downlinkRule(pugi::xml_node element, std::uint16_t deviceIndex,
                                   const RulePosition& where) {
    TLoRaWAN_Rule rule;
    rule.num_device = deviceIndex;
    rule.options = RuleDownlink;
    const auto port = requiredNumber(element, "Port", where);
    if (!port)
        return port.error();
    rule.port = port.value();
    if (isUpperTrimmedY(element, "OnChange"))
        rule.options |= RuleSendOnChange;
    if (isUpperTrimmedY(element, "OnCommand"))
        rule.options |= RuleSendOnCommand;
    if (isUpperTrimmedY(element, "OnTimer"))
        rule.options |= RuleSendOnTimer;
    rule.time_poll = static_cast<std::uint32_t>(numberWithDefault(attributeText(element, "Time"), 0));
    if (auto placed = readPayloadPlace(element, where, rule); !placed)
        return placed.error();
    return rule;
}

using RuleReader = Result<TLoRaWAN_Rule> (*)(pugi::xml_node, std::uint16_t, const RulePosition&);

Result<void> readRules(pugi::xml_node rules, const char* direction, RuleReader read, int deviceRow,
                       std::uint16_t deviceIndex, TLoRaWAN_Infos& infos) {
    return forEachElement(rules, [&](pugi::xml_node element, int ruleRow) -> Result<void> {
        if (!isUpperTrimmedY(element, "Enable"))
            return {};
        auto rule = read(element, deviceIndex, RulePosition{deviceRow, direction, ruleRow});
        if (!rule)
            return rule.error();
        infos.Rules_List.push_back(std::move(rule.value()));
        return {};
    });
}

template <std::size_t N>
void storeHex(pugi::xml_node element, const char* name, std::array<std::uint8_t, N>& field, ByteOrder order) {
    storeHexText(attributeOrEmpty(element, name), field, order);
}

TLoRaWAN_Device gatewayDevice(pugi::xml_node element, std::int32_t band, std::uint8_t defaultDataRate) {
    TLoRaWAN_Device device;
    if (attributeOrEmpty(element, "Class") == "C")
        device.options |= DeviceClassC;
    storeHex(element, "DeviceEUI", device.DevEUI, ByteOrder::LeastSignificantFirst);
    storeHex(element, "JoinEUI", device.JoinEUI, ByteOrder::LeastSignificantFirst);
    const std::string name = characterBytes(attributeOrEmpty(element, "DeviceName"), device.DevNAME.size());
    std::copy(name.begin(), name.end(), device.DevNAME.begin());
    if (upperTrimmed(attributeOrEmpty(element, "ActivationMethod")) == "OVER-THE-AIR ACTIVATION [OTAA]")
        device.options |= DeviceOverTheAir;
    storeHex(element, "NetworkSessionKey", device.NwkSKey, ByteOrder::Written);
    storeHex(element, "ApplicationSessionKey", device.AppSKey, ByteOrder::Written);
    storeHex(element, "ApplicationKey", device.AppKey, ByteOrder::Written);
    storeHex(element, "DeviceAddress", device.DevADDR, ByteOrder::LeastSignificantFirst);
    device.timeout = unsignedNumberWithDefault(attributeText(element, "DiagTimeOut"), 0);
    device.DL_settings = dataRateIndex(attributeOrEmpty(element, "RX2_Datarate"), band, defaultDataRate);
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
                        TLoRaWAN_Infos& infos) {
    // devices and rules compare their Enable differently: a device's must be exactly "Y"
    if (settings.ModeMaster && attributeOrEmpty(element, "Enable") != "Y")
        return {};
    TLoRaWAN_Device device = settings.ModeMaster ? gatewayDevice(element, settings.RF_Band, infos.DataRate)
                                                 : endNodeDevice(settings);
    device.options |= DeviceCompiled;
    const auto index = static_cast<std::uint16_t>(infos.Devices_List.size());
    infos.Devices_List.push_back(device);
    const pugi::xml_node rules = element.child("LoRaWAN_Rules");
    if (auto read =
            readRules(rules.child("LoRaWAN_UpLink_Rules"), "UpLink", uplinkRule, deviceRow, index, infos);
        !read)
        return read;
    return readRules(rules.child("LoRaWAN_DownLink_Rules"), "DownLink", downlinkRule, deviceRow, index,
                     infos);
}

} // namespace

Result<void> readGatewayRules(pugi::xml_node document, const TLoRaWAN_ParGenl& settings,
                              TLoRaWAN_Infos& infos) {
    const pugi::xml_node devices = document.child("LoRaWAN_Gateway").child("LoRaWAN_Devices_List");
    return forEachElement(devices, [&](pugi::xml_node element, int deviceRow) {
        return readDevice(element, deviceRow, settings, infos);
    });
}

} // namespace velloran::compiler
