#pragma once

#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"
#include "lorawan/GatewayRecords.h"

#include <string>
#include <vector>

namespace velloran::compiler {

// Where the compiled devices and rules stand in the document, as the installer sees them: the table
// rows from 1 and the texts the image does not keep. For tools that explain the image.
struct DeviceOrigin {
    int deviceRow = 0;
    std::string deviceName;
};
struct RuleOrigin {
    int ruleRow = 0; // within its direction
    std::string mnemonic;
};
struct GatewayRulesOrigins {
    std::vector<DeviceOrigin> devices; // one per entry of Devices_List
    std::vector<RuleOrigin> rules;     // one per entry of Rules_List
};

// Appends the devices the editor's records hold that compile (in gateway mode the enabled ones, in
// end-node mode the first, with the converter's own identity) and their enabled rules to `infos`.
// The records must have passed validation: their numbers are read as validation read them. With
// `origins`, records where each compiled device and rule came from.
void readGatewayRules(const DeviceList& devices, const TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos,
                      GatewayRulesOrigins* origins = nullptr);

} // namespace velloran::compiler
