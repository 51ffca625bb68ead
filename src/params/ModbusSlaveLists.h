#pragma once

#include "params/RadioLists.h"

#include <array>
#include <string_view>

namespace velloran {

// The serial-line lists of the Modbus slave panel. ParGen.xml stores the index of the chosen item,
// so the order is part of the document format.
inline constexpr std::array<std::string_view, 2> ModbusSlave_Serial_Items = {"RS232", "RS485"};
inline constexpr std::array<std::string_view, 8> ModbusSlave_Baudrate_Items = {
    "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
inline constexpr std::array<std::string_view, 3> ModbusSlave_Parity_Items = {"NONE", "ODD", "EVEN"};
inline constexpr std::array<std::string_view, 2> ModbusSlave_StopBits_Items = {"1 Stop Bits", "2 Stop Bits"};

} // namespace velloran
