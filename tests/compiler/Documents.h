#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velloran::test {

// Small project documents, written the way the editors write them.

inline std::string parGen(std::string_view elements) {
    return "<Par_Gen>" + std::string(elements) + "</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

inline std::string gatewayDocument(std::string_view devices) {
    return "<LoRaWAN_Gateway><LoRaWAN_Devices_List>" + std::string(devices) +
           "</LoRaWAN_Devices_List></LoRaWAN_Gateway>\n<!--SW_VERSION = 1.002-->\n";
}

inline std::string device(std::string_view attributes, std::string_view uplinks = "",
                          std::string_view downlinks = "") {
    return "<LoRaWAN_Device " + std::string(attributes) + "><LoRaWAN_Rules><LoRaWAN_UpLink_Rules>" +
           std::string(uplinks) + "</LoRaWAN_UpLink_Rules><LoRaWAN_DownLink_Rules>" + std::string(downlinks) +
           "</LoRaWAN_DownLink_Rules></LoRaWAN_Rules></LoRaWAN_Device>";
}

inline std::string rule(std::string_view attributes) {
    return "<Rule " + std::string(attributes) + "/>";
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
