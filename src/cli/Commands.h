#pragma once

#include "common/Failure.h"
#include "common/ProjectLock.h"
#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velloran::cli {

// Each command takes the words after its name and returns the process exit code.
using Arguments = std::vector<std::string>;

// Exit codes, the same for every command.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitRefused = 1;           // the input was refused or a check failed
inline constexpr int ExitUsageOrUnreadable = 2; // usage error, or an input that cannot be read

// Writes "velloran-cli: " and the failure in the built-in English texts, as one line.
void printFailure(std::ostream& err, const Failure& failure);

// Prints the failure and returns its exit code: ExitUsageOrUnreadable for an input that is missing or not
// well-formed, ExitRefused for everything else.
int reportFailure(std::ostream& err, const Failure& failure);

// The project's lock for a read-modify-write, or none where there is no project folder: the command
// then says so as it does without the lock.
Result<std::optional<ProjectLock>> lockProject(const std::filesystem::path& projectDir);

// The refusal to write an output onto one of the project's own documents or images, by whatever path
// or link it is named; nothing where `file` is another file.
std::optional<Failure> refuseProjectFile(const std::filesystem::path& projectDir,
                                         const std::filesystem::path& file);

int runTexts(const Arguments& args, std::ostream& out, std::ostream& err);
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int runCompile(const Arguments& args, std::ostream& out, std::ostream& err);
int runInspect(const Arguments& args, std::ostream& out, std::ostream& err);
int runConftext(const Arguments& args, std::ostream& out, std::ostream& err);
int runMap(const Arguments& args, std::ostream& out, std::ostream& err);
int runPing(const Arguments& args, std::ostream& out, std::ostream& err);
int runJob(const Arguments& args, std::ostream& out, std::ostream& err);
int runDevices(const Arguments& args, std::ostream& out, std::ostream& err);
int runRules(const Arguments& args, std::ostream& out, std::ostream& err);
int runSimulate(const Arguments& args, std::ostream& out, std::ostream& err);
int runTest(const Arguments& args, std::ostream& out, std::ostream& err);
int runServe(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace velloran::cli
