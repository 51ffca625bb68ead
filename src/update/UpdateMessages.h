#pragma once

namespace velloran::msg {

// The update window's two ping messages.
inline constexpr int DeviceNotFound = 1636;    // "Device Not Found!"
inline constexpr int CheckTheIpAddress = 1637; // "Error!!! Check the Ip Address"

// Entries of the program's own texts for the device update, the ping and the updater (2300-2399).
// The English texts stand in English.lng under the same numbers.
inline constexpr int NotAnIPv4Address = 2300;       // the text
inline constexpr int NoIcmpSocket = 2301;           // the system's reason; says how to allow pings
inline constexpr int EchoRequestNotSent = 2302;     // address, the system's reason
inline constexpr int EchoReplyNotReceived = 2303;   // address, the system's reason
inline constexpr int UpdateFileMissing = 2304;      // the file
inline constexpr int IcmpServiceUnavailable = 2305; // the system's reason (Windows)
inline constexpr int LookingForDevice = 2307;       // the address pinged
inline constexpr int UpdateRunning = 2308;
// entries of the windows' block (2900-2949)
inline constexpr int FirmwareMissing = 2920;  // the firmware file; names "Configuration" as the way out
inline constexpr int UpdaterMissing = 2921;   // the updater's path
inline constexpr int UpdaterSucceeded = 2922; // exit status 0
inline constexpr int UpdaterFailed = 2923;    // the exit status
inline constexpr int UpdaterCrashed = 2924;
inline constexpr int UpdaterRunsOn = 2925;    // still running when the window stopped waiting
inline constexpr int UpdaterLastLines = 2926; // above the last lines it printed

// Where the updater is (2870-2899, shared with shipping).
inline constexpr int UpdaterNotThere = 2871; // the updater's path

} // namespace velloran::msg
