#pragma once

#include <filesystem>

namespace velloran {

// Finishes what a save cut short by a crash left in `folder`: hidden temporaries of the saves
// (writeFileAtomically, replaceFilesTogether) are removed, and an earlier folder moved aside comes back
// where nothing took its place. Only names of their own making are touched; the caller holds the
// project's lock, so no save is under way.
void finishInterruptedSaves(const std::filesystem::path& folder);

} // namespace velloran
