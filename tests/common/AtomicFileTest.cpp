#include "common/AtomicFile.h"

#include "support/CaseName.h"
#include "support/FailureText.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace velloran {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

// Every name in a folder, hidden ones included.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Makes the step `failing` of a save fail, as the system would.
SaveSeams failAt(SaveStep failing) {
    return {[failing](SaveStep step) { return step != failing; }};
}

#ifdef _WIN32
// Windows has no limit of a file's size that could stand in for a full disk.
struct FileSizeLimit {
    static constexpr bool Available = false;
    explicit FileSizeLimit(std::uintmax_t) {}
};
#else
// While it lives, a file cannot grow beyond `bytes`: writes fail as on a full disk.
class FileSizeLimit {
public:
    static constexpr bool Available = true;
    explicit FileSizeLimit(std::uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
#endif

struct WriteCase {
    std::string name;
    // prepares the folder; the file outside it must stay as it is
    std::function<void(const TempDir& dir, const fs::path& outsideFile)> plant;
    SaveSeams seams;
    std::optional<std::string> error; // part of the failure's text; none when the write succeeds
    std::set<std::string> namesAfter; // in the folder after the write
    std::optional<std::uintmax_t> fileSizeLimit = std::nullopt;
};

class AtomicWrite : public ::testing::TestWithParam<WriteCase> {};

// Each case starts with "doc.xml" holding "old" and "outside/secret" holding "secret".
TEST_P(AtomicWrite, ReplacesOnlyARegularFileAndLeavesNothingBehind) {
    const WriteCase& c = GetParam();
    if (c.fileSizeLimit && !FileSizeLimit::Available)
        GTEST_SKIP() << "no file size limit stands in for a full disk here";
    const TempDir dir;
    const TempDir outside;
    outside.write("secret", "secret");
    const fs::path target = dir.path() / "doc.xml";
    dir.write("doc.xml", "old");
    if (c.plant)
        c.plant(dir, outside.path() / "secret");
    if (IsSkipped())
        return;
    const std::string before = fs::is_regular_file(target) ? readFile(target) : "";

    Result<void> written;
    {
        std::optional<FileSizeLimit> limit;
        if (c.fileSizeLimit)
            limit.emplace(*c.fileSizeLimit);
        written = writeFileAtomically(target, "new contents", c.seams);
    }

    EXPECT_EQ(readFile(outside.path() / "secret"), "secret");
    EXPECT_EQ(namesIn(dir.path()), c.namesAfter);
    if (!c.error) {
        ASSERT_TRUE(written.ok()) << test::englishText(written.error());
        EXPECT_EQ(readFile(target), "new contents");
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_NE(test::englishText(written.error()).find(*c.error), std::string::npos)
        << test::englishText(written.error());
    EXPECT_NE(test::englishText(written.error()).find("doc.xml"), std::string::npos);
    if (fs::is_regular_file(target)) {
        EXPECT_EQ(readFile(target), before);
    }
}

// A link to the file outside the folder, planted under `name`.
void plantLink(const TempDir& dir, const fs::path& outsideFile, const std::string& name) {
    fs::remove(dir.path() / name);
    test::makeSymlink(outsideFile, dir.path() / name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicWrite,
    ::testing::Values(
        WriteCase{
            "LinkPlantedUnderTheOldTemporaryName",
            [](const TempDir& dir, const fs::path& outside) { plantLink(dir, outside, "doc.xml.tmp~"); },
            {},
            std::nullopt,
            {"doc.xml", "doc.xml.tmp~"}},
        WriteCase{"TargetIsALink",
                  [](const TempDir& dir, const fs::path& outside) { plantLink(dir, outside, "doc.xml"); },
                  {},
                  "is a symbolic link",
                  {"doc.xml"}},
        WriteCase{"TargetIsAFolder",
                  [](const TempDir& dir, const fs::path&) {
                      fs::remove(dir.path() / "doc.xml");
                      dir.write("doc.xml/inside", "kept");
                  },
                  {},
                  "is a folder",
                  {"doc.xml"}},
        WriteCase{"CreatingTheTemporaryFails",
                  {},
                  failAt(SaveStep::CreateTemporary),
                  "Input/output error",
                  {"doc.xml"}},
        WriteCase{"WritingFails", {}, failAt(SaveStep::WriteFile), "Input/output error", {"doc.xml"}},
        WriteCase{"RenameFails", {}, failAt(SaveStep::RenameIntoPlace), "Input/output error", {"doc.xml"}},
        WriteCase{"NoSpaceLeft", {}, {}, "File too large", {"doc.xml"}, 4}),
    test::CaseName{});

TEST(AtomicWrite, ParallelSavesOfOneFileEachWriteAWholeFile) {
    const TempDir dir;
    const fs::path target = dir.path() / "doc.xml";
    std::set<std::string> contents;
    for (int i = 0; i < 8; ++i)
        contents.insert(std::string(10000 + i, static_cast<char>('a' + i)));
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (const std::string& content : contents)
        savers.emplace_back([&, content] {
            for (int round = 0; round < 20; ++round)
                if (!writeFileAtomically(target, content))
                    ++failures;
        });
    for (auto& saver : savers)
        saver.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(contents.contains(readFile(target)));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"doc.xml"});
}

// ---- Two images replaced as one ----

const std::vector<FileContent> NewPair{{"bank1.bin", "new bank 1"}, {"bank2.bin", "new bank 2"}};

// A project whose bin folder holds an earlier pair and a file of the installer's.
struct ProjectWithImages {
    TempDir project;
    fs::path bin = project.path() / "bin";

    ProjectWithImages() {
        project.write("bin/bank1.bin", "old bank 1");
        project.write("bin/bank2.bin", "old bank 2");
        project.write("bin/notes.txt", "kept");
    }

    std::string pair() const {
        if (!fs::is_directory(bin))
            return "no bin folder";
        return readFile(bin / "bank1.bin") + " + " + readFile(bin / "bank2.bin");
    }
    bool holdsAWholePair() const {
        const std::string found = pair();
        return (found == "old bank 1 + old bank 2" || found == "new bank 1 + new bank 2") &&
               readFile(bin / "notes.txt") == "kept";
    }
};

#ifdef _WIN32
constexpr bool SystemExchangesFolders = false;
#else
constexpr bool SystemExchangesFolders = true;
#endif

struct StopSave : std::runtime_error {
    StopSave() : std::runtime_error("stopped where a crash would") {}
};

class ImagePair : public ::testing::TestWithParam<bool> {};

// The k-th step of the k-th save throws; the save runs again until one reaches its end.
TEST_P(ImagePair, ACrashAtAnyStepLeavesAWholePair) {
    for (int stopAt = 0;; ++stopAt) {
        const ProjectWithImages project;
        int steps = 0;
        SaveSeams seams{[&](SaveStep) {
                            if (steps++ == stopAt)
                                throw StopSave();
                            return true;
                        },
                        GetParam()};
        bool stopped = false;
        try {
            EXPECT_TRUE(replaceFilesTogether(project.bin, NewPair, seams).ok());
        } catch (const StopSave&) {
            stopped = true;
        }
        // without an exchange (Windows has none), the window between moving the old folder aside and
        // the new one in holds both pairs whole, beside the project's bin
        if ((!GetParam() || !SystemExchangesFolders) && !fs::exists(project.bin))
            continue;
        EXPECT_TRUE(project.holdsAWholePair()) << "stopped before step " << stopAt << ": " << project.pair();
        if (!stopped) {
            EXPECT_EQ(project.pair(), "new bank 1 + new bank 2");
            break;
        }
    }
}

TEST_P(ImagePair, AFailureAtAnyStepKeepsTheEarlierPairAndSaysSo) {
    for (int failAt = 0;; ++failAt) {
        const ProjectWithImages project;
        int steps = 0;
        SaveStep failed{};
        SaveSeams seams{[&](SaveStep step) {
                            failed = step;
                            return steps++ != failAt;
                        },
                        GetParam()};
        const auto saved = replaceFilesTogether(project.bin, NewPair, seams);
        EXPECT_TRUE(project.holdsAWholePair()) << project.pair();
        if (steps <= failAt) { // no step was left to fail
            ASSERT_TRUE(saved.ok());
            EXPECT_EQ(project.pair(), "new bank 1 + new bank 2");
            break;
        }
        if (failed == SaveStep::RemoveEarlier) {
            EXPECT_TRUE(saved.ok()); // the new pair is in place; only a hidden copy of the old one stays
            continue;
        }
        ASSERT_FALSE(saved.ok()) << "step " << failAt;
        EXPECT_NE(test::englishText(saved.error()).find("are as they were"), std::string::npos)
            << test::englishText(saved.error());
        EXPECT_EQ(project.pair(), "old bank 1 + old bank 2");
        EXPECT_EQ(namesIn(project.project.path()), std::set<std::string>{"bin"}) << "step " << failAt;
    }
}

INSTANTIATE_TEST_SUITE_P(ExchangeOrMoveAside, ImagePair, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Exchange" : "MoveAside"; });

TEST(ImagePair, WhenTheEarlierPairCannotBePutBackTheFailureSaysWhereItIs) {
    const ProjectWithImages project;
    SaveSeams seams{
        [](SaveStep step) { return step != SaveStep::MoveNewIntoPlace && step != SaveStep::RestoreEarlier; },
        false};
    const auto saved = replaceFilesTogether(project.bin, NewPair, seams);
    ASSERT_FALSE(saved.ok());
    const std::string text = test::englishText(saved.error());
    const auto aside = std::get<std::string>(saved.error().args.back());
    EXPECT_NE(text.find("could not be put back; they are in \"" + aside + "\""), std::string::npos) << text;
    EXPECT_EQ(readFile(fs::path(aside) / "bank1.bin"), "old bank 1");
    EXPECT_EQ(readFile(fs::path(aside) / "bank2.bin"), "old bank 2");
}

TEST(ImagePair, AFolderOrLinkInThePlaceOfAnImageOrOfBinIsRefused) {
    {
        const ProjectWithImages project;
        fs::remove(project.bin / "bank2.bin");
        project.project.write("bin/bank2.bin/inside", "kept");
        const auto saved = replaceFilesTogether(project.bin, NewPair);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(test::englishText(saved.error()), "Cannot write \"" + (project.bin / "bank2.bin").string() +
                                                        "\": it is a folder, not a file");
        EXPECT_EQ(readFile(project.bin / "bank1.bin"), "old bank 1");
        EXPECT_EQ(readFile(project.bin / "bank2.bin" / "inside"), "kept");
    }
    {
        const ProjectWithImages elsewhere;
        const TempDir project;
        test::makeSymlink(elsewhere.bin, project.path() / "bin");
        if (IsSkipped())
            return;
        const auto saved = replaceFilesTogether(project.path() / "bin", NewPair);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(test::englishText(saved.error()).find("is a symbolic link"), std::string::npos);
        EXPECT_EQ(elsewhere.pair(), "old bank 1 + old bank 2");
    }
}

TEST(ImagePair, ParallelSavesEachLeaveAWholePair) {
    const ProjectWithImages project;
    std::vector<std::thread> savers;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i)
        savers.emplace_back([&] {
            for (int round = 0; round < 10; ++round)
                if (!replaceFilesTogether(project.bin, NewPair))
                    ++failures;
        });
    for (auto& saver : savers)
        saver.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(project.pair(), "new bank 1 + new bank 2");
    EXPECT_EQ(namesIn(project.bin), (std::set<std::string>{"bank1.bin", "bank2.bin", "notes.txt"}));
    EXPECT_EQ(namesIn(project.project.path()), std::set<std::string>{"bin"});
}

// ---- Reading ----

struct ReadCase {
    std::string name;
    std::function<fs::path(const TempDir&)> make;
    std::string error; // the failure's text after the file's quoted name; empty when it reads
};

class ReadWholeFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFile, ReadsARegularFileAndSaysWhyAnythingElseCannotBeRead) {
    const TempDir dir;
    const fs::path path = GetParam().make(dir);
    if (IsSkipped())
        return;
    const auto read = readWholeFile(path, 16);
    if (GetParam().error.empty()) {
        ASSERT_TRUE(read.ok()) << test::englishText(read.error());
        EXPECT_EQ(read.value(), "sixteen bytes...");
        return;
    }
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(test::englishText(read.error()), "Cannot read \"" + path.string() + "\": " + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadWholeFile,
    ::testing::Values(
        ReadCase{"RegularFile", [](const TempDir& d) { return d.write("f", "sixteen bytes..."); }, ""},
        ReadCase{"LinkToARegularFile",
                 [](const TempDir& d) {
                     test::makeSymlink(d.write("f", "sixteen bytes..."), d.path() / "link");
                     return d.path() / "link";
                 },
                 ""},
        ReadCase{"Missing", [](const TempDir& d) { return d.path() / "f"; }, "No such file or directory"},
        ReadCase{"Folder", [](const TempDir& d) { return d.path(); }, "it is a folder, not a file"},
        ReadCase{"DanglingLink",
                 [](const TempDir& d) {
                     test::makeSymlink("gone.xml", d.path() / "f");
                     return d.path() / "f";
                 },
                 "it is a link to \"gone.xml\", which does not exist"},
        ReadCase{"Fifo",
                 [](const TempDir& d) {
                     test::makeFifo(d.path() / "f");
                     return d.path() / "f";
                 },
                 "it is not a regular file but a device, pipe or socket"},
        ReadCase{"LargerThanTheLimit", [](const TempDir& d) { return d.write("f", std::string(17, 'x')); },
                 "it holds 17 bytes, more than the 16 bytes a file of this program can have"}),
    test::CaseName{});

} // namespace
} // namespace velloran
