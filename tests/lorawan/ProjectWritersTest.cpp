#include "cli/Commands.h"
#include "common/ProjectLock.h"
#include "lorawan/GatewayDocument.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <unistd.h>

namespace velloran {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::readFile;
using test::runCommand;
using test::TempDir;

const fs::path ListProject = fs::path(VELLORAN_TEST_DATA) / "lists";
const std::string DeviceHeader = "Enable;DeviceEUI;JoinEUI;DeviceName;ActivationMethod;NetworkSessionKey;"
                                 "ApplicationSessionKey;ApplicationKey;DeviceAddress;Class;DiagTimeOut\n";

// The example project of three devices, with the parameters a compile reads and two lists that each
// add a device, and one that replaces the rules of the third device.
struct Project {
    TempDir folder;
    std::string dir = folder.path().string();

    Project() {
        folder.write("LoRaWAN_Gateway.xml", readFile(ListProject / "LoRaWAN_Gateway.xml"));
        folder.write("ParGen.xml", readFile(fs::path(VELLORAN_TEST_DATA) / ".." / ".." / "compiler" / "data" /
                                            "one-device" / "ParGen.xml"));
        for (const char* name : {"a", "b"})
            folder.write(std::string(name) + ".csv",
                         DeviceHeader + "Y;70B3D57ED00000" + (name[0] == 'a' ? "AA" : "BB") +
                             ";0000000000000001;" + name +
                             ";Activation by Personalization [ABP];000102030405060708090A0B0C0D0E0F;"
                             "F0E0D0C0B0A090807060504030201000;;260100" +
                             (name[0] == 'a' ? "AA" : "BB") + ";C;60000\n");
        folder.write("rules.csv",
                     "DeviceEUI;Direction;Enable;Port;StartTest;LenTest;HexTest;ValueTest;StartBit;"
                     "NumberBits;PositionBit;Mnemonic;OnChange;OnCommand;OnTimer;Time\n"
                     "70B3D57ED0000003;UpLink;Y;8;;;;;0;2;40;imported;;;;\n");
    }
    std::string file(const char* name) const { return (folder.path() / name).string(); }
    DeviceList devices() const {
        DeviceList devices;
        Load_Configuration(devices, folder.path() / "LoRaWAN_Gateway.xml", true);
        return devices;
    }
};

using Writer = std::function<CommandRun(const Project&)>;

const Writer ImportA = [](const Project& p) {
    return runCommand(cli::runDevices, {"import", p.dir, p.file("a.csv")});
};
const Writer ImportB = [](const Project& p) {
    return runCommand(cli::runDevices, {"import", p.dir, p.file("b.csv")});
};
const Writer ImportRules = [](const Project& p) {
    return runCommand(cli::runRules, {"import", p.dir, p.file("rules.csv")});
};
const Writer Compile = [](const Project& p) { return runCommand(cli::runCompile, {p.dir}); };

struct WritersCase {
    std::string name;
    Writer first;
    Writer second;
    int devices; // in the document once both finished
    bool rulesImported;
};

class ParallelWriters : public ::testing::TestWithParam<WritersCase> {};

// Both writers succeed, and the document holds what each of them wrote, round after round.
TEST_P(ParallelWriters, NeitherLosesTheOthersResult) {
    const WritersCase& c = GetParam();
    for (int round = 0; round < 20; ++round) {
        const Project project;
        auto second = std::async(std::launch::async, c.second, std::cref(project));
        const CommandRun first = c.first(project);
        const CommandRun other = second.get();
        ASSERT_EQ(first.exitCode, 0) << first.err;
        ASSERT_EQ(other.exitCode, 0) << other.err;
        const DeviceList devices = project.devices();
        ASSERT_EQ(savedDeviceCount(devices), c.devices) << "round " << round;
        if (c.rulesImported) {
            EXPECT_EQ(devices[2].UpLinkRules.at(0).Mnemonic, "imported") << "round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ParallelWriters,
    ::testing::Values(WritersCase{"TwoDeviceImports", ImportA, ImportB, 5, false},
                      WritersCase{"DeviceImportBesideRuleImport", ImportA, ImportRules, 4, true},
                      WritersCase{"DeviceImportBesideCompile", ImportA, Compile, 4, false}),
    test::CaseName{});

// A writer that holds the project longer than a second one waits: the second fails, names it, and
// writes nothing.
TEST(ParallelWriters, TheOneWhoWaitsTooLongIsRefusedAndToldWhoHoldsTheProject) {
    const Project project;
    const std::string before = readFile(project.folder.path() / "LoRaWAN_Gateway.xml");
    std::promise<void> release;
    std::promise<void> held;
    std::thread holder([&] {
        const auto lock = ProjectLock::take(project.dir);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    const CommandRun refused = ImportA(project);
    const CommandRun compileRefused = Compile(project);
    release.set_value();
    holder.join();

    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("is being changed by"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("(process " + std::to_string(getpid()) + " on "), std::string::npos)
        << refused.err;
    EXPECT_EQ(compileRefused.exitCode, 1) << compileRefused.err;
    EXPECT_EQ(readFile(project.folder.path() / "LoRaWAN_Gateway.xml"), before);
    EXPECT_FALSE(fs::exists(project.folder.path() / "bin"));
    EXPECT_EQ(ImportA(project).exitCode, 0) << "the lock ends with its holder";
}

TEST(ParallelWriters, AnExportNeverWritesOntoTheProjectsOwnFiles) {
    const Project project;
    const std::string before = readFile(project.folder.path() / "LoRaWAN_Gateway.xml");
    for (const std::string& target : {project.file("LoRaWAN_Gateway.xml"), project.dir + "/./ParGen.xml",
                                      project.file("bin/bank1.bin")}) {
        const CommandRun refused = runCommand(cli::runRules, {"export", project.dir, target});
        EXPECT_EQ(refused.exitCode, 1) << target;
        EXPECT_EQ(refused.err, "velloran-cli: Cannot write \"" + target +
                                   "\": it is one of the project's own files; choose another file\n");
    }
    EXPECT_EQ(readFile(project.folder.path() / "LoRaWAN_Gateway.xml"), before);
    EXPECT_FALSE(fs::exists(project.folder.path() / "bin"));
}

} // namespace
} // namespace velloran
