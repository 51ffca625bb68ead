#pragma once

#include <string>
#include <string_view>

namespace velloran::compiler {

// What a bank image holds, for support staff: every named field with its offset and value, the
// configuration text, and the outcome of the image's own checks (the bank 1 checksum; the bank 2
// addresses and size). A 2048-byte image is bank 1, one of a size bank 2 can have is read as bank 2,
// and any other size fails the checks undecoded.
struct ImageDescription {
    std::string text;
    bool consistent = true; // every check passed
};

ImageDescription describeImage(std::string_view image);

} // namespace velloran::compiler
