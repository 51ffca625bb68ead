#pragma once

#include <string>

namespace velloran {

// The network server the packet forwarder talks to when a project names none: The Things Network's
// public European cluster.
inline constexpr const char* DefaultNetworkServer = "eu1.cloud.thethings.network";

// The UDP port of the network server, up and down, when a project names none.
inline constexpr const char* DefaultServerPort = "1780";

// The UDP port, up and down, on which the default network server takes the packet forwarder's
// Semtech UDP protocol.
inline constexpr int DefaultNetworkServerUdpPort = 1700;

// The size of the converter's data area in bytes; rules and the diagnostic area live inside it.
inline constexpr int DataAreaSize = 1536;

// The version the project documents carry in their "SW_VERSION = " comment and bank 1 in its
// format-version field.
inline constexpr const char* DocumentVersion = "1.002";
inline std::string documentVersionComment() {
    return std::string("SW_VERSION = ") + DocumentVersion;
}

// The converter's software code: the large title of every window, and the name the maker's server
// knows the software by.
inline constexpr const char* SoftwareCode = "QL8140";

// The language built into the program; a language file of another name replaces its texts.
inline constexpr const char* BuiltInLanguage = "English";

// The converter's address until an update has used another one.
inline constexpr const char* DefaultIPAddress = "192.168.2.205";

} // namespace velloran
