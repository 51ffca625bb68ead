#include "update/AddressText.h"

#include "common/IntegerText.h"
#include "common/Utf.h"
#include "text/MessageCatalogue.h"

namespace velloran::update {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One octet of a dotted quad: one to three decimal digits, at most 255. A leading zero is refused:
// other readers, the updater's perhaps, take "010" as octal 8.
std::optional<std::uint8_t> decimalOctet(std::string_view part) {
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0'))
        return std::nullopt;
    int value = 0;
    for (char c : part) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

} // namespace

Result<IPv4Address> parseIPv4(std::string_view text) {
    const Failure refused{msg::NotAnIPv4Address, {std::string(text)}};
    IPv4Address address{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const std::size_t dot = rest.find('.');
        const bool last = i + 1 == address.size();
        if (last != (dot == std::string_view::npos))
            return refused;
        const auto octet = decimalOctet(rest.substr(0, dot));
        if (!octet)
            return refused;
        address[i] = *octet;
        rest = last ? std::string_view{} : rest.substr(dot + 1);
    }
    return address;
}

std::optional<AddressBoxes> Split_IP_Address(std::string_view IP_Address) {
    std::string_view rest = trimmed(IP_Address);
    AddressBoxes boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool last = i + 1 == boxes.size();
        const std::size_t dot = last ? rest.size() : rest.find('.');
        if (dot == std::string_view::npos)
            return std::nullopt;
        // a part that is no number at all fails the range like one above 255
        const auto value = parseInteger(trimmed(rest.substr(0, dot)));
        if (!value || *value < 0 || *value > 255)
            return std::nullopt;
        boxes[i] = std::to_string(*value);
        rest = last ? std::string_view{} : rest.substr(dot + 1);
    }
    return boxes;
}

std::string joinAddress(const AddressBoxes& boxes) {
    return boxes[0] + "." + boxes[1] + "." + boxes[2] + "." + boxes[3];
}

} // namespace velloran::update
