#include "cli/Commands.h"
#include "common/IntegerText.h"
#include "simulator/ModbusSlave.h"
#include "simulator/SimulatedProject.h"
#include "simulator/SimulationText.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace velloran::cli {
namespace {

using namespace simulator;

struct ServeRequest {
    std::filesystem::path projectDir;
    std::string tcp; // HOST:PORT
    std::string rtu; // serial device
    std::string uplinksFile;
    ByteOrder order = ByteOrder::HighFirst;
};

std::optional<ServeRequest> parseServeArguments(const Arguments& args) {
    ServeRequest request;
    bool haveDir = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = i + 1 < args.size();
        if (arg == "--modbus-tcp" && valued)
            request.tcp = args[++i];
        else if (arg == "--modbus-rtu" && valued)
            request.rtu = args[++i];
        else if (arg == "--uplinks" && valued)
            request.uplinksFile = args[++i];
        else if (arg == "--swap-bytes")
            request.order = ByteOrder::LowFirst;
        else if (!arg.starts_with("--") && !haveDir) {
            request.projectDir = arg;
            haveDir = true;
        } else
            return std::nullopt;
    }
    const bool oneLine = request.tcp.empty() != request.rtu.empty();
    return haveDir && oneLine ? std::optional(request) : std::nullopt;
}

struct HostPort {
    std::string host;
    int port = 0;
};

// An IPv4 address, as the Modbus library listens on; port 0 asks for a free port, which the
// listening line names.
std::optional<HostPort> hostPortOf(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    const auto port =
        colon == text.npos ? std::nullopt : parseInteger(std::string_view(text).substr(colon + 1));
    in_addr ipv4{};
    if (!port || *port < 0 || *port > 65535 || inet_pton(AF_INET, text.substr(0, colon).c_str(), &ipv4) != 1)
        return std::nullopt;
    return HostPort{text.substr(0, colon), static_cast<int>(*port)};
}

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// SIGINT and SIGTERM end the service between two requests; no restart, so that select returns.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

class Printer {
public:
    Printer(Simulator& simulator, std::ostream& out, std::ostream& err)
        : simulator_(simulator), out_(out), err_(err) {}

    void print(const std::vector<MessageText>& lines) {
        for (const MessageText& line : lines)
            out_ << messages_.format(line) << '\n';
        out_.flush();
    }

    // A line "DEVEUI PORT HEX"; blank lines and lines starting with '#' are skipped.
    void uplinkLine(std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == line.npos || line.front() == '#')
            return;
        std::string words[3];
        std::size_t start = 0;
        for (std::string& word : words) {
            start = line.find_first_not_of(' ', start);
            const std::size_t end = std::min(line.find(' ', start), line.size());
            word = start == line.npos ? "" : std::string(line.substr(start, end - start));
            start = end;
        }
        const auto uplink = uplinkOf(words[0], words[1], words[2]);
        if (!uplink || line.find_first_not_of(' ', start) != line.npos) {
            printFailure(err_, {msg::SimUplinkNotUnderstood, {std::string(line)}});
            return;
        }
        print(uplinkLines(simulator_, simulator_.applyUplink(*uplink)));
    }

    ModbusSlave::Events events() {
        return {[this](std::string_view line) { uplinkLine(line); },
                [this](int first, int last) {
                    print({{msg::ServePlcWrote, {std::int64_t{first}, std::int64_t{last}}}});
                },
                [this](const std::vector<Downlink>& downlinks) {
                    for (const Downlink& downlink : downlinks)
                        print({downlinkLine(simulator_, downlink)});
                }};
    }

private:
    Simulator& simulator_;
    std::ostream& out_;
    std::ostream& err_;
    Messages messages_;
};

Result<void> openLine(ModbusSlave& slave, const ServeRequest& request, const ImageModbus& modbus,
                      Printer& printer) {
    using Arg = std::int64_t;
    if (!request.rtu.empty()) {
        if (auto opened = slave.openRtu(request.rtu); !opened)
            return opened;
        printer.print({{msg::ServeRtuListening,
                        {Arg{modbus.slaveId}, request.rtu, Arg{modbus.baudRate},
                         std::string(1, modbus.parity), Arg{modbus.stopBits}}}});
        return {};
    }
    const HostPort address = *hostPortOf(request.tcp); // checked before the project was read
    if (auto opened = slave.listenTcp(address.host, address.port); !opened)
        return opened;
    printer.print({{msg::ServeTcpListening, {Arg{modbus.slaveId}, address.host, Arg{slave.port()}}}});
    return {};
}

} // namespace

int runServe(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseServeArguments(args);
    if (!request) {
        err << "Usage: velloran-cli serve PROJECT_DIR (--modbus-tcp HOST:PORT | --modbus-rtu DEVICE) "
               "[--uplinks FILE] [--swap-bytes]\n";
        return ExitUsageOrUnreadable;
    }
    if (!request->tcp.empty() && !hostPortOf(request->tcp)) {
        printFailure(err, {msg::ServeAddressNotUnderstood, {request->tcp}});
        return ExitUsageOrUnreadable;
    }
    auto project = simulateProject(request->projectDir, request->order);
    if (!project)
        return reportFailure(err, project.error());
    Simulator& simulator = project.value().simulator;
    const ImageModbus& modbus = project.value().modbus;
    const int input =
        request->uplinksFile.empty() ? STDIN_FILENO : open(request->uplinksFile.c_str(), O_RDONLY);
    if (input < 0)
        return reportFailure(err, Failure::unreadable(msg::CannotRead, {request->uplinksFile}));
    Printer printer(simulator, out, err);
    ModbusSlave slave(simulator, modbus);
    if (auto opened = openLine(slave, *request, modbus, printer); !opened) {
        if (input != STDIN_FILENO)
            close(input);
        return reportFailure(err, opened.error());
    }
    printer.print(modelLines(simulator));
    printer.print(
        {{modbus.inputRegisters ? msg::ServeReadsInputRegisters : msg::ServeReadsHoldingRegisters, {}}});
    catchStopSignals();
    slave.serve(input, printer.events(), stopRequested);
    if (input != STDIN_FILENO)
        close(input);
    return ExitSuccess;
}

} // namespace velloran::cli
