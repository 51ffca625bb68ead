#pragma once

#include "common/Failure.h"
#include "text/Messages.h"

#include <string>

namespace velloran::test {

// A failure as the English user reads it.
inline std::string englishText(const Failure& failure) {
    static const Messages english;
    return english.format(failure);
}

} // namespace velloran::test
