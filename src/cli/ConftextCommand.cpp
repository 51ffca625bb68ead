#include "cli/Commands.h"

namespace velloran::cli {

int runConftext(const Arguments&, std::ostream&, std::ostream& err) {
    err << "velloran-cli: this command is not available yet\n";
    return 2;
}

} // namespace velloran::cli
