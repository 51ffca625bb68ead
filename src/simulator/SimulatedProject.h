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

// The converter of an editor's records, before they are saved: read with the project's ParGen.xml in
// place of its LoRaWAN_Gateway.xml; fails as reading the documents for `compile` does.
Result<Simulator> simulateRecords(const std::filesystem::path& projectDir, const DeviceList& devices,
                                  ByteOrder order);

} // namespace velloran::simulator
