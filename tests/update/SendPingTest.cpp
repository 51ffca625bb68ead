#include "update/SendPing.h"

#include "support/CaseName.h"
#include "support/ScriptedEcho.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

namespace velloran::update {
namespace {

using namespace std::chrono_literals;

using test::EchoError;
using test::FakeTime;
using test::ScriptedEcho;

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
        LoopCase{"ErrorAtOnce", {EchoError}, 1, NoReplyYet, false, true},
        LoopCase{"ErrorAfterAnAnswerEndsThePinging", {32, EchoError}, 2, Answered, false, true}),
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
