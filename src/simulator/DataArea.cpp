#include "simulator/DataArea.h"

#include <algorithm>

namespace velloran::simulator {

std::uint16_t DataArea::registerOf(std::uint8_t even, std::uint8_t odd) const {
    const auto [high, low] = order_ == ByteOrder::HighFirst ? std::pair(even, odd) : std::pair(odd, even);
    return static_cast<std::uint16_t>((high << 8) | low);
}

std::uint16_t DataArea::registerValue(int index) const {
    return registerOf(byte(2 * index), byte(2 * index + 1));
}

void DataArea::setRegister(int index, std::uint16_t value) {
    const auto high = static_cast<std::uint8_t>(value >> 8);
    const auto low = static_cast<std::uint8_t>(value & 0xFF);
    setByte(2 * index, order_ == ByteOrder::HighFirst ? high : low);
    setByte(2 * index + 1, order_ == ByteOrder::HighFirst ? low : high);
}

std::string_view DataArea::bytes(int position, int count) const {
    const int first = std::clamp(position, 0, DataAreaSize);
    const int end = std::clamp(position + count, first, DataAreaSize);
    return {reinterpret_cast<const char*>(bytes_.data()) + first, static_cast<std::size_t>(end - first)};
}

} // namespace velloran::simulator
