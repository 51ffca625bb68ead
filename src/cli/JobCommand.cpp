#include "cli/Commands.h"
#include "common/Utf.h"
#include "common/Workspace.h"
#include "text/MessageCatalogue.h"
#include "update/UpdateJob.h"
#include "update/UpdaterLocation.h"

#include <array>
#include <optional>
#include <string_view>
#include <system_error>

namespace velloran::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kOptionNames = {"firmware+configuration", "firmware",
                                                          "configuration"};

struct JobRequest {
    fs::path projectDir;
    std::string address;
    int option = update::FirmwareAndConfiguration;
    bool readBack = true;
    std::optional<fs::path> output;
};

std::optional<int> optionIndex(std::string_view name) {
    for (std::size_t i = 0; i < kOptionNames.size(); ++i)
        if (kOptionNames[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

// Reads the words; nullopt on anything the usage does not allow.
std::optional<JobRequest> parseRequest(const Arguments& args) {
    JobRequest request;
    bool haveProject = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--address" && hasValue) {
            request.address = args[++i];
        } else if (word == "--option" && hasValue) {
            const auto index = optionIndex(args[++i]);
            if (!index)
                return std::nullopt;
            request.option = *index;
        } else if (word == "--no-read-back") {
            request.readBack = false;
        } else if (word == "--output" && hasValue) {
            request.output = pathFromUtf8(args[++i]);
        } else if (!word.starts_with("--") && !haveProject) {
            request.projectDir = pathFromUtf8(word);
            haveProject = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveProject || request.address.empty())
        return std::nullopt;
    return request;
}

// The updater that reads the job: its path on standard output, and a warning when it is not there.
void reportUpdater(const fs::path& workspace, std::ostream& out, std::ostream& err) {
    const fs::path updater = update::findUpdater(update::readUpdaterSetting(workspace), workspace);
    out << pathToUtf8(updater) << '\n';
    if (!update::isProgramFile(updater))
        printFailure(err, Failure{msg::UpdaterNotThere, {pathToUtf8(updater)}});
}

} // namespace

int runJob(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseRequest(args);
    if (!request) {
        err << "Usage: velloran-cli job PROJECT_DIR --address A.B.C.D "
               "[--option firmware+configuration|firmware|configuration] [--no-read-back] [--output FILE]\n";
        return ExitUsageOrUnreadable;
    }
    const auto address = update::parseIPv4(request->address);
    if (!address)
        return reportFailure(err, address.error());
    std::error_code error;
    if (!fs::is_directory(request->projectDir, error))
        return reportFailure(
            err, Failure::unreadable(msg::ProjectFolderMissing, {pathToUtf8(request->projectDir)}));
    update::UpdateJob job;
    for (std::size_t i = 0; i < job.address.size(); ++i)
        job.address[i] = std::to_string(address.value()[i]);
    job.option = request->option;
    job.readBack = request->readBack;
    // the configurator's workspace, which holds MASTER and the job beside the updater
    const fs::path workspace = chooseWorkspaceDir(runningProgramDir(), userDataDir());
    fs::create_directories(workspace, error);
    job.masterDir = workspace / "MASTER";
    job.projectDir = request->projectDir;
    const fs::path jobFile = request->output.value_or(workspace / update::JobFileName);
    if (const auto refused = refuseProjectFile(job.projectDir, jobFile))
        return reportFailure(err, *refused);
    if (const auto written = update::Compile_XML_Parameter_New_Boot(job, jobFile); !written)
        return reportFailure(err, written.error());
    if (const auto stale = update::imagesOlderThanDocuments(job))
        printFailure(err, *stale);
    out << pathToUtf8(jobFile) << '\n';
    reportUpdater(workspace, out, err);
    return ExitSuccess;
}

} // namespace velloran::cli
