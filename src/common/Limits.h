#pragma once

#include <cstdint>

namespace velloran {

// The most a project can hold: the gateway rules editor has 1000 device rows and 1024 rows in each of
// a device's two rule tables.
inline constexpr int MaxDevices = 1000;
inline constexpr int MaxRulesPerList = 1024;

// The largest file any reader takes in whole (bytes). The largest legal project's documents stay far
// below it; anything larger is refused before it is read.
inline constexpr std::uintmax_t MaxDocumentBytes = 64 * 1024 * 1024;

} // namespace velloran
