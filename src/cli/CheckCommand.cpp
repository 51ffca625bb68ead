#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/BankCompiler.h"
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
        err << "Usage: velloran-cli check [--all] PROJECT_DIR\n";
        return ExitUsageOrUnreadable;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(request->projectDir, error)) {
        err << "velloran-cli: no project folder \"" << request->projectDir.string() << "\"\n";
        return ExitUsageOrUnreadable;
    }
    auto failures = compiler::BankCompiler(request->projectDir).check();
    if (!failures) {
        printFailure(err, failures.error());
        return ExitUsageOrUnreadable;
    }
    if (!request->all && failures.value().size() > 1)
        failures.value().resize(1);
    return reportFailures(failures.value(), out);
}

} // namespace velloran::cli
