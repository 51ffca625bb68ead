#pragma once

#include "common/Failure.h"
#include "simulator/Simulator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::simulator {

// The bytes of hexadecimal text of either case, two digits a byte; blanks between the pairs are
// allowed. Nullopt for an odd number of digits or another character.
std::optional<std::string> bytesOfHex(std::string_view text);

// The bytes as upper-case hexadecimal pairs, one blank apart.
std::string hexOfBytes(std::string_view bytes);

// An uplink from its three parts: a Device EUI of up to 16 hexadecimal digits (padded on the left as
// the compiler pads it), a port 0 to 65535 and a hexadecimal payload.
std::optional<Uplink> uplinkOf(std::string_view eui, std::string_view port, std::string_view payload);
// "DEVEUI:PORT:HEX", as the command line takes it.
std::optional<Uplink> uplinkOfText(std::string_view text);

// What an uplink did, one message a line: the frame, its device, every uplink rule of the device and
// why it applied or not, the registers changed.
std::vector<MessageText> uplinkLines(const Simulator& simulator, const UplinkResult& result);
MessageText downlinkLine(const Simulator& simulator, const Downlink& downlink);
// The byte order and where the diagnostic area lies.
std::vector<MessageText> modelLines(const Simulator& simulator);
// Every register that is not zero.
std::vector<MessageText> registerLines(const DataArea& area);

// A register value as the lines print it: 0x and four hexadecimal digits.
std::string registerText(std::uint16_t value);

} // namespace velloran::simulator
