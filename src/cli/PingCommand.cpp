#include "cli/Commands.h"
#include "update/SendPing.h"

namespace velloran::cli {

int runPing(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: velloran-cli ping ADDRESS\n";
        return ExitUsageOrUnreadable;
    }
    const auto client = update::systemEchoClient();
    update::SteadyPacer pacer;
    const update::PingOutcome outcome = update::Send_Ping(*client, pacer, args[0]);
    if (!outcome.answered()) {
        printFailure(err, update::pingFailure(outcome));
        return ExitRefused;
    }
    out << "answered\n";
    return ExitSuccess;
}

} // namespace velloran::cli
