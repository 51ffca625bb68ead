#pragma once

#include <cstdint>
#include <string>

namespace velloran::compiler {

// One compiled uplink or downlink rule, as its record in bank 2 holds it; the test bytes go to the
// test data area at data_test_add.
struct TLoRaWAN_Rule {
    std::uint16_t num_device = 0;
    std::uint16_t port = 0;
    std::uint16_t start_test = 0;
    std::uint16_t len_test = 0;
    std::uint32_t data_test_add = 0;
    std::string data_test;
    std::uint32_t time_poll = 0; // milliseconds
    std::uint16_t byte_offset_frame = 0;
    std::uint16_t byte_offset_memory = 0;
    std::uint16_t num_bytes = 0;
    std::uint16_t options = 0;
};

} // namespace velloran::compiler
