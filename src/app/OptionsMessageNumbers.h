#pragma once

namespace velloran::msg {

// Entries of the options dialog, the language switch, the version check and About (2400-2499). The
// English texts stand in English.lng under the same numbers.
inline constexpr int VersionCheckRunning = 2400;    // shown while the maker's server is asked
inline constexpr int VersionCheckUnanswered = 2935; // no answer, or none to read (the windows' block)

// The updater's path (2870-2899, shared with shipping).
inline constexpr int UpdaterPathCaption = 2872;
inline constexpr int UpdaterSearchOrder = 2873; // shown in the path's box while it is empty

// Creating a configuration.
inline constexpr int ProjectNameInvalid = 105;
inline constexpr int ProjectFolderExists = 106;
inline constexpr int ProjectNameEmpty = 107;

} // namespace velloran::msg
