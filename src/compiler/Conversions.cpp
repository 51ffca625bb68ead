#include "compiler/Conversions.h"

#include "common/IntegerText.h"
#include "common/Utf.h"
#include "compiler/RadioBand.h"

#include <algorithm>
#include <array>

namespace velloran::compiler {
namespace {

struct DataRateName {
    std::string_view name;
    std::uint8_t index;
};

constexpr auto Us915DataRates = std::to_array<DataRateName>({
    {"SF12BW500", 8},
    {"SF11BW500", 9},
    {"SF10BW500", 10},
    {"SF9BW500", 11},
    {"SF8BW500", 12},
    {"SF7BW500", 13},
});

// KR920 and AS923.
constexpr auto AsiaDataRates = std::to_array<DataRateName>({
    {"SF12BW125", 0},
    {"SF11BW125", 1},
    {"SF10BW125", 2},
    {"SF9BW125", 3},
    {"SF8BW125", 4},
    {"SF7BW125", 5},
});

// EU868 and any band the table does not know.
constexpr auto Eu868DataRates = std::to_array<DataRateName>({
    {"SF12BW125", 0},
    {"SF11BW125", 1},
    {"SF10BW125", 2},
    {"SF9BW125", 3},
    {"SF8BW125", 4},
    {"SF7BW125", 5},
    {"SF7BW250", 6},
});

std::span<const DataRateName> dataRatesOf(std::int32_t band) {
    switch (band) {
    case US915:
        return Us915DataRates;
    case KR920:
    case AS923:
        return AsiaDataRates;
    default:
        return Eu868DataRates;
    }
}

template <class Unit> std::uint8_t pairValue(Unit high, Unit low) {
    const int h = hexDigitValue(high);
    const int l = hexDigitValue(low);
    if (h < 0 || l < 0)
        return 0;
    return static_cast<std::uint8_t>(h * 16 + l);
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts count and pair their characters as UTF-16 units; an ASCII text is its own units, which spares
// the conversion for the EUIs, keys and test values of large projects.
template <class Visit> auto withUtf16Units(std::string_view text, Visit visit) {
    if (isAscii(text))
        return visit(text);
    const std::u16string units = utf8ToUtf16(text);
    return visit(std::u16string_view(units));
}

} // namespace

std::int32_t numberWithDefault(const std::optional<std::string_view>& text, std::int32_t fallback) {
    if (!text)
        return fallback;
    return static_cast<std::int32_t>(parseInteger(*text).value_or(fallback));
}

std::uint32_t unsignedNumberWithDefault(const std::optional<std::string_view>& text, std::uint32_t fallback) {
    if (!text)
        return fallback;
    const auto value = parseInteger(*text, IntegerWidth::Bits64);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
        return fallback;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::int32_t> wholeNumber(const std::optional<std::string_view>& text) {
    if (!text)
        return std::nullopt;
    const auto value = parseInteger(*text);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

void storeHexText(std::string_view text, std::span<std::uint8_t> field, ByteOrder order) {
    withUtf16Units(trimmed(text), [&](auto digits) {
        const std::size_t wanted = 2 * field.size();
        const std::size_t padding = digits.size() < wanted ? wanted - digits.size() : 0;
        auto digitAt = [&](std::size_t i) { return i < padding ? u'0' : char16_t(digits[i - padding]); };
        for (std::size_t pair = 0; pair < field.size(); ++pair) {
            const std::uint8_t value = pairValue(digitAt(2 * pair), digitAt(2 * pair + 1));
            if (order == ByteOrder::Written)
                field[pair] = value;
            else
                field[field.size() - 1 - pair] = value;
        }
    });
}

std::string hexTestBytes(std::string_view text) {
    return withUtf16Units(text, [](auto digits) {
        std::string bytes;
        bytes.reserve(digits.size() / 2 + 1);
        std::size_t next = 0;
        if (digits.size() % 2 != 0)
            bytes += static_cast<char>(pairValue(u'0', char16_t(digits[next++])));
        for (; next < digits.size(); next += 2)
            bytes += static_cast<char>(pairValue(digits[next], digits[next + 1]));
        return bytes;
    });
}

std::string characterBytes(std::string_view text) {
    return isAscii(text) ? std::string(text) : lowBytesOfUtf16(text);
}

std::string characterBytes(std::string_view text, std::size_t maxCharacters) {
    std::string bytes = characterBytes(text);
    if (bytes.size() > maxCharacters)
        bytes.resize(maxCharacters);
    return bytes;
}

std::string upperTrimmed(std::string_view text) {
    return upperAscii(trimmed(text));
}

bool upperTrimmedIs(std::string_view text, std::string_view upperWord) {
    const std::string_view word = trimmed(text);
    auto sameUpper = [](char c, char upper) { return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == upper; };
    return word.size() == upperWord.size() &&
           std::equal(word.begin(), word.end(), upperWord.begin(), sameUpper);
}

std::uint8_t dataRateIndex(std::string_view name, std::int32_t band, std::uint8_t fallback) {
    const std::string wanted = upperTrimmed(name);
    const auto rates = dataRatesOf(band);
    const auto found = std::find_if(rates.begin(), rates.end(),
                                    [&](const DataRateName& rate) { return rate.name == wanted; });
    return found == rates.end() ? fallback : found->index;
}

} // namespace velloran::compiler
