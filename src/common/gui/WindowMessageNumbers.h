#pragma once

namespace velloran::msg {

// Entries that only the windows show: the answers of table cells, the standard buttons of the
// message boxes and the update window's report of the updater (2900-2949). The English texts stand
// in English.lng under the same numbers.
inline constexpr int SessionKeysFromJoin = 2900; // a session key cell of an OTAA device
inline constexpr int AppKeyOnlyForOTAA = 2901;   // the application key cell of an ABP device
// the message boxes' buttons
inline constexpr int ButtonOK = 2910;
inline constexpr int ButtonCancel = 2911;
inline constexpr int ButtonYes = 2912;
inline constexpr int ButtonNo = 2913;
// the gateway window's menu of lists and the data-area map
inline constexpr int ListsMenuTitle = 2930;
// the toolkit's code of the language ("de"), whose translation of the toolkit's own texts is loaded
inline constexpr int ToolkitLanguage = 2940;
} // namespace velloran::msg
