#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velloran::test {

// Small project documents, written the way the editors write them.

inline std::string parGen(std::string_view elements) {
    return "<Par_Gen>" + std::string(elements) + "</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

// Where a device's attributes leave its Device EUI or address out, the document gives each device one
// of its own, as an installer's would: these marks stand for them until the document is made.
inline constexpr std::string_view EuiMark = "@EUI@";
inline constexpr std::string_view AddressMark = "@ADDRESS@";

// The attributes written, then those of `defaults` the written ones leave out.
inline std::string
withDefaults(std::string_view attributes,
             std::initializer_list<std::pair<std::string_view, std::string_view>> defaults) {
    std::string all(attributes);
    for (const auto& [name, value] : defaults) {
        const std::string written = " " + std::string(name) + "=\"";
        if ((" " + std::string(attributes)).find(written) == std::string::npos)
            all += written + std::string(value) + "\"";
    }
    return all;
}

inline std::string numbered(std::string text, std::string_view mark, int digits) {
    int next = 1;
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        std::string number = std::to_string(next++);
        text.replace(at, mark.size(), std::string(digits - number.size(), '0') + number);
    }
    return text;
}

inline std::string gatewayDocument(std::string_view devices) {
    const std::string numberedDevices = numbered(numbered(std::string(devices), EuiMark, 16), AddressMark, 8);
    return "<LoRaWAN_Gateway><LoRaWAN_Devices_List>" + numberedDevices +
           "</LoRaWAN_Devices_List></LoRaWAN_Gateway>\n<!--SW_VERSION = 1.002-->\n";
}

// A device activated by personalisation that passes every check, but for the attributes written;
// without an Enable attribute it is disabled.
inline std::string device(std::string_view attributes, std::string_view uplinks = "",
                          std::string_view downlinks = "") {
    const std::string all =
        withDefaults(attributes, {{"DeviceEUI", EuiMark},
                                  {"JoinEUI", "0000000000000000"},
                                  {"DeviceName", ""},
                                  {"ActivationMethod", "Activation by Personalization [ABP]"},
                                  {"NetworkSessionKey", "000102030405060708090A0B0C0D0E0F"},
                                  {"ApplicationSessionKey", "101112131415161718191A1B1C1D1E1F"},
                                  {"ApplicationKey", ""},
                                  {"DeviceAddress", AddressMark},
                                  {"Class", "A"},
                                  {"DiagTimeOut", "0"},
                                  {"RX2_Datarate", ""},
                                  {"Mnemonic", ""}});
    return "<LoRaWAN_Device " + all + "><LoRaWAN_Rules><LoRaWAN_UpLink_Rules>" + std::string(uplinks) +
           "</LoRaWAN_UpLink_Rules><LoRaWAN_DownLink_Rules>" + std::string(downlinks) +
           "</LoRaWAN_DownLink_Rules></LoRaWAN_Rules></LoRaWAN_Device>";
}

// A rule with the attributes written and, where they leave them out, those that only describe it.
inline std::string rule(std::string_view attributes) {
    return "<Rule " +
           withDefaults(attributes, {{"StartTest", ""},
                                     {"LenTest", ""},
                                     {"HexTest", "N"},
                                     {"ValueTest", ""},
                                     {"OnChange", "N"},
                                     {"OnCommand", "N"},
                                     {"OnTimer", "N"},
                                     {"Time", "0"},
                                     {"Mnemonic", ""}}) +
           "/>";
}

// An enabled uplink rule copying 4 payload bytes to position 10 unless the attributes say otherwise.
inline std::string uplink(std::string_view attributes) {
    return rule(R"(Enable="Y" Port="2" StartBit="0" NumberBits="4" PositionBit="10" )" +
                std::string(attributes));
}

inline std::string downlink(std::string_view attributes) {
    return rule(R"(Enable="Y" Port="3" StartBit="1" NumberBits="2" PositionBit="20" )" +
                std::string(attributes));
}

// Bytes as an image holds a little-endian number.
inline std::string le(std::uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::uint32_t readLe(std::string_view image, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(image.at(offset + static_cast<std::size_t>(i)));
    return value;
}

inline std::string bytes(std::initializer_list<int> values) {
    std::string result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

} // namespace velloran::test
