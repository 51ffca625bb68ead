#include "text/MessageCatalogue.h"
#include "update/AddressText.h"
#include "update/EchoClient.h"

#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
// In this order: winsock2.h before anything that includes windows.h, icmpapi.h after the types it uses
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#else
#include <array>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <random>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#endif

namespace velloran::update {
namespace {

constexpr std::size_t IcmpHeaderSize = 8; // type, code, checksum, identifier, sequence number

std::string systemReason(int code) {
    return std::system_category().message(code);
}

#ifdef _WIN32

// The platform matches identifier and sequence number itself; the payload and sender are checked here.
class WindowsEchoClient final : public EchoClient {
public:
    Result<std::size_t> echo(std::string_view host) override {
        const auto address = parseIPv4(host);
        if (!address)
            return address.error();
        const HANDLE icmp = IcmpCreateFile();
        if (icmp == INVALID_HANDLE_VALUE)
            return Failure{msg::IcmpServiceUnavailable, {systemReason(static_cast<int>(GetLastError()))}};
        IPAddr destination = 0; // network byte order, as the octets stand
        std::memcpy(&destination, address.value().data(), sizeof destination);
        std::vector<char> request(EchoPayload.begin(), EchoPayload.end());
        // the API needs room for one reply, its data and an ICMP error's 8 bytes
        std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + EchoPayload.size() + 8 + 64);
        const DWORD replies = IcmpSendEcho(
            icmp, destination, request.data(), static_cast<WORD>(request.size()), nullptr, reply.data(),
            static_cast<DWORD>(reply.size()), static_cast<DWORD>(EchoReplyTimeout.count()));
        const DWORD error = GetLastError();
        IcmpCloseHandle(icmp);
        if (replies == 0) {
            // a time-out or an ICMP error from the network: no answer
            if (error >= IP_STATUS_BASE && error <= MAX_IP_STATUS)
                return std::size_t{0};
            return Failure{msg::EchoRequestNotSent,
                           {std::string(host), systemReason(static_cast<int>(error))}};
        }
        const auto* answer = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
        const bool ours = answer->Status == IP_SUCCESS && answer->Address == destination &&
                          answer->DataSize == EchoPayload.size() &&
                          std::memcmp(answer->Data, EchoPayload.data(), EchoPayload.size()) == 0;
        return ours ? IcmpHeaderSize + answer->DataSize : std::size_t{0};
    }
};

#else

constexpr std::uint8_t EchoReplyType = 0;
constexpr std::uint8_t EchoRequestType = 8;
constexpr std::size_t EchoMessageSize = IcmpHeaderSize + EchoPayload.size();

using Bytes = std::span<const std::uint8_t>;

// The one's complement sum of 16-bit big-endian words; 0 over a message that carries its checksum.
std::uint16_t internetChecksum(Bytes bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint32_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        sum += (std::uint32_t{bytes[i]} << 8) | low;
    }
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::uint16_t bigEndian16(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

void putBigEndian16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value & 0xFF);
}

struct EchoId {
    std::uint16_t identifier;
    std::uint16_t sequence;
};

std::array<std::uint8_t, EchoMessageSize> echoRequest(EchoId id) {
    std::array<std::uint8_t, EchoMessageSize> message{};
    message[0] = EchoRequestType;
    putBigEndian16(&message[4], id.identifier);
    putBigEndian16(&message[6], id.sequence);
    std::memcpy(&message[IcmpHeaderSize], EchoPayload.data(), EchoPayload.size());
    putBigEndian16(&message[2], internetChecksum(message));
    return message;
}

bool isReplyTo(Bytes message, EchoId id) {
    return message.size() == EchoMessageSize && message[0] == EchoReplyType && message[1] == 0 &&
           internetChecksum(message) == 0 && bigEndian16(message, 4) == id.identifier &&
           bigEndian16(message, 6) == id.sequence &&
           std::memcmp(&message[IcmpHeaderSize], EchoPayload.data(), EchoPayload.size()) == 0;
}

// A datagram socket leaves the identifier and the checksum to the system and delivers the ICMP
// message alone; a raw socket delivers every ICMP packet the host receives, IPv4 header first.
enum class SocketKind { Datagram, Raw };

