#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "common/Limits.h"
#include "common/Utf.h"
#include "compiler/Banks.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace velloran::compiler {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::device;
using test::gatewayDocument;
using test::readFile;
using test::runCommand;
using test::TempDir;

CommandRun compileCommand(const TempDir& project) {
    return runCommand(cli::runCompile, {project.path().string()});
}

const std::string GoodRules = gatewayDocument(
    device(R"(Enable="Y" DeviceEUI="0011223344556677")",
           test::uplink(R"(StartTest="0" LenTest="2" HexTest="Y" ValueTest="0102")"), test::downlink("")));

const std::string BadRules = gatewayDocument(device(
    R"(Enable="Y")", "", test::rule(R"(Enable="Y" Port="1" StartBit="one" NumberBits="1" PositionBit="0")")));

TEST(BankFiles, CompileWritesBothImagesIntoANewBinFolder) {
    const TempDir project;
    test::writeDocuments(project, {test::parGen(""), GoodRules});
    const CommandRun result = compileCommand(project);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const auto banks = Compile_Banks(project.path());
    ASSERT_TRUE(banks.ok());
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), banks.value().bank1);
    EXPECT_EQ(readFile(project.path() / "bin" / "bank2.bin"), banks.value().bank2);
    EXPECT_EQ(std::distance(fs::directory_iterator(project.path() / "bin"), fs::directory_iterator()), 2);
    // what it wrote, on standard output: the parameter record is 2048 bytes
    const fs::path bank2 = project.path() / "bin" / "bank2.bin";
    EXPECT_EQ(result.out, "Wrote " + (project.path() / "bin" / "bank1.bin").string() + " (2048 bytes)\n" +
                              "Wrote " + bank2.string() + " (" + std::to_string(fs::file_size(bank2)) +
                              " bytes)\n");
}

TEST(BankFiles, CompileQuietWritesTheImagesAndPrintsNothing) {
    for (const auto& words :
         {std::vector<std::string>{"--quiet", ""}, std::vector<std::string>{"", "--quiet"}}) {
        const TempDir project;
        test::writeDocuments(project, {test::parGen(""), GoodRules});
        cli::Arguments args = words;
        std::replace(args.begin(), args.end(), std::string(), project.path().string());
        const CommandRun result = runCommand(cli::runCompile, args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out + result.err, "");
        EXPECT_TRUE(fs::exists(project.path() / "bin" / "bank2.bin"));
    }
}

// The folder's name reaches the command in UTF-8; on Windows it holds letters beyond the code page.
TEST(BankFiles, AProjectFolderNamedWithBlanksAndLettersOfAnyScriptCompiles) {
    const TempDir dir;
    const fs::path project = dir.path() / pathFromUtf8("Zakład Łódź 2");
    fs::create_directory(project);
    const CommandRun result = runCommand(cli::runCompile, {pathToUtf8(project)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(project / "bin" / "bank1.bin"), Compile_Banks(project).value().bank1);
}

TEST(BankFiles, CompilingTwiceGivesIdenticalFiles) {
    const TempDir project;
    test::writeDocuments(project, {test::parGen("<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>"), GoodRules});
    ASSERT_EQ(compileCommand(project).exitCode, 0);
    const std::string bank1 = readFile(project.path() / "bin" / "bank1.bin");
    const std::string bank2 = readFile(project.path() / "bin" / "bank2.bin");
    ASSERT_EQ(compileCommand(project).exitCode, 0);
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(readFile(project.path() / "bin" / "bank2.bin"), bank2);
}

TEST(BankFiles, AShorterBank2ReplacesALongerOneWhole) {
    const TempDir project;
    project.write("bin/bank2.bin", std::string(600000, 'x'));
    ASSERT_EQ(compileCommand(project).exitCode, 0);
    const std::string bank2 = readFile(project.path() / "bin" / "bank2.bin");
    EXPECT_EQ(bank2, Compile_Banks(project.path()).value().bank2);
    EXPECT_EQ(bank2.back(), '\0');
}

// Earlier images that a failed compilation must leave as they are.
void writeOldImages(const TempDir& project) {
    project.write("bin/bank1.bin", "old bank 1");
    project.write("bin/bank2.bin", "old bank 2");
}

void expectOldImages(const TempDir& project) {
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), "old bank 1");
    EXPECT_EQ(readFile(project.path() / "bin" / "bank2.bin"), "old bank 2");
    EXPECT_EQ(std::distance(fs::directory_iterator(project.path() / "bin"), fs::directory_iterator()), 2);
}

TEST(BankFiles, AnAbortedCompilationChangesNoFileAndSaysWhy) {
    const TempDir project;
    test::writeDocuments(project, {std::nullopt, BadRules});
    writeOldImages(project);
    const CommandRun result = compileCommand(project);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "velloran-cli: Error Device 1, DownLink Rule 1!! Start Byte must be between 0 and 500\n");
    expectOldImages(project);
}

TEST(BankFiles, ATooLargeBank2ChangesNoFile) {
    const TempDir project;
    test::writeDocuments(
        project, {std::nullopt,
                  gatewayDocument(device(R"(Enable="Y")",
                                         test::uplink("ValueTest=\"" + std::string(530000, 'v') + "\"")))});
    writeOldImages(project);
    const CommandRun result = compileCommand(project);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("524288"), std::string::npos) << result.err;
    expectOldImages(project);
}

// A document that is there but cannot be read: compile, check and conftext refuse it, saying why.
struct UnreadableCase {
    std::string name;
    std::string document;
    std::function<void(const fs::path&)> make;
    std::string why; // after the quoted file name
};

