#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velloran::test {

// Small gateway rules documents for tests, attributes given as name and value in order.
using Attributes = std::vector<std::pair<std::string, std::string>>;

inline std::string attributesText(const Attributes& attributes) {
    std::string text;
    for (const auto& [name, value] : attributes)
        text += " " + name + "=\"" + value + "\"";
    return text;
}

inline Attributes without(Attributes attributes, std::string_view name) {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == name; });
    return attributes;
}

inline Attributes with(Attributes attributes, const std::string& name, const std::string& value) {
    for (auto& attribute : attributes) {
        if (attribute.first == name)
            attribute.second = value;
    }
    return attributes;
}

inline const Attributes CompleteDevice = {
    {"Enable", "Y"},
    {"DeviceEUI", "70B3D57ED0000001"},
    {"JoinEUI", "0000000000000000"},
    {"DeviceName", "meter"},
    {"ActivationMethod", "Activation by Personalization [ABP]"},
    {"NetworkSessionKey", "000102030405060708090A0B0C0D0E0F"},
    {"ApplicationSessionKey", "101112131415161718191A1B1C1D1E1F"},
    {"ApplicationKey", "202122232425262728292A2B2C2D2E2F"},
    {"DeviceAddress", "26011BDA"},
    {"Class", "C"},
    {"DiagTimeOut", "60000"},
    {"RX2_Datarate", "SF9BW125"},
    {"Mnemonic", "hall"},
};

inline const Attributes CompleteUplink = {
    {"Enable", "Y"},     {"Port", "2"},     {"StartTest", "0"},  {"LenTest", "1"},      {"HexTest", "Y"},
    {"ValueTest", "0A"}, {"StartBit", "1"}, {"NumberBits", "4"}, {"PositionBit", "10"}, {"Mnemonic", "up"},
};

inline const Attributes CompleteDownlink = {
    {"Enable", "Y"},    {"Port", "3"},    {"StartBit", "0"}, {"NumberBits", "2"},   {"OnChange", "Y"},
    {"OnCommand", "Y"}, {"OnTimer", "Y"}, {"Time", "1000"},  {"PositionBit", "20"}, {"Mnemonic", "down"},
};

inline std::string ruleXml(const Attributes& attributes) {
    return "<Rule" + attributesText(attributes) + "/>";
}

inline std::string deviceXml(const Attributes& attributes, std::string_view uplinks = "",
                             std::string_view downlinks = "") {
    return "<LoRaWAN_Device" + attributesText(attributes) + "><LoRaWAN_Rules><LoRaWAN_UpLink_Rules>" +
           std::string(uplinks) + "</LoRaWAN_UpLink_Rules><LoRaWAN_DownLink_Rules>" + std::string(downlinks) +
           "</LoRaWAN_DownLink_Rules></LoRaWAN_Rules></LoRaWAN_Device>";
}

inline std::string gatewayXml(std::string_view devices) {
    return "<LoRaWAN_Gateway><LoRaWAN_Devices_List>" + std::string(devices) +
           "</LoRaWAN_Devices_List></LoRaWAN_Gateway>";
}

inline std::string parGenXml(std::string_view elements) {
    return "<Par_Gen>" + std::string(elements) + "</Par_Gen>";
}

} // namespace velloran::test
