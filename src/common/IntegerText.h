#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velloran {

// The value of one hexadecimal digit of either case, or -1.
int hexDigitValue(char32_t c);

enum class IntegerWidth { Bits32, Bits64 };

// Reads a whole number the way the converter's documents have always been read: leading blanks
// skipped, an optional sign, then decimal digits or hexadecimal digits after "$", "x" or "0x"
// (either case). Nothing may follow the digits. Decimal values must fit the signed width;
// hexadecimal takes at most 8 (or 16) digits and is read as that many bits, so "$FFFFFFFF" is -1.
std::optional<std::int64_t> parseInteger(std::string_view text, IntegerWidth width = IntegerWidth::Bits32);

// The validation reading: a text that does not convert, the empty text included, counts as -1.
std::int64_t integerOrMinusOne(std::string_view text, IntegerWidth width = IntegerWidth::Bits32);

// True when the text reads as a number within [low, high].
bool integerInRange(std::string_view text, std::int64_t low, std::int64_t high,
                    IntegerWidth width = IntegerWidth::Bits32);

} // namespace velloran
