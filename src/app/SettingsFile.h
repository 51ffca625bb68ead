#pragma once

#include "app/ProgramState.h"
#include "common/Result.h"

#include <filesystem>

namespace velloran {

// The program settings file Velloran.xml beside the program: the last configuration, the last
// update address, the language and the four option flags.
std::filesystem::path settingsFilePath(const ProgramState& state);

// Reads the settings into the state. A missing or malformed file gives the defaults; a missing group
// or value element gives that value's own default; a value element that is present but empty gives
// an empty text.
void Read_Settings(ProgramState& state);

// Writes the settings file whole, replacing it.
Result<void> Save_Setting(const ProgramState& state);

} // namespace velloran
