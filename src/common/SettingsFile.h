#pragma once

#include "common/Result.h"
#include "common/Settings.h"

#include <filesystem>

namespace velloran {

// The program settings file Velloran.xml in the program's folder.
std::filesystem::path settingsFilePath(const std::filesystem::path& programDir);

// Reads the settings file. A missing or malformed file gives the defaults; a missing group or value
// element gives that value's own default; a value element that is present but empty gives an empty text.
void Read_Settings(Settings& settings, const std::filesystem::path& programDir);

// Writes the settings file whole, replacing it.
Result<void> Save_Setting(const Settings& settings, const std::filesystem::path& programDir);

} // namespace velloran
