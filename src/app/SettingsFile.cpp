#include "app/SettingsFile.h"

#include "common/XmlFile.h"

#include <optional>
#include <string>

namespace velloran {
namespace {

// One value of the settings file: its group, its element, and where it lives in the state.
struct TextSetting {
    const char* group;
    const char* element;
    std::string ProgramState::*field;
    const char* whenMissing;
};

struct FlagSetting {
    const char* group;
    const char* element;
    bool ProgramState::*field;
};

// In the order they are written. `Double_Click_Auto_Size` is spelled with capitals, unlike the others.
constexpr TextSetting kTexts[] = {
    {"lastproj", "projectname", &ProgramState::Project_Name, ""},
    {"lastipadd", "ipaddress", &ProgramState::IP_Address, "192.168.2.205"},
    {"lastlang", "language", &ProgramState::Current_Language, "English"},
};

constexpr FlagSetting kFlags[] = {
    {"lastinternet", "enable_internet", &ProgramState::Enable_Internet},
    {"lastinternet", "enable_update", &ProgramState::Enable_Update},
    {"lastinternet", "enable_jump_field_tables", &ProgramState::Enable_Jump_Field_Tables},
    {"lastinternet", "Double_Click_Auto_Size", &ProgramState::Double_Click_Auto_Size},
};

std::optional<std::string> settingText(pugi::xml_node root, const char* group, const char* element) {
    const pugi::xml_node groupNode = root.child(group);
    if (!groupNode)
        return std::nullopt;
    return childText(groupNode, element);
}

void applyDefaults(ProgramState& state) {
    for (const auto& setting : kTexts)
        state.*setting.field = setting.whenMissing;
    for (const auto& flag : kFlags)
        state.*flag.field = false;
}

pugi::xml_node groupFor(pugi::xml_node root, const char* group) {
    const pugi::xml_node existing = root.child(group);
    return existing ? existing : root.append_child(group);
}

} // namespace

std::filesystem::path settingsFilePath(const ProgramState& state) { return state.Program_Dir / "Velloran.xml"; }

void Read_Settings(ProgramState& state) {
    applyDefaults(state);
    const LoadedXml loaded = loadXmlFile(settingsFilePath(state));
    if (!loaded.document)
        return;
    // the root's name is not checked; a declaration or comment before it is passed over
    const pugi::xml_node root = loaded.document->document_element();
    for (const auto& setting : kTexts)
        if (auto text = settingText(root, setting.group, setting.element))
            state.*setting.field = *text;
    for (const auto& flag : kFlags)
        state.*flag.field = settingText(root, flag.group, flag.element) == "1";
}

Result<void> Save_Setting(const ProgramState& state) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Conf_Settings");
    for (const auto& setting : kTexts)
        groupFor(root, setting.group).append_child(setting.element).text().set((state.*setting.field).c_str());
    for (const auto& flag : kFlags)
        groupFor(root, flag.group).append_child(flag.element).text().set(state.*flag.field ? "1" : "0");
    return saveXmlFile(document, settingsFilePath(state));
}

} // namespace velloran
