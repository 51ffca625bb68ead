#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velloran::compiler {

// The LoRaWAN settings the parameter reader takes from ParGen.xml for bank 2 and the configuration
// text. The byte fields hold their bytes in the order the image stores them.
struct TLoRaWAN_ParGenl {
    bool ModeMaster = true; // gateway mode; false: the converter is itself an end node
    std::int32_t RF_Band = 0;
    std::string Server_Add;
    std::string Server_Port_Up;
    std::string Server_Port_Down;
    std::string KA_Interval;
    std::string NetworkType; // "true" for a public network, "false" otherwise
    std::string GatewayEUI;  // the gateway_ID in upper case; empty for the band's fixed one
    std::array<std::uint8_t, 8> JoinEUI{};
    std::uint8_t Activation_method = 0; // 1 over the air, 0 by personalisation
    std::array<std::uint8_t, 4> Dev_Address{};
    std::array<std::uint8_t, 16> NwkSKey{};
    std::array<std::uint8_t, 16> AppSKey{};
    std::array<std::uint8_t, 16> AppKey{};
    std::uint8_t LoRaWAN_Class = 0; // 0 A, 1 B, 2 C
};

} // namespace velloran::compiler
