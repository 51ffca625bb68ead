#include "lorawan/DeviceAddressAssignment.h"

#include "common/Utf.h"
#include "lorawan/GatewayDocument.h"
#include "text/MessageCatalogue.h"

#include <set>

namespace velloran {
namespace {

std::set<std::uint32_t> addressesHeld(const DeviceList& devices, int count) {
    std::set<std::uint32_t> held;
    for (int i = 0; i < count; ++i) {
        if (const auto address = deviceAddressOf(devices[i].DevAdd))
            held.insert(*address);
    }
    return held;
}

} // namespace

bool needsDeviceAddress(const TDeviceLoRa& device) {
    return device.ActMethod == ActMethodOTAA && trimmed(device.DevAdd).empty();
}

DeviceAddressAssignment assignDeviceAddresses(DeviceList& devices, const DeviceAddressRange& range) {
    const int count = savedDeviceCount(devices);
    const std::set<std::uint32_t> held = addressesHeld(devices, count);
    DeviceAddressAssignment assignment;
    // no range ends at FFFFFFFF (every prefix ends in a zero bit), so `next` never wraps round
    std::uint32_t next = range.first + 1;
    for (int i = 0; i < count; ++i) {
        if (!needsDeviceAddress(devices[i]))
            continue;
        while (next <= range.last && held.contains(next))
            ++next;
        if (next > range.last) {
            assignment.leftWithout.push_back(i);
            continue;
        }
        devices[i].DevAdd = deviceAddressText(next++);
        ++assignment.assigned;
    }
    return assignment;
}

Failure noFreeAddress(int index, const DeviceAddressRange& range) {
    return {msg::NoFreeDeviceAddress,
            {index + 1, range.netId, deviceAddressText(range.first), deviceAddressText(range.last)}};
}

} // namespace velloran
