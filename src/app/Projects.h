#pragma once

#include "app/ProgramState.h"
#include "common/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velloran {

// Lays the workspace in `workspaceDir` (see chooseWorkspaceDir): the paths of the state and the
// folders MASTER, PROJECTS and LANGUAGE, each created when missing and then filled from its namesake
// in `shippedDir` when that exists (a failure is not reported; start-up goes on).
void Init_Workspace(ProgramState& state, const std::filesystem::path& workspaceDir,
                    const std::filesystem::path& shippedDir = {});

// Recomputes every document path of the open configuration from Project_Dir.
void Set_Files(ProgramState& state);

// True when `name` names a folder directly inside PROJECTS: not empty, no "/" or "\", not "." or
// "..", not absolute. A typed name is taken as it stands otherwise; the file system decides the rest.
bool isProjectFolderName(const std::string& name);

// Creates PROJECTS/<name> with its bin folder and opens it. Refuses an empty name (blanks only count
// as empty), one that is not a folder name, and one taken; a folder the system will not create (no
// permission, no space, PROJECTS not a folder) is refused with the system's reason.
Result<void> Create_Project(ProgramState& state, const std::string& name);

// The names of the configuration folders, in the order the file system lists them.
std::vector<std::string> listProjects(const std::filesystem::path& projectsDir);

// Index of the entry to preselect in the open dialog: the open configuration's folder `projectDir`
// (empty: none open), found ignoring letter case, else the first entry; -1 for an empty list.
int preselectedProject(const std::vector<std::string>& names, const std::filesystem::path& projectDir);

// Opens the named configuration; an empty name leaves none open.
void Open_Project(ProgramState& state, const std::string& name);

// At start-up: reopens the remembered configuration when its folder still exists and its name is a
// plain folder name. Project_Name is kept either way, so it is written back at close.
void Reopen_Last_Project(ProgramState& state);

} // namespace velloran
