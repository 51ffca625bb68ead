// Device and rule list files, as the editor's menu and `velloran-cli devices|rules import` take them:
// a refused file changes nothing, what an accepted file leaves exports and imports back unchanged, and
// is saved and read back unchanged. Run it with a -max_len of its own: lists are larger than 4 KB.

#include "FuzzFiles.h"
#include "lorawan/Csv.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/RuleCsv.h"

#include <algorithm>

namespace {

using namespace velloran;

// Two saved devices, so that a file can update one, add others, or name their rules.
DeviceList startingList() {
    DeviceList devices;
    for (int i = 0; i < 2; ++i) {
        TDeviceLoRa& device = devices[i];
        device.DeviceEUI = i == 0 ? "70B3D57ED0000001" : "70B3D57ED0000002";
        device.JoinEUI = "0000000000000000";
        device.ActMethod = ActMethodABP;
        device.NetSessKey = "000102030405060708090A0B0C0D0E0F";
        device.AppSessKey = "101112131415161718191A1B1C1D1E1F";
        device.DevAdd = i == 0 ? "26011BDA" : "26011BDB";
        device.ClassLoRa = "A";
        device.DiagTimeOut = "0";
    }
    return devices;
}

bool sameDevicesWithoutRules(const DeviceList& a, const DeviceList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](TDeviceLoRa x, TDeviceLoRa y) {
        x.UpLinkRules.clear();
        x.DownLinkRules.clear();
        y.UpLinkRules.clear();
        y.DownLinkRules.clear();
        return x == y;
    });
}

bool sameRules(const DeviceList& a, const DeviceList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TDeviceLoRa& x, const TDeviceLoRa& y) {
        return x.UpLinkRules == y.UpLinkRules && x.DownLinkRules == y.DownLinkRules;
    });
}

// Imports `text`; a refusal must leave the list as it was. The list afterwards, or nothing when refused.
template <class Import> std::optional<DeviceList> imported(std::string_view text, Import import) {
    const auto table = readCsv(text, "list.csv");
    if (!table)
        return std::nullopt;
    DeviceList devices = startingList();
    const auto report = import(devices, table.value());
    const bool accepted = report && report.value().rowFailures.empty();
    if (!accepted) {
        fuzz::require(sameDevicesWithoutRules(devices, startingList()) && sameRules(devices, startingList()),
                      "a refused file changes nothing");
        return std::nullopt;
    }
    return devices;
}

// The document the import command saves reads back whole, and saved again it is the same document.
void savedAndReadBack(const DeviceList& devices) {
    const auto file = fuzz::workFolder() / "LoRaWAN_Gateway.xml";
    fuzz::require(Save_Configuration(devices, file).ok(), "an imported list saves");
    DeviceList read;
    fuzz::require(Load_Configuration(read, file, true).complete(), "a saved list reads back whole");
    fuzz::require(gatewayDocumentText(read) == fuzz::fileBytes(file), "a saved list reads back unchanged");
}

void devicesRoundTrip(std::string_view text, bool replace) {
    const auto devices = imported(text, [replace](DeviceList& list, const CsvTable& table) {
        return importDevices(list, table, "list.csv", {rx2ListForBand(Band_EU868), replace});
    });
    if (!devices)
        return;
    const auto again =
        imported(exportDevices(*devices, DeviceCsvFormat::Velloran, true),
                 [](DeviceList& list, const CsvTable& table) {
                     return importDevices(list, table, "again.csv", {rx2ListForBand(Band_EU868), true});
                 });
    fuzz::require(again.has_value(), "an exported device list imports");
    fuzz::require(sameDevicesWithoutRules(*devices, *again), "an exported device list imports unchanged");
    savedAndReadBack(*devices);
}

void rulesRoundTrip(std::string_view text) {
    const auto importRulesOf = [](DeviceList& list, const CsvTable& table) {
        return importRules(list, table, "rules.csv", true);
    };
    const auto devices = imported(text, importRulesOf);
    if (!devices)
        return;
    const auto again = imported(exportRules(*devices), importRulesOf);
    fuzz::require(again.has_value(), "an exported rule list imports");
    fuzz::require(sameRules(*devices, *again), "an exported rule list imports unchanged");
    savedAndReadBack(*devices);
}

} // namespace

// The first byte picks the import: devices merged, devices replaced, or rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        devicesRoundTrip(text, false);
        break;
    case 1:
        devicesRoundTrip(text, true);
        break;
    default:
        rulesRoundTrip(text);
    }
    return 0;
}
