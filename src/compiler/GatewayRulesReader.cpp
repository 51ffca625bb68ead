#include "compiler/GatewayRulesReader.h"

#include "common/IntegerText.h"
#include "common/Utf.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Conversions.h"
#include "lorawan/GatewayDocument.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velloran::compiler {
namespace {

// What an uplink rule carries for a port or test its fields do not give.
constexpr std::uint16_t NotGiven = 0xFFFF;

// A number validation accepted, or for a field it does not judge (a test's without a test, a time
// without its timer) the number it holds when it fits, else nothing.
std::optional<std::int64_t> numberWithin(const std::string& text, std::int64_t highest) {
    const auto value = parseInteger(text, IntegerWidth::Bits64);
    if (!value || *value < 0 || *value > highest)
        return std::nullopt;
    return value;
}

std::uint16_t field16(const std::string& text, std::uint16_t fallback) {
    return static_cast<std::uint16_t>(
        numberWithin(text, std::numeric_limits<std::uint16_t>::max()).value_or(fallback));
}

std::string testBytes(const TRuleLoRa& rule) {
    // validation accepts hexadecimal test values with blanks around them, so they are read trimmed;
    // a character test value keeps its blanks, which count towards its length
    return rule.HexTest ? hexTestBytes(trimmed(rule.ValueTest)) : characterBytes(rule.ValueTest);
}

void placeBytes(const TRuleLoRa& rule, TLoRaWAN_Rule& compiled) {
    compiled.byte_offset_frame = field16(rule.StartBit, 0);
    compiled.num_bytes = field16(rule.NumBits, 0);
    compiled.byte_offset_memory = field16(rule.PosBit, 0);
}

TLoRaWAN_Rule uplinkRule(const TRuleLoRa& rule, std::uint16_t deviceIndex) {
    TLoRaWAN_Rule compiled;
    compiled.num_device = deviceIndex;
    compiled.port = field16(rule.Port, NotGiven);
    compiled.start_test = field16(rule.StartTest, NotGiven);
    compiled.len_test = field16(rule.LenTest, NotGiven);
    compiled.data_test = testBytes(rule);
    placeBytes(rule, compiled);
    return compiled;
}

TLoRaWAN_Rule downlinkRule(const TRuleLoRa& rule, std::uint16_t deviceIndex) {
    TLoRaWAN_Rule compiled;
    compiled.num_device = deviceIndex;
    compiled.options = RuleDownlink;
    compiled.port = field16(rule.Port, 0);
    placeBytes(rule, compiled);
    if (rule.OnChange)
        compiled.options |= RuleSendOnChange;
    if (rule.OnCMD)
        compiled.options |= RuleSendOnCommand;
    if (rule.OnTimer)
        compiled.options |= RuleSendOnTimer;
    compiled.time_poll = static_cast<std::uint32_t>(
        numberWithin(rule.Time, std::numeric_limits<std::int32_t>::max()).value_or(0));
    return compiled;
}

using RuleReader = TLoRaWAN_Rule (*)(const TRuleLoRa&, std::uint16_t);

void readRules(const std::vector<TRuleLoRa>& rules, RuleReader read, std::uint16_t deviceIndex,
               TLoRaWAN_Infos& infos, GatewayRulesOrigins* origins) {
    for (std::size_t k = 0; k < rules.size(); ++k) {
        if (!rules[k].Enable)
            continue;
        infos.Rules_List.push_back(read(rules[k], deviceIndex));
        if (origins)
            origins->rules.push_back({static_cast<int>(k) + 1, rules[k].Mnemonic});
    }
}

template <std::size_t N>
void storeHex(const std::string& text, std::array<std::uint8_t, N>& field, ByteOrder order) {
    storeHexText(text, field, order);
}

TLoRaWAN_Device gatewayDevice(const TDeviceLoRa& device, std::int32_t band, std::uint8_t defaultDataRate) {
    TLoRaWAN_Device compiled;
    storeHex(device.DeviceEUI, compiled.DevEUI, ByteOrder::LeastSignificantFirst);
    storeHex(device.JoinEUI, compiled.JoinEUI, ByteOrder::LeastSignificantFirst);
    const std::string name = characterBytes(device.DeviceName, compiled.DevNAME.size());
    std::copy(name.begin(), name.end(), compiled.DevNAME.begin());
    if (device.ActMethod == ActMethodOTAA)
        compiled.options |= DeviceOverTheAir;
    storeHex(device.NetSessKey, compiled.NwkSKey, ByteOrder::Written);
    storeHex(device.AppSessKey, compiled.AppSKey, ByteOrder::Written);
    storeHex(device.AppKey, compiled.AppKey, ByteOrder::Written);
    storeHex(device.DevAdd, compiled.DevADDR, ByteOrder::LeastSignificantFirst);
    if (device.ClassLoRa == ClassC)
        compiled.options |= DeviceClassC;
    compiled.timeout = static_cast<std::uint32_t>(
        numberWithin(device.DiagTimeOut, std::numeric_limits<std::uint32_t>::max()).value_or(0));
    compiled.DL_settings = dataRateIndex(device.RX2Datarate, band, defaultDataRate);
    return compiled;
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

void readDevice(const TDeviceLoRa& device, int deviceRow, const TLoRaWAN_ParGenl& settings,
                TLoRaWAN_Infos& infos, GatewayRulesOrigins* origins) {
    if (settings.ModeMaster && !device.Enable)
        return;
    TLoRaWAN_Device compiled = settings.ModeMaster ? gatewayDevice(device, settings.RF_Band, infos.DataRate)
                                                   : endNodeDevice(settings);
    compiled.options |= DeviceCompiled;
    const auto index = static_cast<std::uint16_t>(infos.Devices_List.size());
    infos.Devices_List.push_back(compiled);
    if (origins)
        origins->devices.push_back({deviceRow, device.DeviceName});
    readRules(device.UpLinkRules, uplinkRule, index, infos, origins);
    readRules(device.DownLinkRules, downlinkRule, index, infos, origins);
}

} // namespace

void readGatewayRules(const DeviceList& devices, const TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos,
                      GatewayRulesOrigins* origins) {
    const int count =
        settings.ModeMaster ? savedDeviceCount(devices) : std::min(savedDeviceCount(devices), 1);
    for (int i = 0; i < count; ++i)
        readDevice(devices[i], i + 1, settings, infos, origins);
}

} // namespace velloran::compiler
