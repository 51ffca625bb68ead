#pragma once

#include <filesystem>

namespace velloran::bench {

// Writes the largest project the editors allow into `dir`: every parameter set, 1000 enabled devices
// with complete identities, and enough rules with test values to fill bank 2 close to its 524288 bytes.
void writeLargestProject(const std::filesystem::path& dir);

} // namespace velloran::bench
