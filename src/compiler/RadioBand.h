#pragma once

#include <cstdint>

namespace velloran::compiler {

// The radio band as ParGen.xml names it and bank 2 numbers it.
enum RadioBand : std::int32_t {
    EU868 = 0,
    US915 = 1,
    KR920 = 2,
    AS923 = 3,
};

} // namespace velloran::compiler
