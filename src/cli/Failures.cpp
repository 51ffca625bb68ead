#include "cli/Commands.h"
#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"
#include "text/Messages.h"

#include <algorithm>
#include <iterator>

namespace velloran::cli {

void printFailure(std::ostream& err, const Failure& failure) {
    static const Messages english;
    err << "velloran-cli: " << english.format(failure) << '\n';
}

int refusalExitCode(const Failure& failure) {
    constexpr int UnreadableEntries[] = {msg::CannotRead,         msg::CannotReadBecause, msg::ReadFolder,
                                         msg::ReadNotRegularFile, msg::ReadDanglingLink,  msg::FileTooLarge,
                                         msg::ZeroByteInDocument};
    const bool notWellFormed =
        failure.message >= msg::XmlStatusFirst && failure.message <= msg::XmlStatusLast;
    return notWellFormed ||
                   std::ranges::find(UnreadableEntries, failure.message) != std::end(UnreadableEntries)
               ? 2
               : 1;
}

} // namespace velloran::cli
