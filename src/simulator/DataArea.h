#pragma once

#include "common/Defaults.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velloran::simulator {

// How a 16-bit register holds its two bytes of the area. Modbus sends a register high byte first, so
// byte 2k is register k's high half unless a converter does the other.
enum class ByteOrder { HighFirst, LowFirst };

// The converter's data area: DataAreaSize bytes that the uplink rules fill and the downlink rules
// read, seen by the Modbus master as DataAreaSize / 2 registers.
class DataArea {
public:
    static constexpr int Registers = DataAreaSize / 2;

    explicit DataArea(ByteOrder order = ByteOrder::HighFirst) : order_(order) {}

    ByteOrder order() const { return order_; }
    std::uint8_t byte(int position) const { return bytes_[static_cast<std::size_t>(position)]; }
    void setByte(int position, std::uint8_t value) { bytes_[static_cast<std::size_t>(position)] = value; }
    std::uint16_t registerValue(int index) const;
    // The register's value for the area's byte order from its two bytes, high half of the area first.
    std::uint16_t registerOf(std::uint8_t even, std::uint8_t odd) const;
    void setRegister(int index, std::uint16_t value);
    // `count` bytes from `position`, those beyond the area's end left out.
    std::string_view bytes(int position, int count) const;
    void clear() { bytes_.fill(0); }

private:
    std::array<std::uint8_t, DataAreaSize> bytes_{};
    ByteOrder order_;
};

} // namespace velloran::simulator
