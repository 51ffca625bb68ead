#pragma once

#include <filesystem>

namespace velloran {

// What an installation ships for a new workspace (language files, flags, MASTER content):
// <prefix>/share/velloran for a program in <prefix>/bin.
std::filesystem::path shippedContentDir(const std::filesystem::path& programDir);

// The folder of the running program's file.
std::filesystem::path runningProgramDir();

// True when a file can be created in the folder (and is removed again). Permission bits cannot tell:
// they do not bind the superuser and do not show a read-only mount.
bool folderTakesNewFiles(const std::filesystem::path& dir);

// The user's data folder for the program, as Qt names its application data location for the
// application "Velloran": $XDG_DATA_HOME/Velloran, or $HOME/.local/share/Velloran when XDG_DATA_HOME
// is empty or unset; %APPDATA%\Velloran on Windows. For the programs without Qt.
std::filesystem::path userDataDir();

// The folder that holds Velloran.xml, MASTER, PROJECTS, LANGUAGE and the update job and updater: the
// program's own folder when it takes new files and the program is not an installed one (a portable
// copy), otherwise the user's data folder. An installed program never writes beside itself, not even
// when the superuser runs it.
std::filesystem::path chooseWorkspaceDir(const std::filesystem::path& programDir,
                                         const std::filesystem::path& userDataDir);

// The program settings file Velloran.xml in the workspace.
std::filesystem::path settingsFilePath(const std::filesystem::path& workspaceDir);

// Creates one workspace folder (and the folders above it) when missing. A folder created now receives
// a copy of the shipped folder's content, so a file the user has edited or removed is never replaced.
// Failures are silent: start-up goes on without the folder.
void createWorkspaceFolder(const std::filesystem::path& folder, const std::filesystem::path& shippedFolder);

} // namespace velloran
