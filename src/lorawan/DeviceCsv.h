#pragma once

#include "common/Result.h"
#include "lorawan/Csv.h"
#include "lorawan/DeviceAddressRange.h"
#include "lorawan/GatewayRecords.h"
#include "lorawan/ListImport.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

enum class DeviceCsvFormat {
    Velloran,       // the device attributes of LoRaWAN_Gateway.xml, by their names
    TheThingsStack, // the network server's end-device CSV
};

// The devices the document saves, in table order, enabled or not; without keys the key columns stay
// empty, so that the list can be mailed.
std::string exportDevices(const DeviceList& devices, DeviceCsvFormat format, bool withKeys);

// The format a file is in, by its header: a DeviceEUI column or The Things Stack's dev_eui.
Result<DeviceCsvFormat> deviceCsvFormat(const CsvTable& table, std::string_view source);

// Merges the devices of `table` into `devices` by Device EUI (trimmed, ignoring case): a device the list
// has takes the fields the file has columns for, keeping its rules and, where a key cell is empty, its
// key; a new one is appended after the last saved device. With `replace` the list becomes the file's
// devices in its order, those already there keeping their rules. Cells are read as an installer writes
// them and stored as the editor's lists hold them: "OTAA" and "ABP" in any case as the activation
// methods' texts, a class or RX2 data rate in any case, identities and keys without "-", ":", blanks
// or a "0x" in front. With `assignFrom`, a device activated over the air without a Device Address gets
// one of that range (see assignDeviceAddresses). Every row must pass the device checks of validation;
// otherwise `devices` is left as it was and every failing row is listed.
struct DeviceImportOptions {
    Rx2List rx2List;      // the project band's RX2 data rates, which a cell is matched against
    bool replace = false; // the list becomes the file's devices
    // whose addresses a device without one gets; none: such a device is refused
    std::optional<DeviceAddressRange> assignFrom = std::nullopt;
};
Result<ListImport> importDevices(DeviceList& devices, const CsvTable& table, std::string_view source,
                                 const DeviceImportOptions& options);

// What a device import tells the user: the devices updated and added, then how many addresses of
// `range` it gave, when it gave any.
std::vector<MessageText> deviceImportSummary(const ListImport& report,
                                             const std::optional<DeviceAddressRange>& range);

} // namespace velloran
