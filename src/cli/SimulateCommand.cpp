#include "cli/Commands.h"
#include "common/IntegerText.h"
#include "simulator/SimulatedProject.h"
#include "simulator/SimulationText.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velloran::cli {
namespace {

using namespace simulator;
using Json = nlohmann::ordered_json;

// One step the command line asks for, in the order given.
struct Step {
    enum Kind { UplinkStep, WriteStep, CommandStep } kind;
    std::string text;
};

struct SimulateRequest {
    std::filesystem::path projectDir;
    std::vector<Step> steps;
    ByteOrder order = ByteOrder::HighFirst;
    bool json = false;
};

std::optional<SimulateRequest> parseSimulateArguments(const Arguments& args) {
    SimulateRequest request;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = arg == "--uplink" || arg == "--write" || arg == "--command";
        if (valued && i + 1 < args.size())
            request.steps.push_back({arg == "--uplink"  ? Step::UplinkStep
                                     : arg == "--write" ? Step::WriteStep
                                                        : Step::CommandStep,
                                     args[++i]});
        else if (arg == "--json")
            request.json = true;
        else if (arg == "--swap-bytes")
            request.order = ByteOrder::LowFirst;
        else if (!arg.starts_with("--") && !haveDir) {
            request.projectDir = arg;
            haveDir = true;
        } else
            return std::nullopt;
    }
    return haveDir ? std::optional(request) : std::nullopt;
}

struct RegisterWrite {
    int first = 0;
    std::vector<std::uint16_t> values;
};

// REGISTER=VALUE[,VALUE...]: values for the registers from REGISTER on, all within the area.
std::optional<RegisterWrite> registerWriteOf(std::string_view text) {
    const std::size_t equals = text.find('=');
    const auto first = parseInteger(text.substr(0, equals));
    if (equals == text.npos || !first || *first < 0)
        return std::nullopt;
    RegisterWrite write{static_cast<int>(*first), {}};
    for (std::size_t start = equals + 1; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const auto value = parseInteger(text.substr(start, end - start));
        if (!value || *value < 0 || *value > 0xFFFF)
            return std::nullopt;
        write.values.push_back(static_cast<std::uint16_t>(*value));
        start = end + 1;
    }
    if (write.first + static_cast<int>(write.values.size()) > DataArea::Registers)
        return std::nullopt;
    return write;
}

// DEVEUI:PORT, the On CMD rules of a device's port.
std::optional<Uplink> commandOf(std::string_view text) {
    return uplinkOfText(std::string(text) + ":");
}

// Every step understood before any runs, so that a typing error costs no half-printed output.
std::optional<Failure> refusedStep(const Step& step) {
    switch (step.kind) {
    case Step::UplinkStep:
        return uplinkOfText(step.text) ? std::nullopt
                                       : std::optional(Failure{msg::SimUplinkNotUnderstood, {step.text}});
    case Step::WriteStep:
        return registerWriteOf(step.text) ? std::nullopt
                                          : std::optional(Failure{msg::SimWriteNotUnderstood, {step.text}});
    case Step::CommandStep:
        return commandOf(step.text) ? std::nullopt
                                    : std::optional(Failure{msg::SimCommandNotUnderstood, {step.text}});
    }
    return std::nullopt;
}

const char* outcomeName(RuleOutcome outcome) {
    static constexpr const char* Names[] = {"applied",        "disabled",     "other-port",
                                            "short-for-test", "test-differs", "short-for-bytes"};
    return Names[static_cast<int>(outcome)];
}

Json uplinkJson(const Simulator& simulator, const UplinkResult& result) {
    Json rules = Json::array();
    for (const RuleVerdict& verdict : result.verdicts) {
        const RuleName& name = verdict.rule >= 0
                                   ? simulator.names().rules[static_cast<std::size_t>(verdict.rule)]
                                   : simulator.names()
                                         .devices[static_cast<std::size_t>(result.device)]
                                         .disabledUplinks[static_cast<std::size_t>(verdict.disabled)];
        rules.push_back(
            {{"rule", name.row}, {"mnemonic", name.mnemonic}, {"outcome", outcomeName(verdict.outcome)}});
    }
    Json registers = Json::array();
    for (const RegisterChange& change : result.registers)
        registers.push_back({{"register", change.index}, {"before", change.before}, {"after", change.after}});
    Json device = nullptr;
    if (result.device >= 0)
        device = {{"device", simulator.names().devices[static_cast<std::size_t>(result.device)].row},
                  {"name", simulator.names().devices[static_cast<std::size_t>(result.device)].name}};
    return {{"uplink",
             {{"deviceEui", result.uplink.deviceEui},
              {"port", result.uplink.port},
              {"payload", hexOfBytes(result.uplink.payload)}}},
            {"device", device},
            {"deviceDisabled", result.disabledDevice >= 0},
            {"rules", rules},
            {"registers", registers}};
}

