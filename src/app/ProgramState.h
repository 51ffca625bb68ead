#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velloran {

// The program-wide state every window reads: workspace paths, the open configuration, the
// remembered update address, the language and the option flags. Paths never end in a separator.
struct ProgramState {
    std::filesystem::path Program_Dir;
    std::filesystem::path Master_Dir;   // holds the converter firmware Sim8140.sim
    std::filesystem::path Projects_Dir; // one folder per configuration
    std::filesystem::path Language_Dir; // language files and flag pictures

    std::string Project_Name;             // last created or opened; what the settings file remembers
    std::filesystem::path Project_Dir;    // empty while no configuration is open
    std::filesystem::path ParGen_File;    // set by Set_Files
    std::filesystem::path LoRaWAN_Gateway_File;
    std::vector<std::filesystem::path> Other_Family_Files; // documents of other converter families' editors

    std::string IP_Address = "192.168.2.205";
    std::string Current_Language = "English";
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    int Update_Option = 0;        // not saved
    bool Update_Read_Back = true; // not saved

    std::string SW_Code = "QL8140";
    std::string SW_Desc = "Modbus Slave / LoRaWAN Gateway - Converter";

    bool projectOpen() const { return !Project_Dir.empty(); }
};

inline constexpr const char* SW_Version = "1.002";
inline constexpr const char* MainWindowTitle = "Zembra - Configurator QL8140 Modbus Slave / LoRaWAN Gateway ";

} // namespace velloran
