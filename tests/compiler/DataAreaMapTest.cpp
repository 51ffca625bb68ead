#include "compiler/DataAreaMap.h"

#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

namespace velloran::compiler {
namespace {

using test::CommandRun;
using test::device;
using test::gatewayDocument;
using test::readFile;
using test::rule;

const std::filesystem::path MapProject = std::filesystem::path(VELLORAN_TEST_DATA) / "map";

CommandRun runMap(const cli::Arguments& args) {
    return test::runCommand(cli::runMap, args);
}

// The project holds a disabled device and a disabled rule (left out), a device whose rules overlap on
// two ports (no warning), a downlink reading bytes an uplink writes (no warning) and one overlap of two
// devices' uplink rules.
TEST(MapCommand, ListsWhatTheCompiledImageWritesAndReadsByByte) {
    const CommandRun run = runMap({MapProject.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, readFile(MapProject / "map.expected"));
    EXPECT_EQ(run.err, readFile(MapProject / "map-warnings.expected"));
}

TEST(MapCommand, CsvIsTheRegisterListAndStrictFailsOnAWarning) {
    const CommandRun run = runMap({"--csv", MapProject.string(), "--strict"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, readFile(MapProject / "map-csv.expected"));
    EXPECT_EQ(run.err, readFile(MapProject / "map-warnings.expected"));
}

TEST(MapCommand, RefusesWrongArgumentsAndProjectsThatDoNotCompile) {
    EXPECT_EQ(runMap({}).exitCode, 2);
    EXPECT_EQ(runMap({MapProject.string(), "--pdf"}).exitCode, 2);
    EXPECT_EQ(runMap({MapProject.string(), MapProject.string()}).exitCode, 2);
    EXPECT_EQ(runMap({(MapProject / "missing").string()}).exitCode, 2);
    const test::TempDir project;
    test::writeDocuments(
        project,
        {std::nullopt, gatewayDocument(device(
                           R"(Enable="Y")",
                           rule(R"(Enable="Y" Port="1" StartBit="0" NumberBits="1" PositionBit="ten")")))});
    const CommandRun run = runMap({project.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "velloran-cli: Error Device 1, UpLink Rule 1!! Position Byte must be between 0 and 1535\n");
}

// The editor maps its records before they are saved: the text stands in for the project's file, and
// the parameters still come from the project.
TEST(DataAreaMap, ADocumentTextStandsInForTheProjectsFile) {
    const auto map = Data_Area_Map(
        MapProject,
        gatewayDocument(device(R"(Enable="Y" DeviceName="unsaved")",
                               rule(R"(Enable="Y" Port="1" StartBit="0" NumberBits="3" PositionBit="7")"))));
    ASSERT_TRUE(map) << test::englishText(map.error());
    ASSERT_EQ(map.value().entries.size(), 1u);
    const MapEntry& entry = map.value().entries[0];
    EXPECT_EQ(entry.deviceName, "unsaved");
    EXPECT_EQ(std::make_tuple(entry.firstByte, entry.lastByte(), entry.firstRegister(), entry.lastRegister()),
              std::make_tuple(7, 9, 3, 4));
    EXPECT_EQ(map.value().diagnosticStart, 1500);
}

struct WarningCase {
    const char* name;
    std::string devices;
    std::vector<Failure> warnings;
    std::vector<bool> overlaps; // by map row
};

class MapWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(MapWarnings, NameEachConflictOnceAndMarkEveryRuleInvolved) {
    const test::TempDir project;
    test::writeDocuments(project, {std::nullopt, gatewayDocument(GetParam().devices)});
    const auto map = Data_Area_Map(project.path());
    ASSERT_TRUE(map) << test::englishText(map.error());
    EXPECT_EQ(map.value().warnings, GetParam().warnings);
    std::vector<bool> overlaps;
    for (const MapEntry& entry : map.value().entries)
        overlaps.push_back(entry.overlaps);
    EXPECT_EQ(overlaps, GetParam().overlaps);
}

const std::string On = R"(Enable="Y")";
const std::string Off = R"(Enable="N")";

std::string up(int port, int position, int bytes, std::string_view test = "") {
    return rule(R"(Enable="Y" StartBit="0" Port=")" + std::to_string(port) + "\" PositionBit=\"" +
                std::to_string(position) + "\" NumberBits=\"" + std::to_string(bytes) + "\" " +
                std::string(test));
}

std::string down(int position, int bytes) {
    return rule(R"(Enable="Y" Port="3" StartBit="0" PositionBit=")" + std::to_string(position) +
                "\" NumberBits=\"" + std::to_string(bytes) + "\"");
}

Failure overlap(int device1, int rule1, int first1, int last1, int device2, int rule2, int first2,
                int last2) {
    return Failure::warning(msg::MapOverlap, {device1, rule1, first1, last1, device2, rule2, first2, last2});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapWarnings,
    ::testing::Values(
        WarningCase{"TwoDevicesOneByte",
                    device(On, up(1, 10, 4)) + device(On, up(1, 13, 2)),
                    {overlap(1, 1, 10, 13, 2, 1, 13, 14)},
                    {true, true}},
        WarningCase{"AdjacentRules", device(On, up(1, 10, 4)) + device(On, up(1, 14, 2)), {}, {false, false}},
        WarningCase{
            "DisabledDeviceLeftOut", device(On, up(1, 10, 4)) + device(Off, up(1, 10, 4)), {}, {false}},
        WarningCase{"OneDeviceTwoPorts", device(On, up(1, 10, 4) + up(2, 10, 4)), {}, {false, false}},
        WarningCase{"OneDeviceSamePortAndTest",
                    device(On, up(1, 10, 4, R"(StartTest="0" LenTest="1" HexTest="Y" ValueTest="0A")") +
                                   up(1, 12, 4, R"(StartTest="0" LenTest="1" HexTest="Y" ValueTest="0a")")),
                    {Failure::warning(msg::MapOverlapSameFrames, {1, 1, 10, 13, 2, 12, 15, 1})},
                    {true, true}},
        WarningCase{"OneDeviceSamePortOtherTest",
                    device(On, up(1, 10, 4, R"(StartTest="0" LenTest="1" HexTest="Y" ValueTest="0A")") +
                                   up(1, 10, 4, R"(StartTest="0" LenTest="1" HexTest="Y" ValueTest="0B")")),
                    {},
                    {false, false}},
        WarningCase{"DownlinksShareBytes",
                    device(On, "", down(5, 2)) + device(On, "", down(5, 2)),
                    {},
                    {false, false}},
        // rule 2 of device 1 overlaps no earlier rule, and device 2's rule is named with rule 1 only
        WarningCase{"ThirdRuleMarksBoth",
                    device(On, up(1, 0, 2) + up(2, 0, 2)) + device(On, up(1, 1, 1)),
                    {overlap(1, 1, 0, 1, 2, 1, 1, 1)},
                    {true, true, true}},
        WarningCase{"EndsOnTheLastByte", device(On, up(1, 1500, 36)), {}, {false}}),
    test::CaseName{});

} // namespace
} // namespace velloran::compiler
