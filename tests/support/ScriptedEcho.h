#pragma once

#include "text/MessageCatalogue.h"
#include "update/AddressText.h"
#include "update/SendPing.h"

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace velloran::test {

// A clock that moves only when the ping loop pauses or the echo client waits.
class FakeTime final : public update::PingPacer {
public:
    std::chrono::milliseconds now() override { return time; }
    void pause() override { time += update::PingPause; }

    std::chrono::milliseconds time{1000};
};

// A reply that is an error instead of a byte count.
constexpr int EchoError = -1;

// Stands in for the converter: replies from a script, one per attempt, the last repeated. An answer
// takes 1 ms, a time-out the client's whole wait. With a gate, every attempt first waits for it.
class ScriptedEcho final : public update::EchoClient {
public:
    ScriptedEcho(FakeTime& time, std::vector<int> script) : replies(std::move(script)), time_(time) {}

    Result<std::size_t> echo(std::string_view host) override {
        if (gate.valid())
            gate.wait();
        hosts.emplace_back(host);
        // as the system's client: a host that is not an address is refused
        if (const auto address = update::parseIPv4(host); !address)
            return address.error();
        const int reply = replies[std::min(hosts.size(), replies.size()) - 1];
        if (reply == EchoError)
            return Failure{msg::EchoRequestNotSent, {std::string(host), "Network is unreachable"}};
        time_.time += reply > 0 ? std::chrono::milliseconds(1) : update::EchoReplyTimeout;
        return static_cast<std::size_t>(reply);
    }

    std::vector<std::string> hosts;
    std::vector<int> replies;
    std::shared_future<void> gate;

private:
    FakeTime& time_;
};

} // namespace velloran::test
