#pragma once

#include "common/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::simulator {

// One device slot of bank 2, as the converter matches it.
struct ImageDevice {
    std::string eui; // 16 hexadecimal digits, most significant first
};

// One rule record of bank 2 with its test bytes.
struct ImageRule {
    int device = 0; // index in the device table
    std::uint16_t port = 0;
    std::uint16_t startTest = 0; // NoTest: the rule has no test
    std::uint16_t lenTest = 0;
    std::string testBytes;
    std::uint32_t timePoll = 0; // ms
    std::uint16_t frameOffset = 0;
    std::uint16_t memoryOffset = 0;
    std::uint16_t byteCount = 0;
    std::uint16_t options = 0;

    static constexpr std::uint16_t NoTest = 0xFFFF;
    bool downlink() const;
    bool hasTest() const { return startTest != NoTest; }
};

// The Modbus slave settings of bank 1.
struct ImageModbus {
    int slaveId = 0;
    bool inputRegisters = true; // the master reads the data area as input registers
    int baudRate = 0;
    char parity = 'N'; // 'N', 'O' or 'E'
    int stopBits = 1;
};

// What the converter takes from bank 2 to move payload bytes: read back through the same layout
// tables the compiler writes them with.
struct ConverterImage {
    std::vector<ImageDevice> devices;
    std::vector<ImageRule> rules; // in the image's order: grouped by device
    int diagnosticStart = 0;      // first byte of the diagnostic area
};

// Reads the devices and rules of `bank2`; fails when a table or the test bytes lie outside the image,
// or a rule names no device of it.
Result<ConverterImage> readConverterImage(std::string_view bank2);

// The Modbus slave settings of a 2048-byte `bank1`.
ImageModbus readModbusSettings(std::string_view bank1);

} // namespace velloran::simulator
