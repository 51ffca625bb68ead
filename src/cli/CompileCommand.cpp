#include "cli/Commands.h"
#include "compiler/Banks.h"

namespace velloran::cli {

int runCompile(const Arguments& args, std::ostream&, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli compile PROJECT_DIR\n";
        return 2;
    }
    const auto banks = compiler::Compile_Banks(args[0]);
    if (!banks) {
        printFailure(err, banks.error());
        return refusalExitCode(banks.error());
    }
    if (const auto saved = compiler::Save_Banks(args[0], banks.value()); !saved) {
        printFailure(err, saved.error());
        return 1;
    }
    return 0;
}

} // namespace velloran::cli
