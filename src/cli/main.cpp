// velloran-cli: the configurator's core without a display, for installers' scripts and support.

#include "cli/Commands.h"
#include "common/Utf.h"
#include "common/Version.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

namespace {

// One row per command: its name, its arguments, one line for the command list, and the text of
// `velloran-cli COMMAND --help` (what it reads and writes, its options, an example). The help is
// printed within 80 columns: a paragraph's lines are joined and wrapped anew, and lines indented
// by two spaces (options, examples) are kept.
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
    {"check", "check [--all] [--strict] PROJECT_DIR",
     "judge a project as compile does, without writing images",
     "Reads PROJECT_DIR/ParGen.xml and LoRaWAN_Gateway.xml as the editors load them and judges them as\n"
     "compile does: the editors' checks of both documents, then the size of the images. Prints OK when\n"
     "compile would succeed, or the first refusal as the editor's error box words it; compile refuses\n"
     "the same projects with the same words. A missing ParGen.xml is checked with its defaults, a\n"
     "missing LoRaWAN_Gateway.xml as no device; a document that cannot be read whole is an input that\n"
     "cannot be read.\n"
     "\n"
     "Then prints, on standard error, every warning: what compiles but may not work as meant (the\n"
     "default network server on a port it does not take, AS923 with a private network, which runs as\n"
     "a public one, an empty Gateway EUI, a Gateway EUI another project beside this one names too,\n"
     "uplink rules that write the same bytes). Warnings do not change the exit status.\n"
     "\n"
     "  --all      print every failing check, not only the first\n"
     "  --strict   exit 1 when there is any warning\n"
     "\n"
     "Example:\n"
     "  velloran-cli check --all PROJECTS/Plant1",
     velloran::cli::runCheck},
    {"compile", "compile PROJECT_DIR [--quiet]", "write PROJECT_DIR/bin/bank1.bin and bank2.bin",
     "Compiles PROJECT_DIR/ParGen.xml and LoRaWAN_Gateway.xml into the two images the converter\n"
     "loads and writes them to PROJECT_DIR/bin, both or neither, then prints each file's path and\n"
     "size. A network server setting or a US915 sub-band that the packet forwarder would refuse\n"
     "stops it, naming the element and its value.\n"
     "\n"
     "  --quiet   print nothing on success\n"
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
    {"map", "map PROJECT_DIR [--csv | --json] [--strict]",
     "the data-area bytes and registers each rule writes or reads",
     "Lists, for every enabled rule of every enabled device, the bytes of the 1536-byte data area it\n"
     "writes (uplink) or reads (downlink), with its 16-bit register, and where the diagnostic area\n"
     "starts. Warns of uplink rules that write the same bytes.\n"
     "\n"
     "  --csv      the register list for the PLC programmer as CSV (see below)\n"
     "  --json     the same list as JSON, for tools\n"
     "  --strict   exit 1 when there is any warning\n"
     "\n"
     "The register list gives, per rule, the Modbus table and function codes (the PLC reads uplink\n"
     "bytes from input registers with 04, or from holding registers with 03 where the project does not\n"
     "read with input registers; it writes downlink bytes to holding registers with 06 or 16), the\n"
     "first register's Address from 0 as sent on the wire, its Reference from 1 (30001 is input\n"
     "register 0, 40001 holding register 0), the number of registers, and the half of a register\n"
     "where a rule starts or ends inside it (StartHalf Low, EndHalf High). Byte 2k of the data area is\n"
     "the high byte of register k and byte 2k+1 its low byte, as Modbus sends a register high byte\n"
     "first; the CSV's first line says so.\n"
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
     "bank2.bin (see compile) for the configuration. Each must exist. Prints the job file's path,\n"
     "then the updater that reads it: the one chosen in the configurator's options, else the first\n"
     "found in the workspace, beside this program, on the PATH (warning when there is none).\n"
     "The workspace is the configurator's: this program's folder in a portable copy, else the user's\n"
     "data folder (~/.local/share/Velloran).\n"
     "\n"
     "  --address A.B.C.D   the converter's IPv4 address\n"
     "  --option OPERATION  firmware+configuration (the default), firmware or configuration\n"
     "  --no-read-back      the updater does not read the written data back\n"
     "  --output FILE       write the job here instead of Ethernet_Update.xml in the workspace\n"
     "\n"
     "Example:\n"
     "  velloran-cli job PROJECTS/Plant1 --address 192.168.2.205 --option firmware",
     velloran::cli::runJob},
    {"devices",
     "devices export PROJECT_DIR [--format velloran|tts] [--no-keys] | import PROJECT_DIR FILE "
     "[--replace] [--dry-run] [--no-assign] | keys PROJECT_DIR --generate [--overwrite]",
     "the device list as CSV, ours or The Things Stack's",
     "export prints the devices of PROJECT_DIR/LoRaWAN_Gateway.xml as CSV, in table order: the document's\n"
     "device attributes, or The Things Stack's end-device columns. import reads such a file (';' or ','\n"
     "separated, UTF-8 or Windows-1252), checks every row as the gateway rules editor checks a device and\n"
     "merges the devices by Device EUI: a device of the list takes the file's fields and keeps its rules,\n"
     "a new one is appended. Unless every row passes, every bad row is listed and nothing changes.\n"
     "A device activated over the air without a Device Address gets the lowest free address of the\n"
     "NetID of PROJECT_DIR/ParGen.xml (000000: 00000001 to 01FFFFFF); an address a device has is\n"
     "never changed. keys --generate gives every device the keys its activation needs and lacks (the\n"
     "session keys for ABP, the application key for OTAA), from the system's secure random source,\n"
     "and prints how many; no key is ever printed.\n"
     "\n"
     "  --format tts   export The Things Stack's columns (import recognises them by the header)\n"
     "  --no-keys      export with the key columns empty\n"
     "  --replace      the list becomes the file's devices\n"
     "  --dry-run      check and report, but do not write the document\n"
     "  --no-assign    refuse a device without a Device Address instead of giving it one\n"
     "  --overwrite    replace the keys devices have as well\n"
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
    {"simulate", "simulate PROJECT_DIR --uplink DEVEUI:PORT:HEX [--uplink ...] [OPTIONS] [--json]",
     "apply uplinks to the compiled project and show the registers they fill",
     "Compiles PROJECT_DIR in memory, reads bank2.bin back as the converter does and applies each step\n"
     "in the order given, then prints the registers that are not zero. The converter's firmware is not\n"
     "ours; this is its model:\n"
     "- An uplink from device D on port P with payload B applies each enabled uplink\n"
     "  rule of D, in order, whose port is P and whose test passes: B from Start Test\n"
     "  for Len Test bytes equals Value Test (hexadecimal pairs when Hex is set, else\n"
     "  the characters). An applying rule copies B from Start Byte, Number Bytes long,\n"
     "  into the data area at Position Byte; later rules overwrite. A payload too\n"
     "  short for a rule's test or bytes leaves the rule out. Every other rule of D is\n"
     "  named with the reason: its port, its test, the payload's length, or disabled.\n"
     "- The data area has 1536 bytes; register k (0 to 767) holds byte 2k as its high\n"
     "  half and byte 2k+1 as its low half, as Modbus sends a register high byte\n"
     "  first.\n"
     "- A downlink rule reads Number Bytes from Position Byte; when the PLC changes\n"
     "  any of them (On Change), on command (On CMD) or on its timer (On Timer), it\n"
     "  sends them on its port from payload byte Start Byte, zeros before it.\n"
     "- The diagnostic area is shown where the project places it, left at zero.\n"
     "\n"
     "  --uplink DEVEUI:PORT:HEX    a frame: Device EUI, port 0-65535, payload as hexadecimal pairs\n"
     "  --write REGISTER=VALUE,...  the PLC writes registers from REGISTER on; prints the On Change\n"
     "                              downlinks\n"
     "  --command DEVEUI:PORT       the On CMD downlinks of that device's rules on that port\n"
     "  --swap-bytes                register k holds byte 2k+1 as its high half instead\n"
     "  --json                      the steps and all 768 registers as JSON\n"
     "\n"
     "Example:\n"
     "  velloran-cli simulate PROJECTS/Plant1 --uplink 70B3D57ED0001234:2:0109A0",
     velloran::cli::runSimulate},
    {"test", "test PROJECT_DIR [--samples FILE] [--swap-bytes]",
     "run the project's sample uplinks and compare the registers they fill",
     "Reads PROJECT_DIR/samples.csv (or FILE): CSV with the columns DeviceEUI, Port, Payload\n"
     "(hexadecimal pairs) and Registers (REGISTER=VALUE pairs separated by blanks, values decimal or\n"
     "0x hexadecimal). Applies the samples in order to one data area as simulate does, and after each\n"
     "compares the registers it names. Prints each register that differs and exits 1 when any does.\n"
     "\n"
     "  --samples FILE   the samples, instead of PROJECT_DIR/samples.csv\n"
     "  --swap-bytes     register k holds byte 2k+1 as its high half instead\n"
     "\n"
     "Example:\n"
     "  velloran-cli test PROJECTS/Plant1",
     velloran::cli::runTest},
    {"serve", "serve PROJECT_DIR --modbus-tcp HOST:PORT | --modbus-rtu DEVICE [--uplinks FILE]",
     "a virtual converter: the project's data area as a Modbus slave",
     "Runs a Modbus slave with the project's slave identifier over the simulated data area (see\n"
     "simulate for the model) until interrupted. The master reads the area as input registers when the\n"
     "project's \"Read with Input Register\" is set, else as holding registers, and writes holding\n"
     "registers; each write is printed with the downlinks it yields. Uplinks come as lines\n"
     "\"DEVEUI PORT HEX\" from FILE, or from standard input, as they arrive; each is printed with the\n"
     "rules it applied. The model's byte order and diagnostic area are printed first.\n"
     "\n"
     "  --modbus-tcp HOST:PORT   listen on this IPv4 address; port 0 takes a free port and prints it\n"
     "  --modbus-rtu DEVICE      serve on this serial line with the project's baud rate, parity and\n"
     "                           stop bits\n"
     "  --uplinks FILE           read the uplinks from FILE (a FIFO too) instead of standard input\n"
     "  --swap-bytes             register k holds byte 2k+1 as its high half instead\n"
     "\n"
     "Example:\n"
     "  velloran-cli serve PROJECTS/Plant1 --modbus-tcp 127.0.0.1:1502",
     velloran::cli::runServe},
};

constexpr std::string_view kExitCodes = "Exit status, the same for every command:\n"
                                        "  0  success\n"
                                        "  1  the input was refused or a check failed\n"
                                        "  2  usage error, or an input that cannot be read\n";

bool isHelpOption(std::string_view word) {
    return word == "--help" || word == "-h";
}

constexpr std::size_t kLineWidth = 80; // columns of a terminal, which every line of help fits

// The words of `text` on lines of at most kLineWidth columns: the first starts with `lead`, the
// others with `indent` spaces.
std::string wrapped(std::string_view lead, std::string_view text, std::size_t indent) {
    std::string lines(lead);
    std::size_t lineStart = 0;
    bool lineHasWord = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (lineHasWord && lines.size() - lineStart + 1 + word.size() > kLineWidth) {
            lines += '\n';
            lineStart = lines.size();
            lines.append(indent, ' ');
            lineHasWord = false;
        }
        lines.append(lineHasWord ? " " : "").append(word);
        lineHasWord = true;
    }
    return lines + '\n';
}

// A usage that goes on to a second line continues under the word after the command's name.
std::size_t usageIndent(const Command& command) {
    return command.name.size() + 1;
}

// Each command as its usage, then its summary on the next line, indented below it.
int programHelp(std::ostream& out, int exitCode) {
    out << "Usage: velloran-cli COMMAND [ARGUMENTS]\n"
           "       velloran-cli COMMAND --help\n"
           "       velloran-cli --version\n\n"
           "The Velloran configurator for the QL8140 converter, without a display.\n\n"
           "Commands:\n";
    for (const auto& command : kCommands)
        out << wrapped("  ", command.usage, 2 + usageIndent(command))
            << wrapped("      ", command.summary, 6);
    out << '\n' << kExitCodes;
    return exitCode;
}

// An indented line as it stands when it fits. A longer option line continues under its description
// (the text after its first gap of two spaces); an example has no gap and stays whole, to be copied.
std::string indentedLine(std::string_view line) {
    const std::size_t gap = line.find("  ", 2);
    const std::size_t column = gap == std::string_view::npos ? gap : line.find_first_not_of(' ', gap);
    if (line.size() <= kLineWidth || column == std::string_view::npos)
        return std::string(line) + '\n';
    return wrapped(line.substr(0, column), line.substr(column), column);
}

// A command's help text on lines that fit: the lines of a paragraph are joined and wrapped anew,
// indented lines are kept (see indentedLine), blank lines stay.
std::string formattedHelp(std::string_view help) {
    std::string text;
    std::string paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.empty())
            text += wrapped("", paragraph, 0);
        paragraph.clear();
    };
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        const std::string_view line = help.substr(0, end);
        help.remove_prefix(std::min(end + 1, help.size()));
        if (!line.empty() && !line.starts_with("  ")) {
            paragraph.append(paragraph.empty() ? "" : " ").append(line);
            continue;
        }
        endParagraph();
        text += line.empty() ? std::string("\n") : indentedLine(line);
    }
    endParagraph();
    return text;
}

