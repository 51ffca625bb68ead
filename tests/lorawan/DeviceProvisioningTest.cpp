#include "GatewayXml.h"
#include "cli/Commands.h"
#include "compiler/BankCompiler.h"
#include "lorawan/DeviceAddressRange.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayDocument.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>

namespace velloran {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::runCommand;
using test::TempDir;

// The Things Stack's end-device CSV of `count` devices activated over the air, as the network server's
// console exports it: no device address, no session.
std::string theThingsStackSheet(int count) {
    std::string sheet =
        "id;dev_eui;join_eui;name;frequency_plan_id;lorawan_version;lorawan_phy_version;app_key\n";
    for (int i = 0; i < count; ++i) {
        char row[200];
        std::snprintf(row, sizeof row,
                      "meter-%04d;70B3D57ED0%06X;70B3D57ED0000000;Meter %d;EU_863_870_TTN;MAC_V1_0_3;"
                      "PHY_V1_0_3_REV_A;2B7E151628AED2A6ABF71588%08X\n",
                      i, i, i, i);
        sheet += row;
    }
    return sheet;
}

struct Project {
    TempDir dir;
    std::string path() const { return dir.path().string(); }
    std::string document() const { return test::readFile(dir.path() / GatewayFileName); }
    DeviceList devices() const {
        DeviceList devices;
        EXPECT_TRUE(Load_Configuration(devices, dir.path() / GatewayFileName, true).complete());
        return devices;
    }
    void netId(const std::string& netId) const {
        dir.write("ParGen.xml", test::parGenXml("<LoRaWAN_NetID>" + netId + "</LoRaWAN_NetID>"));
    }
};

TEST(OtaaSheet, AThousandDevicesImportAsTheyAreCompileAndImportAgainUnchanged) {
    const Project project;
    const fs::path sheet = project.dir.write("tts.csv", theThingsStackSheet(1000));
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.path(), sheet.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "0 devices updated, 1000 added; the list holds 1000 devices\n"
              "1000 Device Addresses assigned from 00000000-01FFFFFF, the addresses of NetID 000000\n");
    const DeviceList devices = project.devices();
    std::set<std::string> addresses;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(devices[i].ActMethod, ActMethodOTAA);
        char expected[9];
        std::snprintf(expected, sizeof expected, "%08X", i + 1); // in sheet order, from 00000001
        EXPECT_EQ(devices[i].DevAdd, expected) << "device " << i + 1;
        addresses.insert(devices[i].DevAdd);
    }
    EXPECT_EQ(addresses.size(), 1000u);

    const auto refusals = compiler::BankCompiler(project.dir.path()).check();
    ASSERT_TRUE(refusals) << test::englishText(refusals.error());
    EXPECT_TRUE(refusals.value().empty()) << test::englishText(refusals.value().front());

    const std::string before = project.document();
    const CommandRun again = runCommand(cli::runDevices, {"import", project.path(), sheet.string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "1000 devices updated, 0 added; the list holds 1000 devices\n");
    EXPECT_EQ(project.document(), before);
}

TEST(OtaaSheet, NoAssignKeepsTheRefusalOfADeviceWithoutAnAddress) {
    const Project project;
    const fs::path sheet = project.dir.write("tts.csv", theThingsStackSheet(1));
    const CommandRun imported =
        runCommand(cli::runDevices, {"import", project.path(), sheet.string(), "--no-assign"});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_NE(imported.err.find("line 2: Error Device 1!! Device Address must have 4 bytes (8 characters)"),
              std::string::npos)
        << imported.err;
    EXPECT_FALSE(fs::exists(project.dir.path() / GatewayFileName));
}

TEST(OtaaSheet, TheAddressesAreTheProjectsNetIds) {
    const Project project;
    project.netId("000013");
    const fs::path sheet = project.dir.write("tts.csv", theThingsStackSheet(2));
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.path(), sheet.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(project.devices()[1].DevAdd, "26000002");
}

