#pragma once

#include "common/Failure.h"
#include "update/EchoClient.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace velloran::update {

// How long the converter is looked for: attempts follow each other until two answers have come or
// this long has passed since the first one began.
inline constexpr std::chrono::milliseconds PingWindow{5000};
inline constexpr int AnswersNeeded = 2;
inline constexpr std::chrono::milliseconds PingPause{10};

// The clock and the pauses of the ping loop, so that a test runs it on a clock of its own.
class PingPacer {
public:
    virtual ~PingPacer() = default;
    virtual std::chrono::milliseconds now() = 0; // since any fixed point
    virtual void pause() = 0;                    // about PingPause
};

// The steady clock and a real sleep.
class SteadyPacer final : public PingPacer {
public:
    std::chrono::milliseconds now() override;
    void pause() override;
};

// The outcome of the latest attempt, as the update window keeps it.
enum PingRes { NoReplyYet = 0, Answered = 1, NotAnswered = 2 };

struct PingOutcome {
    int ping_res = NoReplyYet;
    std::optional<Failure> error; // why the pinging ended early: a host that is no address, a socket error

    // The latest attempt was answered and nothing went wrong.
    bool answered() const { return ping_res == Answered && !error; }
};

// What one reply reported: more than 0 bytes received is an answer, 0 (a time-out) none.
int PingReply(std::size_t bytesReceived);

// Pings `host` as the update window does: attempts (each waiting up to EchoReplyTimeout) with a
// pause after each, until two have been answered or PingWindow has passed; the latest attempt
// decides. An error ends the pinging at once.
PingOutcome Send_Ping(EchoClient& client, PingPacer& pacer, std::string_view host);

// What the user is told when the pinging did not end answered: the system's error when there was
// one (a host that is no address excepted), else "Device Not Found!" after a time-out, else
// "Error!!! Check the Ip Address".
Failure pingFailure(const PingOutcome& outcome);

} // namespace velloran::update
