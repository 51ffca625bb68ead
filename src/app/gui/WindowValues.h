#pragma once

#include "app/gui/TFNew_Project.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "update/gui/TFBoot.h"

namespace velloran {

struct ProgramState;

// What each window reads of the program's state and keeps in it, bound to `state`, which must
// outlive the windows.
TFNew_Project::CreateProject projectCreator(ProgramState& state);
TFLoRaWAN_Gateway::ProgramValues gatewayValues(const ProgramState& state);
TFBoot::ProgramValues bootValues(ProgramState& state);

} // namespace velloran
