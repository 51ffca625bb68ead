#include "update/SendPing.h"

#include "support/CaseName.h"
#include "update/UpdateMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace velloran::update {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when the loop pauses or the client waits.
class FakeTime final : public PingPacer {
public:
    std::chrono::milliseconds now() override { return time; }
    void pause() override { time += PingPause; }

    std::chrono::milliseconds time{1000};
};

constexpr int Error = -1;

// Replies from a script, one per attempt, the last repeated; an answer takes 1 ms, a time-out the
// client's whole wait.
class ScriptedEcho final : public EchoClient {
public:
    ScriptedEcho(FakeTime& time, std::vector<int> replies) : time_(time), replies_(std::move(replies)) {}

    Result<std::size_t> echo(std::string_view host) override {
        hosts.emplace_back(host);
        const int reply = replies_[std::min(hosts.size(), replies_.size()) - 1];
        if (reply == Error)
            return Failure{msg::EchoRequestNotSent, {std::string(host), "Network is unreachable"}};
        time_.time += reply > 0 ? 1ms : EchoReplyTimeout;
        return static_cast<std::size_t>(reply);
    }

    std::vector<std::string> hosts;

private:
    FakeTime& time_;
    std::vector<int> replies_;
};

struct LoopCase {
    std::string name;
    std::vector<int> replies;
    std::size_t attempts;
    int ping_res;
    bool answered;
    bool error;
};

class SendPingLoop : public ::testing::TestWithParam<LoopCase> {};

// An attempt with its pause takes 11 ms when answered and 410 ms when not; attempts go on while no
// more than 5000 ms have passed since the start.
TEST_P(SendPingLoop, LatestAttemptDecides) {
    const auto& row = GetParam();
    FakeTime time;
    ScriptedEcho client(time, row.replies);
    const PingOutcome outcome = Send_Ping(client, time, "192.168.0.5");
    EXPECT_EQ(client.hosts.size(), row.attempts);
    EXPECT_EQ(client.hosts.front(), "192.168.0.5");
    EXPECT_EQ(outcome.ping_res, row.ping_res);
    EXPECT_EQ(outcome.answered(), row.answered);
    EXPECT_EQ(outcome.error.has_value(), row.error);
}

INSTANTIATE_TEST_SUITE_P(
    Converters, SendPingLoop,
    ::testing::Values(
        LoopCase{"AnswersEveryEcho", {32}, 2, Answered, true, false},
        // 12 x 410 = 4920 ms allow a 13th attempt, after which 5330 ms have passed
        LoopCase{"NeverAnswers", {0}, 13, NotAnswered, false, false},
        LoopCase{"AnswersNeedNotFollowEachOther", {0, 32, 0, 0, 32}, 5, Answered, true, false},
        // the 12th attempt answers at 4521 ms; the 13th and 14th time out
        LoopCase{
            "LateAnswerThenTimeOut", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0}, 14, NotAnswered, false, false},
        // one answer at 11 ms, then 13 time-outs until 5341 ms
        LoopCase{"OneAnswerThenSilence", {32, 0}, 14, NotAnswered, false, false},
        LoopCase{"ErrorAtOnce", {Error}, 1, NoReplyYet, false, true},
        LoopCase{"ErrorAfterAnAnswerEndsThePinging", {32, Error}, 2, Answered, false, true}),
    test::CaseName{});

struct MessageCase {
    std::string name;
    PingOutcome outcome;
    int message;
};

class PingFailureMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PingFailureMessage, TellsWhyTheDeviceWasNotReached) {
    EXPECT_EQ(pingFailure(GetParam().outcome).message, GetParam().message);
}

const Failure NotAnAddress{msg::NotAnIPv4Address, {"192.168.0"}};
const Failure NoSocket{msg::NoIcmpSocket, {"Permission denied"}};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PingFailureMessage,
    ::testing::Values(MessageCase{"TimedOut", {NotAnswered, std::nullopt}, msg::DeviceNotFound},
                      MessageCase{"NotAnAddress", {NoReplyYet, NotAnAddress}, msg::CheckTheIpAddress},
                      MessageCase{"NoSocketSaysHowToAllowPings", {NoReplyYet, NoSocket}, msg::NoIcmpSocket},
                      MessageCase{"SystemErrorAfterTimeOuts", {NotAnswered, NoSocket}, msg::NoIcmpSocket}),
    test::CaseName{});

} // namespace
} // namespace velloran::update
