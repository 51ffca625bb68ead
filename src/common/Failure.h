#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velloran {

// One value of a failure's message: a number or a text. Each "%d" or "%s" of the message takes the
// next value, whatever its kind, so a translator may reorder nothing but may write either marker.
using FailureArg = std::variant<std::int64_t, std::string>;

// Why something failed, as the user is told: a message-table entry and the values for its markers,
// in order (file, line, column, device, rule, attribute, size, the system's reason...). The core
// returns it; it is formatted only where it is shown, so it follows the language in force.
struct Failure {
    int message = 0;
    std::vector<FailureArg> args;

    bool operator==(const Failure&) const = default;
};

} // namespace velloran
