#pragma once

namespace velloran {

// The converter's device table has room for 1000 end devices; each device's uplink and downlink rule
// lists hold at most 1024 rules each (the rows of the editor's rule tables).
inline constexpr int MaxDevices = 1000;
inline constexpr int MaxRulesPerList = 1024;

} // namespace velloran
