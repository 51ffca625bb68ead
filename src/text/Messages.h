#pragma once

#include "common/Failure.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velloran {

// The numbered message table: every text the user sees, addressed by a fixed number 0..5599 that
// names the same text in every language. Filled with the built-in English texts; a language file
// then replaces entries by number.
class Messages {
public:
    static constexpr int Count = 5600;
    // A language file may replace entries below this number only; the rest stay English.
    static constexpr int Lang_File_Entries = 5500;

    // Starts filled with the English texts.
    Messages();

    // Refills every entry with its built-in English text; numbers without a text hold " ".
    void Set_Default_Messages();

    const std::string& text(int number) const;
    const std::string& operator[](int number) const { return text(number); }

    // Only the language reader replaces entries; numbers outside the table are ignored.
    void replace(int number, std::string text);

    // The entry with each "%d" or "%s" replaced, in order, by the next value.
    std::string format(const MessageText& entry) const;

private:
    std::array<std::string, Count> texts_;
};

// Replaces each "%d" or "%s" of `pattern` with the next value, numbers in decimal; a marker without a
// value stays.
std::string formatMessage(const std::string& pattern, std::span<const FailureArg> args);

} // namespace velloran
