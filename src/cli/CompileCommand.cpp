#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/Banks.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace velloran::cli {
namespace {

struct CompileRequest {
    std::filesystem::path projectDir;
    bool quiet = false;
};

// PROJECT_DIR with --quiet before or after it.
std::optional<CompileRequest> parseCompileArguments(const Arguments& args) {
    CompileRequest request;
    bool haveProject = false;
    for (const std::string& word : args) {
        if (word == "--quiet" && !request.quiet) {
            request.quiet = true;
        } else if (!word.starts_with("--") && !haveProject) {
            request.projectDir = pathFromUtf8(word);
            haveProject = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveProject)
        return std::nullopt;
    return request;
}

// One line per image written: its path and its size in bytes.
void reportWritten(std::ostream& out, const std::filesystem::path& projectDir,
                   const compiler::CompiledBanks& banks) {
    const Messages messages;
    const std::filesystem::path folder = projectDir / compiler::BanksFolder;
    const std::pair<const char*, const std::string*> images[] = {{compiler::Bank1FileName, &banks.bank1},
                                                                 {compiler::Bank2FileName, &banks.bank2}};
    for (const auto& [name, bytes] : images)
        out << messages.format(MessageText{
                   msg::ImageWritten, {pathToUtf8(folder / name), static_cast<std::int64_t>(bytes->size())}})
            << '\n';
}

} // namespace

int runCompile(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseCompileArguments(args);
    if (!request) {
        err << "Usage: velloran-cli compile PROJECT_DIR [--quiet]\n";
        return ExitUsageOrUnreadable;
    }
    const auto lock = lockProject(request->projectDir);
    if (!lock)
        return reportFailure(err, lock.error());
    const auto banks = compiler::Compile_Banks(request->projectDir);
    if (!banks)
        return reportFailure(err, banks.error());
    if (const auto saved = compiler::Save_Banks(request->projectDir, banks.value()); !saved)
        return reportFailure(err, saved.error());
    if (!request->quiet)
        reportWritten(out, request->projectDir, banks.value());
    return ExitSuccess;
}

} // namespace velloran::cli
