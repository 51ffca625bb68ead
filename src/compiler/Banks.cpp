#include "compiler/Banks.h"

#include "common/FolderSwap.h"
#include "common/ProjectLock.h"
#include "compiler/BankCompiler.h"
#include "lorawan/GatewayDocument.h"

namespace velloran::compiler {

Result<CompiledBanks> Compile_Banks(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).compile();
}

Result<void> Save_Banks(const std::filesystem::path& projectDir, const CompiledBanks& banks) {
    const auto lock = ProjectLock::take(projectDir);
    if (!lock)
        return lock.error();
    // the images hold the network keys: new ones are no more open than the document they come from
    return replaceFilesTogether(projectDir / BanksFolder,
                                {{Bank1FileName, banks.bank1}, {Bank2FileName, banks.bank2}}, {},
                                projectDir / GatewayFileName);
}

Result<std::vector<std::string>> Configuration_Text(const std::filesystem::path& projectDir) {
    return BankCompiler(projectDir).configurationText();
}

} // namespace velloran::compiler
