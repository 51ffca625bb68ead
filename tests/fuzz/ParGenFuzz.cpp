// ParGen.xml: whatever loads, saved, loaded and saved again gives the same bytes.

#include "FuzzFiles.h"
#include "params/ParGenDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran;
    const auto loaded = loadParGen(fuzz::writeInput("ParGen.xml", fuzz::asText(data, size)));
    if (loaded.parseError)
        return 0;
    const std::string first = parGenText(loaded.record);
    const auto reloaded = loadParGen(fuzz::writeInput("first.xml", first));
    fuzz::require(!reloaded.parseError, "a saved document loads");
    fuzz::require(parGenText(reloaded.record) == first, "save, load, save gives the same bytes");
    return 0;
}
