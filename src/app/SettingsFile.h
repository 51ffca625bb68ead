#pragma once

#include "app/Settings.h"
#include "common/Result.h"

#include <filesystem>

namespace velloran {

// Reads the settings file. A missing or malformed file gives the defaults; a missing group or value
// element gives that value's own default; a value element that is present but empty gives an empty text.
void Read_Settings(Settings& settings, const std::filesystem::path& programDir);

// Writes the settings file whole, replacing it.
Result<void> Save_Setting(const Settings& settings, const std::filesystem::path& programDir);

} // namespace velloran
