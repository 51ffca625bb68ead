#include "cli/Commands.h"
#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"
#include "lorawan/GatewayMessageNumbers.h"
#include "text/Messages.h"

#include <algorithm>
#include <iterator>

namespace velloran::cli {
namespace {

// An input that is missing, cannot be read or is not well-formed: not a refusal of what it says.
bool isUnreadableInput(int message) {
    constexpr int UnreadableEntries[] = {
        msg::CannotRead,           msg::ProjectFolderMissing, msg::CannotReadBecause,
        msg::ReadFolder,           msg::ReadNotRegularFile,   msg::ReadDanglingLink,
        msg::FileTooLarge,         msg::ZeroByteInDocument,   msg::DeviceAttributeMissing,
        msg::RuleAttributeMissing, msg::DeviceElementMissing, msg::ElementMissing};
    return (message >= msg::XmlStatusFirst && message <= msg::XmlStatusLast) ||
           std::ranges::find(UnreadableEntries, message) != std::end(UnreadableEntries);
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
