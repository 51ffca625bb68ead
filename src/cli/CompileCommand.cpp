#include "cli/Commands.h"
#include "compiler/Banks.h"

namespace velloran::cli {

int runCompile(const Arguments& args, std::ostream&, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli compile PROJECT_DIR\n";
        return ExitUsageOrUnreadable;
    }
    const auto lock = lockProject(args[0]);
    if (!lock)
        return reportFailure(err, lock.error());
    const auto banks = compiler::Compile_Banks(args[0]);
    if (!banks)
        return reportFailure(err, banks.error());
    if (const auto saved = compiler::Save_Banks(args[0], banks.value()); !saved)
        return reportFailure(err, saved.error());
    return ExitSuccess;
}

} // namespace velloran::cli
