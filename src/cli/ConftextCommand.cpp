#include "cli/Commands.h"
#include "compiler/Banks.h"

namespace velloran::cli {

int runConftext(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli conftext PROJECT_DIR\n";
        return 2;
    }
    const auto lines = compiler::Configuration_Text(args[0]);
    if (!lines) {
        printFailure(err, lines.error());
        return refusalExitCode(lines.error());
    }
    for (const std::string& line : lines.value())
        out << line << '\n';
    return out ? 0 : 1;
}

} // namespace velloran::cli
