#include "update/UpdateJob.h"

#include "cli/Commands.h"
#include "common/Workspace.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"
#include "support/NativePath.h"
#include "support/SmallProjectImages.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"
#include "update/UpdaterLocation.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

namespace velloran::update {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Every node of a document in order, one line each: its path of element names and its text.
void outline(pugi::xml_node node, const std::string& path, std::vector<std::string>& lines) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_declaration) {
            lines.push_back(std::string("<?xml version=") + child.attribute("version").value() +
                            " encoding=" + child.attribute("encoding").value() + "?>");
        } else if (child.type() == pugi::node_element) {
            const std::string childPath = path + "/" + child.name();
            lines.push_back(childPath + "=" + child.text().get());
            outline(child, childPath, lines);
        } else if (child.type() != pugi::node_pcdata) {
            lines.push_back(path + ": unexpected node");
        }
    }
}

std::vector<std::string> outlineOfText(const std::string& text) {
    pugi::xml_document document;
    const auto parsed = document.load_string(text.c_str(), pugi::parse_default | pugi::parse_declaration);
    EXPECT_TRUE(parsed) << parsed.description();
    std::vector<std::string> lines;
    outline(document, "", lines);
    return lines;
}

// A hand-written job with the test's folders put in for its placeholders.
std::string expectedJob(const std::string& name, const fs::path& masterDir, const fs::path& projectDir) {
    std::string text = readFile(fs::path(VELLORAN_TEST_DATA) / name);
    for (const auto& [placeholder, dir] :
         {std::pair{"@MASTER@", masterDir}, std::pair{"@PROJECT@", projectDir}})
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder)) {
            // "@MASTER@/Sim8140.sim" becomes the file's path as the system writes it
            const auto rest = at + std::strlen(placeholder);
            const auto end = text.find('<', rest);
            text.replace(at, end - at, dir.string() + test::nativePath(text.substr(rest, end - rest)));
        }
    return text;
}

// A program folder with the firmware and a project with both images.
class UpdateFiles {
public:
    UpdateFiles() {
        dir.write("MASTER/Sim8140.sim", "firmware");
        writeImages("PROJECTS/Plant");
    }
    void writeImages(const std::string& project) const {
        dir.write(project + "/bin/bank1.bin", test::smallProjectImages().bank1);
        dir.write(project + "/bin/bank2.bin", test::smallProjectImages().bank2);
    }
    fs::path masterDir() const { return dir.path() / "MASTER"; }
    fs::path projectDir() const { return dir.path() / "PROJECTS" / "Plant"; }
    fs::path jobFile() const { return dir.path() / JobFileName; }

    UpdateJob job(AddressBoxes address, int option, bool readBack) const {
        return UpdateJob{std::move(address), option, readBack, masterDir(), projectDir()};
    }

    test::TempDir dir;
};

struct JobCase {
    std::string name;
    AddressBoxes address;
    int option;
    bool readBack;
    std::string expected;
};

class JobFile : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobFile, IsTheHandWrittenDocument) {
    const auto& row = GetParam();
    const UpdateFiles files;
    const auto written =
        Compile_XML_Parameter_New_Boot(files.job(row.address, row.option, row.readBack), files.jobFile());
    ASSERT_TRUE(written.ok()) << test::englishText(written.error());
    EXPECT_EQ(outlineOfText(readFile(files.jobFile())),
              outlineOfText(expectedJob(row.expected, files.masterDir(), files.projectDir())));
}

INSTANTIATE_TEST_SUITE_P(
    Options, JobFile,
    ::testing::Values(JobCase{"FirmwareAndConfiguration",
                              {"192", "168", "0", "5"},
                              FirmwareAndConfiguration,
                              true,
                              "job-firmware-configuration.xml"},
                      JobCase{"Firmware", {"10", "0", "0", "1"}, Firmware, true, "job-firmware.xml"},
                      JobCase{"ConfigurationWithoutReadBack",
                              {"172", "16", "254", "1"},
                              Configuration,
                              false,
                              "job-configuration-no-read-back.xml"}),
    test::CaseName{});

