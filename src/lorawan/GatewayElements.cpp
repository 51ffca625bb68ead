#include "lorawan/GatewayElements.h"

#include "common/Utf.h"

namespace velloran {

bool readFlag(std::string_view text, FlagReading reading) {
    if (reading == FlagReading::ExactlyY)
        return text == "Y";
    return upperAscii(trimmed(text)) == "Y";
}

} // namespace velloran
