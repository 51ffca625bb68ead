#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/BankCompiler.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velloran::cli {
namespace {

struct CheckRequest {
    bool all = false;
    bool strict = false;
    std::filesystem::path projectDir;
};

std::optional<CheckRequest> parseCheckArguments(const Arguments& args) {
    CheckRequest request;
    bool haveDir = false;
    for (const std::string& arg : args) {
        if (arg == "--all")
            request.all = true;
        else if (arg == "--strict")
            request.strict = true;
        else if (!arg.starts_with("--") && !haveDir) {
            request.projectDir = pathFromUtf8(arg);
            haveDir = true;
        } else
            return std::nullopt;
    }
    return haveDir ? std::optional(request) : std::nullopt;
}

// Prints the failures as the editor's error box would show them; the editor stops at the first.
int reportFailures(const std::vector<Failure>& failures, std::ostream& out) {
    if (failures.empty()) {
        out << "OK\n";
        return ExitSuccess;
    }
    const Messages messages;
    for (const auto& failure : failures)
        out << messages.format(failure) << '\n';
    return ExitRefused;
}

} // namespace

// The project as compile judges it: what passes here compiles, and what is refused here does not.
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseCheckArguments(args);
    if (!request) {
        err << "Usage: velloran-cli check [--all] [--strict] PROJECT_DIR\n";
        return ExitUsageOrUnreadable;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(request->projectDir, error)) {
        return reportFailure(err,
                             Failure::unreadable(msg::ProjectFolderMissing, {request->projectDir.string()}));
    }
    auto failures = compiler::BankCompiler(request->projectDir).check();
    if (!failures) {
        printFailure(err, failures.error());
        return ExitUsageOrUnreadable;
    }
    if (!request->all && failures.value().size() > 1)
        failures.value().resize(1);
    const int verdict = reportFailures(failures.value(), out);
    const auto warnings = compiler::BankCompiler(request->projectDir).warnings().all();
    for (const Failure& warning : warnings)
        printFailure(err, warning);
    return verdict == ExitSuccess && request->strict && !warnings.empty() ? ExitRefused : verdict;
}

} // namespace velloran::cli
