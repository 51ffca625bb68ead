#include "compiler/ProjectWarnings.h"

#include "common/Defaults.h"
#include "common/Utf.h"
#include "compiler/ConcentratorText.h"
#include "compiler/ParameterReader.h"
#include "params/NetworkServerRules.h"
#include "params/ParGenDocument.h"
#include "params/RadioLists.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <system_error>

namespace velloran::compiler {
namespace {

namespace fs = std::filesystem;

// A port the default network server does not take; one that is no port at all the checks refuse.
void warnOfUnusedPort(const ParGenRecord& parameters, const std::string& port, int message,
                      std::vector<Failure>& warnings) {
    const std::string taken = std::to_string(DefaultNetworkServerUdpPort);
    if (!equalIgnoringCase(parameters.LoRaWAN_Server_Address, DefaultNetworkServer) ||
        !isPlainDecimalIn(port, NetworkServerBounds::PortLowest, NetworkServerBounds::PortHighest) ||
        trimmed(port) == taken)
        return;
    warnings.push_back(
        Failure::warning(message, {std::string(trimmed(port)), std::string(DefaultNetworkServer),
                                   std::int64_t{DefaultNetworkServerUdpPort}}));
}

// The folder itself however it is named: "PROJECTS/Plant1/" and "PROJECTS/Plant1" are one folder.
fs::path folderOf(const fs::path& projectDir) {
    std::error_code error;
    fs::path folder = fs::absolute(projectDir, error).lexically_normal();
    return folder.has_filename() ? folder : folder.parent_path();
}

bool isOtherProject(const fs::directory_entry& entry, const fs::path& folder) {
    std::error_code error;
    if (!entry.is_directory(error) || fs::equivalent(entry.path(), folder, error))
        return false;
    return fs::is_regular_file(entry.path() / ParGenFileName, error);
}

bool namesGatewayEui(const fs::path& otherProject, const std::string& eui) {
    const ParGenLoad other = loadParGen(otherProject / ParGenFileName);
    return !other.parseError && isGatewayMode(other.record) && gatewayEuiOf(other.record) == eui;
}

// In the order of the folders' names, whatever order the file system lists them in.
void warnOfSharedGatewayEui(const std::string& eui, const fs::path& projectDir,
                            std::vector<Failure>& warnings) {
    const fs::path folder = folderOf(projectDir);
    std::vector<std::string> sharing;
    std::error_code error;
    for (fs::directory_iterator entry(folder.parent_path(), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        if (isOtherProject(*entry, folder) && namesGatewayEui(entry->path(), eui))
            sharing.push_back(pathToUtf8(entry->path().filename()));
    }
    std::ranges::sort(sharing);
    for (std::string& name : sharing)
        warnings.push_back(Failure::warning(msg::GatewayEuiSharedWith, {eui, std::move(name)}));
}

} // namespace

std::vector<Failure> ProjectWarnings::all() const {
    std::vector<Failure> both = parameters;
    both.insert(both.end(), gatewayRules.begin(), gatewayRules.end());
    return both;
}

std::vector<Failure> parameterWarnings(const ParGenRecord& parameters, const fs::path& projectDir) {
    std::vector<Failure> warnings;
    if (!isGatewayMode(parameters))
        return warnings;
    warnOfUnusedPort(parameters, parameters.LoRaWAN_Server_Port_Up, msg::DefaultServerPortUpUnused, warnings);
    warnOfUnusedPort(parameters, parameters.LoRaWAN_Server_Port_Down, msg::DefaultServerPortDownUnused,
                     warnings);
    if (bandText(parameters) == Band_AS923 && parameters.LoRaWAN_Network_Type != PublicNetworkItem)
        warnings.push_back(Failure::warning(msg::As923RunsPublic, {}));
    const std::string eui = gatewayEuiOf(parameters);
    if (eui.empty())
        warnings.push_back(Failure::warning(msg::GatewayEuiDefault,
                                            {std::string(bandsOwnGatewayId(parameters.LoRaWAN_RF_Band))}));
    else
        warnOfSharedGatewayEui(eui, projectDir, warnings);
    return warnings;
}

} // namespace velloran::compiler
