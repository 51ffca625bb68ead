#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velloran::compiler {
namespace {

using test::readFile;
using test::TempDir;

test::CommandRun run(test::CliCommand command, const TempDir& project) {
    return test::runCommand(command, {project.path().string()});
}

// A hand-written ParGen.xml holding one value the packet forwarder would refuse.
struct RefusedCase {
    const char* name;
    std::string elements;
    std::string named; // the element and its value, as the compiler names them
    std::string checkSays;
};

class RefusedValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValue, CheckFailsAndCompileNamesItAndChangesNoImage) {
    const TempDir project;
    project.write("ParGen.xml", test::parGen(GetParam().elements));
    project.write("bin/bank1.bin", "old bank 1");
    project.write("bin/bank2.bin", "old bank 2");

    const test::CommandRun check = run(cli::runCheck, project);
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find(GetParam().checkSays), std::string::npos) << check.out;

    const test::CommandRun compile = run(cli::runCompile, project);
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_TRUE(compile.err.starts_with("velloran-cli: ParGen.xml: " + GetParam().named + " is not"))
        << compile.err;
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), "old bank 1");
    EXPECT_EQ(readFile(project.path() / "bin" / "bank2.bin"), "old bank 2");

    const test::CommandRun conftext = run(cli::runConftext, project);
    EXPECT_EQ(conftext.exitCode, 1);
    EXPECT_EQ(conftext.out, "");
    EXPECT_EQ(conftext.err, compile.err);
}

std::string server(const char* element, const char* text) {
    return std::string("<") + element + ">" + text + "</" + element + ">";
}

std::string us915SubBand(const char* text) {
    return "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>" + server("LoRaWAN_Frequency_Sub_Band", text);
}

const std::string NotAHost = "Error LoRaWAN!! Server Address must be a host name or an IP address";
const std::string NotASubBand = "is not a US915 sub-band from 1 to 8";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedValue,
    ::testing::Values(
        RefusedCase{"EmptyHost", server("LoRaWAN_Server_Address", ""), R"(LoRaWAN_Server_Address "")",
                    NotAHost},
        RefusedCase{"HostWithBlanks", server("LoRaWAN_Server_Address", " lns.example.org "),
                    R"(LoRaWAN_Server_Address " lns.example.org ")", NotAHost},
        RefusedCase{"HostWithQuote", server("LoRaWAN_Server_Address", "lns&quot;x"),
                    R"(LoRaWAN_Server_Address "lns"x")", NotAHost},
        RefusedCase{"PortUpZero", server("LoRaWAN_Server_Port_Up", "0"), R"(LoRaWAN_Server_Port_Up "0")",
                    "Error LoRaWAN!! Server Port Up must be between 1 and 65535"},
        RefusedCase{"PortDownHexadecimal", server("LoRaWAN_Server_Port_Down", "0x6A4"),
                    R"(LoRaWAN_Server_Port_Down "0x6A4")",
                    "Error LoRaWAN!! Server Port Down must be between 1 and 65535"},
        RefusedCase{"PortDownSigned", server("LoRaWAN_Server_Port_Down", "+1700"),
                    R"(LoRaWAN_Server_Port_Down "+1700")",
                    "Error LoRaWAN!! Server Port Down must be between 1 and 65535"},
        RefusedCase{"KeepAliveBeyondAnHour", server("LoRaWAN_KeepAlive_Interval", "3601"),
                    R"(LoRaWAN_KeepAlive_Interval "3601")",
                    "Error LoRaWAN!! Keep Alive Interval must be between 1 and 3600 seconds"},
        RefusedCase{"KeepAliveEmpty", server("LoRaWAN_KeepAlive_Interval", ""),
                    R"(LoRaWAN_KeepAlive_Interval "")",
                    "Error LoRaWAN!! Keep Alive Interval must be between 1 and 3600 seconds"},
        RefusedCase{"SubBandZero", us915SubBand("0"), R"(LoRaWAN_Frequency_Sub_Band "0")", NotASubBand},
        RefusedCase{"SubBandNine", us915SubBand("9"), R"(LoRaWAN_Frequency_Sub_Band "9")", NotASubBand},
        // stored in one byte it would read as sub-band 1
        RefusedCase{"SubBand257", us915SubBand("257"), R"(LoRaWAN_Frequency_Sub_Band "257")", NotASubBand},
        RefusedCase{"SubBandHexadecimalNine", us915SubBand("$9"), R"(LoRaWAN_Frequency_Sub_Band "$9")",
                    NotASubBand}),
    test::CaseName{});

// Documents the compiler still takes: missing elements read as their defaults, and a sub-band
// matters only where the band has one.
struct AcceptedCase {
    const char* name;
    std::string elements;
};

class AcceptedValue : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedValue, Compiles) {
    test::compiledImages({test::parGen(GetParam().elements), std::nullopt});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedValue,
    ::testing::Values(
        AcceptedCase{"NoElements", ""},
        AcceptedCase{"Us915WithoutSubBand", "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>"},
        AcceptedCase{"Us915EmptySubBandReadsAsOne", us915SubBand("")},
        AcceptedCase{"Us915SubBandNotANumberReadsAsOne", us915SubBand("abc")},
        AcceptedCase{"Us915HexadecimalEight", us915SubBand("$8")},
        AcceptedCase{"Eu868HasNoSubBand", server("LoRaWAN_Frequency_Sub_Band", "9")},
        AcceptedCase{"LowerCaseBandCompilesAsEu868",
                     "<LoRaWAN_RF_Band>us915</LoRaWAN_RF_Band>" + server("LoRaWAN_Frequency_Sub_Band", "9")},
        AcceptedCase{"EndNodeTakesTheDefaultServer",
                     "<LoRaWAN_Mode>End Node</LoRaWAN_Mode>" + server("LoRaWAN_Server_Port_Up", "0")}),
    test::CaseName{});

TEST(RefusedValue, CheckAllListsTheSubBandAfterTheEditorsFailures) {
    const TempDir project;
    project.write("ParGen.xml", test::parGen(us915SubBand("9") + server("LoRaWAN_Server_Port_Up", "0") +
                                             server("MODBUS_SLAVE_IDDEVICE", "0")));
    std::ostringstream out, err;
    EXPECT_EQ(cli::runCheck({"--all", project.path().string()}, out, err), 1);
    EXPECT_EQ(out.str(),
              "Error LoRaWAN!! Server Port Up must be between 1 and 65535\n"
              "Error Modbus Slave!! ID Device must be between 1 and 247\n"
              "ParGen.xml: LoRaWAN_Frequency_Sub_Band \"9\" is not a US915 sub-band from 1 to 8, so "
              "the packet forwarder would not start its radios\n");
}

} // namespace
} // namespace velloran::compiler
