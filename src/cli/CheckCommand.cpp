#include "cli/Commands.h"
#include "common/XmlFile.h"
#include "compiler/GatewayRulesReader.h"
#include "params/ParGenDocument.h"
#include "params/ParGenValidation.h"
#include "text/Messages.h"

#include <filesystem>
#include <optional>

namespace velloran::cli {
namespace {

struct CheckRequest {
    bool all = false;
    std::filesystem::path projectDir;
};

std::optional<CheckRequest> parseCheckArguments(const Arguments& args) {
    CheckRequest request;
    std::size_t next = 0;
    if (next < args.size() && args[next] == "--all") {
        request.all = true;
        ++next;
    }
    if (args.size() != next + 1)
        return std::nullopt;
    request.projectDir = args[next];
    return request;
}

std::vector<Failure> firstFailure(const ParGenRecord& record) {
    const auto failure = Controllo_Dati(record);
    return failure ? std::vector<Failure>{*failure} : std::vector<Failure>{};
}

// Prints the failures as the editor's error box would show them; the editor stops at the first.
int reportFailures(const std::vector<Failure>& failures, std::ostream& out) {
    if (failures.empty()) {
        out << "OK\n";
        return 0;
    }
    const Messages messages;
    for (const auto& failure : failures)
        out << messages.format(failure) << '\n';
    return 1;
}

} // namespace

int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseCheckArguments(args);
    if (!request) {
        err << "Usage: velloran-cli check [--all] PROJECT_DIR\n";
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(request->projectDir, error)) {
        err << "velloran-cli: no project folder \"" << request->projectDir.string() << "\"\n";
        return 2;
    }
    const auto loaded = loadParGen(request->projectDir / "ParGen.xml");
    if (loaded.parseError) {
        printFailure(err, *loaded.parseError);
        return 2;
    }
    const LoadedXml rules = loadXmlFile(request->projectDir / "LoRaWAN_Gateway.xml");
    if (rules.parseError) {
        printFailure(err, *rules.parseError);
        return 2;
    }
    auto failures = request->all ? allCheckFailures(loaded.record) : firstFailure(loaded.record);
    if (failures.empty() || request->all) {
        const auto withinLimits = compiler::checkGatewayRulesLimits(
            rules.document ? pugi::xml_node(*rules.document) : pugi::xml_node());
        if (!withinLimits)
            failures.push_back(withinLimits.error());
    }
    return reportFailures(failures, out);
}

} // namespace velloran::cli
