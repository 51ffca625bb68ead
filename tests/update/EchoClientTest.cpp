#include "update/EchoClient.h"

#include "cli/Commands.h"
#include "support/CaseName.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#ifdef __linux__
#include <arpa/inet.h>
#include <linux/capability.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velloran::update {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t EchoReplySize = 8 + EchoPayload.size();

TEST(EchoClient, LoopbackAnswers) {
    const auto outcome = systemEchoClient()->echo("127.0.0.1");
    ASSERT_TRUE(outcome.ok()) << "pinging needs root, CAP_NET_RAW or net.ipv4.ping_group_range";
    EXPECT_EQ(outcome.value(), EchoReplySize);
}

TEST(EchoClient, TextThatIsNoAddressIsAnError) {
    for (const char* host : {"localhost", "127.0.0", "127.0.0.1 ", ""}) {
        const auto outcome = systemEchoClient()->echo(host);
        ASSERT_FALSE(outcome.ok()) << host;
        EXPECT_EQ(outcome.error().message, msg::NotAnIPv4Address) << host;
    }
}

TEST(PingCommand, AnswersOrPrintsTheWindowsMessage) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::runPing({"127.0.0.1"}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "answered\n");

    std::ostringstream noOut, noAddress;
    EXPECT_EQ(cli::runPing({"192.168.0"}, noOut, noAddress), 1);
    EXPECT_EQ(noAddress.str(), "velloran-cli: Error!!! Check the Ip Address\n");
    EXPECT_EQ(noOut.str(), "");
}

// The Linux client's sockets, each in a network namespace of its own; Windows asks its ICMP service.
#ifdef __linux__

// What the network namespace of a case looks like and who answers the echo request there.
enum class Sockets { RawOnly, DatagramOnly, None }; // what the probe may open
enum class Answerer { System, Nobody, Responder };
enum class Reply { Right, OtherIdentifier, OtherSequence, OtherPayload };

struct NamespaceCase {
    std::string name;
    Sockets sockets;
    Answerer answerer;
    Reply reply = Reply::Right; // what the responder sends back
    int expectedBytes = 0;      // -1: the probe fails
};

// What the probe in the namespace reports through a pipe.
struct ProbeReport {
    enum Kind { Bytes, Failed, Skipped, SetUpFailed } kind = SetUpFailed;
    long value = 0; // bytes received, or the failure's message
    long elapsedMs = 0;
    char why[160] = {};
};

void setWhy(ProbeReport& report, ProbeReport::Kind kind, const char* step) {
    report.kind = kind;
    std::snprintf(report.why, sizeof report.why, "%s: %s", step, std::strerror(errno));
}

bool writeSysctl(const char* path, const char* value) {
    std::ofstream file(path);
    file << value;
    file.flush();
    return file.good();
}

bool bringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// Capabilities belong to the thread: threads started afterwards inherit the reduced set.
bool dropRawSocketCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> data{};
    if (::syscall(SYS_capget, &header, data.data()) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_NET_RAW);
    data[0].permitted &= ~(1u << CAP_NET_RAW);
    return ::syscall(SYS_capset, &header, data.data()) == 0;
}

std::uint16_t checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; i += 2)
        sum += (std::uint32_t{bytes[i]} << 8) | (i + 1 < size ? bytes[i + 1] : 0u);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Answers the first echo request it sees on its raw socket with the reply of the case, worked out
// from the request: type 0, then one field changed.
void respond(int rawSocket, Reply reply) {
    std::array<std::uint8_t, 2048> packet{};
    pollfd readable{rawSocket, POLLIN, 0};
    while (::poll(&readable, 1, 2000) > 0) {
        const ssize_t size = ::recv(rawSocket, packet.data(), packet.size(), 0);
        const std::size_t header = std::size_t{packet[0] & 0x0Fu} * 4;
        std::uint8_t* icmp = packet.data() + header;
        if (size < static_cast<ssize_t>(header + EchoReplySize) || icmp[0] != 8)
            continue;
        icmp[0] = 0;
        if (reply == Reply::OtherIdentifier)
            icmp[5] ^= 1;
        if (reply == Reply::OtherSequence)
            icmp[7] ^= 1;
        if (reply == Reply::OtherPayload)
            icmp[8 + EchoPayload.size() - 1] = 'z';
        icmp[2] = icmp[3] = 0;
        const std::uint16_t sum = checksum(icmp, EchoReplySize);
        icmp[2] = static_cast<std::uint8_t>(sum >> 8);
        icmp[3] = static_cast<std::uint8_t>(sum & 0xFF);
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(rawSocket, icmp, EchoReplySize, 0, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback);
        return;
    }
}