int commandHelp(const Command& command, std::ostream& out) {
    constexpr std::string_view lead = "Usage: velloran-cli ";
    out << wrapped(lead, command.usage, lead.size() + usageIndent(command)) << command.summary << "\n\n"
        << formattedHelp(command.help) << '\n'
        << kExitCodes;
    return velloran::cli::ExitSuccess;
}

const Command* findCommand(std::string_view name) {
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [name](const Command& command) { return command.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

// What the commands print is data (a language file, a list, a map): the same bytes on every system,
// never with Windows' text mode turning each line break into two.
void keepOutputBytes() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    // the console shows the UTF-8 the program prints, a folder's name beyond the code page included
    SetConsoleOutputCP(CP_UTF8);
#endif
}

// The program's arguments in UTF-8, the encoding the commands read names in. Windows hands the
// narrow ones over in its code page, which cannot hold every letter of a folder's name.
std::vector<std::string> argumentsInUtf8(int argc, char** argv) {
#ifdef _WIN32
    (void)argc, (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int i = 0; wide && i < count; ++i)
        words.push_back(velloran::pathToUtf8(std::filesystem::path(wide[i])));
    LocalFree(wide);
    return words;
#else
    return {argv, argv + argc};
#endif
}

} // namespace

int main(int argc, char** argv) {
    using namespace velloran::cli;
    keepOutputBytes();
    const std::vector<std::string> words = argumentsInUtf8(argc, argv);
    if (words.size() < 2)
        return programHelp(std::cerr, ExitUsageOrUnreadable);
    const std::string_view first = words[1];
    if (first == "--version") {
        std::cout << "velloran-cli " << velloran::ProgramVersion << '\n';
        return ExitSuccess;
    }
    // "help COMMAND" answers as "COMMAND --help" does
    const bool helpForCommand = first == "help" && words.size() == 3;
    if (isHelpOption(first) || (first == "help" && !helpForCommand))
        return programHelp(std::cout, ExitSuccess);
    const std::string_view name = helpForCommand ? std::string_view(words[2]) : first;
    const Command* command = findCommand(name);
    if (!command) {
        std::cerr << "velloran-cli: unknown command \"" << name << "\"\n\n";
        return programHelp(std::cerr, ExitUsageOrUnreadable);
    }
    const Arguments arguments(words.begin() + 2, words.end());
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
