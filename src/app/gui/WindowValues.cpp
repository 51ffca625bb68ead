#include "app/gui/WindowValues.h"

#include "app/ProgramState.h"

namespace velloran {

TFNew_Project::CreateProject projectCreator(ProgramState& state) {
    return [&state](const std::string& name) { return Create_Project(state, name); };
}

TFLoRaWAN_Gateway::ProgramValues gatewayValues(const ProgramState& state) {
    return {state.run.Project_Dir, state.settings.Enable_Jump_Field_Tables,
            state.settings.Double_Click_Auto_Size};
}

TFBoot::ProgramValues bootValues(ProgramState& state) {
    return {state.settings.IP_Address,   state.run.Update_Option, state.run.Update_Read_Back,
            state.settings.Updater_Path, state.run.Program_Dir,   state.run.Master_Dir,
            state.run.Project_Dir};
}

} // namespace velloran
