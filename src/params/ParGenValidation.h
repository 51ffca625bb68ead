#pragma once

#include "params/ParGenRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

class Messages;

// A failed check: the message-table entry to show and the numbers for its "%d", in order.
struct CheckFailure {
    int message = 0;
    std::vector<std::int64_t> args;

    bool operator==(const CheckFailure&) const = default;
};

// The checks made before ParGen.xml is written, in their fixed order; the first failure is the one
// the user is shown. Numbers are read as the integer conversion of the documents reads them, text
// that is not a number counting as -1.
std::optional<CheckFailure> Controllo_Dati(const ParGenRecord& record);

// Every failing check, in the same order, for reports that list them all.
std::vector<CheckFailure> allCheckFailures(const ParGenRecord& record);

// The failure's message as the user sees it.
std::string checkFailureText(const Messages& messages, const CheckFailure& failure);

} // namespace velloran
