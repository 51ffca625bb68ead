#pragma once

#include "common/Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran {

// The Device Addresses a network may hand out: those of its NetID. A NetID is 24 bits: its top 3 bits
// are its type, its lowest bits the network's NwkID. A Device Address of that network is
//
//     AddrPrefix | NwkID | NwkAddr        (32 bits, most significant first)
//
// where AddrPrefix is `type` one bits then a zero (type + 1 bits), NwkID the NetID's lowest bits and
// NwkAddr free for the network's devices:
//
//     type  AddrPrefix  NwkID bits  NwkAddr bits  addresses
//     0     0           6           25            33554432
//     1     10          6           24            16777216
//     2     110         9           20            1048576
//     3     1110        11          17            131072
//     4     11110       12          15            32768
//     5     111110      13          13            8192
//     6     1111110     15          10            1024
//     7     11111110    17          7             128
//
// as the LoRa Alliance's backend interfaces (version 1.1) assign them. The NetID bits between the type
// and the NwkID (reserved in types 0 to 2, the NwkID's upper bits in types 3 to 7) play no part. So
// NetID 000000 (type 0, NwkID 0, private networks) has 00000000-01FFFFFF, and 000013 (NwkID 010011)
// has 26000000-27FFFFFF.
struct DeviceAddressRange {
    std::string netId;   // six upper-case hexadecimal digits
    std::uint32_t first; // NwkAddr 0
    std::uint32_t last;  // NwkAddr all ones

    // The range of a NetID written as six hexadecimal digits (either case, blanks around); none for any
    // other text.
    static std::optional<DeviceAddressRange> ofNetId(std::string_view text);

    bool contains(std::uint32_t address) const { return address >= first && address <= last; }
};

// The refusal to give addresses when the NetID the project names, `netId`, is no NetID.
Failure unusableNetId(std::string_view netId);

// An address as the document writes it: eight upper-case hexadecimal digits.
std::string deviceAddressText(std::uint32_t address);

// The address a text holds: exactly eight hexadecimal digits (either case, blanks around); none for any
// other text.
std::optional<std::uint32_t> deviceAddressOf(std::string_view text);

} // namespace velloran
