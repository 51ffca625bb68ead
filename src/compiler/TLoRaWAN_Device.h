#pragma once

#include <array>
#include <cstdint>

namespace velloran::compiler {

// One compiled end device, as its slot in bank 2 holds it.
struct TLoRaWAN_Device {
    std::array<std::uint8_t, 8> DevEUI{};
    std::array<std::uint8_t, 8> JoinEUI{};
    std::array<std::uint8_t, 16> DevNAME{};
    std::array<std::uint8_t, 16> NwkSKey{};
    std::array<std::uint8_t, 16> AppSKey{};
    std::array<std::uint8_t, 16> AppKey{};
    std::array<std::uint8_t, 4> DevADDR{};
    std::uint32_t options = 0;
    std::uint32_t timeout = 0; // milliseconds
    std::uint8_t DL_settings = 0;
};

} // namespace velloran::compiler
