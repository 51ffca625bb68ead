#include "cli/Commands.h"
#include "common/Utf.h"
#include "common/XmlFile.h"
#include "compiler/GatewayRulesReader.h"
#include "compiler/ParameterReader.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayValidation.h"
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
    request.projectDir = pathFromUtf8(args[next]);
    return request;
}

std::vector<Failure> listOf(const std::optional<Failure>& failure) {
    return failure ? std::vector<Failure>{*failure} : std::vector<Failure>{};
}

// The one parameter the compiler refuses that the editor cannot show as written: a US915 sub-band
// outside the list. The server rows are the editor's checks, by the same rules as the compiler's.
std::optional<Failure> refusedSubBand(const std::filesystem::path& parGenFile) {
    const LoadedXml document = loadXmlFile(parGenFile);
    return compiler::refusedSubBand(document.document ? firstNode(*document.document) : pugi::xml_node());
}

// Lists longer than the converter takes: refused in the words compile uses.
Failure limitRefusal(const std::filesystem::path& gatewayFile) {
    const LoadedXml rules = loadXmlFile(gatewayFile);
    return compiler::checkGatewayRulesLimits(rules.document ? pugi::xml_node(*rules.document)
                                                            : pugi::xml_node())
        .error();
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
    const auto parGenFile = request->projectDir / "ParGen.xml";
    const auto loaded = loadParGen(parGenFile);
    if (loaded.parseError) {
        printFailure(err, *loaded.parseError);
        return 2;
    }
    auto failures = request->all ? allCheckFailures(loaded.record) : listOf(Controllo_Dati(loaded.record));
    if (request->all || failures.empty()) {
        const auto subBand = listOf(refusedSubBand(parGenFile));
        failures.insert(failures.end(), subBand.begin(), subBand.end());
    }
    if (!request->all && !failures.empty())
        return reportFailures(listOf(failures.front()), out); // the editor shows only the first

    // the gateway rules as the editor holds them when it opens the project
    DeviceList devices;
    const bool modeMaster = Is_a_Master(parGenFile);
    const auto gatewayFile = request->projectDir / "LoRaWAN_Gateway.xml";
    const auto gateway = Load_Configuration(devices, gatewayFile, modeMaster);
    if (gateway.parseError || gateway.stopped) {
        for (const auto& report : gateway.reports())
            printFailure(err, report);
        return ExitUsageOrUnreadable;
    }
    if (!gateway.cut.empty())
        failures.push_back(limitRefusal(gatewayFile));
    const auto gatewayFailures =
        request->all ? allGatewayCheckFailures(devices, modeMaster) : listOf(Check_Data(devices, modeMaster));
    failures.insert(failures.end(), gatewayFailures.begin(), gatewayFailures.end());
    if (!request->all && failures.size() > 1)
        failures.resize(1);
    return reportFailures(failures, out);
}

} // namespace velloran::cli
