#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/Banks.h"

namespace velloran::cli {

int runConftext(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli conftext PROJECT_DIR\n";
        return ExitUsageOrUnreadable;
    }
    const auto lines = compiler::Configuration_Text(pathFromUtf8(args[0]));
    if (!lines)
        return reportFailure(err, lines.error());
    for (const std::string& line : lines.value())
        out << line << '\n';
    return out ? ExitSuccess : ExitRefused;
}

} // namespace velloran::cli
