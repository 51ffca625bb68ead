#include "cli/Commands.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

namespace velloran::cli {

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
    return failure.kind == FailureKind::Unreadable ? ExitUsageOrUnreadable : ExitRefused;
}

} // namespace velloran::cli
