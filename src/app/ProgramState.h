#pragma once

#include "app/RunState.h"
#include "app/Settings.h"

namespace velloran {

// The one program-wide state every window reads: the saved settings and the run's own state.
struct ProgramState {
    Settings settings;
    RunState run;

    bool projectOpen() const { return run.projectOpen(); }
};

} // namespace velloran
