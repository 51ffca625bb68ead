#include "common/SingleFileSave.h"

#include "common/SaveSteps.h"
#include "common/TemporaryNames.h"

#include <string>

namespace velloran {

using namespace files;

namespace {

namespace fs = std::filesystem;

// A temporary file beside `name` holding `bytes`, or why there is none.
Result<std::string> writeTemporaryFile(const Folder& folder, const std::string& name, std::string_view bytes,
                                       const ModePlan& mode, const SaveSeams& seams) {
    constexpr int Attempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string temporary = siblingName(name, TemporaryFileEnding);
        error = stepRefused(seams, SaveStep::CreateTemporary);
        if (!error)
            error = writeNewFile(folder, temporary, bytes, mode, seams);
        if (!error)
            return temporary;
        if (error != std::errc::file_exists)
            break;
    }
    return cannotWrite(folder / name, error);
}

} // namespace

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes, const SaveSeams& seams,
                                 const fs::path& newModeLike) {
    std::error_code error;
    const auto folder = openFolder(path.parent_path(), error);
    if (!folder)
        return cannotWrite(path, error);
    const std::string name = path.filename().string();
    const auto replaced = refuseAnythingButAFile(*folder, name);
    if (!replaced)
        return replaced.error();
    ModePlan mode{std::nullopt, permissionsLike(newModeLike)};
    if (replaced.value().kind == FileKind::RegularFile)
        mode.replaced = replaced.value();
    const auto temporary = writeTemporaryFile(*folder, name, bytes, mode, seams);
    if (!temporary)
        return temporary.error();
    // a rename replaces a link planted meanwhile instead of writing through it
    if (const auto renamed = renameStep(*folder, temporary.value(), name, seams, SaveStep::RenameIntoPlace)) {
        removeQuietly(*folder, temporary.value());
        return cannotWrite(path, renamed);
    }
    syncFolder(*folder);
    return {};
}

} // namespace velloran
