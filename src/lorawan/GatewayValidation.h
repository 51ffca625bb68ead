#pragma once

#include "common/Failure.h"
#include "lorawan/GatewayRecords.h"

#include <optional>
#include <string_view>
#include <vector>

namespace velloran {

// 0 when `Str`, trimmed and upper-cased, is exactly `NumChar` hexadecimal digits; 1 when its length
// differs; 2 when a character is not a hexadecimal digit. The text itself is not changed.
int CheckStringHex(std::string_view Str, int NumChar);

// The checks made before LoRaWAN_Gateway.xml is written, in their fixed order; the first failure is
// the one the user is shown. A record with a blank Device EUI is skipped, rules and all; disabled
// rules are skipped, disabled devices are not. Devices and rules are numbered from 1, as their rows.
// In end-node mode record 0 only holds the converter's own rules (its identity comes from ParGen.xml
// and cannot be edited here), so only those rules are checked. A device's RX2 data rate must be one
// of `rx2List`, the band's (its empty entry included); an empty `rx2List` leaves it unjudged. After
// every device's own checks, two devices may not share a Device EUI (trimmed, ignoring case), nor two
// devices activated by personalisation a Device Address.
std::optional<Failure> Check_Data(const DeviceList& devices, bool modeMaster, Rx2List rx2List);

// Every failing check, in the same order, for reports that list them all.
std::vector<Failure> allGatewayCheckFailures(const DeviceList& devices, bool modeMaster, Rx2List rx2List);

} // namespace velloran
