// Velloran.xml: whatever settings a file gives, saved, read and saved again gives the same bytes.

#include "FuzzFiles.h"
#include "app/SettingsFile.h"
#include "common/Workspace.h"

namespace {

std::string savedSettings() {
    const auto folder = velloran::fuzz::workFolder();
    velloran::Settings settings;
    velloran::Read_Settings(settings, folder);
    velloran::fuzz::require(velloran::Save_Setting(settings, folder).ok(), "the settings save");
    return velloran::fuzz::fileBytes(velloran::settingsFilePath(folder));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran;
    fuzz::writeInput("Velloran.xml", fuzz::asText(data, size));
    const std::string first = savedSettings();
    fuzz::require(savedSettings() == first, "save, read, save gives the same bytes");
    return 0;
}
