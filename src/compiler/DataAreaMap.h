#pragma once

#include "common/Result.h"
#include "compiler/GatewayRulesReader.h"
#include "compiler/TLoRaWAN_Infos.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::compiler {

// One compiled rule's share of the converter's data area: the bytes an uplink rule writes or a
// downlink rule reads. The Modbus side sees the area as 16-bit registers, byte b in register b / 2.
struct MapEntry {
    int deviceRow = 0; // device table row, from 1
    std::string deviceName;
    std::string deviceEui; // 16 hexadecimal digits, as the image holds them
    bool downlink = false;
    int ruleRow = 0; // row in the rule table of its direction, from 1
    std::string mnemonic;
    int firstByte = 0;
    int byteCount = 0;
    bool overlaps = false; // an uplink rule whose bytes another uplink rule also writes

    int lastByte() const { return firstByte + byteCount - 1; }
    int firstRegister() const { return firstByte / 2; }
    int lastRegister() const { return lastByte() / 2; }
    const char* direction() const { return downlink ? "DownLink" : "UpLink"; }
};

struct DataAreaMap {
    int diagnosticStart = 0; // first byte of the diagnostic area
    // The project's choice: the PLC reads the area as input registers, else as holding registers.
    bool readsInputRegisters = true;
    std::vector<MapEntry> entries; // by first byte, then in the order of the image's rule table
    // Uplink rules that write the same bytes (of different devices, or of one device on the same port
    // with the same test, so that one frame triggers both). A rule past the area's end does not
    // compile, so it has no place on the map.
    std::vector<Failure> warnings;
};

// A map entry as a row of the map's table, in the order of its column headings: byte and register
// ranges ("-" for a rule of no bytes), direction, device, name, EUI, rule, mnemonic, and `overlapMark`
// where the rule overlaps another.
std::vector<std::string> tableCells(const MapEntry& entry, const std::string& overlapMark);

// The line above the table: the area's bytes and registers and where the diagnostic area starts.
MessageText mapSummary(const DataAreaMap& map);

// The map of a compiled container; `origins` tells where its devices and rules stand in the document.
DataAreaMap dataAreaMap(const TLoRaWAN_Infos& infos, const GatewayRulesOrigins& origins);

// Reads the project's documents as the compiler does and maps what the images would do.
Result<DataAreaMap> Data_Area_Map(const std::filesystem::path& projectDir);
// The same with `gatewayDocumentText` in place of the project's LoRaWAN_Gateway.xml: the map of an
// editor's records before they are saved.
Result<DataAreaMap> Data_Area_Map(const std::filesystem::path& projectDir,
                                  std::string_view gatewayDocumentText);

} // namespace velloran::compiler
