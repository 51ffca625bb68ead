#pragma once

#include "common/Result.h"
#include "lorawan/GatewayRecords.h"
#include "simulator/ConverterImage.h"
#include "simulator/Simulator.h"

#include <filesystem>

namespace velloran::simulator {

// A project's converter, ready to take uplinks, and its Modbus slave settings.
struct SimulatedProject {
    Simulator simulator;
    ImageModbus modbus;
};

// Compiles the project's documents in memory as `compile` does and reads the images back, so that it
// simulates what the converter would receive; fails as `compile` does.
Result<SimulatedProject> simulateProject(const std::filesystem::path& projectDir, ByteOrder order);

// The same with an editor's records in place of the project's LoRaWAN_Gateway.xml, before they are
// saved; the Modbus settings are then those of ParGen.xml's defaults where it has none.
Result<Simulator> simulateRecords(const std::filesystem::path& projectDir, const DeviceList& devices,
                                  ByteOrder order);

} // namespace velloran::simulator