class UnreadableDocument : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableDocument, IsAnErrorNamingTheFileAndTheReason) {
    const UnreadableCase& c = GetParam();
    const TempDir project;
    writeOldImages(project);
    const fs::path document = project.path() / c.document;
    c.make(document);
    if (IsSkipped())
        return;
    const std::string message = "velloran-cli: Cannot read \"" + document.string() + "\": " + c.why + "\n";

    const CommandRun compiled = compileCommand(project);
    EXPECT_EQ(compiled.exitCode, 2);
    EXPECT_EQ(compiled.err, message);
    expectOldImages(project);

    const CommandRun checked = runCommand(cli::runCheck, {project.path().string()});
    EXPECT_EQ(checked.exitCode, 2);
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.err, message);

    if (c.document == "ParGen.xml") {
        const CommandRun conftext = runCommand(cli::runConftext, {project.path().string()});
        EXPECT_EQ(conftext.exitCode, 2);
        EXPECT_EQ(conftext.err, message);
    }
}

void makeFolder(const fs::path& path) {
    fs::create_directories(path / "inside");
}

void makeDanglingLink(const fs::path& path) {
    test::makeSymlink("gone.xml", path);
}

void makeTooLarge(const fs::path& path) {
    std::ofstream(path) << "<Par_Gen/>";
    fs::resize_file(path, MaxDocumentBytes + 1); // sparse: nothing of it is written
}

const std::string DanglingLinkReason = "it is a link to \"gone.xml\", which does not exist";
const std::string FifoReason = "it is not a regular file but a device, pipe or socket";
const std::string TooLargeReason = "it holds 67108865 bytes, more than the 67108864 bytes a file of this "
                                   "program can have";

INSTANTIATE_TEST_SUITE_P(
    EachDocument, UnreadableDocument,
    ::testing::Values(
        UnreadableCase{"ParametersAsFolder", "ParGen.xml", makeFolder, "it is a folder, not a file"},
        UnreadableCase{"ParametersAsDanglingLink", "ParGen.xml", makeDanglingLink, DanglingLinkReason},
        UnreadableCase{"ParametersAsFifo", "ParGen.xml", test::makeFifo, FifoReason},
        UnreadableCase{"ParametersTooLarge", "ParGen.xml", makeTooLarge, TooLargeReason},
        UnreadableCase{"RulesAsFolder", "LoRaWAN_Gateway.xml", makeFolder, "it is a folder, not a file"},
        UnreadableCase{"RulesAsDanglingLink", "LoRaWAN_Gateway.xml", makeDanglingLink, DanglingLinkReason},
        UnreadableCase{"RulesAsFifo", "LoRaWAN_Gateway.xml", test::makeFifo, FifoReason},
        UnreadableCase{"RulesTooLarge", "LoRaWAN_Gateway.xml", makeTooLarge, TooLargeReason}),
    test::CaseName{});

TEST(BankFiles, AZeroByteInADocumentIsNamedAtItsPlace) {
    const TempDir project;
    using namespace std::string_literals;
    project.write("ParGen.xml", "<Par_Gen>\n  <Eth\0_Conn/>\n</Par_Gen>\n"s);
    const CommandRun checked = runCommand(cli::runCheck, {project.path().string()});
    EXPECT_EQ(checked.exitCode, 2);
    EXPECT_EQ(checked.err,
              "velloran-cli: " + (project.path() / "ParGen.xml").string() +
                  ", line 2, column 7: a zero byte (at offset 16 of the file) cannot stand in a document\n");
}

TEST(BankFiles, ABinThatIsNotAFolderIsAnError) {
    const TempDir project;
    project.write("bin", "not a folder");
    const auto saved = Save_Banks(project.path(), {"1", "2"});
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(test::englishText(saved.error()).find("Cannot create the folder"), std::string::npos)
        << test::englishText(saved.error());
}

TEST(BankFiles, AReadOnlyBinIsAnErrorAndKeepsTheOldImages) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only folder still takes new files on Windows";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
#endif
    const TempDir project;
    writeOldImages(project);
    fs::permissions(project.path() / "bin", fs::perms::owner_read | fs::perms::owner_exec);
    const auto saved = Save_Banks(project.path(), {"new 1", "new 2"});
    fs::permissions(project.path() / "bin", fs::perms::owner_all);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(test::englishText(saved.error()).find("bank1.bin"), std::string::npos)
        << test::englishText(saved.error());
    expectOldImages(project);
}

TEST(BankFiles, AProjectFolderThatDoesNotExistIsAnErrorAndStaysAbsent) {
    const TempDir dir;
    const fs::path missing = dir.path() / "typo";
    const CommandRun result = runCommand(cli::runCompile, {missing.string()});
    EXPECT_EQ(result.exitCode, 2); // an input that cannot be read
    EXPECT_EQ(result.err, "velloran-cli: The project folder \"" + missing.string() + "\" does not exist\n");
    EXPECT_FALSE(fs::exists(missing));
}

TEST(BankFiles, CompileNeedsExactlyOneProjectFolder) {
    EXPECT_EQ(runCommand(cli::runCompile, {}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runCompile, {"--quiet"}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runCompile, {"a", "--quiet", "--quiet"}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runCompile, {"a", "--verbose"}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runConftext, {"a", "b"}).exitCode, 2);
}

TEST(ConftextCommand, PrintsTheTextTheCompilationEmbeds) {
    const TempDir project;
    test::writeDocuments(project, {test::parGen("<LoRaWAN_RF_Band>KR920</LoRaWAN_RF_Band>"), GoodRules});
    const CommandRun result = runCommand(cli::runConftext, {project.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    project.write("LoRaWAN_Gateway.xml", gatewayDocument(""));
    const std::string bank2 = Compile_Banks(project.path()).value().bank2;
    EXPECT_EQ(bank2.substr(36 + 9600), result.out + '\0');
}

} // namespace
} // namespace velloran::compiler