class IcmpSocket {
public:
    IcmpSocket(int fd, SocketKind kind) : fd_(fd), kind_(kind) {}
    IcmpSocket(IcmpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)), kind_(other.kind_) {}
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;
    IcmpSocket& operator=(IcmpSocket&&) = delete;
    ~IcmpSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int fd() const { return fd_; }
    SocketKind kind() const { return kind_; }

    // The ICMP message of a delivered packet; nullopt for a packet that holds none.
    std::optional<Bytes> icmpMessage(Bytes packet) const {
        if (kind_ == SocketKind::Datagram)
            return packet;
        if (packet.empty() || (packet[0] >> 4) != 4)
            return std::nullopt;
        const std::size_t headerSize = std::size_t{packet[0] & 0x0Fu} * 4;
        if (headerSize > packet.size())
            return std::nullopt;
        return packet.subspan(headerSize);
    }

private:
    int fd_;
    SocketKind kind_;
};

Result<IcmpSocket> openIcmpSocket() {
    const int datagram = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (datagram >= 0)
        return IcmpSocket(datagram, SocketKind::Datagram);
    const int datagramError = errno;
    const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (raw >= 0)
        return IcmpSocket(raw, SocketKind::Raw);
    return Failure{msg::NoIcmpSocket, {systemReason(datagramError)}};
}

// The identifier the system gave a datagram socket's requests: its local port.
std::uint16_t datagramIdentifier(const IcmpSocket& socket) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&local), &size);
    return ntohs(local.sin_port);
}

class LinuxEchoClient final : public EchoClient {
public:
    LinuxEchoClient() : identifier_(static_cast<std::uint16_t>(std::random_device{}())) {}

    Result<std::size_t> echo(std::string_view host) override {
        const auto address = parseIPv4(host);
        if (!address)
            return address.error();
        auto socket = openIcmpSocket();
        if (!socket)
            return socket.error();
        sockaddr_in target{};
        target.sin_family = AF_INET;
        std::memcpy(&target.sin_addr, address.value().data(), sizeof target.sin_addr);

        EchoId id{identifier_, ++sequence_};
        const auto request = echoRequest(id);
        if (::sendto(socket.value().fd(), request.data(), request.size(), 0,
                     reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
            return Failure{msg::EchoRequestNotSent, {std::string(host), systemReason(errno)}};
        if (socket.value().kind() == SocketKind::Datagram)
            id.identifier = datagramIdentifier(socket.value());
        return awaitReply(socket.value(), target, id, host);
    }

private:
    static Result<std::size_t> awaitReply(const IcmpSocket& socket, const sockaddr_in& target, EchoId id,
                                          std::string_view host) {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + EchoReplyTimeout;
        const auto notReceived = [host] {
            return Failure{msg::EchoReplyNotReceived, {std::string(host), systemReason(errno)}};
        };
        std::array<std::uint8_t, 2048> packet{};
        for (;;) {
            const auto left = ceil<milliseconds>(deadline - steady_clock::now());
            if (left.count() <= 0)
                return std::size_t{0};
            pollfd readable{socket.fd(), POLLIN, 0};
            const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
            if (ready == 0)
                return std::size_t{0};
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return notReceived();
            }
            sockaddr_in sender{};
            socklen_t senderSize = sizeof sender;
            const ssize_t received = ::recvfrom(socket.fd(), packet.data(), packet.size(), MSG_DONTWAIT,
                                                reinterpret_cast<sockaddr*>(&sender), &senderSize);
            if (received < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return notReceived();
            }
            if (sender.sin_addr.s_addr != target.sin_addr.s_addr)
                continue;
            const auto message = socket.icmpMessage(Bytes(packet.data(), static_cast<std::size_t>(received)));
            if (message && isReplyTo(*message, id))
                return message->size();
        }
    }

    std::uint16_t identifier_; // of raw requests; random, so that two programs' replies differ
    std::uint16_t sequence_ = 0;
};

#endif

} // namespace

std::unique_ptr<EchoClient> systemEchoClient() {
#ifdef _WIN32
    return std::make_unique<WindowsEchoClient>();
#else
    return std::make_unique<LinuxEchoClient>();
#endif
}

} // namespace velloran::update
