#pragma once

#include "common/Result.h"
#include "update/AddressText.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velloran::update {

// The operations of the update window's option list, by index.
enum UpdateOption { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };

// What an update job is made of: the address boxes as typed, the chosen operation and read-back,
// and the folders of the firmware and of the project's images.
struct UpdateJob {
    AddressBoxes address;
    int option = FirmwareAndConfiguration;
    bool readBack = true;
    std::filesystem::path masterDir;  // holds Sim8140.sim
    std::filesystem::path projectDir; // holds bin/bank1.bin and bin/bank2.bin
};

inline constexpr const char* JobFileName = "Ethernet_Update.xml";
#ifdef _WIN32
inline constexpr const char* UpdaterProgramName = "Ethernet_Update.exe";
#else
inline constexpr const char* UpdaterProgramName = "Ethernet_Update";
#endif

// The option the update window offers: the one chosen last, but "Configuration" when that one sends
// the firmware and `masterDir` holds none, as in a fresh workspace.
int offeredOption(int chosen, const std::filesystem::path& masterDir);

// The job document the updater reads.
std::string jobDocument(const UpdateJob& job);

// Writes the job to `jobFile` (the program folder's Ethernet_Update.xml), whole and atomically,
// after checking every file it sends: the firmware for the options with firmware, both images for
// those with configuration. Each must be a regular file of at most 64 MiB whose path the job document
// can carry, and an image one that inspect accepts; the first that is not fails, naming it, and
// nothing is written.
Result<void> Compile_XML_Parameter_New_Boot(const UpdateJob& job, const std::filesystem::path& jobFile);

// An image the job sends that is older than a document it is compiled from: the converter would get
// what the documents said before their last change.
std::optional<Failure> imagesOlderThanDocuments(const UpdateJob& job);

} // namespace velloran::update
