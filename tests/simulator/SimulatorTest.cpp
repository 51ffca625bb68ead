// The simulator over a hand-written project (data/plant): every expected register and verdict below is
// worked out by hand from the project's rules, not taken from the simulator.

#include "compiler/Banks.h"
#include "simulator/SimulatedProject.h"
#include "simulator/SimulationText.h"
#include "support/CaseName.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velloran::simulator {
namespace {

const std::filesystem::path Plant = std::filesystem::path(VELLORAN_TEST_DATA) / "plant";
using Registers = std::map<int, std::uint16_t>;

Simulator plantSimulator(ByteOrder order = ByteOrder::HighFirst) {
    auto project = simulateProject(Plant, order);
    EXPECT_TRUE(project.ok());
    return std::move(project.value().simulator);
}

Registers nonZero(const DataArea& area) {
    Registers registers;
    for (int index = 0; index < DataArea::Registers; ++index)
        if (area.registerValue(index) != 0)
            registers[index] = area.registerValue(index);
    return registers;
}

std::string outcomes(const UplinkResult& result) {
    static const char* Names[] = {"applied", "disabled", "port", "short-test", "test", "short-bytes"};
    std::string text;
    for (const RuleVerdict& verdict : result.verdicts)
        text += (text.empty() ? "" : " ") + std::string(Names[static_cast<int>(verdict.outcome)]);
    return text;
}

struct UplinkCase {
    std::string name;
    std::string uplink;   // DEVEUI:PORT:HEX
    std::string outcomes; // each uplink rule of the device in table order
    Registers registers;  // every register that is not zero afterwards
};

class PlantUplink : public ::testing::TestWithParam<UplinkCase> {};

// Meter A (device 1) on port 2: rule 1 tests byte 0 = 01 and copies bytes 1-4 to bytes 0-3, rule 2
// tests byte 0 = 02 and copies bytes 1-2 to bytes 10-11, rule 3 copies byte 0 to byte 21, rule 4 is
// disabled; port 3: rule 5 tests "OK" at 0 and copies bytes 2-4 to 30-32; port 4: rule 6 copies
// bytes 0-5 to 40-45. Meter B (device 3) copies bytes 0-1 on port 2 to bytes 50-51.
const UplinkCase UplinkCases[] = {
    {"HexTestPassesTwoRulesOnOnePort",
     "70B3D57ED0000001:2:01AABBCCDD",
     "applied test applied disabled port port",
     {{0, 0xAABB}, {1, 0xCCDD}, {10, 0x0001}}},
    {"OtherHexTestPasses",
     "70B3D57ED0000001:2:021122",
     "test applied applied disabled port port",
     {{5, 0x1122}, {10, 0x0002}}},
    {"TestPassesBytesShort",
     "70B3D57ED0000001:2:01AABB",
     "short-bytes test applied disabled port port",
     {{10, 0x0001}}},
    {"EmptyPayload", "70B3D57ED0000001:2:", "short-test short-test short-bytes disabled port port", {}},
    {"CharacterTestPasses",
     "70B3D57ED0000001:3:4F4B010203",
     "port port port disabled applied port",
     {{15, 0x0102}, {16, 0x0300}}},
    {"CharacterTestKeepsCase", "70B3D57ED0000001:3:6F6B010203", "port port port disabled test port", {}},
    {"PayloadShortForTest", "70B3D57ED0000001:3:4F", "port port port disabled short-test port", {}},
    {"PayloadShortForBytes", "70B3D57ED0000001:4:0102030405", "port port port disabled port short-bytes", {}},
    {"LongerPayloadApplies",
     "70B3D57ED0000001:4:0102030405060708",
     "port port port disabled port applied",
     {{20, 0x0102}, {21, 0x0304}, {22, 0x0506}}},
    {"LowerCaseEuis", "70b3d57ed0000003:2:1234", "applied", {{25, 0x1234}}},
    {"NoRuleOnPort", "70B3D57ED0000003:9:1234", "port", {}},
    {"DisabledDevice", "70B3D57ED0000002:2:0102", "", {}},
    {"UnknownDevice", "0000000000000009:2:0102", "", {}},
};

TEST_P(PlantUplink, AppliesTheRulesOfItsDeviceAndPort) {
    const UplinkCase& row = GetParam();
    Simulator simulator = plantSimulator();
    const auto uplink = uplinkOfText(row.uplink);
    ASSERT_TRUE(uplink);
    const UplinkResult result = simulator.applyUplink(*uplink);
    EXPECT_EQ(outcomes(result), row.outcomes);
    EXPECT_EQ(nonZero(simulator.area()), row.registers);
    Registers changed;
    for (const RegisterChange& change : result.registers) {
        EXPECT_EQ(change.before, 0);
        changed[change.index] = change.after;
    }
    EXPECT_EQ(changed, row.registers);
}

INSTANTIATE_TEST_SUITE_P(Simulator, PlantUplink, ::testing::ValuesIn(UplinkCases), test::CaseName());

TEST(Simulator, NamesTheDisabledDeviceAndRulesFromTheDocument) {
    Simulator simulator = plantSimulator();
    const auto disabled = simulator.applyUplink(*uplinkOfText("70B3D57ED0000002:2:0102"));
    EXPECT_EQ(uplinkLines(simulator, disabled)[1],
              (MessageText{msg::SimDeviceDisabled, {std::int64_t{2}, "Spare"}}));
    const auto known = simulator.applyUplink(*uplinkOfText("70B3D57ED0000001:3:4F4B010203"));
    EXPECT_EQ(uplinkLines(simulator, known)[5],
              (MessageText{msg::SimRuleDisabled, {std::int64_t{4}, "old"}}));
    EXPECT_EQ(uplinkLines(simulator, known)[2],
              (MessageText{msg::SimRuleOtherPort, {std::int64_t{1}, "energy", std::int64_t{2}}}));
}

TEST(Simulator, ChangesCarryTheOldValueAndLaterFramesOverwrite) {
    Simulator simulator = plantSimulator();
    simulator.applyUplink(*uplinkOfText("70B3D57ED0000003:2:1234"));
    const auto second = simulator.applyUplink(*uplinkOfText("70B3D57ED0000003:2:1299"));
    ASSERT_EQ(second.registers.size(), 1u);
    EXPECT_EQ(second.registers[0].index, 25);
    EXPECT_EQ(second.registers[0].before, 0x1234);
    EXPECT_EQ(second.registers[0].after, 0x1299);
    EXPECT_TRUE(simulator.applyUplink(*uplinkOfText("70B3D57ED0000003:2:1299")).registers.empty());
}

TEST(Simulator, SwappedHalvesPutByte2kLow) {
    Simulator simulator = plantSimulator(ByteOrder::LowFirst);
    simulator.applyUplink(*uplinkOfText("70B3D57ED0000003:2:1234"));
    EXPECT_EQ(nonZero(simulator.area()), (Registers{{25, 0x3412}}));
}

std::vector<std::string> payloads(const std::vector<Downlink>& downlinks) {
    std::vector<std::string> texts;
    for (const Downlink& downlink : downlinks)
        texts.push_back(hexOfBytes(downlink.payload));
    return texts;
}

// Meter A: downlink rule 1 (port 5, On Change) sends bytes 100-101 from payload byte 1, rule 2 (port
// 6, On CMD) byte 102; Meter B: rule 1 (port 7, On Timer 1000 ms) bytes 50-51.
TEST(Simulator, RegisterWritesYieldDownlinksOnChangeOnly) {
    Simulator simulator = plantSimulator();
    const std::uint16_t setPoint[] = {0xBEEF};
    const auto changed = simulator.writeRegisters(50, setPoint);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].cause, DownlinkCause::Change);
    EXPECT_EQ(simulator.image().rules[static_cast<std::size_t>(changed[0].rule)].port, 5);
    EXPECT_EQ(payloads(changed), std::vector<std::string>{"00 BE EF"});
    EXPECT_TRUE(simulator.writeRegisters(50, setPoint).empty()) << "the same value changes nothing";
    const std::uint16_t reset[] = {0x7700};
    EXPECT_TRUE(simulator.writeRegisters(51, reset).empty()) << "the On CMD rule waits for its command";
    EXPECT_EQ(payloads(simulator.command(0, 6)), std::vector<std::string>{"77"});
    EXPECT_TRUE(simulator.command(0, 5).empty());
}

