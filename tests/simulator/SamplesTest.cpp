#include "simulator/ProjectSamples.h"
#include "simulator/SimulatedProject.h"
#include "support/CaseName.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

namespace velloran::simulator {
namespace {

using Arg = std::int64_t;
const std::filesystem::path Plant = std::filesystem::path(VELLORAN_TEST_DATA) / "plant";

TEST(Samples, ReadTheUplinkAndTheExpectedRegisters) {
    const auto samples =
        readSamples("Payload;Port;DeviceEUI;Registers\n01 02;10;ABC;7=0x0102  8=65535\n", "s.csv");
    ASSERT_TRUE(samples.ok());
    ASSERT_EQ(samples.value().size(), 1u);
    const Sample& sample = samples.value()[0];
    EXPECT_EQ(sample.line, 2);
    EXPECT_EQ(sample.uplink.deviceEui, "0000000000000ABC");
    EXPECT_EQ(sample.uplink.port, 10);
    EXPECT_EQ(sample.uplink.payload, std::string("\x01\x02"));
    const std::vector<std::pair<int, std::uint16_t>> expected{{7, 0x0102}, {8, 0xFFFF}};
    EXPECT_EQ(sample.expected, expected);
}

struct BadSample {
    std::string name;
    std::string row;
    Failure failure;
};

class BadSampleRow : public ::testing::TestWithParam<BadSample> {};

const BadSample BadSamples[] = {
    {"PayloadNotHex", "70B3D57ED0000001;2;0G;", {msg::SampleBadUplink, {"s.csv", Arg{3}}}},
    {"PortMissing", "70B3D57ED0000001;;00;", {msg::SampleBadUplink, {"s.csv", Arg{3}}}},
    {"RegisterPastTheArea",
     "70B3D57ED0000001;2;00;768=1",
     {msg::SampleBadExpectation, {"s.csv", Arg{3}, "768=1"}}},
    {"ValueTooLarge",
     "70B3D57ED0000001;2;00;1=65536",
     {msg::SampleBadExpectation, {"s.csv", Arg{3}, "1=65536"}}},
    {"NoEqualsSign", "70B3D57ED0000001;2;00;1 2", {msg::SampleBadExpectation, {"s.csv", Arg{3}, "1"}}},
};

TEST_P(BadSampleRow, IsRefusedNamingItsLine) {
    const std::string text =
        "DeviceEUI;Port;Payload;Registers\n70B3D57ED0000001;2;00;\n" + GetParam().row + "\n";
    const auto samples = readSamples(text, "s.csv");
    ASSERT_FALSE(samples.ok());
    EXPECT_EQ(samples.error(), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(Samples, BadSampleRow, ::testing::ValuesIn(BadSamples), test::CaseName());

// The samples run on one data area in order, as frames reach the converter: the second sample sees
// the registers the first filled.
TEST(Samples, RunInOrderAndNameEachRegisterThatDiffers) {
    auto project = simulateProject(Plant, ByteOrder::HighFirst);
    ASSERT_TRUE(project.ok());
    const auto samples = readSamples("DeviceEUI;Port;Payload;Registers\n"
                                     "70B3D57ED0000003;2;1234;25=0x1234\n"
                                     "70B3D57ED0000001;2;021122;25=0x1234 5=0x1122 10=0x0003 11=7\n",
                                     "s.csv");
    ASSERT_TRUE(samples.ok());
    const SampleRun run = runSamples(project.value().simulator, samples.value());
    EXPECT_EQ(run.samples, 2);
    EXPECT_EQ(run.failed, 1);
    const std::vector<Failure> differences{
        {msg::SampleRegisterDiffers, {Arg{2}, Arg{3}, Arg{10}, "0x0002", "0x0003"}},
        {msg::SampleRegisterDiffers, {Arg{2}, Arg{3}, Arg{11}, "0x0000", "0x0007"}},
    };
    EXPECT_EQ(run.differences, differences);
}

} // namespace
} // namespace velloran::simulator
