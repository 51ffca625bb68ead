#include "lorawan/KeyGenerator.h"

#include "support/CaseName.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace velloran {
namespace {

bool isKeyText(const std::string& key) {
    return key.size() == 32 &&
           std::ranges::all_of(key, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

TEST(KeyGenerator, KeysAre32UpperCaseHexadecimalDigitsOfTheSourcesBytesInOrder) {
    const KeyGenerator counting([](std::span<std::uint8_t> bytes) {
        std::uint8_t next = 0x0F;
        for (auto& byte : bytes)
            byte = next += 0x11;
        return Result<void>();
    });
    EXPECT_EQ(counting.newKey().value(), "2031425364758697A8B9CADBECFD0E1F");
}

// 10000 draws of 128 bits from the system's source: a repeat or a malformed key would be a fault of
// ours, not chance.
TEST(KeyGenerator, TheSystemsSourceGivesWellFormedDistinctKeys) {
    const KeyGenerator keys;
    std::set<std::string> seen;
    for (int draw = 0; draw < 10000; ++draw) {
        const auto key = keys.newKey();
        ASSERT_TRUE(key);
        ASSERT_TRUE(isKeyText(key.value())) << key.value();
        ASSERT_TRUE(seen.insert(key.value()).second) << "drawn twice";
    }
    // every digit turns up in every position across so many draws
    for (std::size_t position = 0; position < 32; ++position) {
        std::set<char> digits;
        for (const std::string& key : seen)
            digits.insert(key[position]);
        EXPECT_EQ(digits.size(), 16u) << "position " << position;
    }
}

// A device's keys before and after, by its activation.
struct KeyCase {
    const char* name;
    std::string method;
    std::array<std::string, 3> before; // NetSessKey, AppSessKey, AppKey
    bool overwrite;
    std::array<bool, 3> renewed; // which of the three get a new key
    KeyGeneration report;
};

class KeysByActivation : public ::testing::TestWithParam<KeyCase> {};

const std::string Held = "000102030405060708090A0B0C0D0E0F";

TEST_P(KeysByActivation, FillsTheKeysTheActivationUses) {
    DeviceList devices;
    TDeviceLoRa& device = devices[3];
    device.ActMethod = GetParam().method;
    device.NetSessKey = GetParam().before[0];
    device.AppSessKey = GetParam().before[1];
    device.AppKey = GetParam().before[2];
    const auto generated = KeyGenerator().generate(devices, std::vector<int>{3}, GetParam().overwrite);
    ASSERT_TRUE(generated);
    const std::array<std::string, 3> after = {device.NetSessKey, device.AppSessKey, device.AppKey};
    for (std::size_t k = 0; k < 3; ++k) {
        if (GetParam().renewed[k])
            EXPECT_TRUE(isKeyText(after[k]) && after[k] != GetParam().before[k]) << "key " << k;
        else
            EXPECT_EQ(after[k], GetParam().before[k]) << "key " << k;
    }
    const KeyGeneration& report = generated.value();
    EXPECT_EQ(report.generated, GetParam().report.generated);
    EXPECT_EQ(report.replaced, GetParam().report.replaced);
    EXPECT_EQ(report.kept, GetParam().report.kept);
    EXPECT_EQ(report.devices, GetParam().report.devices);
}

const std::string ABP(ActMethodABP);
const std::string OTAA(ActMethodOTAA);

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysByActivation,
    ::testing::Values(
        KeyCase{"AbpBothSessionKeys", ABP, {"", "", ""}, false, {true, true, false}, {2, 0, 0, 1}},
        KeyCase{"AbpKeyHeldIsKept", ABP, {Held, " ", ""}, false, {false, true, false}, {1, 0, 1, 1}},
        KeyCase{"AbpOverwrite", ABP, {Held, "", ""}, true, {true, true, false}, {2, 1, 0, 1}},
        KeyCase{"OtaaApplicationKeyOnly", OTAA, {"", "", ""}, false, {false, false, true}, {1, 0, 0, 1}},
        KeyCase{"OtaaKeyHeldIsKept", OTAA, {"", "", Held}, false, {false, false, false}, {0, 0, 1, 0}},
        KeyCase{"OtaaOverwrite", OTAA, {"", "", Held}, true, {false, false, true}, {1, 1, 0, 1}},
        KeyCase{"NoActivationNoKey", "", {"", "", ""}, true, {false, false, false}, {0, 0, 0, 0}}),
    test::CaseName{});

TEST(KeyGeneration, OnlyTheDevicesNamedAndEachKeyItsOwn) {
    DeviceList devices;
    for (int i = 0; i < 4; ++i)
        devices[i].ActMethod = ActMethodABP;
    const auto generated = KeyGenerator().generate(devices, std::vector<int>{0, 2}, false);
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated.value().devices, 2);
    EXPECT_NE(devices[0].NetSessKey, devices[0].AppSessKey);
    EXPECT_NE(devices[0].NetSessKey, devices[2].NetSessKey);
    EXPECT_TRUE(devices[1].NetSessKey.empty() && devices[3].AppSessKey.empty());
}

// A source that gives out after some keys: every key is drawn before any is written.
TEST(KeyGeneration, AFailingSourceChangesNothingAndSaysWhy) {
    DeviceList devices;
    devices[0].ActMethod = ActMethodABP;
    devices[1].ActMethod = ActMethodOTAA;
    const DeviceList before = devices;
    int calls = 0;
    const KeyGenerator failing([&calls](std::span<std::uint8_t>) -> Result<void> {
        if (++calls < 3)
            return {};
        return Failure{msg::RandomSourceFailed, {std::string("no entropy")}};
    });
    const auto generated = failing.generate(devices, std::vector<int>{0, 1}, false);
    ASSERT_FALSE(generated);
    EXPECT_EQ(generated.error(), (Failure{msg::RandomSourceFailed, {std::string("no entropy")}}));
    EXPECT_TRUE(std::equal(devices.begin(), devices.end(), before.begin()));
}

TEST(KeyGeneration, DevicesWithKeysAreThoseHoldingAKeyTheirActivationUses) {
    DeviceList devices;
    devices[0].ActMethod = ABP;
    devices[0].AppSessKey = Held;
    devices[1].ActMethod = OTAA;
    devices[1].NetSessKey = Held; // a key OTAA does not use
    devices[2].ActMethod = OTAA;
    devices[2].AppKey = Held;
    devices[3].AppKey = Held; // no activation method
    EXPECT_EQ(devicesWithKeys(devices, std::vector<int>{0, 1, 2, 3}), (std::vector<int>{0, 2}));
}

} // namespace
} // namespace velloran
