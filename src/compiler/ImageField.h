#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velloran::compiler {

// How the bytes of a field read; the writers, the image decoder and the tests share it.
enum class FieldKind {
    Unsigned,      // little-endian number of 1, 2 or 4 bytes
    Hex,           // little-endian number that reads best in hexadecimal
    Address,       // absolute converter address, u32
    Ipv4,          // four octets in written order: 192.168.0.10 is C0 A8 00 0A
    Text,          // one byte per character, zero-padded
    Bytes,         // every byte holds `initial`
    Eui,           // least significant byte first
    Key,           // bytes in written order
    DeviceOptions, // u32 option bits of a device
    RuleOptions,   // u16 option bits of a rule
    Reserved,      // zero
};

struct ImageField {
    std::string_view name;
    std::uint32_t offset;
    std::uint32_t width;
    FieldKind kind;
    // value given when the record is initialised; for Ipv4 the octets A.B.C.D as 0xAABBCCDD
    std::uint32_t initial = 0;
};

// True when the fields follow one another from offset 0 without gap or overlap and end at `size`.
template <std::size_t N>
constexpr bool tilesExactly(const std::array<ImageField, N>& layout, std::uint32_t size) {
    std::uint32_t next = 0;
    for (const auto& field : layout) {
        if (field.offset != next || field.width == 0)
            return false;
        next += field.width;
    }
    return next == size;
}

// The one field of that name, looked up while compiling: a misspelt or repeated name does not compile.
template <std::size_t N>
consteval ImageField fieldNamed(const std::array<ImageField, N>& layout, std::string_view name) {
    std::size_t matches = 0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (layout[i].name == name) {
            ++matches;
            index = i;
        }
    }
    if (matches != 1)
        throw "a field name that the layout does not hold exactly once";
    return layout[index];
}

} // namespace velloran::compiler