TEST(JobFile, ReplacesAnEarlierJobWhole) {
    const UpdateFiles files;
    files.dir.write(JobFileName, std::string(10000, 'x'));
    ASSERT_TRUE(
        Compile_XML_Parameter_New_Boot(files.job({"10", "0", "0", "1"}, Firmware, true), files.jobFile()));
    EXPECT_EQ(outlineOfText(readFile(files.jobFile())),
              outlineOfText(expectedJob("job-firmware.xml", files.masterDir(), files.projectDir())));
    EXPECT_EQ(std::distance(fs::directory_iterator(files.dir.path()), fs::directory_iterator()), 3);
}

struct MissingCase {
    std::string name;
    int option;
    std::string removed;  // relative to the program folder; a folder takes its place
    std::string reported; // the file the failure names; empty when the job is written
    int message = msg::UpdateFileMissing;
};

class MissingFile : public ::testing::TestWithParam<MissingCase> {};

// A folder stands where the file belongs, so that the check cannot pass on permissions as root.
TEST_P(MissingFile, StopsTheJobAndNamesTheFile) {
    const auto& row = GetParam();
    const UpdateFiles files;
    fs::remove(files.dir.path() / row.removed);
    fs::create_directory(files.dir.path() / row.removed);
    files.dir.write(JobFileName, "earlier job");

    const auto written =
        Compile_XML_Parameter_New_Boot(files.job({"10", "0", "0", "1"}, row.option, true), files.jobFile());
    if (row.reported.empty()) {
        EXPECT_TRUE(written.ok()) << test::englishText(written.error());
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(),
              (Failure{row.message, {(files.dir.path() / test::nativePath(row.reported)).string()}}));
    EXPECT_EQ(readFile(files.jobFile()), "earlier job");
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFile,
    ::testing::Values(
        MissingCase{"FirmwareForFirmwareAndConfiguration", FirmwareAndConfiguration, "MASTER/Sim8140.sim",
                    "MASTER/Sim8140.sim", msg::FirmwareMissing},
        MissingCase{"FirmwareForFirmware", Firmware, "MASTER/Sim8140.sim", "MASTER/Sim8140.sim",
                    msg::FirmwareMissing},
        MissingCase{"FirmwareNotNeededForConfiguration", Configuration, "MASTER/Sim8140.sim", ""},
        MissingCase{"Bank1ForConfiguration", Configuration, "PROJECTS/Plant/bin/bank1.bin",
                    "PROJECTS/Plant/bin/bank1.bin"},
        MissingCase{"Bank2ForFirmwareAndConfiguration", FirmwareAndConfiguration,
                    "PROJECTS/Plant/bin/bank2.bin", "PROJECTS/Plant/bin/bank2.bin"},
        MissingCase{"ImagesNotNeededForFirmware", Firmware, "PROJECTS/Plant/bin/bank2.bin", ""}),
    test::CaseName{});

TEST(JobFile, UnwritableJobFileIsAFailure) {
    const UpdateFiles files;
    fs::create_directory(files.jobFile());
    const auto written =
        Compile_XML_Parameter_New_Boot(files.job({"10", "0", "0", "1"}, Firmware, true), files.jobFile());
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().message, msg::WriteOverFolder) << test::englishText(written.error());
}

struct SentFileCase {
    std::string name;
    std::function<void(const UpdateFiles&)> plant;
    Failure (*expected)(const UpdateFiles&);
};

class SentFile : public ::testing::TestWithParam<SentFileCase> {};

