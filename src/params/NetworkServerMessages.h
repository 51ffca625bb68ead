#pragma once

namespace velloran::msg {

// Entries of the program's own texts for the network server settings (2500-2599). The English texts
// stand in English.lng under the same numbers.

// The editor's checks of the server rows, shown after the LoRaWAN panel's own checks
inline constexpr int ServerAddressNotAHost = 2500;
inline constexpr int ServerPortUpOutOfRange = 2501;
inline constexpr int ServerPortDownOutOfRange = 2502;
inline constexpr int KeepAliveOutOfRange = 2503;

// What the compiler refuses in ParGen.xml: the element, its text as written, then the bounds
inline constexpr int ElementNotAHost = 2510;       // element, value
inline constexpr int ElementNotPlainNumber = 2511; // element, value, lowest, highest
inline constexpr int ElementNotASubBand = 2512;    // element, value, lowest, highest

} // namespace velloran::msg
