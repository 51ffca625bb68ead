#pragma once

namespace velloran::msg {

// Entries of the program's own texts for unreadable files, safe writes, limits and image checks
// (2100-2199). The English texts stand in English.lng under the same numbers.
inline constexpr int CannotReadBecause = 2100;  // file, the system's reason
inline constexpr int ReadFolder = 2101;         // file
inline constexpr int ReadNotRegularFile = 2102; // file
inline constexpr int ReadDanglingLink = 2103;   // file, where the link points
inline constexpr int FileTooLarge = 2104;       // file, its size, the largest size read
inline constexpr int ZeroByteInDocument = 2105; // file, line, column, byte offset
inline constexpr int WriteOverFolder = 2110;    // file
inline constexpr int WriteOverLink = 2111;      // file
inline constexpr int WriteOverNonFile = 2112;   // file
inline constexpr int FilesUnchanged = 2113;     // file, the system's reason, folder
inline constexpr int EarlierFilesAside =
    2114;                                 // file, the system's reason, folder, where the earlier files are
inline constexpr int FolderIsLink = 2115; // folder
inline constexpr int DevicesPastLimit = 2120; // devices, the most a project holds
inline constexpr int RulesPastLimit = 2121;   // device, rules, direction, the most a list holds

} // namespace velloran::msg
