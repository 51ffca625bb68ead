#pragma once

#include "common/Failure.h"

#include <ostream>
#include <string>
#include <vector>

namespace velloran::cli {

// Each command takes the words after its name and returns the process exit code.
using Arguments = std::vector<std::string>;

// Writes "velloran-cli: " and the failure in the built-in English texts, as one line.
void printFailure(std::ostream& err, const Failure& failure);

// The exit code of a command refused for `failure`: 2 when an input could not be read or parsed,
// 1 when it was read and refused.
int refusalExitCode(const Failure& failure);

int runTexts(const Arguments& args, std::ostream& out, std::ostream& err);
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int runCompile(const Arguments& args, std::ostream& out, std::ostream& err);
int runInspect(const Arguments& args, std::ostream& out, std::ostream& err);
int runConftext(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace velloran::cli
