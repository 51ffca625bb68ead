#pragma once

#include "compiler/TLoRaWAN_Device.h"
#include "compiler/TLoRaWAN_Rule.h"

#include <cstdint>
#include <vector>

namespace velloran::compiler {

// The compile container: the bank 2 header, the compiled devices in document order and their rules
// grouped by device. The counts of the header are the sizes of the two lists.
struct TLoRaWAN_Infos {
    std::uint32_t Address_DevList = 0;
    std::uint32_t Address_RuleList = 0;
    std::uint32_t Address_ConfFile = 0;
    std::uint32_t opzioni_funzionamento = 0;
    std::uint8_t RF_Band = 0;
    std::uint8_t DataRate = 0;
    std::uint8_t Adaptive_DataRate = 0;
    std::uint8_t Transmission_Type = 0;
    std::uint32_t position_diagnostic = 0;
    std::uint8_t Freq_SubBand = 0;
    std::vector<TLoRaWAN_Device> Devices_List;
    std::vector<TLoRaWAN_Rule> Rules_List;
};

} // namespace velloran::compiler
