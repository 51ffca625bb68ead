#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velloran {

// What one run of the program knows and forgets at its end: the workspace, the open configuration
// and its documents, the update window's choices. Paths never end in a separator.
struct RunState {
    // The workspace folder, which holds Velloran.xml, the update job and the updater: the program's
    // own folder in a portable copy, else the user's data folder (chooseWorkspaceDir).
    std::filesystem::path Program_Dir;
    std::filesystem::path Master_Dir;   // holds the converter firmware Sim8140.sim
    std::filesystem::path Projects_Dir; // one folder per configuration
    std::filesystem::path Language_Dir; // language files and flag pictures

    std::filesystem::path Project_Dir; // empty while no configuration is open
    std::filesystem::path ParGen_File; // set by Set_Files
    std::filesystem::path LoRaWAN_Gateway_File;
    std::vector<std::filesystem::path> Other_Family_Files; // documents of other converter families' editors

    int Update_Option = 0;        // the operation last chosen in the update window
    bool Update_Read_Back = true; // its read-back option

    std::string SW_Desc = "Modbus Slave / LoRaWAN Gateway - Converter";

    bool projectOpen() const { return !Project_Dir.empty(); }
};

} // namespace velloran
