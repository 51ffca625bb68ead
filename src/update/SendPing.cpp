#include "update/SendPing.h"

#include "text/MessageCatalogue.h"

#include <thread>

namespace velloran::update {

std::chrono::milliseconds SteadyPacer::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyPacer::pause() {
    std::this_thread::sleep_for(PingPause);
}

int PingReply(std::size_t bytesReceived) {
    return bytesReceived > 0 ? Answered : NotAnswered;
}

PingOutcome Send_Ping(EchoClient& client, PingPacer& pacer, std::string_view host) {
    PingOutcome outcome;
    const auto start = pacer.now();
    int answers = 0;
    for (;;) {
        const auto received = client.echo(host);
        if (!received) {
            outcome.error = received.error();
            return outcome;
        }
        // the client reports before it returns, so one pause follows every attempt
        outcome.ping_res = PingReply(received.value());
        pacer.pause();
        if (outcome.ping_res == Answered && ++answers == AnswersNeeded)
            return outcome;
        if (pacer.now() - start > PingWindow)
            return outcome;
    }
}

Failure pingFailure(const PingOutcome& outcome) {
    if (outcome.error && outcome.error->message != msg::NotAnIPv4Address)
        return *outcome.error;
    if (outcome.ping_res == NotAnswered)
        return Failure::warning(msg::DeviceNotFound, {}); // the address may be right, the converter off
    return Failure{msg::CheckTheIpAddress, {}};
}

} // namespace velloran::update