Json downlinksJson(const Simulator& simulator, const std::vector<Downlink>& downlinks) {
    static constexpr const char* Causes[] = {"change", "command", "timer"};
    Json list = Json::array();
    for (const Downlink& downlink : downlinks) {
        const ImageRule& rule = simulator.image().rules[static_cast<std::size_t>(downlink.rule)];
        list.push_back({{"deviceEui", simulator.image().devices[static_cast<std::size_t>(rule.device)].eui},
                        {"port", rule.port},
                        {"rule", simulator.names().rules[static_cast<std::size_t>(downlink.rule)].row},
                        {"cause", Causes[static_cast<int>(downlink.cause)]},
                        {"payload", hexOfBytes(downlink.payload)}});
    }
    return list;
}

class Run {
public:
    Run(Simulator& simulator, bool json, std::ostream& out) : simulator_(simulator), json_(json), out_(out) {}

    void step(const Step& step) {
        if (step.kind == Step::UplinkStep) {
            const UplinkResult result = simulator_.applyUplink(*uplinkOfText(step.text));
            json_ ? events_.push_back(uplinkJson(simulator_, result))
                  : print(uplinkLines(simulator_, result));
            return;
        }
        std::vector<Downlink> downlinks;
        Json event;
        if (step.kind == Step::WriteStep) {
            const RegisterWrite write = *registerWriteOf(step.text);
            downlinks = simulator_.writeRegisters(write.first, write.values);
            event["write"] = {{"register", write.first}, {"values", write.values}};
        } else {
            const Uplink target = *commandOf(step.text);
            downlinks = simulator_.command(simulator_.deviceOf(target.deviceEui), target.port);
            event["command"] = {{"deviceEui", target.deviceEui}, {"port", target.port}};
        }
        event["downlinks"] = downlinksJson(simulator_, downlinks);
        if (json_)
            events_.push_back(event);
        for (const Downlink& downlink : json_ ? std::vector<Downlink>{} : downlinks)
            print({downlinkLine(simulator_, downlink)});
    }

    void finish() {
        if (!json_) {
            print(registerLines(simulator_.area()));
            return;
        }
        Json registers = Json::array();
        for (int index = 0; index < DataArea::Registers; ++index)
            registers.push_back(simulator_.area().registerValue(index));
        const Json document = {
            {"byteOrder", simulator_.area().order() == ByteOrder::HighFirst ? "high-first" : "low-first"},
            {"diagnosticStart", simulator_.image().diagnosticStart},
            {"events", events_},
            {"registers", registers}};
        out_ << document.dump(2) << '\n';
    }

    void print(const std::vector<MessageText>& lines) {
        for (const MessageText& line : lines)
            out_ << messages_.format(line) << '\n';
    }

private:
    Simulator& simulator_;
    bool json_;
    std::ostream& out_;
    Messages messages_;
    Json events_ = Json::array();
};

} // namespace

int runSimulate(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseSimulateArguments(args);
    if (!request) {
        err << "Usage: velloran-cli simulate PROJECT_DIR --uplink DEVEUI:PORT:HEX [--uplink ...] [--write "
               "REGISTER=VALUE[,VALUE...]] [--command DEVEUI:PORT] [--swap-bytes] [--json]\n";
        return ExitUsageOrUnreadable;
    }
    for (const Step& step : request->steps) {
        if (const auto refused = refusedStep(step)) {
            printFailure(err, *refused);
            return ExitUsageOrUnreadable;
        }
    }
    auto project = simulateProject(request->projectDir, request->order);
    if (!project)
        return reportFailure(err, project.error());
    Run run(project.value().simulator, request->json, out);
    if (!request->json)
        run.print(modelLines(project.value().simulator));
    for (const Step& step : request->steps)
        run.step(step);
    run.finish();
    return ExitSuccess;
}

} // namespace velloran::cli
