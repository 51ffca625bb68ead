#include "cli/Commands.h"
#include "common/FileReading.h"
#include "common/SingleFileSave.h"
#include "common/XmlFile.h"
#include "lorawan/Csv.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayValidation.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace velloran {
namespace {

// A failure as the code that meets it makes it, and the exit code the command line gives for it.
struct ExitCase {
    const char* name;
    std::function<Failure(const test::TempDir&)> make;
    int exitCode;
};

class FailureExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(FailureExitCodes, FollowTheKindTheFailureWasMadeWith) {
    const test::TempDir dir;
    dir.write("a-file", "x");
    const Failure failure = GetParam().make(dir);
    std::ostringstream err;
    EXPECT_EQ(cli::reportFailure(err, failure), GetParam().exitCode) << err.str();
    EXPECT_TRUE(err.str().starts_with("velloran-cli: ")) << err.str();
}

Failure gatewayStop(const test::TempDir& dir, const std::string& document) {
    DeviceList devices;
    return *Load_Configuration(devices, dir.write("LoRaWAN_Gateway.xml", document), true).stopped;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureExitCodes,
    ::testing::Values(
        ExitCase{"MissingFile", [](const auto& dir) { return readWholeFile(dir.path() / "absent").error(); },
                 2},
        ExitCase{"FolderReadAsFile", [](const auto& dir) { return readWholeFile(dir.path()).error(); }, 2},
        ExitCase{"XmlNotWellFormed",
                 [](const auto& dir) { return *loadXmlFile(dir.write("bad.xml", "<a><b></a>")).parseError; },
                 2},
        ExitCase{"DeviceAttributeMissing",
                 [](const auto& dir) {
                     return gatewayStop(dir, "<LoRaWAN_Gateway><LoRaWAN_Devices_List><LoRaWAN_Device/>"
                                             "</LoRaWAN_Devices_List></LoRaWAN_Gateway>");
                 },
                 2},
        ExitCase{"CsvQuoteNotClosed", [](const auto&) { return readCsv("a;b\n\"x;y\n", "l.csv").error(); },
                 2},
        ExitCase{"DeviceCheck",
                 [](const auto&) {
                     DeviceList devices;
                     devices[0].DeviceEUI = "70B3D57ED000000G";
                     return *Check_Data(devices, true, {});
                 },
                 1},
        ExitCase{
            "WriteUnderAFile",
            [](const auto& dir) { return writeFileAtomically(dir.path() / "a-file" / "out", "x").error(); },
            1}),
    test::CaseName{});

} // namespace
} // namespace velloran
