#pragma once

#include "common/Defaults.h"

#include <string>

namespace velloran {

// What the settings file Velloran.xml keeps from one run to the next. A default-constructed record
// holds the values of a first start.
struct Settings {
    std::string Project_Name; // the configuration last created or opened, remembered at close
    std::string IP_Address = DefaultIPAddress;
    std::string Current_Language = BuiltInLanguage;
    bool Enable_Internet = false;          // the program may use the internet (the version check)
    bool Enable_Update = false;            // look for a newer version while running
    bool Enable_Jump_Field_Tables = false; // Enter moves to the next cell of a table
    bool Double_Click_Auto_Size = false;   // a double click sizes a column to its contents
    std::string Updater_Path;              // the updater chosen in the options; empty: looked for
};

} // namespace velloran
