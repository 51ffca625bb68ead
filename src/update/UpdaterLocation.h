#pragma once

#include <filesystem>
#include <string>

namespace velloran::update {

// The places the updater is looked for.
struct UpdaterSearch {
    std::filesystem::path chosen;     // the file chosen in the options; empty: look for it
    std::filesystem::path workspace;  // holds the update job
    std::filesystem::path programDir; // the configurator's own folder
    std::string pathVariable;         // PATH: folders separated by ':' (';' on Windows)
};

// The updater to start. The file chosen in the options when there is one; otherwise the first program
// named UpdaterProgramName in the workspace, beside the configurator, or in an absolute folder of
// PATH; when none is there, the workspace's, where an installer puts it. An empty or relative PATH
// entry names no folder here: it would depend on the folder the program was started from.
std::filesystem::path findUpdater(const UpdaterSearch& search);

// The same search for this run: `chosen` is the setting (UTF-8), PATH and this program's folder are
// the process's own.
std::filesystem::path findUpdater(const std::string& chosen, const std::filesystem::path& workspace);

// Where the configurator's settings file keeps the updater chosen in the options: <updater><path>.
inline constexpr const char* UpdaterSettingGroup = "updater";
inline constexpr const char* UpdaterSettingElement = "path";

// The updater chosen in the options, as the settings file in `workspace` keeps it (UTF-8): empty
// when the file or the value is missing or the file cannot be read, as for the configurator.
std::string readUpdaterSetting(const std::filesystem::path& workspace);

// True when `file` is a regular file the system can start (on POSIX, one with an execute bit).
bool isProgramFile(const std::filesystem::path& file);

} // namespace velloran::update
