// velloran-cli: the configurator's core without a display, for installers' scripts and support.

#include "cli/Commands.h"

#include <iostream>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(const velloran::cli::Arguments&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"texts", "texts [--language FILE]      print the message table as a language file",
     velloran::cli::runTexts},
    {"check", "check [--all] PROJECT_DIR    validate the project's communication parameters",
     velloran::cli::runCheck},
    {"compile", "compile PROJECT_DIR          write bin/bank1.bin and bin/bank2.bin", velloran::cli::runCompile},
    {"inspect", "inspect FILE                 decode a bank1.bin or bank2.bin image", velloran::cli::runInspect},
    {"conftext", "conftext PROJECT_DIR         print the concentrator configuration text",
     velloran::cli::runConftext},
};

int usage(std::ostream& out, int exitCode) {
    out << "Usage: velloran-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const auto& command : kCommands)
        out << "  " << command.usage << '\n';
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage(std::cerr, 2);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return usage(std::cout, 0);
    for (const auto& command : kCommands) {
        if (command.name == name)
            return command.run(velloran::cli::Arguments(argv + 2, argv + argc), std::cout, std::cerr);
    }
    std::cerr << "velloran-cli: unknown command \"" << name << "\"\n";
    return usage(std::cerr, 2);
}
