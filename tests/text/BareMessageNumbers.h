#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velloran::test {

// A place in C++ source where a message-table entry is written as a number instead of its catalogue
// name.
struct BareNumber {
    int line;
    std::string code; // the argument or comparison as written
};

// The entries written as bare numbers in `source`: an integer literal (1 and up, below the table's
// size) given as the entry to the message lookups and failures (`Failure{2000, ...}`, `require(ok,
// 1336)`, `messageText(messages, 19)`, `caption(widget, 402)`, `messages[18]`, `messages.replace(436, text)`,
// `{3346, {row}}`) or compared with a failure's `.message`. Comments and string literals are not code and are
// skipped; other numbers (sizes, positions, limits) are not entries and are left alone.
std::vector<BareNumber> bareMessageNumbers(std::string_view source);

} // namespace velloran::test