TEST_P(SentFile, IsRefusedAndNothingIsWritten) {
#ifdef _WIN32
    if (GetParam().name == "FirmwareThroughALink")
        GTEST_SKIP() << "Wine makes no symbolic links";
#endif
    const UpdateFiles files;
    GetParam().plant(files);
    const auto written = Compile_XML_Parameter_New_Boot(
        files.job({"10", "0", "0", "1"}, FirmwareAndConfiguration, true), files.jobFile());
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), GetParam().expected(files)) << test::englishText(written.error());
    EXPECT_FALSE(fs::exists(files.jobFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SentFile,
    ::testing::Values(
        SentFileCase{"FirmwareThroughALink",
                     [](const UpdateFiles& f) {
                         fs::rename(f.masterDir() / "Sim8140.sim", f.masterDir() / "real.sim");
                         fs::create_symlink("real.sim", f.masterDir() / "Sim8140.sim");
                     },
                     [](const UpdateFiles& f) {
                         return Failure{msg::SentFileNotRegular, {(f.masterDir() / "Sim8140.sim").string()}};
                     }},
        SentFileCase{
            "FirmwareLargerThan64MiB",
            [](const UpdateFiles& f) { fs::resize_file(f.masterDir() / "Sim8140.sim", (64 << 20) + 1); },
            [](const UpdateFiles& f) {
                return Failure{msg::SentFileTooLarge,
                               {(f.masterDir() / "Sim8140.sim").string(), (64 << 20) + 1, 64 << 20}};
            }},
        SentFileCase{
            "EmptyImage", [](const UpdateFiles& f) { f.dir.write("PROJECTS/Plant/bin/bank1.bin", ""); },
            [](const UpdateFiles& f) {
                return Failure{msg::ImageNotAccepted, {(f.projectDir() / "bin" / "bank1.bin").string()}};
            }},
        SentFileCase{
            "ImageWithABrokenChecksum",
            [](const UpdateFiles& f) {
                std::string broken = test::smallProjectImages().bank1;
                broken[100] = static_cast<char>(broken[100] ^ 1);
                f.dir.write("PROJECTS/Plant/bin/bank1.bin", broken);
            },
            [](const UpdateFiles& f) {
                return Failure{msg::ImageNotAccepted, {(f.projectDir() / "bin" / "bank1.bin").string()}};
            }},
        SentFileCase{
            "GarbageImage", [](const UpdateFiles& f) { f.dir.write("PROJECTS/Plant/bin/bank2.bin", "2"); },
            [](const UpdateFiles& f) {
                return Failure{msg::ImageNotAccepted, {(f.projectDir() / "bin" / "bank2.bin").string()}};
            }}),
    test::CaseName{});

// A fresh workspace has no firmware: the window offers the configuration alone.
TEST(OfferedOption, IsTheChosenOneUnlessItsFirmwareIsMissing) {
    test::TempDir master;
    for (int chosen : {FirmwareAndConfiguration, Firmware, Configuration})
        EXPECT_EQ(offeredOption(chosen, master.path()), Configuration) << chosen;
    master.write("Sim8140.sim", "firmware");
    for (int chosen : {FirmwareAndConfiguration, Firmware, Configuration})
        EXPECT_EQ(offeredOption(chosen, master.path()), chosen) << chosen;
}

// velloran-cli job: the window's job from the command line.
test::CommandRun job(const cli::Arguments& args) {
    return test::runCommand(cli::runJob, args);
}

// The updater found on PATH: a shell script, and PATH in Linux's form.
#ifndef _WIN32
// Runs with the test's folder as the working folder, so that relative paths are relative to it.
class InFolder {
public:
    explicit InFolder(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Sets PATH for the life of the object.
class PathVariable {
public:
    explicit PathVariable(const std::string& value) : previous_(std::getenv("PATH")) {
        setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { setenv("PATH", previous_.c_str(), 1); }

private:
    std::string previous_;
};

// The command's workspace is the test program's (its folder, or the user's data folder): an updater
// a developer put there, or named in its settings, comes before the test's.
bool workspaceHasAnUpdater() {
    const fs::path workspace = chooseWorkspaceDir(runningProgramDir(), userDataDir());
    return !readUpdaterSetting(workspace).empty() || isProgramFile(workspace / UpdaterProgramName) ||
           isProgramFile(runningProgramDir() / UpdaterProgramName);
}

TEST(JobCommand, WritesTheWindowsJobWithAbsolutePathsAndNamesTheUpdater) {
    if (workspaceHasAnUpdater())
        GTEST_SKIP() << "the test program's workspace has an updater of its own";
    const UpdateFiles files;
    const InFolder inFolder(files.dir.path());
    // the test program's folder is the workspace and holds no updater: the one on PATH is found
    const fs::path updater = files.dir.write(fs::path("tools") / UpdaterProgramName, "#!/bin/sh\n");
    fs::permissions(updater, fs::perms::owner_all);
    const PathVariable path("/nonexistent:" + updater.parent_path().string());
    const fs::path output = files.dir.path() / "job.xml";
    const test::CommandRun run = job({"PROJECTS/Plant", "--address", "172.16.254.1", "--option",
                                      "configuration", "--no-read-back", "--output", output.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, output.string() + "\n" + updater.string() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(outlineOfText(readFile(output)),
              outlineOfText(expectedJob("job-configuration-no-read-back.xml", "", files.projectDir())));
}

TEST(JobCommand, WithoutAnUpdaterTheJobIsWrittenWithAWarning) {
    if (workspaceHasAnUpdater())
        GTEST_SKIP() << "the test program's workspace has an updater of its own";
    const UpdateFiles files;
    const PathVariable path("/nonexistent");
    const fs::path output = files.dir.path() / "job.xml";
    const test::CommandRun run = job({files.projectDir().string(), "--address", "10.0.0.1", "--option",
                                      "configuration", "--output", output.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(output));
    const std::string updaterLine = run.out.substr(run.out.find('\n') + 1);
    EXPECT_TRUE(updaterLine.ends_with(std::string("/") + UpdaterProgramName + "\n")) << run.out;
    EXPECT_NE(run.err.find("velloran-cli: No updater at"), std::string::npos) << run.err;
}
#endif

TEST(JobCommand, RefusesWhatTheWindowWouldNotWrite) {
    const UpdateFiles files;
    const std::string project = files.projectDir().string();
    const std::string output = (files.dir.path() / "job.xml").string();
    const std::string absent = (files.dir.path() / "absent").string();
    const fs::path withoutImages = files.dir.path() / "PROJECTS" / "New";
    fs::create_directory(withoutImages);
#ifndef _WIN32 // Windows names cannot hold a control character at all
    const fs::path controlCharacter = files.dir.path() / "PROJECTS" / "Line\001Feed";
    files.writeImages("PROJECTS/Line\001Feed");
#endif
    struct Row {
        cli::Arguments args;
        int exitCode;
        std::string message;
    };
    const Row rows[] = {
        {{project, "--address", "192.168.0", "--output", output}, 1, "\"192.168.0\" is not an IPv4 address"},
        {{withoutImages.string(), "--address", "10.0.0.1", "--option", "configuration", "--output", output},
         1,
         test::nativePath("New/bin/bank1.bin") + "\" that the update sends does not exist"},
        {{absent, "--address", "10.0.0.1", "--output", output}, 2, "absent\" does not exist"},
        {{project, "--output", output}, 2, "Usage: velloran-cli job"},
        {{project, "--address", "10.0.0.1", "--option", "everything"}, 2, "Usage: velloran-cli job"},
        {{project, absent, "--address", "10.0.0.1"}, 2, "Usage: velloran-cli job"},
        {{project, "--address"}, 2, "Usage: velloran-cli job"},
        {{project, "--address", "10.0.0.1", "--output", project + "/bin/bank2.bin"},
         1,
         "bank2.bin\": it is one of the project's own files"},
        {{project, "--address", "10.0.0.1", "--output", project + "/../Plant/ParGen.xml"},
         1,
         "ParGen.xml\": it is one of the project's own files"},
#ifndef _WIN32
        {{controlCharacter.string(), "--address", "10.0.0.1", "--option", "configuration", "--output",
          output},
         1,
         "holds a character the job file cannot carry"},
#endif
    };
    for (const auto& row : rows) {
        const test::CommandRun run = job(row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.message;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(readFile(files.projectDir() / "bin" / "bank2.bin"), test::smallProjectImages().bank2);
}

TEST(JobCommand, WarnsWhenTheImagesAreOlderThanADocument) {
    const UpdateFiles files;
    const fs::path document =
        files.dir.write("PROJECTS/Plant/LoRaWAN_Gateway.xml", "edited after the compile").make_preferred();
    fs::last_write_time(document, fs::last_write_time(files.projectDir() / "bin" / "bank1.bin") +
                                      std::chrono::seconds(5));
    const std::string output = (files.dir.path() / "job.xml").string();
    const test::CommandRun run = job({files.projectDir().string(), "--address", "10.0.0.1", "--option",
                                      "configuration", "--output", output});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // the first line: a later one may say where the updater is missing
    EXPECT_TRUE(run.err.starts_with("velloran-cli: Warning: \"" +
                                    (files.projectDir() / "bin" / "bank1.bin").string() +
                                    "\" is older than \"" + document.string() +
                                    "\"; compile the project to send what the documents say now\n"))
        << run.err;
    EXPECT_TRUE(fs::exists(output));
}

} // namespace
} // namespace velloran::update
