#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace velloran {

// One value of a message: a number or a text. Each "%d" or "%s" of the message takes the next
// value, whatever its kind, so a translator may reorder nothing but may write either marker.
using FailureArg = std::variant<std::int64_t, std::string>;

// A message-table entry and the values for its markers, in order. It is formatted only where it is
// shown, so it follows the language in force. Reports, summaries and questions are these.
struct MessageText {
    int message = 0;
    std::vector<FailureArg> args;

    bool operator==(const MessageText&) const = default;
};

// What a failure says of its input, which decides how it is reported.
enum class FailureKind {
    Refused,    // read, and not accepted; or the work could not be done
    Unreadable, // missing, not readable or not well-formed: nothing it says was judged
    Warning,    // the work went on; the user is told
};

// Where a failure lies, as far as the code that found it knows: a place in a file (line and column
// from 1), or in the gateway list (devices and rules from 1, the field by its document name).
struct FailurePlace {
    std::optional<std::string> file;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    std::optional<std::int64_t> device;
    std::optional<std::int64_t> earlierDevice; // one the failing device clashes with
    std::optional<std::string> direction;      // the rule list, "UpLink" or "DownLink"
    std::optional<std::int64_t> rule;
    std::optional<std::string> field;

    static FailurePlace inFile(std::string file, std::int64_t line, std::optional<std::int64_t> column = {}) {
        FailurePlace place;
        place.file = std::move(file);
        place.line = line;
        place.column = column;
        return place;
    }
    static FailurePlace ofDevice(std::int64_t device, std::optional<std::string> field = {}) {
        FailurePlace place;
        place.device = device;
        place.field = std::move(field);
        return place;
    }
    static FailurePlace ofRule(std::int64_t device, std::string direction, std::int64_t rule,
                               std::optional<std::string> field = {}) {
        FailurePlace place = ofDevice(device, std::move(field));
        place.direction = std::move(direction);
        place.rule = rule;
        return place;
    }

    bool operator==(const FailurePlace&) const = default;
};

// Why something failed, as the user is told: the message with its values, what kind of failure it
// is and where it lies. The values stay in the message's order; the place repeats what code needs.
struct Failure : MessageText {
    FailureKind kind = FailureKind::Refused;
    FailurePlace place;

    Failure() = default;
    Failure(int entry, std::vector<FailureArg> values, FailureKind kindOf = FailureKind::Refused,
            FailurePlace where = {})
        : MessageText{entry, std::move(values)}, kind(kindOf), place(std::move(where)) {}
    Failure(int entry, std::vector<FailureArg> values, FailurePlace where)
        : Failure(entry, std::move(values), FailureKind::Refused, std::move(where)) {}

    static Failure unreadable(int entry, std::vector<FailureArg> values, FailurePlace where = {}) {
        return {entry, std::move(values), FailureKind::Unreadable, std::move(where)};
    }
    static Failure warning(int entry, std::vector<FailureArg> values, FailurePlace where = {}) {
        return {entry, std::move(values), FailureKind::Warning, std::move(where)};
    }

    bool operator==(const Failure&) const = default;
};

} // namespace velloran
