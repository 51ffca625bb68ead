#include "lorawan/DeviceAddressAssignment.h"
#include "lorawan/DeviceAddressRange.h"
#include "lorawan/GatewayDocument.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace velloran {
namespace {

// Each range worked out by hand: the prefix of `type` ones and a zero, then the NetID's lowest NwkID
// bits, then NwkAddr from all zeros to all ones.
struct RangeCase {
    const char* name;
    const char* netId;
    std::uint32_t first;
    std::uint32_t last;
};

class NetIdRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NetIdRange, IsPrefixNwkIdThenEveryNwkAddr) {
    const auto range = DeviceAddressRange::ofNetId(GetParam().netId);
    ASSERT_TRUE(range);
    EXPECT_EQ(deviceAddressText(range->first), deviceAddressText(GetParam().first));
    EXPECT_EQ(deviceAddressText(range->last), deviceAddressText(GetParam().last));
}

INSTANTIATE_TEST_SUITE_P(Cases, NetIdRange,
                         ::testing::Values(
                             // 0 | 000000 | 25 bits
                             RangeCase{"PrivateNetworkType0", "000000", 0x00000000, 0x01FFFFFF},
                             // 0 | 010011 | 25 bits: 0010 011x ...
                             RangeCase{"Type0NwkId13", "000013", 0x26000000, 0x27FFFFFF},
                             // 0 | 111111 | 25 bits
                             RangeCase{"Type0HighestNwkId", "00003F", 0x7E000000, 0x7FFFFFFF},
                             // the bits between type and NwkID are reserved in type 0: NwkID 010011 as above
                             RangeCase{"Type0ReservedBitsIgnored", "00FF13", 0x26000000, 0x27FFFFFF},
                             // 0 | 011010 | 25 bits, written in lower case with blanks
                             RangeCase{"LowerCaseWithBlanks", " 00001a ", 0x34000000, 0x35FFFFFF},
                             // 10 | 000001 | 24 bits: 1000 0001 ...
                             RangeCase{"Type1", "200001", 0x81000000, 0x81FFFFFF},
                             // 110 | 000000101 | 20 bits: 1100 0000 0101 ...
                             RangeCase{"Type2", "400005", 0xC0500000, 0xC05FFFFF},
                             // 1110 | 00000000011 | 17 bits: 1110 0000 0000 011x ...
                             RangeCase{"Type3", "600003", 0xE0060000, 0xE007FFFF},
                             // 1111110 | 000000000110101 | 10 bits: 1111 1100 0000 0000 1101 01xx ...
                             RangeCase{"Type6", "C00035", 0xFC00D400, 0xFC00D7FF},
                             // 11111110 | 00000000000000001 | 7 bits: 128 addresses
                             RangeCase{"Type7", "E00001", 0xFE000080, 0xFE0000FF},
                             // 11111110 | 17 ones | 7 bits: the highest range of all
                             RangeCase{"Type7HighestNwkId", "FFFFFF", 0xFEFFFF80, 0xFEFFFFFF}),
                         test::CaseName{});

TEST(NetIdRange, OnlySixHexadecimalDigitsNameANetId) {
    for (const char* text : {"", "00000", "0000000", "00000G", "0x0000", "00 000"})
        EXPECT_FALSE(DeviceAddressRange::ofNetId(text)) << '"' << text << '"';
}

TEST(DeviceAddressText, EightDigitsBothWays) {
    EXPECT_EQ(deviceAddressText(0x00000001), "00000001");
    EXPECT_EQ(deviceAddressText(0x26011BDA), "26011BDA");
    EXPECT_EQ(deviceAddressOf(" 26011bda "), 0x26011BDAu);
    EXPECT_FALSE(deviceAddressOf("26011BD"));
    EXPECT_FALSE(deviceAddressOf("26011BDAA"));
    EXPECT_FALSE(deviceAddressOf("2601-BDA"));
}

// A device of a table: its activation and address as typed.
struct Typed {
    const char* method; // "ABP", "OTAA" or ""
    const char* address;
};

struct AssignmentCase {
    const char* name;
    std::vector<Typed> devices;
    std::vector<std::string> addresses; // afterwards, device by device
    int assigned;
};

DeviceList listOf(const std::vector<Typed>& typed) {
    DeviceList devices;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        TDeviceLoRa& device = devices[static_cast<int>(i)];
        char eui[40];
        std::snprintf(eui, sizeof eui, "70B3D57ED%07X", static_cast<unsigned>(i));
        device.DeviceEUI = eui;
        const std::string_view method = typed[i].method;
        device.ActMethod = method == "ABP" ? ActMethodABP : method == "OTAA" ? ActMethodOTAA : "";
        device.DevAdd = typed[i].address;
    }
    return devices;
}

