#pragma once

#include "common/Result.h"
#include "lorawan/GatewayRecords.h"

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <vector>

namespace velloran {

// The gateway rules document's name in a project folder.
inline constexpr const char* GatewayFileName = "LoRaWAN_Gateway.xml";

// The mode ParGen.xml sets: true for gateway mode, false when its LoRaWAN_Mode reads "END NODE" in
// any letter case. A missing or unreadable document, or one without the element, is gateway mode.
bool Is_a_Master(const std::filesystem::path& parGenFile);

// The RX2 list for the band of ParGen.xml: the US915 list when LoRaWAN_RF_Band is exactly "US915",
// else the list of the other bands, also when the band cannot be read.
Rx2List rx2ListFor(const std::filesystem::path& parGenFile);

// The Device EUI the end-node container gets when no document names one, so that it is saved.
inline constexpr const char* EndNodePlaceholderEUI = "0000000000000000";

// What reading LoRaWAN_Gateway.xml left out. Whenever it is not complete, the records do not hold the
// whole file, so writing them back would lose the rest: the editor asks before it replaces the file.
struct GatewayLoad {
    std::optional<Failure> parseError; // not well-formed: nothing read
    std::optional<Failure> stopped;    // a required attribute or element missing: reading stopped there
    std::vector<Failure> cut;          // lists longer than the tables: their first entries read
    bool found = false;                // a document was there to read

    bool complete() const { return !parseError && !stopped && cut.empty(); }
    // The reports in the order they arose.
    std::vector<Failure> reports() const;
};

// Fills the records, which must have been reset, from the document: devices and rules by position
// among the element children, each attribute by the rules of its table. In end-node mode only the
// first device is read, and a container without a Device EUI gets the placeholder. A missing file
// reads as no device.
GatewayLoad Load_Configuration(DeviceList& devices, const std::filesystem::path& file, bool modeMaster);

// The same from a document in memory; a null one reads as a missing file.
GatewayLoad loadGatewayDocument(DeviceList& devices, const pugi::xml_document* document, bool modeMaster);

// The whole document: every device up to the first one whose Device EUI is blank, each with all its
// rules, enabled or not.
std::string gatewayDocumentText(const DeviceList& devices);

// Writes gatewayDocumentText, replacing the file atomically, under the lock of the folder's project.
Result<void> Save_Configuration(const DeviceList& devices, const std::filesystem::path& file);

// The number of records Save_Configuration writes: those before the first blank Device EUI.
int savedDeviceCount(const DeviceList& devices);

} // namespace velloran
