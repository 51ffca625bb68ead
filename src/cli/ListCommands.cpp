#include "cli/Commands.h"
#include "common/FileReading.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/KeyGenerator.h"
#include "lorawan/RuleCsv.h"
#include "params/ParGenDocument.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

namespace velloran::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* DevicesUsage =
    "Usage: velloran-cli devices export PROJECT_DIR [--format velloran|tts] "
    "[--no-keys]\n       velloran-cli devices import PROJECT_DIR FILE "
    "[--replace] [--dry-run] [--no-assign]\n"
    "       velloran-cli devices keys PROJECT_DIR --generate [--overwrite]\n";
constexpr const char* RulesUsage = "Usage: velloran-cli rules export PROJECT_DIR [FILE]\n"
                                   "       velloran-cli rules import PROJECT_DIR FILE [--dry-run]\n";

// The words of a command: the project folder, then at most one file, then options from `known`.
struct Words {
    std::vector<std::string> positional;
    std::vector<std::string> options;
};

std::optional<Words> splitWords(const Arguments& args, std::size_t first,
                                std::initializer_list<std::string_view> known) {
    Words words;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            words.positional.push_back(args[i]);
            continue;
        }
        if (std::find(known.begin(), known.end(), args[i]) == known.end())
            return std::nullopt;
        words.options.push_back(args[i]);
        if (args[i] == "--format") {
            if (++i == args.size())
                return std::nullopt;
            words.options.push_back(args[i]);
        }
    }
    return words;
}

bool has(const Words& words, std::string_view option) {
    return std::find(words.options.begin(), words.options.end(), option) != words.options.end();
}

// A project's device list as LoRaWAN_Gateway.xml holds it, read whole or not at all.
struct Project {
    fs::path dir;
    bool modeMaster = true;
    Rx2List rx2List;   // the band's, which a device's RX2 data rate is one of
    std::string netId; // whose addresses devices activated over the air are given, as written
    DeviceList devices;

    fs::path gatewayFile() const { return dir / GatewayFileName; }
};

std::unique_ptr<Project> openProject(const fs::path& dir, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        printFailure(err, Failure::unreadable(msg::ProjectFolderMissing, {dir.string()}));
        return nullptr;
    }
    auto project = std::make_unique<Project>();
    project->dir = dir;
    const ParGenLoad parameters = loadParGen(dir / ParGenFileName);
    if (parameters.parseError) {
        printFailure(err, *parameters.parseError);
        return nullptr;
    }
    project->modeMaster = isGatewayMode(parameters.record);
    project->rx2List = rx2ListForBand(bandText(parameters.record));
    project->netId = parameters.record.LoRaWAN_NetID;
    const GatewayLoad load =
        Load_Configuration(project->devices, project->gatewayFile(), project->modeMaster);
    if (load.complete())
        return project;
    for (const Failure& report : load.reports())
        printFailure(err, report);
    printFailure(err, Failure{msg::ListGatewayIncomplete, {project->gatewayFile().string()}});
    return nullptr;
}

// The project a command changes, under its lock from before it is read until it is saved; without
// `project`, after telling why, when it is locked elsewhere or unreadable, `exitCode` says how the
// command ends.
struct ProjectToChange {
    std::optional<ProjectLock> lock;
    std::unique_ptr<Project> project;
    int exitCode = ExitSuccess;
};

ProjectToChange openToChange(const std::string& dir, std::ostream& err) {
    ProjectToChange opened;
    auto lock = lockProject(pathFromUtf8(dir));
    if (!lock) {
        opened.exitCode = reportFailure(err, lock.error());
        return opened;
    }
    if (lock.value())
        opened.lock.emplace(std::move(*lock.value()));
    opened.project = openProject(pathFromUtf8(dir), err);
    if (!opened.project)
        opened.exitCode = ExitUsageOrUnreadable;
    return opened;
}

// A file that cannot be read, or is not CSV, is unreadable input whatever its message.
std::optional<CsvTable> readCsvFile(const std::string& file, std::ostream& err) {
    const auto bytes = readWholeFile(pathFromUtf8(file));
    auto table = bytes ? readCsv(bytes.value(), file) : Result<CsvTable>(bytes.error());
    if (table)
        return std::move(table.value());
    printFailure(err, table.error());
    return std::nullopt;
}

// Every refused row, then the count; or the new document saved (unless a dry run) and the summary.
int finishImport(const Result<ListImport>& imported, const Project& project, const std::string& file,
                 bool dryRun, const std::vector<MessageText>& summary, std::ostream& out, std::ostream& err) {
    if (!imported)
        return reportFailure(err, imported.error()); // a file of neither format
    const Messages messages;
    const ListImport& report = imported.value();
    if (!report.rowFailures.empty()) {
        for (const RowFailure& row : report.rowFailures)
            err << "velloran-cli: " << messages.format(row.where) << messages.format(row.why) << '\n';
        printFailure(err, Failure{msg::ListRowsRefused, {file, refusedRowCount(report.rowFailures)}});
        return ExitRefused;
    }
    if (!dryRun) {
        if (const auto saved = Save_Configuration(project.devices, project.gatewayFile()); !saved)
            return reportFailure(err, saved.error());
    }
    for (const MessageText& line : summary)
        out << messages.format(line) << '\n';
    if (dryRun)
        out << messages[msg::ListDryRun] << '\n';
    return ExitSuccess;
}

