#include "lorawan/DeviceAddressRange.h"

#include "common/IntegerText.h"
#include "common/Utf.h"
#include "params/ParGenRecord.h"
#include "text/MessageCatalogue.h"

#include <array>

namespace velloran {
namespace {

constexpr int AddressBits = 32;
constexpr int NetIdTypeShift = 21; // the type is the NetID's top 3 of 24 bits
constexpr std::array<int, 8> NwkIdBits = {6, 6, 9, 11, 12, 13, 15, 17}; // by NetID type
constexpr std::size_t AddressDigits = 8;

// The value of exactly `digits` hexadecimal digits, blanks around allowed.
std::optional<std::uint32_t> hexValue(std::string_view text, std::size_t digits) {
    const std::string_view bare = trimmed(text);
    if (bare.size() != digits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : bare) {
        const int digit = hexDigitValue(static_cast<unsigned char>(c));
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::optional<DeviceAddressRange> DeviceAddressRange::ofNetId(std::string_view text) {
    const auto netId = hexValue(text, NetIdDigits);
    if (!netId)
        return std::nullopt;
    const int type = static_cast<int>(*netId >> NetIdTypeShift);
    const int prefixBits = type + 1;
    const int nwkIdBits = NwkIdBits[static_cast<std::size_t>(type)];
    const int nwkAddrBits = AddressBits - prefixBits - nwkIdBits;
    // `type` ones then a zero, at the top of the address
    const auto prefix = static_cast<std::uint32_t>(~std::uint64_t{0} << (AddressBits - type));
    const std::uint32_t nwkId = *netId & ((std::uint32_t{1} << nwkIdBits) - 1);
    const std::uint32_t first = prefix | nwkId << nwkAddrBits;
    return DeviceAddressRange{upperAscii(trimmed(text)), first,
                              first | ((std::uint32_t{1} << nwkAddrBits) - 1)};
}

Failure unusableNetId(std::string_view netId) {
    return {msg::NetIdUnusable, {std::string(netId), static_cast<std::int64_t>(NetIdDigits)}};
}

std::string deviceAddressText(std::uint32_t address) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(AddressDigits, '0');
    for (std::size_t i = AddressDigits; i-- > 0; address >>= 4)
        text[i] = Digits[address & 0xF];
    return text;
}

std::optional<std::uint32_t> deviceAddressOf(std::string_view text) {
    return hexValue(text, AddressDigits);
}

} // namespace velloran
