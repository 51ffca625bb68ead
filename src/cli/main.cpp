// velloran-cli: the configurator's core without a display, for installers' scripts and support.

#include "cli/Commands.h"
#include "common/SafetyMessages.h"
#include "common/Version.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string_view>

namespace {

// One row per command: its name, its arguments, one line for the command list, and the text of
// `velloran-cli COMMAND --help` (what it reads and writes, its options, an example).
struct Command {
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
    std::string_view help;
    int (*run)(const velloran::cli::Arguments&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"texts", "texts [--language FILE]", "print the message table as a language file",
     "Prints the built-in English texts as a language file (UTF-8 with a byte order mark), the start\n"
     "of a translation. With --language, the texts of FILE replace the English ones they number.\n"
     "\n"
     "  --language FILE   apply this language file over the English texts\n"
     "\n"
     "Example:\n"
     "  velloran-cli texts > LANGUAGE/Deutsch.lng",
     velloran::cli::runTexts},
    {"check", "check [--all] PROJECT_DIR", "validate a project's parameters, then its gateway rules",
     "Validates PROJECT_DIR/ParGen.xml as the communication editor does on OK, and its US915 sub-band\n"
     "as compile reads it, then LoRaWAN_Gateway.xml as the gateway rules editor does, and prints OK,\n"
     "or the first failure as the editor's error box words it. A missing ParGen.xml is checked with\n"
     "its defaults, a missing LoRaWAN_Gateway.xml as no device; a gateway rules document that cannot\n"
     "be read whole is an input that cannot be read.\n"
     "\n"
     "  --all   print every failing check, not only the first\n"
     "\n"
     "Example:\n"
     "  velloran-cli check --all PROJECTS/Plant1",
     velloran::cli::runCheck},
    {"compile", "compile PROJECT_DIR", "write PROJECT_DIR/bin/bank1.bin and bank2.bin",
     "Compiles PROJECT_DIR/ParGen.xml and LoRaWAN_Gateway.xml into the two images the converter\n"
     "loads and writes them to PROJECT_DIR/bin, both or neither. A network server setting or a US915\n"
     "sub-band that the packet forwarder would refuse stops it, naming the element and its value.\n"
     "\n"
     "Example:\n"
     "  velloran-cli compile PROJECTS/Plant1",
     velloran::cli::runCompile},
    {"inspect", "inspect FILE", "decode a bank1.bin or bank2.bin image",
     "Prints every field of a bank1.bin or bank2.bin image and checks its checksum, sizes and\n"
     "addresses; exits 1 when a check fails.\n"
     "\n"
     "Example:\n"
     "  velloran-cli inspect PROJECTS/Plant1/bin/bank2.bin",
     velloran::cli::runInspect},
    {"conftext", "conftext PROJECT_DIR", "print the concentrator configuration text a compilation embeds",
     "Prints the packet forwarder's configuration text that compile embeds in bank2.bin for the\n"
     "band of PROJECT_DIR/ParGen.xml.\n"
     "\n"
     "Example:\n"
     "  velloran-cli conftext PROJECTS/Plant1 > global_conf.json",
     velloran::cli::runConftext},
    {"map", "map PROJECT_DIR [--csv] [--strict]",
     "the data-area bytes and registers each rule writes or reads",
     "Lists, for every enabled rule of every enabled device, the bytes of the 1536-byte data area it\n"
     "writes (uplink) or reads (downlink), with its 16-bit register, and where the diagnostic area\n"
     "starts. Warns of uplink rules that write the same bytes and of rules past the area's end.\n"
     "\n"
     "  --csv      the register list as CSV, for the PLC programmer\n"
     "  --strict   exit 1 when there is any warning\n"
     "\n"
     "Example:\n"
     "  velloran-cli map --csv PROJECTS/Plant1 > registers.csv",
     velloran::cli::runMap},
    {"ping", "ping ADDRESS", "look for the converter as the update window does",
     "Sends ICMP echo requests to ADDRESS (four numbers 0 to 255 joined by \".\", never a name) as the\n"
     "update window does before an update: for up to 5 seconds, until two have been answered. Prints\n"
     "\"answered\" when the latest request was answered, else the window's message, and exits 1.\n"
     "Needs root, the capability CAP_NET_RAW or a group allowed by net.ipv4.ping_group_range.\n"
     "\n"
     "Example:\n"
     "  velloran-cli ping 192.168.2.205",
     velloran::cli::runPing},
    {"job", "job PROJECT_DIR --address A.B.C.D [OPTIONS]",
     "write the update job Ethernet_Update.xml for the updater",
     "Writes the job the update window gives the updater: the converter's address and the files to\n"
     "send, MASTER/Sim8140.sim of the workspace for the firmware and PROJECT_DIR/bin/bank1.bin and\n"
     "bank2.bin (see compile) for the configuration. Each must exist. Prints the job file's path.\n"
     "The workspace is the configurator's: this program's folder in a portable copy, else the user's\n"
     "data folder (~/.local/share/Velloran).\n"
     "\n"
     "  --address A.B.C.D   the converter's IPv4 address\n"
     "  --option OPERATION  firmware+configuration (the default), firmware or configuration\n"
     "  --no-read-back      the updater does not read the written data back\n"
     "  --output FILE       write the job here instead of Ethernet_Update.xml in the workspace\n"
     "\n"
     "Example:\n"
     "  velloran-cli job PROJECTS/Plant1 --address 192.168.2.205 --option configuration",
     velloran::cli::runJob},
    {"devices",
     "devices export PROJECT_DIR [--format velloran|tts] [--no-keys] | import PROJECT_DIR FILE "
     "[--replace] [--dry-run]",
     "the device list as CSV, ours or The Things Stack's",
     "export prints the devices of PROJECT_DIR/LoRaWAN_Gateway.xml as CSV, in table order: the document's\n"
     "device attributes, or The Things Stack's end-device columns. import reads such a file (';' or ','\n"
     "separated, UTF-8 or Windows-1252), checks every row as the gateway rules editor checks a device and\n"
     "merges the devices by Device EUI: a device of the list takes the file's fields and keeps its rules,\n"
     "a new one is appended. Unless every row passes, every bad row is listed and nothing changes.\n"
     "\n"
     "  --format tts   export The Things Stack's columns (import recognises them by the header)\n"
     "  --no-keys      export with the key columns empty\n"
     "  --replace      the list becomes the file's devices\n"
     "  --dry-run      check and report, but do not write the document\n"
     "\n"
     "Example:\n"
     "  velloran-cli devices import PROJECTS/Plant1 meters.csv --dry-run",
     velloran::cli::runDevices},
    {"rules", "rules export PROJECT_DIR [FILE] | import PROJECT_DIR FILE [--dry-run]",
     "every device's rules as one CSV table",
     "export writes the uplink and downlink rules of every device of PROJECT_DIR/LoRaWAN_Gateway.xml as\n"
     "one CSV table (DeviceEUI, Direction, then the rule attributes) to FILE or standard output. import\n"
     "replaces the rule lists of every device the file names with the file's rules for it; a row naming\n"
     "no device of the list, a rule that fails the editor's checks or more than 1024 rules in a list\n"
     "is listed, and then nothing changes.\n"
     "\n"
     "  --dry-run   check and report, but do not write the document\n"
     "\n"
     "Example:\n"
     "  velloran-cli rules export PROJECTS/Plant1 rules.csv",
     velloran::cli::runRules},
};

constexpr std::string_view kExitCodes = "Exit status, the same for every command:\n"
                                        "  0  success\n"
                                        "  1  the input was refused or a check failed\n"
                                        "  2  usage error, or an input that cannot be read\n";

bool isHelpOption(std::string_view word) {
    return word == "--help" || word == "-h";
}

int programHelp(std::ostream& out, int exitCode) {
    out << "Usage: velloran-cli COMMAND [ARGUMENTS]\n"
           "       velloran-cli COMMAND --help\n"
           "       velloran-cli --version\n\n"
           "The Velloran configurator for the QL8140 converter, without a display.\n\n"
           "Commands:\n";
    std::size_t width = 0;
    for (const auto& command : kCommands)
        width = std::max(width, command.usage.size());
    for (const auto& command : kCommands)
        out << "  " << command.usage << std::string(width + 2 - command.usage.size(), ' ') << command.summary
            << '\n';
    out << '\n' << kExitCodes;
    return exitCode;
}

int commandHelp(const Command& command, std::ostream& out) {
    out << "Usage: velloran-cli " << command.usage << "\n"
        << command.summary << "\n\n"
        << command.help << "\n\n"
        << kExitCodes;
    return velloran::cli::ExitSuccess;
}

const Command* findCommand(std::string_view name) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [name](const Command& command) { return command.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

} // namespace

int main(int argc, char** argv) {
    using namespace velloran::cli;
    if (argc < 2)
        return programHelp(std::cerr, ExitUsageOrUnreadable);
    const std::string_view first = argv[1];
    if (first == "--version") {
        std::cout << "velloran-cli " << velloran::ProgramVersion << '\n';
        return ExitSuccess;
    }
    // "help COMMAND" answers as "COMMAND --help" does
    const bool helpForCommand = first == "help" && argc == 3;
    if (isHelpOption(first) || (first == "help" && !helpForCommand))
        return programHelp(std::cout, ExitSuccess);
    const std::string_view name = helpForCommand ? argv[2] : first;
    const Command* command = findCommand(name);
    if (!command) {
        std::cerr << "velloran-cli: unknown command \"" << name << "\"\n\n";
        return programHelp(std::cerr, ExitUsageOrUnreadable);
    }
    const Arguments arguments(argv + 2, argv + argc);
    if (helpForCommand || std::any_of(arguments.begin(), arguments.end(), isHelpOption))
        return commandHelp(*command, std::cout);
    try {
        return command->run(arguments, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // what was allocated is freed as the stack unwinds, and every save is whole or not at all
        printFailure(std::cerr, velloran::Failure{velloran::msg::OutOfMemory, {}});
        return ExitRefused;
    }
}
