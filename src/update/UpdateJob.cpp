#include "update/UpdateJob.h"

#include "common/FileReading.h"
#include "common/Limits.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "common/XmlFile.h"
#include "compiler/ImageDescription.h"
#include "text/MessageCatalogue.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <system_error>
#include <vector>

namespace velloran::update {
namespace {

namespace fs = std::filesystem;

// What one operation writes into the converter.
enum Target { FirmwareFile = 0, Bank1File = 1, Bank2File = 2 };

// The job's elements before its protections and operations; a null text is the address.
constexpr std::pair<const char*, const char*> kJobHeader[] = {
    {"Version", "1000"},
    {"Title", "Zembra - QL8140 Ethernet Update"},
    {"IP_Address_Dev", nullptr},
    {"Application_Port", "10000"},
    {"Boot_Port", "2008"},
    {"Boot_Port_Sec", "2007"},
    {"Address_Protection", "0x07800"},
};
constexpr const char* kProtection = "0x2B9";

// Where an operation element's text comes from.
enum class Source { Fixed, FileName, ReadBack, LastOperation };

struct OperationElement {
    const char* name;
    Source source;
    std::array<const char*, 3> fixed; // firmware, bank 1, bank 2
};

// Every operation holds all of these, in this order.
constexpr OperationElement kOperationElements[] = {
    {"Ope_Protection_Enabled", Source::Fixed, {"", "", ""}},
    {"Ope_GoToBoot_Before", Source::Fixed, {"0", "0", "0"}},
    {"Ope_GoToApp_Before", Source::Fixed, {"0", "0", "0"}},
    {"Ope_IP_Address", Source::Fixed, {"", "", ""}},
    {"Ope_Port", Source::Fixed, {"2008", "2008", "2008"}},
    {"Ope_Port_Sec", Source::Fixed, {"2007", "2007", "2007"}},
    {"Ope_Erase_Memory", Source::Fixed, {"0", "0", "0"}},
    {"Ope_FileName", Source::FileName, {}},
    {"Ope_Start_Address", Source::Fixed, {"0x8000", "0x07000", "0x80000"}}, // converter memory map
    {"Ope_Memory_Type", Source::Fixed, {"0", "0", "0"}},
    {"Ope_Bank_Type", Source::Fixed, {"1", "2", "2"}},
    {"Ope_Read_Back", Source::ReadBack, {}},
    {"Ope_Write_CSS", Source::Fixed, {"1", "0", "0"}},
    {"Ope_Address_CSS", Source::Fixed, {"0x07A00", "0x07A00", "0x07A00"}},
    {"Ope_Command_CSS", Source::Fixed, {"0x02", "0x02", "0x02"}},
    {"Ope_Write_Internal_Data", Source::Fixed, {"0", "0", "0"}},
    {"Ope_WID_Address", Source::Fixed, {"0x07810", "0x07810", "0x07810"}},
    {"Ope_WID_Command", Source::Fixed, {"0x02", "0x02", "0x02"}},
    {"Ope_WID_Data",
     Source::Fixed,
     {"0x00, 0x00, 0x00, 0x01", "0x00, 0x00, 0x00, 0x01", "0x00, 0x00, 0x00, 0x01"}},
    {"Ope_GoToApp_After", Source::LastOperation, {}}, // the converter restarts its application after the last
};
static_assert(std::size(kOperationElements) == 20);

// The operations of each update option, by index.
const std::vector<Target> kOperationsByOption[] = {
    {FirmwareFile, Bank1File, Bank2File},
    {FirmwareFile},
    {Bank1File, Bank2File},
};

const std::vector<Target>& operationsOf(int option) {
    // the option list has three items; anything else is its first
    const bool known = option >= 0 && option < static_cast<int>(std::size(kOperationsByOption));
    return kOperationsByOption[known ? option : FirmwareAndConfiguration];
}

fs::path fileOf(const UpdateJob& job, Target target) {
    switch (target) {
    case FirmwareFile:
        return job.masterDir / "Sim8140.sim";
    case Bank1File:
        return job.projectDir / "bin" / "bank1.bin";
    case Bank2File:
        break;
    }
    return job.projectDir / "bin" / "bank2.bin";
}

// The updater runs with its own working folder: every file is named by its absolute path.
std::string absoluteText(const fs::path& path) {
    return pathToUtf8(fs::absolute(path).lexically_normal().make_preferred());
}

std::string elementText(const OperationElement& element, const UpdateJob& job, Target target, bool last) {
    switch (element.source) {
    case Source::Fixed:
        return element.fixed[target];
    case Source::FileName:
        return absoluteText(fileOf(job, target));
    case Source::ReadBack:
        return job.readBack ? "1" : "0";
    case Source::LastOperation:
        break;
    }
    return last ? "1" : "0";
}

void appendOperation(pugi::xml_node operations, const UpdateJob& job, Target target, bool last) {
    pugi::xml_node operation = operations.append_child("Operation");
    for (const auto& element : kOperationElements) {
        const std::string text = elementText(element, job, target, last);
        pugi::xml_node child = operation.append_child(element.name);
        if (!text.empty())
            child.text().set(text.c_str());
    }
}

} // namespace

std::string jobDocument(const UpdateJob& job) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("Ethernet_Update");
    for (const auto& [name, text] : kJobHeader)
        root.append_child(name).text().set(text ? text : joinAddress(job.address).c_str());
    root.append_child("Protections").append_child("Protection").text().set(kProtection);
    pugi::xml_node operations = root.append_child("Operations");
    const auto& targets = operationsOf(job.option);
    for (std::size_t i = 0; i < targets.size(); ++i)
        appendOperation(operations, job, targets[i], i + 1 == targets.size());
    return xmlText(document);
}

