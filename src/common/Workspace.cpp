#include "common/Workspace.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velloran {

namespace fs = std::filesystem;

fs::path shippedContentDir(const fs::path& programDir) {
    return programDir.parent_path() / "share" / "velloran";
}

fs::path settingsFilePath(const fs::path& workspaceDir) {
    return workspaceDir / "Velloran.xml";
}

fs::path userDataDir() {
#ifdef _WIN32
    // in Unicode: the narrow environment is in the code page, which cannot hold every user's name
    const wchar_t* appData = _wgetenv(L"APPDATA");
    return fs::path(appData ? appData : L"") / "Velloran";
#else
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    };
    const std::string dataHome = variable("XDG_DATA_HOME");
    return (dataHome.empty() ? fs::path(variable("HOME")) / ".local" / "share" : fs::path(dataHome)) /
           "Velloran";
#endif
}

fs::path runningProgramDir() {
#ifdef _WIN32
    std::wstring name(32768, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return fs::path(name).parent_path();
#else
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
#endif
}

bool folderTakesNewFiles(const fs::path& dir) {
    // a name of its own, so that two programs starting together do not remove each other's probe
    const fs::path probe = dir / (".velloran-probe-" + std::to_string(std::random_device{}()));
    bool created = false;
    {
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        created = file.is_open() && file.put('\n') && file.flush();
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
    return created;
}

fs::path chooseWorkspaceDir(const fs::path& programDir, const fs::path& userDataDir) {
    std::error_code error;
    const bool installed = fs::is_directory(shippedContentDir(programDir), error);
    return !installed && folderTakesNewFiles(programDir) ? programDir : userDataDir;
}

void createWorkspaceFolder(const fs::path& folder, const fs::path& shippedFolder) {
    std::error_code error;
    if (fs::exists(folder, error) || !fs::create_directories(folder, error))
        return;
    // entry by entry: Windows' library refuses to copy a folder into one that exists
    for (fs::directory_iterator entry(shippedFolder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::error_code ignored; // start-up goes on without the file
        fs::copy(entry->path(), folder / entry->path().filename(), fs::copy_options::recursive, ignored);
    }
}

} // namespace velloran
