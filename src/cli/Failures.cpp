#include "cli/Commands.h"
#include "common/MessageNumbers.h"
#include "text/Messages.h"

namespace velloran::cli {
namespace {

bool isUnreadableInput(int message) {
    return message == msg::CannotRead || message == msg::ProjectFolderMissing ||
           (message >= msg::XmlStatusFirst && message <= msg::XmlStatusLast);
}

} // namespace

void printFailure(std::ostream& err, const Failure& failure) {
    static const Messages english;
    err << "velloran-cli: " << english.format(failure) << '\n';
}

int reportFailure(std::ostream& err, const Failure& failure) {
    printFailure(err, failure);
    return isUnreadableInput(failure.message) ? ExitUsageOrUnreadable : ExitRefused;
}

} // namespace velloran::cli
