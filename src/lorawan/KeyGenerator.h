#pragma once

#include "common/Result.h"
#include "lorawan/GatewayRecords.h"
#include "lorawan/SecureRandom.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// Where the bytes of keys come from: the system's secure source, or a test's.
using RandomSource = std::function<Result<void>(std::span<std::uint8_t>)>;

// The key fields a device's activation method uses: the two session keys by personalisation, the
// application key over the air, none for any other text.
std::span<std::string TDeviceLoRa::*const> keyFieldsOf(std::string_view actMethod);

// The devices among `indices` that hold a key their activation uses.
std::vector<int> devicesWithKeys(const DeviceList& devices, std::span<const int> indices);

// What a generation did; keys themselves are never reported.
struct KeyGeneration {
    int generated = 0; // keys written
    int replaced = 0;  // of them, keys that replaced a set one
    int kept = 0;      // set keys left as they were
    int devices = 0;   // devices that got at least one key
};

// Makes the keys a device's activation needs: 16 random bytes each, written as 32 upper-case
// hexadecimal digits as the document holds keys.
class KeyGenerator {
public:
    explicit KeyGenerator(RandomSource source = fillSecureRandom);

    Result<std::string> newKey() const;

    // Writes every blank key that the activation of the devices `indices` uses, and with `overwrite`
    // every set one too. All keys are drawn before any is written, so a failing source changes nothing.
    Result<KeyGeneration> generate(DeviceList& devices, std::span<const int> indices, bool overwrite) const;

private:
    RandomSource source_;
};

} // namespace velloran