class Assignment : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(Assignment, GivesTheLowestFreeAddressesAndChangesNoOther) {
    DeviceList devices = listOf(GetParam().devices);
    const auto result = assignDeviceAddresses(devices, *DeviceAddressRange::ofNetId("000000"));
    EXPECT_EQ(result.assigned, GetParam().assigned);
    EXPECT_TRUE(result.leftWithout.empty());
    for (std::size_t i = 0; i < GetParam().addresses.size(); ++i)
        EXPECT_EQ(devices[static_cast<int>(i)].DevAdd, GetParam().addresses[i]) << "device " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Assignment,
    ::testing::Values(
        AssignmentCase{"EmptyProject", {}, {}, 0},
        // 00000000 reads as no address: never handed out
        AssignmentCase{"FirstDeviceGetsOneNotZero", {{"OTAA", ""}}, {"00000001"}, 1},
        AssignmentCase{"BlanksCountAsNoAddress", {{"OTAA", "  "}}, {"00000001"}, 1},
        AssignmentCase{"TakenByAbpAndOtaaAlike",
                       {{"ABP", "00000001"}, {"OTAA", "00000002"}, {"OTAA", ""}, {"OTAA", ""}},
                       {"00000001", "00000002", "00000003", "00000004"},
                       2},
        AssignmentCase{"GapsFilledInListOrder",
                       {{"OTAA", ""}, {"ABP", " 00000002"}, {"OTAA", ""}, {"OTAA", "00000004"}, {"OTAA", ""}},
                       {"00000001", " 00000002", "00000003", "00000004", "00000005"},
                       3},
        AssignmentCase{"TakenWithBlanksAroundCounts",
                       {{"ABP", " 00000001 "}, {"OTAA", ""}},
                       {" 00000001 ", "00000002"},
                       1},
        AssignmentCase{
            "AddressOutsideTheRangeKept", {{"OTAA", "26011BDA"}, {"OTAA", ""}}, {"26011BDA", "00000001"}, 1},
        AssignmentCase{"MalformedAddressKeptForValidationToRefuse",
                       {{"OTAA", "1234"}, {"OTAA", ""}},
                       {"1234", "00000001"},
                       1},
        AssignmentCase{"AbpWithoutAddressWaitsForTheNetworkServers", {{"ABP", ""}}, {""}, 0},
        AssignmentCase{"NoActivationMethodNoAddress", {{"", ""}}, {""}, 0}),
    test::CaseName{});

// Only the devices the document saves: those before the first blank Device EUI.
TEST(Assignment, DevicesPastTheSavedListTakeNothing) {
    DeviceList devices = listOf({{"OTAA", ""}, {"OTAA", ""}, {"OTAA", "00000001"}});
    devices[1].DeviceEUI = "";
    const auto result = assignDeviceAddresses(devices, *DeviceAddressRange::ofNetId("000000"));
    EXPECT_EQ(result.assigned, 1);
    EXPECT_EQ(devices[0].DevAdd, "00000001") << "the address of a device that is not saved is free";
    EXPECT_EQ(devices[1].DevAdd, "");
}

TEST(Assignment, AThousandDevicesGetDistinctAddressesOfTheRangeAndASecondRunChangesNone) {
    DeviceList devices = listOf(std::vector<Typed>(DeviceList::size(), Typed{"OTAA", ""}));
    devices[500].ActMethod = ActMethodABP;
    devices[500].DevAdd = "26000005"; // taken, inside the range
    const DeviceAddressRange range = *DeviceAddressRange::ofNetId("000013");
    const auto first = assignDeviceAddresses(devices, range);
    EXPECT_EQ(first.assigned, DeviceList::size() - 1);
    std::set<std::string> seen;
    for (const TDeviceLoRa& device : devices) {
        const auto address = deviceAddressOf(device.DevAdd);
        ASSERT_TRUE(address) << device.DevAdd;
        EXPECT_TRUE(range.contains(*address)) << device.DevAdd;
        EXPECT_TRUE(seen.insert(device.DevAdd).second) << device.DevAdd << " twice";
    }
    EXPECT_EQ(devices[0].DevAdd, "26000001");
    EXPECT_EQ(devices[4].DevAdd, "26000006") << "26000005 is device 501's";
    EXPECT_EQ(devices[999].DevAdd, "260003E8");

    const DeviceList before = devices;
    EXPECT_EQ(assignDeviceAddresses(devices, range).assigned, 0);
    EXPECT_TRUE(std::equal(devices.begin(), devices.end(), before.begin()));
}

// Type 7 has 128 addresses, of which NwkAddr 0 is never handed out: 127 devices get one, the rest are
// named, and no device's address changes.
TEST(Assignment, AFullRangeNamesTheDevicesLeftWithoutAnAddress) {
    std::vector<Typed> typed(130, Typed{"OTAA", ""});
    typed[2] = {"ABP", "FE000090"};
    DeviceList devices = listOf(typed);
    const auto result = assignDeviceAddresses(devices, *DeviceAddressRange::ofNetId("E00001"));
    EXPECT_EQ(result.assigned, 126);
    EXPECT_EQ(result.leftWithout, (std::vector<int>{127, 128, 129}));
    EXPECT_EQ(devices[0].DevAdd, "FE000081");
    EXPECT_EQ(devices[2].DevAdd, "FE000090");
    EXPECT_EQ(devices[126].DevAdd, "FE0000FF") << "the range's last address";
    EXPECT_EQ(devices[127].DevAdd, "");
}

} // namespace
} // namespace velloran
