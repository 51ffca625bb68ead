#include "lorawan/KeyGenerator.h"

#include "common/Utf.h"

#include <array>
#include <utility>

namespace velloran {
namespace {

constexpr std::size_t KeyBytes = 16; // AES-128

constexpr std::array<std::string TDeviceLoRa::*, 2> SessionKeys = {&TDeviceLoRa::NetSessKey,
                                                                   &TDeviceLoRa::AppSessKey};
constexpr std::array<std::string TDeviceLoRa::*, 1> RootKeys = {&TDeviceLoRa::AppKey};

bool hasKey(const TDeviceLoRa& device, std::string TDeviceLoRa::*field) {
    return !trimmed(device.*field).empty();
}

// A key to write: which device, which field.
struct KeySlot {
    int device;
    std::string TDeviceLoRa::*field;
};

} // namespace

std::span<std::string TDeviceLoRa::*const> keyFieldsOf(std::string_view actMethod) {
    if (actMethod == ActMethodABP)
        return SessionKeys;
    if (actMethod == ActMethodOTAA)
        return RootKeys;
    return {};
}

std::vector<int> devicesWithKeys(const DeviceList& devices, std::span<const int> indices) {
    std::vector<int> holding;
    for (const int i : indices) {
        for (const auto field : keyFieldsOf(devices[i].ActMethod)) {
            if (hasKey(devices[i], field)) {
                holding.push_back(i);
                break;
            }
        }
    }
    return holding;
}

KeyGenerator::KeyGenerator(RandomSource source) : source_(std::move(source)) {}

Result<std::string> KeyGenerator::newKey() const {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::array<std::uint8_t, KeyBytes> bytes{};
    if (auto filled = source_(bytes); !filled)
        return filled.error();
    std::string key;
    for (const std::uint8_t byte : bytes) {
        key += Digits[byte >> 4];
        key += Digits[byte & 0xF];
    }
    return key;
}

Result<KeyGeneration> KeyGenerator::generate(DeviceList& devices, std::span<const int> indices,
                                             bool overwrite) const {
    KeyGeneration report;
    std::vector<KeySlot> slots;
    for (const int i : indices) {
        const auto before = slots.size();
        for (const auto field : keyFieldsOf(devices[i].ActMethod)) {
            if (!hasKey(devices[i], field) || overwrite)
                slots.push_back({i, field});
            else
                ++report.kept;
        }
        report.devices += slots.size() > before;
    }
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        auto key = newKey();
        if (!key)
            return key.error();
        keys.push_back(std::move(key.value()));
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        std::string& held = devices[slots[k].device].*slots[k].field;
        report.replaced += !trimmed(held).empty();
        held = std::move(keys[k]);
    }
    report.generated = static_cast<int>(slots.size());
    return report;
}

} // namespace velloran
