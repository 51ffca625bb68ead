#include "common/FileReading.h"
#include "common/FolderSwap.h"
#include "common/InterruptedSaves.h"
#include "common/SaveSeams.h"
#include "common/SingleFileSave.h"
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

// A project whose bin folder holds an earlier pair and files of the installer's, one in a folder.
struct ProjectWithImages {
    TempDir project;
    fs::path bin = project.path() / "bin";

    ProjectWithImages() {
        project.write("bin/bank1.bin", "old bank 1");
        project.write("bin/bank2.bin", "old bank 2");
        project.write("bin/notes.txt", "kept");
        project.write("bin/old/notes.txt", "kept");
    }

    std::string pair() const {
        if (!fs::is_directory(bin))
            return "no bin folder";
        return readFile(bin / "bank1.bin") + " + " + readFile(bin / "bank2.bin");
    }
    bool holdsAWholePair() const {
        const std::string found = pair();
        return (found == "old bank 1 + old bank 2" || found == "new bank 1 + new bank 2") &&
               readFile(bin / "notes.txt") == "kept" && readFile(bin / "old" / "notes.txt") == "kept";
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
        // without an exchange, a crash between moving the old folder aside and the new one in
        // leaves no bin; the next save, under the project's lock, finishes what was left
        finishInterruptedSaves(project.project.path());
        EXPECT_TRUE(project.holdsAWholePair()) << "stopped before step " << stopAt << ": " << project.pair();
        EXPECT_EQ(namesIn(project.project.path()), std::set<std::string>{"bin"})
            << "stopped before step " << stopAt;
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
    EXPECT_EQ(namesIn(project.bin), (std::set<std::string>{"bank1.bin", "bank2.bin", "notes.txt", "old"}));
    EXPECT_EQ(namesIn(project.project.path()), std::set<std::string>{"bin"});
}

// ---- Modes ----

// Windows keeps no permission bits beyond read-only: modes are a POSIX matter.
#ifndef _WIN32

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// What the umask lets a fresh file have.
mode_t umaskGives(mode_t requested) {
    const mode_t mask = umask(0);
    umask(mask);
    return requested & ~mask;
}

struct ModeCase {
    std::string name;
    mode_t before;  // the document's mode; 0 where there is none
    mode_t sibling; // the mode of the file a new document takes after; 0 where there is none
    mode_t after;   // the document's mode after the save, before the umask for a new document
    bool refused = false;
};

class DocumentMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DocumentMode, AReplacedDocumentKeepsItsModeAndANewOneIsNoWiderThanItsSibling) {
    const ModeCase& c = GetParam();
    const TempDir dir;
    const fs::path target = dir.path() / "doc.xml";
    if (c.before) {
        dir.write("doc.xml", "old");
        chmod(target.c_str(), c.before);
    }
    if (c.sibling)
        chmod(dir.write("sibling.xml", "").c_str(), c.sibling);
    const auto written = writeFileAtomically(target, "new", {}, dir.path() / "sibling.xml");
    EXPECT_EQ(modeOf(target), c.before ? c.after : umaskGives(c.after));
    if (!c.refused) {
        ASSERT_TRUE(written.ok()) << test::englishText(written.error());
        EXPECT_EQ(readFile(target), "new");
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(test::englishText(written.error()),
              "Cannot write \"" + target.string() +
                  "\": it is read-only; make it writable first if it is to change");
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(dir.path()).size(), c.sibling ? 2u : 1u) << "a refused save leaves nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentMode,
                         ::testing::Values(ModeCase{"PrivateStaysPrivate", 0600, 0644, 0600},
                                           ModeCase{"GroupReadableStaysSo", 0640, 0, 0640},
                                           ModeCase{"ReadOnlyIsRefused", 0444, 0, 0444, true},
                                           ModeCase{"NewTakesAfterAPrivateSibling", 0, 0600, 0600},
                                           ModeCase{"NewWithoutSiblingAsTheUmaskGives", 0, 0, 0666}),
                         test::CaseName{});

