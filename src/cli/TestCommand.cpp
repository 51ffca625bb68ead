#include "cli/Commands.h"
#include "common/FileReading.h"
#include "simulator/ProjectSamples.h"
#include "simulator/SimulatedProject.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <filesystem>
#include <optional>

namespace velloran::cli {
namespace {

struct TestRequest {
    std::filesystem::path projectDir;
    std::filesystem::path samplesFile;
    simulator::ByteOrder order = simulator::ByteOrder::HighFirst;
};

std::optional<TestRequest> parseTestArguments(const Arguments& args) {
    TestRequest request;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--samples" && i + 1 < args.size())
            request.samplesFile = args[++i];
        else if (args[i] == "--swap-bytes")
            request.order = simulator::ByteOrder::LowFirst;
        else if (!args[i].starts_with("--") && !haveDir) {
            request.projectDir = args[i];
            haveDir = true;
        } else
            return std::nullopt;
    }
    if (haveDir && request.samplesFile.empty())
        request.samplesFile = request.projectDir / simulator::SamplesFileName;
    return haveDir ? std::optional(request) : std::nullopt;
}

} // namespace

int runTest(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseTestArguments(args);
    if (!request) {
        err << "Usage: velloran-cli test PROJECT_DIR [--samples FILE] [--swap-bytes]\n";
        return ExitUsageOrUnreadable;
    }
    const auto text = readWholeFile(request->samplesFile);
    if (!text)
        return reportFailure(err, text.error());
    const std::string source = request->samplesFile.string();
    const auto samples = simulator::readSamples(text.value(), source);
    if (!samples)
        return reportFailure(err, samples.error());
    if (samples.value().empty()) {
        printFailure(err, {msg::SamplesNone, {source}});
        return ExitRefused;
    }
    auto project = simulator::simulateProject(request->projectDir, request->order);
    if (!project)
        return reportFailure(err, project.error());
    const simulator::SampleRun run = simulator::runSamples(project.value().simulator, samples.value());
    const Messages messages;
    for (const Failure& difference : run.differences)
        out << messages.format(difference) << '\n';
    if (run.failed == 0) {
        out << messages.format({msg::SamplesPassed, {std::int64_t{run.samples}}}) << '\n';
        return ExitSuccess;
    }
    out << messages.format({msg::SamplesFailed, {std::int64_t{run.failed}, std::int64_t{run.samples}}})
        << '\n';
    return ExitRefused;
}

} // namespace velloran::cli
