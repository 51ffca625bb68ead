#include "update/UpdaterLocation.h"

#include "common/Utf.h"
#include "common/Workspace.h"
#include "common/XmlFile.h"
#include "update/UpdateJob.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace velloran::update {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr char PathSeparator = ';';
#else
constexpr char PathSeparator = ':';
#endif

std::vector<fs::path> pathFolders(std::string_view variable) {
    std::vector<fs::path> folders;
    while (!variable.empty()) {
        const std::size_t end = std::min(variable.find(PathSeparator), variable.size());
        const fs::path folder = pathFromUtf8(variable.substr(0, end));
        if (folder.is_absolute())
            folders.push_back(folder);
        variable.remove_prefix(std::min(end + 1, variable.size()));
    }
    return folders;
}

} // namespace

bool isProgramFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::is_regular_file(status))
        return false;
#ifdef _WIN32
    return true;
#else
    constexpr auto anyExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & anyExecute) != fs::perms::none;
#endif
}

fs::path findUpdater(const UpdaterSearch& search) {
    if (!search.chosen.empty())
        return search.chosen;
    std::vector<fs::path> folders = {search.workspace, search.programDir};
    for (const fs::path& folder : pathFolders(search.pathVariable))
        folders.push_back(folder);
    for (const fs::path& folder : folders)
        if (isProgramFile(folder / UpdaterProgramName))
            return folder / UpdaterProgramName;
    return search.workspace / UpdaterProgramName;
}

fs::path findUpdater(const std::string& chosen, const fs::path& workspace) {
    const char* path = std::getenv("PATH");
    return findUpdater({pathFromUtf8(chosen), workspace, runningProgramDir(), path ? path : ""});
}

std::string readUpdaterSetting(const fs::path& workspace) {
    const LoadedXml loaded = loadXmlFile(settingsFilePath(workspace));
    if (!loaded.document)
        return {};
    const pugi::xml_node group = loaded.document->document_element().child(UpdaterSettingGroup);
    return group ? childText(group, UpdaterSettingElement).value_or(std::string()) : std::string();
}

} // namespace velloran::update
