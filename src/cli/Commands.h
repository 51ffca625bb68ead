#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velloran::cli {

// Each command takes the words after its name and returns the process exit code.
using Arguments = std::vector<std::string>;

int runTexts(const Arguments& args, std::ostream& out, std::ostream& err);
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int runCompile(const Arguments& args, std::ostream& out, std::ostream& err);
int runInspect(const Arguments& args, std::ostream& out, std::ostream& err);
int runConftext(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace velloran::cli
