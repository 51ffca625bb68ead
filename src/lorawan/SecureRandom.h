#pragma once

#include "common/Result.h"

#include <cstdint>
#include <span>

namespace velloran {

// Fills `bytes` from the operating system's cryptographically secure random source: getrandom on Linux,
// BCryptGenRandom on Windows. Keys are made from it, so never from a generator of our own that a
// seed or the time could reproduce.
Result<void> fillSecureRandom(std::span<std::uint8_t> bytes);

} // namespace velloran
