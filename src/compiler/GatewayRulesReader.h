#pragma once

#include "common/Result.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"

#include <pugixml.hpp>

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

// Appends the devices of LoRaWAN_Gateway.xml that compile (in gateway mode the enabled ones, in
// end-node mode every one, with the converter's own identity) and their enabled rules to `infos`.
// A null document gives no device. An enabled rule whose StartBit, NumberBits, PositionBit or, for a
// downlink, Port is not a whole number, or whose number does not fit its image field, stops the
// reading with an Error naming device, rule and attribute by the numbers the installer sees; so does
// a document beyond the limits below. With `origins`, records where each compiled device and rule
// came from.
// Refuses a document holding more devices, or more rules in one list of a device, than a project
// can have (enabled or not); a null document is within them.
Result<void> checkGatewayRulesLimits(pugi::xml_node document);

Result<void> readGatewayRules(pugi::xml_node document, const TLoRaWAN_ParGenl& settings,
                              TLoRaWAN_Infos& infos, GatewayRulesOrigins* origins = nullptr);

} // namespace velloran::compiler