int exportDevicesCommand(const Words& words, std::ostream& out, std::ostream& err) {
    const auto format = std::find(words.options.begin(), words.options.end(), "--format");
    const std::string formatName = format == words.options.end() ? "velloran" : *std::next(format);
    if (words.positional.size() != 1 || (formatName != "velloran" && formatName != "tts")) {
        err << DevicesUsage;
        return ExitUsageOrUnreadable;
    }
    const auto project = openProject(pathFromUtf8(words.positional[0]), err);
    if (!project)
        return ExitUsageOrUnreadable;
    out << exportDevices(project->devices,
                         formatName == "tts" ? DeviceCsvFormat::TheThingsStack : DeviceCsvFormat::Velloran,
                         !has(words, "--no-keys"));
    return ExitSuccess;
}

int importDevicesCommand(const Words& words, std::ostream& out, std::ostream& err) {
    if (words.positional.size() != 2) {
        err << DevicesUsage;
        return ExitUsageOrUnreadable;
    }
    const ProjectToChange opened = openToChange(words.positional[0], err);
    if (!opened.project)
        return opened.exitCode;
    Project* project = opened.project.get();
    if (!project->modeMaster)
        return reportFailure(err, {msg::ListEndNode, {}});
    const std::string& file = words.positional[1];
    auto table = readCsvFile(file, err);
    if (!table)
        return ExitUsageOrUnreadable;
    std::optional<DeviceAddressRange> assignFrom;
    if (!has(words, "--no-assign")) {
        assignFrom = DeviceAddressRange::ofNetId(project->netId);
        if (!assignFrom)
            return reportFailure(err, unusableNetId(project->netId));
    }
    const auto imported = importDevices(project->devices, *table, file,
                                        {project->rx2List, has(words, "--replace"), assignFrom});
    const ListImport report = imported ? imported.value() : ListImport{};
    return finishImport(imported, *project, file, has(words, "--dry-run"),
                        deviceImportSummary(report, assignFrom), out, err);
}

// Every device's missing keys, under the project's lock; only the counts are printed, never a key.
int deviceKeysCommand(const Words& words, std::ostream& out, std::ostream& err) {
    if (words.positional.size() != 1 || !has(words, "--generate")) {
        err << DevicesUsage;
        return ExitUsageOrUnreadable;
    }
    const ProjectToChange opened = openToChange(words.positional[0], err);
    if (!opened.project)
        return opened.exitCode;
    Project* project = opened.project.get();
    if (!project->modeMaster)
        return reportFailure(err, {msg::ListEndNode, {}});
    std::vector<int> everyDevice(static_cast<std::size_t>(savedDeviceCount(project->devices)));
    std::iota(everyDevice.begin(), everyDevice.end(), 0);
    const auto generated = KeyGenerator().generate(project->devices, everyDevice, has(words, "--overwrite"));
    if (!generated)
        return reportFailure(err, generated.error());
    const KeyGeneration& report = generated.value();
    if (report.generated > 0) {
        if (const auto saved = Save_Configuration(project->devices, project->gatewayFile()); !saved)
            return reportFailure(err, saved.error());
    }
    out << Messages().format(
               {msg::KeysGenerated, {report.generated, report.devices, report.replaced, report.kept}})
        << '\n';
    return ExitSuccess;
}

int exportRulesCommand(const Words& words, std::ostream& out, std::ostream& err) {
    if (words.positional.empty() || words.positional.size() > 2) {
        err << RulesUsage;
        return ExitUsageOrUnreadable;
    }
    const auto project = openProject(pathFromUtf8(words.positional[0]), err);
    if (!project)
        return ExitUsageOrUnreadable;
    const std::string text = exportRules(project->devices);
    if (words.positional.size() == 1) {
        out << text;
        return ExitSuccess;
    }
    if (const auto refused = refuseProjectFile(project->dir, pathFromUtf8(words.positional[1])))
        return reportFailure(err, *refused);
    if (const auto written = writeFileAtomically(pathFromUtf8(words.positional[1]), text); !written)
        return reportFailure(err, written.error());
    return ExitSuccess;
}

int importRulesCommand(const Words& words, std::ostream& out, std::ostream& err) {
    if (words.positional.size() != 2) {
        err << RulesUsage;
        return ExitUsageOrUnreadable;
    }
    const ProjectToChange opened = openToChange(words.positional[0], err);
    if (!opened.project)
        return opened.exitCode;
    Project* project = opened.project.get();
    const std::string& file = words.positional[1];
    auto table = readCsvFile(file, err);
    if (!table)
        return ExitUsageOrUnreadable;
    const auto imported = importRules(project->devices, *table, file, project->modeMaster);
    const ListImport report = imported ? imported.value() : ListImport{};
    return finishImport(imported, *project, file, has(words, "--dry-run"), {rulesImported(report)}, out, err);
}

} // namespace

int runDevices(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "export") {
        if (const auto words = splitWords(args, 1, {"--format", "--no-keys"}))
            return exportDevicesCommand(*words, out, err);
    } else if (verb == "import") {
        if (const auto words = splitWords(args, 1, {"--replace", "--dry-run", "--no-assign"}))
            return importDevicesCommand(*words, out, err);
    } else if (verb == "keys") {
        if (const auto words = splitWords(args, 1, {"--generate", "--overwrite"}))
            return deviceKeysCommand(*words, out, err);
    }
    err << DevicesUsage;
    return ExitUsageOrUnreadable;
}

int runRules(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "export") {
        if (const auto words = splitWords(args, 1, {}))
            return exportRulesCommand(*words, out, err);
    } else if (verb == "import") {
        if (const auto words = splitWords(args, 1, {"--dry-run"}))
            return importRulesCommand(*words, out, err);
    }
    err << RulesUsage;
    return ExitUsageOrUnreadable;
}

} // namespace velloran::cli
