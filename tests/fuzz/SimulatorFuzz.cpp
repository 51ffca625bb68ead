// The simulator's reading of bank 2: any bytes are read back without reading outside them, and a
// converter made of what was read takes uplinks, writes and time on every device and port it holds.

#include "FuzzFiles.h"
#include "simulator/ConverterImage.h"
#include "simulator/SimulationText.h"
#include "simulator/Simulator.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran::simulator;
    const std::string bytes(velloran::fuzz::asText(data, size));
    auto image = readConverterImage(bytes);
    if (!image)
        return 0;
    ProjectNames names;
    for (std::size_t i = 0; i < image.value().devices.size(); ++i)
        names.devices.push_back({static_cast<int>(i) + 1, "device", {}});
    for (std::size_t i = 0; i < image.value().rules.size(); ++i)
        names.rules.push_back({static_cast<int>(i) + 1, "rule"});
    Simulator simulator(image.value(), names, ByteOrder::HighFirst);
    const std::string payload = bytes.substr(0, 64);
    for (const ImageRule& rule : simulator.image().rules) {
        const std::string& eui = simulator.image().devices[static_cast<std::size_t>(rule.device)].eui;
        const UplinkResult result = simulator.applyUplink({eui, rule.port, payload});
        uplinkLines(simulator, result);
        for (const Downlink& downlink : simulator.command(rule.device, rule.port))
            downlinkLine(simulator, downlink);
    }
    const std::uint16_t values[] = {0x1234, 0xFFFF};
    simulator.writeRegisters(766, values);
    simulator.advanceTime(100000);
    return 0;
}
