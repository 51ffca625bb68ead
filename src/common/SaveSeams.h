#pragma once

#include <functional>

namespace velloran {

// The steps of a save that can fail or be cut short by a crash, in the order they run.
enum class SaveStep {
    CreateTemporary,   // a fresh temporary file or folder beside the destination
    WriteFile,         // one file's bytes, flushed to the disk
    CarryEarlierFiles, // the folder's other files, linked into the new folder
    Exchange,          // the new folder and the old one trade places in one step
    MoveEarlierAside,  // where the system cannot exchange: the old folder moves aside...
    MoveNewIntoPlace,  // ...and the new one takes its name
    RestoreEarlier,    // after a failure of the step before: the old folder back
    RenameIntoPlace,   // a single file over its destination
    RemoveEarlier,     // what the save replaced
};

// What tests change in a save: `beforeStep` runs before each step and makes it fail as the system
// would by returning false; throwing from it stops the save where a crash would, without any
// clean-up. `exchangeAvailable` false takes the way of systems that cannot exchange two folders.
struct SaveSeams {
    std::function<bool(SaveStep)> beforeStep;
    bool exchangeAvailable = true;
};

} // namespace velloran
