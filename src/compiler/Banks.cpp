#include "compiler/Banks.h"

#include "common/AtomicFile.h"
#include "common/MessageNumbers.h"
#include "compiler/BankCompiler.h"

#include <system_error>

namespace velloran::compiler {

Result<CompiledBanks> Compile_Banks(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).compile();
}

Result<void> Save_Banks(const std::filesystem::path& projectDir, const CompiledBanks& banks) {
    const std::filesystem::path bin = projectDir / "bin";
    std::error_code error;
    std::filesystem::create_directories(bin, error);
    if (error)
        return Failure{msg::CannotCreateFolder, {bin.string(), error.message()}};
    return writeFilesAtomically({{bin / "bank1.bin", banks.bank1}, {bin / "bank2.bin", banks.bank2}});
}

Result<std::vector<std::string>> Configuration_Text(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).configurationText();
}

} // namespace velloran::compiler
