#include "simulator/SimulationText.h"

#include "common/IntegerText.h"
#include "text/MessageCatalogue.h"

#include <cctype>
#include <cstdio>

namespace velloran::simulator {
namespace {

using Arg = std::int64_t;

MessageText verdictLine(const Simulator& simulator, const UplinkResult& result, const RuleVerdict& verdict) {
    if (verdict.rule < 0) {
        const auto& device = simulator.names().devices[static_cast<std::size_t>(result.device)];
        const RuleName& name = device.disabledUplinks[static_cast<std::size_t>(verdict.disabled)];
        return {msg::SimRuleDisabled, {Arg{name.row}, name.mnemonic}};
    }
    const ImageRule& rule = simulator.image().rules[static_cast<std::size_t>(verdict.rule)];
    const RuleName& name = simulator.names().rules[static_cast<std::size_t>(verdict.rule)];
    const Arg row = name.row;
    const Arg size = static_cast<Arg>(result.uplink.payload.size());
    switch (verdict.outcome) {
    case RuleOutcome::Applied:
        return {msg::SimRuleApplied,
                {row, name.mnemonic, Arg{rule.frameOffset}, Arg{rule.frameOffset + rule.byteCount - 1},
                 Arg{rule.memoryOffset}, Arg{rule.memoryOffset + rule.byteCount - 1}}};
    case RuleOutcome::OtherPort:
        return {msg::SimRuleOtherPort, {row, name.mnemonic, Arg{rule.port}}};
    case RuleOutcome::ShortForTest:
        return {msg::SimRuleShortForTest, {row, name.mnemonic, Arg{rule.startTest + rule.lenTest}, size}};
    case RuleOutcome::TestDiffers:
        return {msg::SimRuleTestDiffers,
                {row, name.mnemonic, Arg{rule.startTest}, Arg{rule.startTest + rule.lenTest - 1},
                 hexOfBytes(std::string_view(result.uplink.payload).substr(rule.startTest, rule.lenTest)),
                 hexOfBytes(rule.testBytes)}};
    case RuleOutcome::ShortForBytes:
        return {msg::SimRuleShortForBytes,
                {row, name.mnemonic, Arg{rule.frameOffset + rule.byteCount}, size}};
    case RuleOutcome::Disabled:
        break;
    }
    return {msg::SimRuleDisabled, {row, name.mnemonic}};
}

MessageText deviceLine(const Simulator& simulator, const UplinkResult& result) {
    if (result.device >= 0) {
        const DeviceName& device = simulator.names().devices[static_cast<std::size_t>(result.device)];
        return {msg::SimDevice, {Arg{device.row}, device.name}};
    }
    if (result.disabledDevice >= 0) {
        const DeviceName& device =
            simulator.names().disabledDevices[static_cast<std::size_t>(result.disabledDevice)].second;
        return {msg::SimDeviceDisabled, {Arg{device.row}, device.name}};
    }
    return {msg::SimDeviceUnknown, {result.uplink.deviceEui}};
}

} // namespace

std::optional<std::string> bytesOfHex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (char c : text) {
        if (c == ' ' && high < 0)
            continue;
        const int digit = hexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0)
            return std::nullopt;
        if (high < 0)
            high = digit;
        else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return high < 0 ? std::optional(bytes) : std::nullopt;
}

std::string hexOfBytes(std::string_view bytes) {
    std::string text;
    for (char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(byte));
        if (!text.empty())
            text += ' ';
        text += pair;
    }
    return text;
}

std::string registerText(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::optional<Uplink> uplinkOf(std::string_view eui, std::string_view port, std::string_view payload) {
    // an odd count of digits has a zero in front; built by appending, as GCC 12 at -O3 takes
    // "0" + std::string for an overlapping copy (-Wrestrict)
    const auto euiBytes = eui.size() % 2 ? bytesOfHex(std::string("0").append(eui)) : bytesOfHex(eui);
    const auto portNumber = parseInteger(port);
    const auto bytes = bytesOfHex(payload);
    if (eui.empty() || eui.size() > 16 || eui.find(' ') != eui.npos || !euiBytes || !portNumber ||
        *portNumber < 0 || *portNumber > 65535 || !bytes)
        return std::nullopt;
    std::string euiText = std::string(16 - eui.size(), '0') + std::string(eui);
    for (char& c : euiText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Uplink{euiText, static_cast<std::uint16_t>(*portNumber), *bytes};
}

std::optional<Uplink> uplinkOfText(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == text.npos ? text.npos : text.find(':', first + 1);
    if (second == text.npos)
        return std::nullopt;
    return uplinkOf(text.substr(0, first), text.substr(first + 1, second - first - 1),
                    text.substr(second + 1));
}

std::vector<MessageText> uplinkLines(const Simulator& simulator, const UplinkResult& result) {
    const Uplink& uplink = result.uplink;
    std::vector<MessageText> lines{{msg::SimUplinkHeading,
                                    {uplink.deviceEui, Arg{uplink.port},
                                     static_cast<Arg>(uplink.payload.size()), hexOfBytes(uplink.payload)}},
                                   deviceLine(simulator, result)};
    for (const RuleVerdict& verdict : result.verdicts)
        lines.push_back(verdictLine(simulator, result, verdict));
    if (result.device >= 0 && result.registers.empty())
        lines.push_back({msg::SimNoRegisterChanged, {}});
    for (const RegisterChange& change : result.registers)
        lines.push_back({msg::SimRegisterChanged,
                         {Arg{change.index}, registerText(change.before), registerText(change.after)}});
    return lines;
}

MessageText downlinkLine(const Simulator& simulator, const Downlink& downlink) {
    static constexpr int Entries[] = {msg::SimDownlinkOnChange, msg::SimDownlinkOnCommand,
                                      msg::SimDownlinkOnTimer};
    const ImageRule& rule = simulator.image().rules[static_cast<std::size_t>(downlink.rule)];
    const RuleName& name = simulator.names().rules[static_cast<std::size_t>(downlink.rule)];
    const DeviceName& device = simulator.names().devices[static_cast<std::size_t>(rule.device)];
    return {Entries[static_cast<int>(downlink.cause)],
            {simulator.image().devices[static_cast<std::size_t>(rule.device)].eui, Arg{device.row},
             Arg{rule.port}, Arg{name.row}, name.mnemonic, hexOfBytes(downlink.payload)}};
}

std::vector<MessageText> modelLines(const Simulator& simulator) {
    const int diagnostic = simulator.image().diagnosticStart;
    return {{simulator.area().order() == ByteOrder::HighFirst ? msg::SimByteOrderHighFirst
                                                              : msg::SimByteOrderLowFirst,
             {}},
            {msg::SimDiagnosticArea, {Arg{diagnostic}, Arg{diagnostic / 2}}}};
}

std::vector<MessageText> registerLines(const DataArea& area) {
    std::vector<MessageText> lines{{msg::SimRegistersAtEnd, {}}};
    for (int index = 0; index < DataArea::Registers; ++index) {
        if (const std::uint16_t value = area.registerValue(index))
            lines.push_back({msg::SimRegisterValue, {Arg{index}, registerText(value)}});
    }
    return lines;
}

} // namespace velloran::simulator
