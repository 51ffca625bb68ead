#pragma once

#include "cli/Commands.h"

#include <sstream>
#include <string>

namespace velloran::test {

// What one velloran-cli command printed and the code it exited with.
struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

using CliCommand = int (*)(const cli::Arguments&, std::ostream&, std::ostream&);

inline CommandRun runCommand(CliCommand command, const cli::Arguments& args) {
    std::ostringstream out, err;
    const int exitCode = command(args, out, err);
    return {exitCode, out.str(), err.str()};
}

} // namespace velloran::test