// Runs in a child process: a network namespace of its own, set up as the case says, then one echo.
ProbeReport probeInNamespace(const NamespaceCase& row) {
    ProbeReport report;
    if (::unshare(CLONE_NEWNET) != 0) {
        setWhy(report, ProbeReport::Skipped, "unshare(CLONE_NEWNET)");
        return report;
    }
    const char* groups = row.sockets == Sockets::DatagramOnly ? "0 2147483647" : "1 0";
    const bool ignoreEchoes = row.answerer != Answerer::System;
    if (!bringLoopbackUp() || !writeSysctl("/proc/sys/net/ipv4/ping_group_range", groups) ||
        !writeSysctl("/proc/sys/net/ipv4/icmp_echo_ignore_all", ignoreEchoes ? "1" : "0")) {
        setWhy(report, ProbeReport::SetUpFailed, "setting up the namespace");
        return report;
    }
    const int responderSocket =
        row.answerer == Answerer::Responder ? ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP) : -1;
    if (row.sockets != Sockets::RawOnly && !dropRawSocketCapability()) {
        setWhy(report, ProbeReport::SetUpFailed, "capset");
        return report;
    }
    std::thread responder;
    if (responderSocket >= 0)
        responder = std::thread(respond, responderSocket, row.reply);
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = systemEchoClient()->echo("127.0.0.1");
    report.elapsedMs = static_cast<long>((std::chrono::steady_clock::now() - start) / 1ms);
    if (responder.joinable())
        responder.join();
    report.kind = outcome.ok() ? ProbeReport::Bytes : ProbeReport::Failed;
    report.value = outcome.ok() ? static_cast<long>(outcome.value()) : outcome.error().message;
    return report;
}

ProbeReport runInChild(const NamespaceCase& row) {
    ProbeReport report;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        setWhy(report, ProbeReport::SetUpFailed, "pipe");
        return report;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        report = probeInNamespace(row);
        const bool sent = ::write(pipeEnds[1], &report, sizeof report) == sizeof report;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        setWhy(report, ProbeReport::SetUpFailed, "fork");
        ::close(pipeEnds[0]);
        return report;
    }
    const bool received = ::read(pipeEnds[0], &report, sizeof report) == sizeof report;
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    if (!received) {
        report = ProbeReport{};
        std::snprintf(report.why, sizeof report.why, "the probe reported nothing");
    }
    return report;
}

class EchoInNamespace : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(EchoInNamespace, OnlyTheMatchingReplyCounts) {
    const auto& row = GetParam();
    const ProbeReport report = runInChild(row);
    if (report.kind == ProbeReport::Skipped)
        GTEST_SKIP() << "network namespaces are not allowed here (" << report.why << ")";
    ASSERT_NE(report.kind, ProbeReport::SetUpFailed) << report.why;
    if (row.expectedBytes < 0) {
        ASSERT_EQ(report.kind, ProbeReport::Failed);
        EXPECT_EQ(report.value, msg::NoIcmpSocket);
        return;
    }
    ASSERT_EQ(report.kind, ProbeReport::Bytes) << "message " << report.value;
    EXPECT_EQ(report.value, row.expectedBytes);
    if (row.expectedBytes == 0) {
        EXPECT_GE(report.elapsedMs, EchoReplyTimeout / 1ms);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Namespaces, EchoInNamespace,
    ::testing::Values(
        NamespaceCase{"RawAnsweredBySystem", Sockets::RawOnly, Answerer::System, Reply::Right, EchoReplySize},
        NamespaceCase{"RawTimesOut", Sockets::RawOnly, Answerer::Nobody, Reply::Right, 0},
        NamespaceCase{"RawRightReply", Sockets::RawOnly, Answerer::Responder, Reply::Right, EchoReplySize},
        NamespaceCase{"RawOtherIdentifier", Sockets::RawOnly, Answerer::Responder, Reply::OtherIdentifier, 0},
        NamespaceCase{"RawOtherSequence", Sockets::RawOnly, Answerer::Responder, Reply::OtherSequence, 0},
        NamespaceCase{"RawOtherPayload", Sockets::RawOnly, Answerer::Responder, Reply::OtherPayload, 0},
        NamespaceCase{"DatagramAnsweredBySystem", Sockets::DatagramOnly, Answerer::System, Reply::Right,
                      EchoReplySize},
        NamespaceCase{"DatagramTimesOut", Sockets::DatagramOnly, Answerer::Nobody, Reply::Right, 0},
        NamespaceCase{"DatagramRightReply", Sockets::DatagramOnly, Answerer::Responder, Reply::Right,
                      EchoReplySize},
        NamespaceCase{"DatagramOtherSequence", Sockets::DatagramOnly, Answerer::Responder,
                      Reply::OtherSequence, 0},
        NamespaceCase{"DatagramOtherPayload", Sockets::DatagramOnly, Answerer::Responder, Reply::OtherPayload,
                      0},
        NamespaceCase{"NoSocketAllowed", Sockets::None, Answerer::System, Reply::Right, -1}),
    test::CaseName{});

#endif

} // namespace
} // namespace velloran::update
