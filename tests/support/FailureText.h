#pragma once

#include "common/Failure.h"
#include "text/Messages.h"

#include <string>

namespace velloran::test {

// A failure, or any other message, as the English user reads it.
inline std::string englishText(const MessageText& text) {
    static const Messages english;
    return english.format(text);
}

} // namespace velloran::test
