#pragma once

namespace velloran::msg {

// Entries of the gateway rules document and editor (2200-2299). The English texts stand in
// English.lng under the same numbers.
inline constexpr int DeviceAttributeMissing = 2200; // device, attribute
inline constexpr int RuleAttributeMissing = 2201;   // device, direction, rule, attribute
inline constexpr int DeviceElementMissing = 2202;   // device, element
inline constexpr int ElementMissing = 2203;         // element
inline constexpr int TooManyDevices = 2204;         // devices in the file, devices read
inline constexpr int TooManyRules = 2205;           // device, rules in the list, direction, rules read
inline constexpr int GatewayFileIncomplete = 2206;  // first line of the box
inline constexpr int ReadValuesShownUntilOK = 2207; // its last line
// rows a stop row ends a list before: the stop row, then the rows that hold data
inline constexpr int UplinkRowsNotKept = 2210;          // the uplink table on its "Uplink Rules" tab
inline constexpr int DownlinkRowsNotKept = 2211;        // the downlink table on its "Downlink Rules" tab
inline constexpr int DeviceRowsNotSaved = 2212;         // the device table
inline constexpr int LastRowPushedOut = 2213;           // the last row
inline constexpr int EndNodeUplinkRowsNotKept = 2214;   // end node: the uplink table on "Downlink Rules"
inline constexpr int EndNodeDownlinkRowsNotKept = 2215; // end node: the downlink table on "Uplink Rules"

} // namespace velloran::msg