TEST(Simulator, TimerDownlinksComeOncePerElapsedCycle) {
    Simulator simulator = plantSimulator();
    simulator.applyUplink(*uplinkOfText("70B3D57ED0000003:2:ABCD"));
    EXPECT_TRUE(simulator.advanceTime(999).empty());
    EXPECT_EQ(payloads(simulator.advanceTime(1)), std::vector<std::string>{"AB CD"});
    EXPECT_EQ(payloads(simulator.advanceTime(2500)).size(), 1u) << "cycles that passed unseen send once";
    EXPECT_TRUE(simulator.advanceTime(499).empty());
    EXPECT_EQ(payloads(simulator.advanceTime(1)).size(), 1u);
}

TEST(Simulator, RefusesAnImageWhoseTablesRunPastItsEnd) {
    auto banks = compiler::Compile_Banks(Plant);
    ASSERT_TRUE(banks.ok());
    const std::string& bank2 = banks.value().bank2;
    EXPECT_TRUE(readConverterImage(bank2).ok());
    const auto cut = readConverterImage(std::string_view(bank2).substr(0, 36 + 96 * 50));
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().message, msg::SimImageInconsistent);
}

struct TextCase {
    std::string name;
    std::string text;
    bool valid;
    std::string eui;
    int port;
    std::string payload;
};

class UplinkText : public ::testing::TestWithParam<TextCase> {};

const TextCase TextCases[] = {
    {"Whole", "70B3D57ED0000001:2:0aFF", true, "70B3D57ED0000001", 2, "0A FF"},
    {"ShortEuiPadded", "1234:65535:", true, "0000000000001234", 65535, ""},
    {"OddPayload", "70B3D57ED0000001:2:0AF", false, "", 0, ""},
    {"PortTooLarge", "70B3D57ED0000001:65536:00", false, "", 0, ""},
    {"EuiTooLong", "70B3D57ED00000011:2:00", false, "", 0, ""},
    {"NotHex", "70B3D57ED000000G:2:00", false, "", 0, ""},
    {"NoPayloadPart", "70B3D57ED0000001:2", false, "", 0, ""},
};

TEST_P(UplinkText, ReadsDeviceEuiPortAndPayload) {
    const TextCase& row = GetParam();
    const auto uplink = uplinkOfText(row.text);
    ASSERT_EQ(uplink.has_value(), row.valid);
    if (!uplink)
        return;
    EXPECT_EQ(uplink->deviceEui, row.eui);
    EXPECT_EQ(uplink->port, row.port);
    EXPECT_EQ(hexOfBytes(uplink->payload), row.payload);
}

INSTANTIATE_TEST_SUITE_P(Simulator, UplinkText, ::testing::ValuesIn(TextCases), test::CaseName());

} // namespace
} // namespace velloran::simulator
