// inspect's decoder: any bytes are described without reading outside them, and a 2048-byte image with
// its checksum and bank 2 load address in place passes the checks.

#include "FuzzFiles.h"
#include "compiler/ImageDescription.h"

#include <string>

namespace {

void putLittleEndian(std::string& image, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran;
    const std::string image(velloran::fuzz::asText(data, size));
    compiler::describeImage(image);
    if (size != 2048)
        return 0;
    std::string sealed = image;
    putLittleEndian(sealed, 0x674, 0x80000);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 2044; ++i)
        sum += static_cast<unsigned char>(sealed[i]);
    putLittleEndian(sealed, 2044, sum);
    fuzz::require(compiler::describeImage(sealed).consistent, "a sealed bank 1 passes inspect's checks");
    return 0;
}
