#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velloran::compiler {

// The conversions the readers of both documents share. A missing element or attribute reaches them
// as nullopt.

// A signed 32-bit whole number as the documents write it (leading blanks, sign, "$", "x" or "0x"
// hexadecimal, nothing after); anything else gives `fallback`.
std::int32_t numberWithDefault(const std::optional<std::string_view>& text, std::int32_t fallback);

// The same forms over the unsigned 32-bit range 0..4294967295 that validation accepts for time-outs.
std::uint32_t unsignedNumberWithDefault(const std::optional<std::string_view>& text, std::uint32_t fallback);

// A whole number that must be there; nullopt when it is missing or malformed.
std::optional<std::int32_t> wholeNumber(const std::optional<std::string_view>& text);

enum class ByteOrder {
    LeastSignificantFirst, // EUIs and device addresses: the last pair written goes first
    Written,               // keys
};

// Fills `field` from hexadecimal text: surrounding blanks trimmed, zeros put in front up to two digits
// per byte, then read in pairs from the left. A pair that is not hexadecimal gives 0; pairs beyond the
// field are ignored.
void storeHexText(std::string_view text, std::span<std::uint8_t> field, ByteOrder order);

// Hexadecimal test value: a "0" in front of an odd count of digits, then one byte per pair from the
// left, a pair that is not hexadecimal giving 0.
std::string hexTestBytes(std::string_view text);

// Every character, one byte each: the low 8 bits of its UTF-16 code unit.
std::string characterBytes(std::string_view text);

// The first `maxCharacters` characters, one byte each: the low 8 bits of their UTF-16 code units.
std::string characterBytes(std::string_view text, std::size_t maxCharacters);

// Blanks at both ends removed, then upper case: how flags and choices of the documents compare.
std::string upperTrimmed(std::string_view text);

// The same comparison without building the upper-case text; `upperWord` is upper case already.
bool upperTrimmedIs(std::string_view text, std::string_view upperWord);

// The index of an RX2 data-rate name ("sf7bw250 " reads as SF7BW250) in the table of the radio band;
// a name not in it gives `fallback`.
std::uint8_t dataRateIndex(std::string_view name, std::int32_t band, std::uint8_t fallback);

} // namespace velloran::compiler
