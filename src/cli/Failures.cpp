#include "cli/Commands.h"
#include "text/MessageCatalogue.h"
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

Result<std::optional<ProjectLock>> lockProject(const std::filesystem::path& projectDir) {
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir, error))
        return std::optional<ProjectLock>();
    auto lock = ProjectLock::take(projectDir);
    if (!lock)
        return lock.error();
    return std::optional<ProjectLock>(std::move(lock.value()));
}

std::optional<Failure> refuseProjectFile(const std::filesystem::path& projectDir,
                                         const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(fs::absolute(file, error), error);
    for (const char* own : {"ParGen.xml", "LoRaWAN_Gateway.xml", "bin/bank1.bin", "bin/bank2.bin"}) {
        const fs::path ownFile = projectDir / own;
        if (fs::weakly_canonical(fs::absolute(ownFile, error), error) == target ||
            fs::equivalent(ownFile, file, error))
            return Failure{msg::WriteOverProjectFile, {file.string()}};
    }
    return std::nullopt;
}

int reportFailure(std::ostream& err, const Failure& failure) {
    printFailure(err, failure);
    return isUnreadableInput(failure.message) ? ExitUsageOrUnreadable : ExitRefused;
}

} // namespace velloran::cli
