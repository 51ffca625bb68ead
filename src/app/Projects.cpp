#include "app/Projects.h"

#include "common/Utf.h"
#include "common/Workspace.h"
#include "lorawan/GatewayDocument.h"
#include "params/ParGenDocument.h"
#include "text/MessageCatalogue.h"

#include <system_error>
#include <utility>

namespace velloran {
namespace {

namespace fs = std::filesystem;

// A name of blanks only would make a folder that shows as an empty row in the open dialog.
bool isBlank(const std::string& name) {
    return name.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
}

void createFolder(const fs::path& path) {
    std::error_code ignored;
    fs::create_directory(path, ignored);
}

// The documents of the editors of other converter families: this program never reads or writes
// them, but their paths belong to the project like the others.
constexpr const char* kOtherFamilyDocuments[] = {
    "ModbusM_SetAccess.xml",
    "ModbusTCPM_SetAccess.xml",
    "BACnet_Master_Access.xml",
    "BACnet_Slave.xml",
    "CAN_Rec_Frames.xml",
    "CAN_Send_Frames.xml",
    "SDO_Server_CANopen.xml",
    "SDO_Client_CANopen.xml",
    "PDO_CANopen.xml",
    "DNETM_Net.xml",
    "DNETM_DefOff.xml",
    "DMX_Default_Values.xml",
    "IEC_61850_Client.xml",
    "TLS_Known_Cert.xml",
    "IEC61850_Variables.xml",
    "J1939_Rec_Frames.xml",
    "J1939_Send_Frames.xml",
    "MQTT_Set_Topic.xml",
    "NMEA_Rec_Frames.xml",
    "NMEA_Send_Frames.xml",
    "OPC_UA_Client.xml",
    "OPC_UA_Server.xml",
    "SNMP_Manager.xml",
    "SNMP_Trap.xml",
    "EtherNetIP_Master_Rules.xml",
    "S7_Protocol.xml",
    "KNX_SetAccess.xml",
};

} // namespace

void Init_Workspace(ProgramState& state, const fs::path& workspaceDir, const fs::path& shippedDir) {
    state.run.Program_Dir = workspaceDir;
    const std::pair<fs::path*, const char*> folders[] = {{&state.run.Master_Dir, "MASTER"},
                                                         {&state.run.Projects_Dir, "PROJECTS"},
                                                         {&state.run.Language_Dir, "LANGUAGE"}};
    for (const auto& [path, name] : folders) {
        *path = workspaceDir / name;
        createWorkspaceFolder(*path, shippedDir.empty() ? fs::path() : shippedDir / name);
    }
}

void Set_Files(ProgramState& state) {
    state.run.Other_Family_Files.clear();
    if (!state.projectOpen()) {
        // no configuration: no document path, so nothing can be read or written by mistake
        state.run.ParGen_File.clear();
        state.run.LoRaWAN_Gateway_File.clear();
        return;
    }
    state.run.ParGen_File = state.run.Project_Dir / ParGenFileName;
    state.run.LoRaWAN_Gateway_File = state.run.Project_Dir / GatewayFileName;
    for (const char* document : kOtherFamilyDocuments)
        state.run.Other_Family_Files.push_back(state.run.Project_Dir / document);
}

bool isProjectFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    // a drive letter ("C:") would make the name absolute on Windows
    const fs::path path = pathFromUtf8(name);
    return !path.is_absolute() && !path.has_root_name();
}

namespace {

// On Windows "plant1" and "Plant1" are one folder: a configuration differing only in letter case
// would take another one's files there, and the open dialog could not tell them apart here.
bool nameTakenIgnoringCase(const fs::path& projectsDir, const std::string& name) {
    for (const std::string& existing : listProjects(projectsDir))
        if (equalIgnoringCase(existing, name))
            return true;
    return false;
}

// The file system's refusal: a name it will not take is an invalid name (Windows refuses ':' or
// "CON"), anything else is told with the system's reason.
Failure cannotCreate(const fs::path& folder, const std::error_code& error) {
    if (error == std::errc::invalid_argument || error == std::errc::filename_too_long)
        return Failure{msg::NewProjectNameInvalid, {}};
    return Failure{msg::CannotCreateFolder, {pathToUtf8(folder), error.message()}};
}

} // namespace

Result<void> Create_Project(ProgramState& state, const std::string& name) {
    if (isBlank(name))
        return Failure{msg::NewProjectNameEmpty, {}};
    if (!isProjectFolderName(name))
        return Failure{msg::NewProjectNameInvalid, {}};
    const fs::path folder = state.run.Projects_Dir / pathFromUtf8(name);
    std::error_code error;
    if (fs::exists(folder, error) || nameTakenIgnoringCase(state.run.Projects_Dir, name))
        return Failure{msg::NewProjectFolderExists, {}};
    if (!fs::create_directory(folder, error) || error)
        return error ? cannotCreate(folder, error)
                     : Failure{msg::NewProjectFolderExists, {}}; // made meanwhile
    createFolder(folder / "bin");
    state.settings.Project_Name = name;
    state.run.Project_Dir = folder;
    Set_Files(state);
    return {};
}

std::vector<std::string> listProjects(const fs::path& projectsDir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(projectsDir, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            names.push_back(pathToUtf8(it->path().filename()));
    }
    return names;
}

int preselectedProject(const std::vector<std::string>& names, const fs::path& projectDir) {
    if (names.empty())
        return -1;
    const std::string open = pathToUtf8(projectDir.filename());
    // the exact name first: folders made before names were compared ignoring case may differ only in it
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == open)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalIgnoringCase(names[i], open))
            return static_cast<int>(i);
    return 0;
}

void Open_Project(ProgramState& state, const std::string& name) {
    state.settings.Project_Name = name;
    state.run.Project_Dir = name.empty() ? fs::path() : state.run.Projects_Dir / pathFromUtf8(name);
    Set_Files(state);
}

void Reopen_Last_Project(ProgramState& state) {
    std::error_code error;
    const std::string& name = state.settings.Project_Name;
    const fs::path folder = state.run.Projects_Dir / pathFromUtf8(name);
    const bool reopen = isProjectFolderName(name) && fs::is_directory(folder, error);
    state.run.Project_Dir = reopen ? folder : fs::path();
}

} // namespace velloran
