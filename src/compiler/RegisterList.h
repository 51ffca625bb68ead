#pragma once

#include "compiler/DataAreaMap.h"

#include <string>
#include <vector>

namespace velloran::compiler {

// The Modbus table through which the PLC reaches a share of the data area.
enum class ModbusTable { InputRegisters, HoldingRegisters };

// A byte's place in its 16-bit register. Byte 2k of the data area is the high byte of register k and
// byte 2k + 1 its low byte: Modbus sends a register high byte first, and the converter keeps the area
// in that order.
enum class RegisterHalf { Whole, High, Low };

// One row of the register list: the registers the PLC reads for an uplink rule or writes for a
// downlink rule, or, without an entry, the register where the diagnostic area starts.
struct RegisterRow {
    const MapEntry* entry = nullptr; // null for the diagnostic area
    int firstByte = 0;
    ModbusTable table = ModbusTable::InputRegisters;
    std::vector<int> functions; // Modbus function codes
    int address = 0;            // of the first register, from 0, as sent on the wire
    int reference = 0;          // the same from 1 in 3xxxx (input) or 4xxxx (holding) notation
    int registers = 0;          // how many; 0 for the diagnostic area and for a rule of no bytes
    // Low where the first register's high byte is not the rule's; High where the last register's low
    // byte is not the rule's; Whole where the rule fills that register's end.
    RegisterHalf startHalf = RegisterHalf::Whole;
    RegisterHalf endHalf = RegisterHalf::Whole;
};

// The rows of the map's entries in their order, with the start of the diagnostic area before the first
// entry that starts after it; none for a diagnostic area that starts past the area's last byte.
std::vector<RegisterRow> registerRows(const DataAreaMap& map);

const char* tableName(ModbusTable table);
const char* halfName(RegisterHalf half); // empty for Whole
const char* byteOrderNote();

// The register list as CSV: a line with the byte order and the meaning of the columns, the column
// headings, then one line per row.
std::string registerList(const DataAreaMap& map);

} // namespace velloran::compiler