namespace {

// XML 1.0 has no way to write a control character other than tab and line breaks, nor bytes that are
// not UTF-8.
bool xmlCanCarry(std::string_view text) {
    return isValidUtf8(text) && std::ranges::none_of(text, [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
           });
}

// A file the updater sends: a regular file of at most MaxDocumentBytes, and for an image one that
// inspect accepts.
Result<void> checkSentFile(const fs::path& file, Target target) {
    const std::string name = absoluteText(file);
    if (!xmlCanCarry(name))
        return Failure{msg::PathNotForJob, {name}};
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::none ||
        status.type() == fs::file_type::directory)
        return Failure{target == FirmwareFile ? msg::FirmwareMissing : msg::UpdateFileMissing, {name}};
    if (!fs::is_regular_file(status))
        return Failure{msg::SentFileNotRegular, {name}};
    const auto size = fs::file_size(file, error);
    if (error || size > MaxDocumentBytes)
        return Failure{msg::SentFileTooLarge,
                       {name, static_cast<std::int64_t>(size), static_cast<std::int64_t>(MaxDocumentBytes)}};
    if (target == FirmwareFile)
        return {};
    const auto image = readWholeFile(file);
    if (!image)
        return image.error();
    if (!compiler::describeImage(image.value()).consistent)
        return Failure{msg::ImageNotAccepted, {name}};
    return {};
}

fs::file_time_type modifiedAt(const fs::path& file) {
    std::error_code error;
    const auto time = fs::last_write_time(file, error);
    return error ? fs::file_time_type::min() : time;
}

} // namespace

int offeredOption(int chosen, const fs::path& masterDir) {
    const auto& targets = operationsOf(chosen);
    const bool sendsFirmware = std::find(targets.begin(), targets.end(), FirmwareFile) != targets.end();
    UpdateJob fresh;
    fresh.masterDir = masterDir;
    std::error_code error;
    if (sendsFirmware && !fs::is_regular_file(fileOf(fresh, FirmwareFile), error))
        return Configuration;
    return chosen;
}

Result<void> Compile_XML_Parameter_New_Boot(const UpdateJob& job, const fs::path& jobFile) {
    for (Target target : operationsOf(job.option)) {
        if (auto checked = checkSentFile(fileOf(job, target), target); !checked)
            return checked;
    }
    return writeFileAtomically(jobFile, jobDocument(job));
}

std::optional<Failure> imagesOlderThanDocuments(const UpdateJob& job) {
    for (Target image : operationsOf(job.option)) {
        if (image == FirmwareFile)
            continue;
        for (const char* document : {"ParGen.xml", "LoRaWAN_Gateway.xml"}) {
            const fs::path documentFile = job.projectDir / document;
            if (modifiedAt(documentFile) > modifiedAt(fileOf(job, image)))
                return Failure::warning(msg::ImagesOlderThanDocument,
                                        {absoluteText(fileOf(job, image)), absoluteText(documentFile)});
        }
    }
    return std::nullopt;
}

} // namespace velloran::update
