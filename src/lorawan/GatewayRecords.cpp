#include "lorawan/GatewayRecords.h"

#include <algorithm>

namespace velloran {
namespace {

template <std::size_t N>
constexpr std::array<std::string_view, N + 1> withEmptyEntry(const std::array<std::string_view, N>& items) {
    std::array<std::string_view, N + 1> list{};
    std::copy(items.begin(), items.end(), list.begin());
    return list;
}

constexpr auto US915_RX2_SL = withEmptyEntry(US915_RX2_Items);
// every band but US915, and the list of a project without a band
constexpr auto Other_RX2_SL = withEmptyEntry(EU868_RX2_Items);

} // namespace

void DeviceList::Clear_Rules_List() {
    std::ranges::fill(devices_, TDeviceLoRa{});
}

void DeviceList::Delete_Device_From_List(int index) {
    devices_.erase(devices_.begin() + index);
    devices_.emplace_back();
}

void DeviceList::insertDevice(int index) {
    devices_.pop_back();
    devices_.emplace(devices_.begin() + index);
}

Rx2List rx2ListForBand(std::string_view band) {
    if (band == Band_US915)
        return US915_RX2_SL;
    return Other_RX2_SL;
}

} // namespace velloran
