#include "compiler/Banks.h"

#include "common/AtomicFile.h"
#include "compiler/BankCompiler.h"

namespace velloran::compiler {

Result<CompiledBanks> Compile_Banks(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).compile();
}

Result<void> Save_Banks(const std::filesystem::path& projectDir, const CompiledBanks& banks) {
    return replaceFilesTogether(projectDir / BanksFolder,
                                {{Bank1FileName, banks.bank1}, {Bank2FileName, banks.bank2}});
}

Result<std::vector<std::string>> Configuration_Text(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).configurationText();
}

} // namespace velloran::compiler