TEST(ImagePair, TheFolderAndTheImagesKeepTheirModesAndNewOnesTakeAfterTheDocument) {
    {
        const ProjectWithImages project;
        chmod(project.bin.c_str(), 0700);
        chmod((project.bin / "bank1.bin").c_str(), 0600);
        chmod((project.bin / "bank2.bin").c_str(), 0640);
        ASSERT_TRUE(replaceFilesTogether(project.bin, NewPair).ok());
        EXPECT_EQ(modeOf(project.bin), 0700u);
        EXPECT_EQ(modeOf(project.bin / "bank1.bin"), 0600u);
        EXPECT_EQ(modeOf(project.bin / "bank2.bin"), 0640u);
        EXPECT_EQ(modeOf(project.bin / "notes.txt"), umaskGives(0666));
    }
    {
        const TempDir project;
        chmod(project.write("doc.xml", "keys").c_str(), 0600);
        ASSERT_TRUE(
            replaceFilesTogether(project.path() / "bin", NewPair, {}, project.path() / "doc.xml").ok());
        EXPECT_EQ(modeOf(project.path() / "bin"), umaskGives(0700));
        EXPECT_EQ(modeOf(project.path() / "bin" / "bank1.bin"), umaskGives(0600));
        EXPECT_EQ(modeOf(project.path() / "bin" / "bank2.bin"), umaskGives(0600));
    }
    {
        const ProjectWithImages project;
        chmod((project.bin / "bank2.bin").c_str(), 0444);
        const auto saved = replaceFilesTogether(project.bin, NewPair);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(test::englishText(saved.error()).find("it is read-only"), std::string::npos);
        EXPECT_EQ(project.pair(), "old bank 1 + old bank 2");
        EXPECT_EQ(namesIn(project.project.path()), std::set<std::string>{"bin"});
    }
}

#endif

// ---- A folder swapped while it is written ----

// Just before the first image is written, the fresh hidden folder is moved away and a link to a
// folder outside the project takes its name, as a local process racing the save could do.
TEST_P(ImagePair, AFreshFolderSwappedForALinkNeverRedirectsAWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine makes no symbolic links to swap the folder for";
#endif
    const ProjectWithImages project;
    const TempDir outside;
    bool swapped = false;
    SaveSeams seams{[&](SaveStep step) {
                        if (step != SaveStep::WriteFile || swapped)
                            return true;
                        for (const auto& entry : fs::directory_iterator(project.project.path())) {
                            if (entry.path().filename().string().ends_with(".new~")) {
                                fs::rename(entry.path(), project.project.path() / "moved");
                                fs::create_directory_symlink(outside.path(), entry.path());
                                swapped = true;
                            }
                        }
                        return true;
                    },
                    GetParam()};
    const auto saved = replaceFilesTogether(project.bin, NewPair, seams);
    ASSERT_TRUE(swapped);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(namesIn(outside.path()).empty());
    EXPECT_FALSE(fs::is_symlink(project.bin));
    EXPECT_EQ(project.pair(), "old bank 1 + old bank 2");
}

// ---- After a crash ----

TEST(FinishInterruptedSaves, RemovesOnlyItsOwnTemporariesAndPutsAnEarlierFolderBack) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names ignore letter case: two names here that differ only in case are one file";
#endif
    const TempDir project;
    project.write("doc.xml", "doc");
    project.write(".doc.xml.0123456789ab.tmp~", "half a document");
    project.write(".bin.0123456789ab.new~/bank1.bin", "half a pair");
    project.write(".bin.abcdef012345.old~/bank1.bin", "old bank 1");
    project.write(".other.0123456789ab.old~/kept", "kept: other has its own folder");
    project.write("other/kept", "");
    for (const char* kept : {".doc.xml.tmp~", ".doc.xml.0123456789AB.tmp~", "doc.xml.0123456789ab.tmp~",
                             ".doc.xml.0123456789a.tmp~", ".0123456789ab.tmp~", "notes.txt"})
        project.write(kept, "the user's");
    finishInterruptedSaves(project.path());
    EXPECT_EQ(namesIn(project.path()),
              (std::set<std::string>{"bin", "doc.xml", "other", ".doc.xml.tmp~", ".doc.xml.0123456789AB.tmp~",
                                     "doc.xml.0123456789ab.tmp~", ".doc.xml.0123456789a.tmp~",
                                     ".0123456789ab.tmp~", "notes.txt"}));
    EXPECT_EQ(readFile(project.path() / "bin" / "bank1.bin"), "old bank 1");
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
