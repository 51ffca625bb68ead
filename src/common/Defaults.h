#pragma once

namespace velloran {

// The network server the packet forwarder talks to when a project names none: The Things Network's
// public European cluster.
inline constexpr const char* DefaultNetworkServer = "eu1.cloud.thethings.network";

// The size of the converter's data area in bytes; rules and the diagnostic area live inside it.
inline constexpr int DataAreaSize = 1536;

} // namespace velloran
