#pragma once

#include "compiler/TLoRaWAN_ParGenl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::compiler {

// The packet forwarder's gateway_ID where the project names no gateway EUI: the concentrator's own
// EUI is not known when the configuration is compiled, so each band group has a fixed one.
struct GatewayIdentifiers {
    static constexpr std::string_view Eu868 = "AA555A0000000000";
    static constexpr std::string_view OtherBands = "AA555A0000000001";
};

// The fixed gateway_ID of the band `rfBand` (0 EU868, 1 US915, 2 KR920, 3 AS923).
std::string_view bandsOwnGatewayId(std::int32_t rfBand);

// The concentrator configuration text, one entry per line without its line feed: the band's template
// with the network type, the server settings and, for US915, the radio frequencies of `freqSubBand`.
std::vector<std::string> buildConfigurationText(const TLoRaWAN_ParGenl& settings, std::uint8_t freqSubBand);

} // namespace velloran::compiler
