#pragma once

#include "common/Result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velloran::update {

// An IPv4 address, most significant octet first.
using IPv4Address = std::array<std::uint8_t, 4>;

// Reads exactly four decimal numbers 0..255 without leading zeros, joined by ".". Nothing else is
// taken: no blanks, no name lookup, and none of the short or octal forms the system's own readers
// accept, so "192.168.0" is refused instead of becoming 192.168.0.0.
Result<IPv4Address> parseIPv4(std::string_view text);

// The four address boxes of the update window.
using AddressBoxes = std::array<std::string, 4>;

// Splits a remembered address into the boxes: the trimmed text must hold three "."; the parts
// before them and the rest after the third (each trimmed) must read as whole numbers 0..255.
// The boxes get the numbers in decimal. nullopt when the text does not split.
std::optional<AddressBoxes> Split_IP_Address(std::string_view IP_Address);

// The box texts joined by ".", as typed.
std::string joinAddress(const AddressBoxes& boxes);

} // namespace velloran::update
