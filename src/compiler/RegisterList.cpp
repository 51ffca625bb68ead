#include "compiler/RegisterList.h"

#include "common/Defaults.h"
#include "lorawan/Csv.h"

#include <cstdio>

namespace velloran::compiler {
namespace {

constexpr int ReadInputRegisters = 4;
constexpr int ReadHoldingRegisters = 3;
constexpr int WriteSingleRegister = 6;
constexpr int WriteMultipleRegisters = 16;
constexpr int InputRegisterReference = 30001;
constexpr int HoldingRegisterReference = 40001;

RegisterRow rowAt(int firstByte, bool written, const DataAreaMap& map) {
    RegisterRow row;
    row.firstByte = firstByte;
    row.table =
        written || !map.readsInputRegisters ? ModbusTable::HoldingRegisters : ModbusTable::InputRegisters;
    if (written)
        row.functions = {WriteSingleRegister, WriteMultipleRegisters};
    else
        row.functions = {map.readsInputRegisters ? ReadInputRegisters : ReadHoldingRegisters};
    row.address = firstByte / 2;
    row.reference = row.address + (row.table == ModbusTable::InputRegisters ? InputRegisterReference
                                                                            : HoldingRegisterReference);
    row.startHalf = firstByte % 2 == 1 ? RegisterHalf::Low : RegisterHalf::Whole;
    return row;
}

RegisterRow entryRow(const MapEntry& entry, const DataAreaMap& map) {
    RegisterRow row = rowAt(entry.firstByte, entry.downlink, map);
    row.entry = &entry;
    if (entry.byteCount <= 0) {
        row.startHalf = RegisterHalf::Whole;
        return row;
    }
    row.registers = entry.lastRegister() - entry.firstRegister() + 1;
    row.endHalf = entry.lastByte() % 2 == 0 ? RegisterHalf::High : RegisterHalf::Whole;
    return row;
}

std::string functionsText(const std::vector<int>& functions) {
    std::string text;
    for (const int function : functions) {
        char code[8];
        std::snprintf(code, sizeof code, "%02d", function);
        if (!text.empty())
            text += '/';
        text += code;
    }
    return text;
}

std::string csvRow(const std::vector<std::string>& cells) {
    return csvLine({cells.begin(), cells.end()});
}

std::string number(int value) {
    return std::to_string(value);
}

std::string csvOf(const RegisterRow& row) {
    const MapEntry* entry = row.entry;
    const bool bytes = entry && entry->byteCount > 0;
    return csvRow({entry ? number(entry->deviceRow) : "", entry ? entry->deviceName : "",
                   entry ? entry->deviceEui : "", entry ? entry->direction() : "Diagnostic",
                   entry ? number(entry->ruleRow) : "", entry ? entry->mnemonic : "", tableName(row.table),
                   functionsText(row.functions), number(row.address), number(row.reference),
                   entry ? number(row.registers) : "", halfName(row.startHalf), halfName(row.endHalf),
                   number(row.firstByte), bytes ? number(entry->lastByte()) : "",
                   entry ? number(entry->byteCount) : "", entry ? (entry->overlaps ? "Y" : "N") : ""});
}

} // namespace

std::vector<RegisterRow> registerRows(const DataAreaMap& map) {
    std::vector<RegisterRow> rows;
    rows.reserve(map.entries.size() + 1);
    const bool diagnosticInArea = map.diagnosticStart < DataAreaSize;
    bool diagnosticListed = false;
    for (const MapEntry& entry : map.entries) {
        if (diagnosticInArea && !diagnosticListed && entry.firstByte > map.diagnosticStart) {
            rows.push_back(rowAt(map.diagnosticStart, false, map));
            diagnosticListed = true;
        }
        rows.push_back(entryRow(entry, map));
    }
    if (diagnosticInArea && !diagnosticListed)
        rows.push_back(rowAt(map.diagnosticStart, false, map));
    return rows;
}

const char* tableName(ModbusTable table) {
    return table == ModbusTable::InputRegisters ? "Input Registers" : "Holding Registers";
}

const char* halfName(RegisterHalf half) {
    return half == RegisterHalf::High ? "High" : (half == RegisterHalf::Low ? "Low" : "");
}

const char* byteOrderNote() {
    return "Byte 2k of the data area is the high byte and byte 2k+1 the low byte of register k (Modbus "
           "sends the high byte first).";
}

std::string registerList(const DataAreaMap& map) {
    std::string out = csvRow(
        {std::string("# ") + byteOrderNote() +
         " Address: the first register from 0 as sent on the wire. Reference: the same from 1 (3xxxx input"
         " registers / 4xxxx holding registers). StartHalf and EndHalf: the half of its first or last"
         " register where a rule starts or ends when it does not fill that register."});
    out += csvRow({"Device", "DeviceName", "DeviceEUI", "Direction", "Rule", "Mnemonic", "Table", "Functions",
                   "Address", "Reference", "Registers", "StartHalf", "EndHalf", "FirstByte", "LastByte",
                   "Bytes", "Overlap"});
    for (const RegisterRow& row : registerRows(map))
        out += csvOf(row);
    return out;
}

} // namespace velloran::compiler
