#include "params/NetworkServerRules.h"

#include "text/MessageCatalogue.h"

#include <algorithm>
#include <array>

namespace velloran {
namespace {

using B = NetworkServerBounds;

enum class TextKind { Host, Number };

// One row of the editor and one element of the document; the range applies to numbers.
struct ServerRule {
    std::string ParGenRecord::*field;
    TextKind kind;
    std::int64_t lowest;
    std::int64_t highest;
    int editorMessage;
};

constexpr std::array<ServerRule, 4> ServerRules = {{
    {&ParGenRecord::LoRaWAN_Server_Address, TextKind::Host, 0, 0, msg::ServerAddressNotAHost},
    {&ParGenRecord::LoRaWAN_Server_Port_Up, TextKind::Number, B::PortLowest, B::PortHighest,
     msg::ServerPortUpOutOfRange},
    {&ParGenRecord::LoRaWAN_Server_Port_Down, TextKind::Number, B::PortLowest, B::PortHighest,
     msg::ServerPortDownOutOfRange},
    {&ParGenRecord::LoRaWAN_KeepAlive_Interval, TextKind::Number, B::KeepAliveLowest, B::KeepAliveHighest,
     msg::KeepAliveOutOfRange},
}};

bool passes(const ServerRule& rule, std::string_view text) {
    return rule.kind == TextKind::Host ? isServerHost(text)
                                       : isPlainDecimalIn(text, rule.lowest, rule.highest);
}

// No ":": the forwarder resolves the text as an IPv4 host, so neither "host:port" nor IPv6 reaches a
// server.
bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::string_view withoutBlanksAround(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool isServerHost(std::string_view text) {
    return !text.empty() && text.size() <= B::HostLongest && std::ranges::all_of(text, isHostCharacter);
}

bool isPlainDecimalIn(std::string_view text, std::int64_t lowest, std::int64_t highest) {
    constexpr std::size_t MostDigits = 18; // any longer could overflow, and is out of every range here
    const std::string_view digits = withoutBlanksAround(text);
    if (digits.empty() || digits.size() > MostDigits || (digits.size() > 1 && digits.front() == '0'))
        return false;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= lowest && value <= highest;
}

std::vector<Failure> networkServerFailures(const ParGenRecord& record) {
    std::vector<Failure> failures;
    for (const ServerRule& rule : ServerRules)
        if (!passes(rule, record.*rule.field))
            failures.push_back({rule.editorMessage, {}});
    return failures;
}

} // namespace velloran
