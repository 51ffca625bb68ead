#include "compiler/ConcentratorText.h"

#include "compiler/ConcentratorTemplate.h"

#include <array>
#include <cstdio>
#include <optional>
#include <span>

namespace velloran::compiler {
namespace {

struct Placeholder {
    std::string_view name;
    std::optional<std::string> value; // nullopt leaves out the rows that name it
};

// The server host stands between double quotes, so its text must not end the JSON string early.
std::string jsonStringContent(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<SubBandFrequencies> subBandFrequencies(std::uint8_t freqSubBand) {
    if (freqSubBand < 1 || freqSubBand > Us915SubBands.size())
        return std::nullopt;
    return Us915SubBands[freqSubBand - 1u];
}

std::array<Placeholder, 8> placeholders(const TLoRaWAN_ParGenl& settings, std::uint8_t freqSubBand) {
    const auto frequencies = subBandFrequencies(freqSubBand);
    auto frequency = [&](std::uint32_t SubBandFrequencies::*radio) -> std::optional<std::string> {
        if (!frequencies)
            return std::nullopt;
        return std::to_string((*frequencies).*radio);
    };
    const std::string_view gatewayId =
        settings.GatewayEUI.empty() ? bandsOwnGatewayId(settings.RF_Band) : settings.GatewayEUI;
    return {{
        {"{NetworkType}", settings.NetworkType},
        {"{Server_Add}", jsonStringContent(settings.Server_Add)},
        {"{Server_Port_Up}", settings.Server_Port_Up},
        {"{Server_Port_Down}", settings.Server_Port_Down},
        {"{KA_Interval}", settings.KA_Interval},
        {"{radio_0 frequency}", frequency(&SubBandFrequencies::radio0)},
        {"{radio_1 frequency}", frequency(&SubBandFrequencies::radio1)},
        {"{gateway identifier}", std::string(gatewayId)},
    }};
}

// The row's text with its placeholder replaced; nullopt when the placeholder has no value.
std::optional<std::string> filledText(std::string_view text, std::span<const Placeholder> values) {
    for (const Placeholder& placeholder : values) {
        const auto at = text.find(placeholder.name);
        if (at == std::string_view::npos)
            continue;
        if (!placeholder.value)
            return std::nullopt;
        return std::string(text.substr(0, at)) + *placeholder.value +
               std::string(text.substr(at + placeholder.name.size()));
    }
    return std::string(text);
}

void appendGainTable(std::vector<std::string>& lines, std::span<const GainRow> table, std::uint8_t indent) {
    for (const GainRow& row : table) {
        const bool last = &row == &table.back();
        lines.push_back(std::string(indent, ' ') + "{\"rf_power\": " + std::to_string(row.rfPower) +
                        ", \"pa_gain\": " + std::to_string(row.paGain) +
                        ", \"pwr_idx\": " + std::to_string(row.powerIndex) + (last ? "}" : "},"));
    }
}

std::uint8_t bandBit(std::int32_t band) {
    if (band < EU868 || band > AS923)
        return 0;
    return static_cast<std::uint8_t>(1u << band);
}

} // namespace

std::string_view bandsOwnGatewayId(std::int32_t rfBand) {
    return rfBand == EU868 ? GatewayIdentifiers::Eu868 : GatewayIdentifiers::OtherBands;
}

std::vector<std::string> buildConfigurationText(const TLoRaWAN_ParGenl& settings, std::uint8_t freqSubBand) {
    const auto values = placeholders(settings, freqSubBand);
    const std::uint8_t band = bandBit(settings.RF_Band);
    std::vector<std::string> lines;
    for (const TemplateRow& row : ConcentratorTemplate) {
        if ((row.bands & band) == 0)
            continue;
        if (row.text == GainTableT1Row || row.text == GainTableT2Row) {
            appendGainTable(lines, row.text == GainTableT1Row ? GainTableT1 : GainTableT2, row.indent);
        } else if (auto text = filledText(row.text, values)) {
            lines.push_back(std::string(row.indent, ' ') + *text);
        }
    }
    return lines;
}

} // namespace velloran::compiler
