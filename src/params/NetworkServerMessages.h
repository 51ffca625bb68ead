#pragma once

namespace velloran::msg {

// Entries of the program's own texts for the network server settings (2500-2599). The English texts
// stand in English.lng under the same numbers.

// The editor's checks of the server rows, shown after the LoRaWAN panel's own checks
inline constexpr int ServerAddressNotAHost = 2500;
inline constexpr int ServerPortUpOutOfRange = 2501;
inline constexpr int ServerPortDownOutOfRange = 2502;
inline constexpr int KeepAliveOutOfRange = 2503;

// US915 without a sub-band, which the packet forwarder cannot start its radios with
inline constexpr int SubBandNotChosen = 2512; // lowest, highest

// Captions and hints of the server rows of the LoRaWAN panel
inline constexpr int ServerAddressCaption = 2520;
inline constexpr int ServerAddressHint = 2521;
inline constexpr int ServerPortUpCaption = 2522;
inline constexpr int ServerPortUpHint = 2523;
inline constexpr int ServerPortDownCaption = 2524;
inline constexpr int ServerPortDownHint = 2525;
inline constexpr int KeepAliveCaption = 2526;
inline constexpr int KeepAliveHint = 2527;

} // namespace velloran::msg
