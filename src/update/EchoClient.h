#pragma once

#include "common/Result.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

namespace velloran::update {

// What every echo request carries, so that the converter's answer can be told from other traffic.
inline constexpr std::string_view EchoPayload = "abcdefghijklmnopqrstuvwa";
inline constexpr std::chrono::milliseconds EchoReplyTimeout{400};

// Sends ICMP echo requests to an IPv4 address.
class EchoClient {
public:
    virtual ~EchoClient() = default;
    // Sends one echo request with EchoPayload to `host` (a dotted IPv4 address, never a name) and
    // waits up to EchoReplyTimeout for the reply with the same identifier, sequence number and
    // payload. Gives the bytes of that reply's ICMP message, 0 when none came in time. Fails on a
    // host that is not an address and when no request can be sent.
    virtual Result<std::size_t> echo(std::string_view host) = 0;
};

// The system's ICMP echo: on Linux an unprivileged ICMP datagram socket where
// net.ipv4.ping_group_range lets the program's group use one, else a raw socket (root or
// CAP_NET_RAW); on Windows the platform's ICMP API.
std::unique_ptr<EchoClient> systemEchoClient();

} // namespace velloran::update
