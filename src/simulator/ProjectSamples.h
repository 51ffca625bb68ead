#pragma once

#include "common/Result.h"
#include "simulator/Simulator.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace velloran::simulator {

// The file of samples beside a project's documents.
inline constexpr const char* SamplesFileName = "samples.csv";

// One row of the sample file: an uplink and the register values expected after it.
struct Sample {
    int line = 0;
    Uplink uplink;
    std::vector<std::pair<int, std::uint16_t>> expected; // register, value
};

// Reads a sample file: CSV (';' or ',') with the columns DeviceEUI, Port, Payload (hexadecimal pairs)
// and Registers (REGISTER=VALUE pairs separated by blanks, values decimal or 0x hexadecimal). Fails
// naming the line of the first row that cannot be read.
Result<std::vector<Sample>> readSamples(std::string_view text, std::string_view source);

struct SampleRun {
    int samples = 0;
    int failed = 0;
    std::vector<Failure> differences; // one per register that differs
};

// Applies the samples in order to one data area, as the converter receives them, and compares the
// expected registers after each.
SampleRun runSamples(Simulator& simulator, const std::vector<Sample>& samples);

} // namespace velloran::simulator
