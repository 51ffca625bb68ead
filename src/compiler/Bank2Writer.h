#pragma once

#include "compiler/TLoRaWAN_Infos.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::compiler {

// The size of the image in bytes, counted wide enough that no project can overflow it.
std::uint64_t bank2Size(const TLoRaWAN_Infos& infos, std::size_t textAreaSize);

// Lays bank 2 out from the absolute address `start`: header, device table, rule table, each rule's test
// bytes back to back, then the configuration text.
void assignAddresses(TLoRaWAN_Infos& infos, std::uint32_t start);

// The configuration text as bank 2 stores it: every line and its line feed, one byte per character,
// then a zero byte.
std::string configurationTextArea(const std::vector<std::string>& lines);

// The image whose addresses `assignAddresses` gave with the same `start`.
std::string writeBank2(const TLoRaWAN_Infos& infos, std::string_view textArea, std::uint32_t start);

// Device table slots: one per device, never fewer than the converter expects.
std::uint32_t deviceSlots(std::size_t deviceCount);

} // namespace velloran::compiler
