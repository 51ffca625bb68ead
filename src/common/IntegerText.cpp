#include "common/IntegerText.h"

#include <limits>

namespace velloran {
namespace {

// Strips a "$", "x", "X", "0x" or "0X" prefix; returns false when there is none.
bool takeHexPrefix(std::string_view& text) {
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        text.remove_prefix(1);
        return true;
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return true;
    }
    return false;
}

std::optional<std::int64_t> readHex(std::string_view digits, IntegerWidth width) {
    const std::size_t maxDigits = width == IntegerWidth::Bits32 ? 8 : 16;
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hexDigitValue(static_cast<unsigned char>(c));
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
    }
    if (width == IntegerWidth::Bits32)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> readDecimal(std::string_view digits, bool negative, IntegerWidth width) {
    if (digits.empty())
        return std::nullopt;
    const std::uint64_t limit = width == IntegerWidth::Bits32
                                    ? (negative ? 2147483648ULL : 2147483647ULL)
                                    : (negative ? 9223372036854775808ULL : 9223372036854775807ULL);
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    if (negative)
        return value == 9223372036854775808ULL ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
}

} // namespace

int hexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A' + 10);
    return -1;
}

std::optional<std::int64_t> parseInteger(std::string_view text, IntegerWidth width) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (takeHexPrefix(text)) {
        const auto value = readHex(text, width);
        if (!value || !negative)
            return value;
        // a sign before hexadecimal negates within the width, as the bit pattern wraps
        const std::uint64_t negated = 0 - static_cast<std::uint64_t>(*value);
        if (width == IntegerWidth::Bits32)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(negated));
        return static_cast<std::int64_t>(negated);
    }
    return readDecimal(text, negative, width);
}

std::int64_t integerOrMinusOne(std::string_view text, IntegerWidth width) {
    return parseInteger(text, width).value_or(-1);
}

bool integerInRange(std::string_view text, std::int64_t low, std::int64_t high, IntegerWidth width) {
    const std::int64_t value = integerOrMinusOne(text, width);
    return value >= low && value <= high;
}

} // namespace velloran