// Type 7 has 127 addresses to give: the rows past them are named with the range, not as rows without
// an address, and nothing is written.
TEST(OtaaSheet, ARangeTooSmallNamesTheRowsItHasNoAddressFor) {
    const Project project;
    project.netId("E00001");
    const fs::path sheet = project.dir.write("tts.csv", theThingsStackSheet(128));
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.path(), sheet.string()});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(imported.err, "velloran-cli: " + sheet.string() +
                                ", line 129: Error Device 128!! No Device Address of NetID E00001 "
                                "(FE000080-FE0000FF) is free\n"
                                "velloran-cli: " +
                                sheet.string() + ": 1 rows cannot be imported; nothing was changed\n");
    EXPECT_FALSE(fs::exists(project.dir.path() / GatewayFileName));
}

TEST(OtaaSheet, ANetIdThatIsNoneIsNamedUnlessNoAddressIsToBeAssigned) {
    const Project project;
    project.netId("13");
    const fs::path sheet = project.dir.write(
        "devices.csv", "dev_eui;join_eui;app_key;dev_addr\n"
                       "70B3D57ED0000001;0000000000000001;000102030405060708090A0B0C0D0E0F;26011BDA\n");
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.path(), sheet.string()});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(
        imported.err,
        "velloran-cli: NetID \"13\" must have 6 hexadecimal digits: no Device Address can be assigned\n");
    EXPECT_EQ(runCommand(cli::runDevices, {"import", project.path(), sheet.string(), "--no-assign"}).exitCode,
              0);
}

// An ABP device without keys and an OTAA device with its key; no key ever reaches the output.
struct KeysProject : Project {
    KeysProject() {
        const auto abp = test::with(test::with(test::CompleteDevice, "NetworkSessionKey", ""),
                                    "ApplicationSessionKey", "");
        const auto otaa =
            test::with(test::with(test::with(test::CompleteDevice, "DeviceEUI", "70B3D57ED0000002"),
                                  "ActivationMethod", std::string(ActMethodOTAA)),
                       "DeviceAddress", "26011BDB");
        dir.write(GatewayFileName, test::gatewayXml(test::deviceXml(abp) + test::deviceXml(otaa)));
    }
};

// 32 hexadecimal digits in a row, as a key would be printed. Counted by hand: std::regex draws a
// false maybe-uninitialized warning from GCC 12 in the sanitizer build.
bool holdsKeyDigits(std::string_view text) {
    std::size_t run = 0;
    for (const char c : text) {
        run = std::isxdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run == 32)
            return true;
    }
    return false;
}

bool showsAKey(const CommandRun& run) {
    return holdsKeyDigits(run.out) || holdsKeyDigits(run.err);
}

TEST(DeviceKeys, GenerateFillsWhatIsMissingAndOverwriteReplacesTheRest) {
    const KeysProject project;
    const CommandRun filled = runCommand(cli::runDevices, {"keys", project.path(), "--generate"});
    ASSERT_EQ(filled.exitCode, 0) << filled.err;
    EXPECT_EQ(filled.out, "2 keys generated for 1 devices (0 of them replacing a key); 1 keys kept\n");
    EXPECT_FALSE(showsAKey(filled));
    const DeviceList after = project.devices();
    EXPECT_EQ(after[0].NetSessKey.size(), 32u);
    EXPECT_EQ(after[0].AppSessKey.size(), 32u);
    EXPECT_EQ(after[1].AppKey, "202122232425262728292A2B2C2D2E2F") << "kept";

    const CommandRun replaced =
        runCommand(cli::runDevices, {"keys", project.path(), "--generate", "--overwrite"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "3 keys generated for 2 devices (3 of them replacing a key); 0 keys kept\n");
    EXPECT_FALSE(showsAKey(replaced));
    const DeviceList last = project.devices();
    EXPECT_NE(last[0].NetSessKey, after[0].NetSessKey);
    EXPECT_NE(last[1].AppKey, after[1].AppKey);
}

TEST(DeviceKeys, WithoutGenerateOrAProjectNothingIsWritten) {
    const KeysProject project;
    const std::string before = project.document();
    EXPECT_EQ(runCommand(cli::runDevices, {"keys", project.path()}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runDevices, {"keys", project.path(), "--generate", "--force"}).exitCode, 2);
    EXPECT_EQ(
        runCommand(cli::runDevices, {"keys", (project.dir.path() / "none").string(), "--generate"}).exitCode,
        2);
    EXPECT_EQ(project.document(), before);
}

} // namespace
} // namespace velloran
