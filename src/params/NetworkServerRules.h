#pragma once

#include "common/Failure.h"
#include "params/ParGenRecord.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velloran {

// What the packet forwarder accepts from the configuration text: the network server's host stands
// between double quotes and is resolved at start, the ports and the keep-alive interval stand bare
// as JSON numbers, and a US915 sub-band outside 1..8 leaves the radios without a frequency, which
// stops the forwarder with "invalid configuration for radio 0".
struct NetworkServerBounds {
    static constexpr std::size_t HostLongest = 63; // characters the forwarder keeps of the host
    static constexpr std::int64_t PortLowest = 1;
    static constexpr std::int64_t PortHighest = 65535;
    static constexpr std::int64_t KeepAliveLowest = 1;     /* s */
    static constexpr std::int64_t KeepAliveHighest = 3600; /* s */
    static constexpr std::int64_t SubBandLowest = 1;
    static constexpr std::int64_t SubBandHighest = 8;
};

// A host name or an IPv4 address: 1 to 63 ASCII letters, digits, "-" and ".".
bool isServerHost(std::string_view text);

// A JSON number within [lowest, highest]: decimal digits only, without sign or leading zero; blanks
// and tabs around it are allowed.
bool isPlainDecimalIn(std::string_view text, std::int64_t lowest, std::int64_t highest);

// The editor's checks of the server rows, in row order.
std::vector<Failure> networkServerFailures(const ParGenRecord& record);

} // namespace velloran
