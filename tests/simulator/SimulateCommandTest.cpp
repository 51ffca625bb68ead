#include "cli/Commands.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velloran::cli {
namespace {

const std::string Plant = std::string(VELLORAN_TEST_DATA) + "/plant";

// The JSON a script reads: every step with its verdicts and changes, then all 768 registers. The
// values are those of the plant project's rules, worked out by hand.
TEST(SimulateCommand, JsonHoldsEveryStepAndEveryRegister) {
    const auto run =
        test::runCommand(runSimulate, {Plant, "--json", "--uplink", "70B3D57ED0000003:2:1234", "--write",
                                       "50=0xBEEF,7", "--command", "70B3D57ED0000001:6", "--swap-bytes"});
    ASSERT_EQ(run.exitCode, ExitSuccess) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["byteOrder"], "low-first");
    EXPECT_EQ(json["diagnosticStart"], 1400);
    const auto& events = json["events"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["device"]["device"], 3);
    EXPECT_EQ(events[0]["rules"][0]["outcome"], "applied");
    EXPECT_EQ(events[0]["registers"], nlohmann::json::parse(R"([{"register":25,"before":0,"after":13330}])"));
    // register 50 holds bytes 100 (low half when swapped) and 101: EF BE; register 51 byte 102 = 07
    EXPECT_EQ(events[1]["downlinks"][0]["payload"], "00 EF BE");
    EXPECT_EQ(events[1]["downlinks"][0]["cause"], "change");
    EXPECT_EQ(events[2]["downlinks"][0]["payload"], "07");
    const auto& registers = json["registers"];
    ASSERT_EQ(registers.size(), 768u);
    for (std::size_t index = 0; index < registers.size(); ++index) {
        const int expected = index == 25 ? 0x3412 : index == 50 ? 0xBEEF : index == 51 ? 7 : 0;
        EXPECT_EQ(registers[index], expected) << "register " << index;
    }
}

TEST(SimulateCommand, RefusesAWritePastTheLastRegister) {
    const auto run = test::runCommand(runSimulate, {Plant, "--write", "767=1,2"});
    EXPECT_EQ(run.exitCode, ExitUsageOrUnreadable);
    EXPECT_NE(run.err.find("\"767=1,2\" is not a register write"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

} // namespace
} // namespace velloran::cli
