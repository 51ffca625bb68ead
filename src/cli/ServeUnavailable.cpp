#include "cli/Commands.h"
#include "text/MessageCatalogue.h"

namespace velloran::cli {

// The virtual converter needs POSIX signals and the libmodbus of Debian, which the Windows build has
// not: it refuses as a usage error, saying where serve runs.
int runServe(const Arguments&, std::ostream&, std::ostream& err) {
    printFailure(err, Failure{msg::ServeNotInThisBuild, {}});
    return ExitUsageOrUnreadable;
}

} // namespace velloran::cli
