#include "app/SettingsFile.h"

#include "common/Workspace.h"
#include "common/XmlFile.h"
#include "update/UpdaterLocation.h"

#include <optional>
#include <string>

namespace velloran {
namespace {

// One value of the settings file: its group, its element, and its field of the record. A value that
// is missing takes the field's value in a default-constructed record.
struct TextSetting {
    const char* group;
    const char* element;
    std::string Settings::*field;
};

struct FlagSetting {
    const char* group;
    const char* element;
    bool Settings::*field;
};

// In the order they are written. `Double_Click_Auto_Size` is spelled with capitals, unlike the others.
constexpr TextSetting kTexts[] = {
    {"lastproj", "projectname", &Settings::Project_Name},
    {"lastipadd", "ipaddress", &Settings::IP_Address},
    {"lastlang", "language", &Settings::Current_Language},
    {update::UpdaterSettingGroup, update::UpdaterSettingElement, &Settings::Updater_Path},
};

constexpr FlagSetting kFlags[] = {
    {"lastinternet", "enable_internet", &Settings::Enable_Internet},
    {"lastinternet", "enable_update", &Settings::Enable_Update},
    {"lastinternet", "enable_jump_field_tables", &Settings::Enable_Jump_Field_Tables},
    {"lastinternet", "Double_Click_Auto_Size", &Settings::Double_Click_Auto_Size},
};

std::optional<std::string> settingText(pugi::xml_node root, const char* group, const char* element) {
    const pugi::xml_node groupNode = root.child(group);
    if (!groupNode)
        return std::nullopt;
    return childText(groupNode, element);
}

pugi::xml_node groupFor(pugi::xml_node root, const char* group) {
    const pugi::xml_node existing = root.child(group);
    return existing ? existing : root.append_child(group);
}

} // namespace

void Read_Settings(Settings& settings, const std::filesystem::path& programDir) {
    settings = Settings{};
    const LoadedXml loaded = loadXmlFile(settingsFilePath(programDir));
    if (!loaded.document)
        return;
    // the root's name is not checked; a declaration or comment before it is passed over
    const pugi::xml_node root = loaded.document->document_element();
    for (const auto& setting : kTexts)
        if (auto text = settingText(root, setting.group, setting.element))
            settings.*setting.field = *text;
    for (const auto& flag : kFlags)
        settings.*flag.field = settingText(root, flag.group, flag.element) == "1";
}

Result<void> Save_Setting(const Settings& settings, const std::filesystem::path& programDir) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Conf_Settings");
    for (const auto& setting : kTexts)
        groupFor(root, setting.group)
            .append_child(setting.element)
            .text()
            .set((settings.*setting.field).c_str());
    for (const auto& flag : kFlags)
        groupFor(root, flag.group).append_child(flag.element).text().set(settings.*flag.field ? "1" : "0");
    return saveXmlFile(document, settingsFilePath(programDir));
}

} // namespace velloran
