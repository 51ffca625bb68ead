#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velloran::simulator {

// Where a rule stands in the rules document: its row in its direction's table, from 1.
struct RuleName {
    int row = 0;
    std::string mnemonic;
};

// A device as the installer knows it, with the uplink rules the image leaves out because they are
// disabled.
struct DeviceName {
    int row = 0; // device table row, from 1
    std::string name;
    std::vector<RuleName> disabledUplinks;
};

// The document's names for what the image holds and for what it leaves out: the image keeps neither
// rows nor mnemonics, nor disabled devices and rules.
struct ProjectNames {
    std::vector<DeviceName> devices; // one per device of the image
    std::vector<RuleName> rules;     // one per rule of the image
    // devices the image leaves out, by Device EUI (16 upper-case hexadecimal digits)
    std::vector<std::pair<std::string, DeviceName>> disabledDevices;
};

} // namespace velloran::simulator
