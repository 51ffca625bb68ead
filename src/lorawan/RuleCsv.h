#pragma once

#include "common/Result.h"
#include "lorawan/Csv.h"
#include "lorawan/GatewayRecords.h"
#include "lorawan/ListImport.h"

#include <string>
#include <string_view>

namespace velloran {

// One table for both directions: DeviceEUI, Direction ("UpLink" or "DownLink"), then the rule attributes
// of LoRaWAN_Gateway.xml; a direction leaves the other's columns empty. The rules of every saved device,
// each device's uplink rules before its downlink rules.
std::string exportRules(const DeviceList& devices);

// Replaces both rule lists of every device the file names (by Device EUI, trimmed, ignoring case) with
// the file's rules for it, in file order. Every row must name a device of the list, fit the 1024 rules
// of a list and pass the rule checks of validation; otherwise `devices` is left as it was and every
// failing row is listed.
Result<ListImport> importRules(DeviceList& devices, const CsvTable& table, std::string_view source,
                               bool modeMaster);

} // namespace velloran
