#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velloran::compiler {

// The two images for the converter: the 2048-byte parameter record and the LoRaWAN image.
struct CompiledBanks {
    std::string bank1;
    std::string bank2;
};

// Where Save_Banks writes the images: the folder of the project, and the file of each image in it.
inline constexpr const char* BanksFolder = "bin";
inline constexpr const char* Bank1FileName = "bank1.bin";
inline constexpr const char* Bank2FileName = "bank2.bin";

// Compiles the project's ParGen.xml and LoRaWAN_Gateway.xml; a missing document compiles as one
// without elements. Fails, naming device, rule and attribute, on an enabled rule whose StartBit,
// NumberBits, PositionBit or downlink Port is not a whole number; on a document that is not
// well-formed; on a bank 2 larger than the converter holds; and on a project folder that does not exist.
Result<CompiledBanks> Compile_Banks(const std::filesystem::path& projectDir);

// Writes bin/bank1.bin and bin/bank2.bin in the project folder, creating bin when missing. Both files
// are replaced as one: a crash at any point leaves the earlier pair or the new one, and a failure says
// which is on disk. The project's lock is held meanwhile.
Result<void> Save_Banks(const std::filesystem::path& projectDir, const CompiledBanks& banks);

// The concentrator configuration text the compilation embeds, one entry per line. It depends on
// ParGen.xml alone.
Result<std::vector<std::string>> Configuration_Text(const std::filesystem::path& projectDir);

} // namespace velloran::compiler
