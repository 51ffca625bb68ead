#include "cli/Commands.h"
#include "text/Messages.h"

namespace velloran::cli {

void printFailure(std::ostream& err, const Failure& failure) {
    static const Messages english;
    err << "velloran-cli: " << english.format(failure) << '\n';
}

} // namespace velloran::cli
