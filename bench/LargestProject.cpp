#include "LargestProject.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace velloran::bench {
namespace {

constexpr int Devices = 1000;
// 13 rule records and 12 tests of 9 bytes a device: 96036 + 1000 x 420 bytes before the text.
constexpr int UplinkRules = 12;
constexpr int DownlinkRules = 1;
constexpr int TestBytes = 9;

std::string hexDigits(unsigned long long value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

std::string parGenDocument() {
    std::string elements;
    auto element = [&](const char* name, const std::string& text) {
        elements += std::string("\t<") + name + ">" + text + "</" + name + ">\n";
    };
    element("Eth_Conn_Device_Name", "QL8140-benchmark");
    element("Eth_Conn_DHCP_Cable", "0");
    element("Eth_Conn_Enable_DNS", "1");
    for (int i = 1; i <= 4; ++i) {
        element(("Eth_Conn_Primary_DNS" + std::to_string(i)).c_str(), "8");
        element(("Eth_Conn_Secondary_DNS" + std::to_string(i)).c_str(), "8");
    }
    element("LoRaWAN_Mode", "Gateway");
    element("LoRaWAN_RF_Band", "EU868");
    element("LoRaWAN_Server_Address", "eu1.cloud.thethings.network");
    element("LoRaWAN_Server_Port_Up", "1700");
    element("LoRaWAN_Server_Port_Down", "1700");
    element("LoRaWAN_KeepAlive_Interval", "10");
    element("LoRaWAN_Network_Type", "Public");
    element("LoRaWAN_Diagostic_Position", "1500");
    element("LoRaWAN_RX2_Datarate", "SF9BW125");
    element("LoRaWAN_Frequency_Sub_Band", "1");
    element("MODBUS_SLAVE_SERIAL", "1");
    element("MODBUS_SLAVE_BAUDRATE", "7");
    element("MODBUS_SLAVE_IDDEVICE", "10");
    element("Ethernet_IP1", "192");
    element("Ethernet_IP2", "168");
    element("Ethernet_IP3", "0");
    element("Ethernet_IP4", "5");
    element("Ethernet_EN_GAT", "1");
    return "<Par_Gen>\n" + elements + "</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

std::string uplinkRule(int device, int rule) {
    return "\t\t\t\t\t<Rule Enable=\"Y\" Port=\"" + std::to_string(rule + 1) +
           "\" StartTest=\"0\" LenTest=\"" + std::to_string(TestBytes) + "\" HexTest=\"Y\" ValueTest=\"" +
           hexDigits(static_cast<unsigned long long>(device) * 131 + static_cast<unsigned long long>(rule),
                     2 * TestBytes) +
           "\" StartBit=\"" + std::to_string(TestBytes) + "\" NumberBits=\"1\" PositionBit=\"" +
           std::to_string(rule) + "\" Mnemonic=\"uplink " + std::to_string(rule + 1) + "\"/>\n";
}

std::string downlinkRule(int rule) {
    return "\t\t\t\t\t<Rule Enable=\"Y\" Port=\"" + std::to_string(100 + rule) +
           "\" StartBit=\"0\" NumberBits=\"2\" OnChange=\"Y\" OnCommand=\"N\" OnTimer=\"Y\" Time=\"60000\" "
           "PositionBit=\"1000\" Mnemonic=\"set point\"/>\n";
}

std::string deviceElement(int device) {
    const auto id = static_cast<unsigned long long>(device);
    std::string text =
        "\t\t<LoRaWAN_Device Enable=\"Y\" DeviceEUI=\"" + hexDigits(0x70B3D57ED0000000ULL + id, 16) +
        "\" JoinEUI=\"" + hexDigits(0x0000000000000001ULL, 16) + "\" DeviceName=\"sensor " +
        std::to_string(device) +
        "\" ActivationMethod=\"Activation by Personalization [ABP]\" NetworkSessionKey=\"" +
        hexDigits(id, 32) + "\" ApplicationSessionKey=\"" + hexDigits(id * 7, 32) +
        "\" ApplicationKey=\"\" DeviceAddress=\"" + hexDigits(0x26000000ULL + id, 8) +
        "\" Class=\"C\" DiagTimeOut=\"3600000\" RX2_Datarate=\"SF9BW125\" Mnemonic=\"meter\">\n"
        "\t\t\t<LoRaWAN_Rules>\n\t\t\t\t<LoRaWAN_UpLink_Rules>\n";
    for (int rule = 0; rule < UplinkRules; ++rule)
        text += uplinkRule(device, rule);
    text += "\t\t\t\t</LoRaWAN_UpLink_Rules>\n\t\t\t\t<LoRaWAN_DownLink_Rules>\n";
    for (int rule = 0; rule < DownlinkRules; ++rule)
        text += downlinkRule(rule);
    return text + "\t\t\t\t</LoRaWAN_DownLink_Rules>\n\t\t\t</LoRaWAN_Rules>\n\t\t</LoRaWAN_Device>\n";
}

std::string gatewayDocument() {
    std::string text = "<LoRaWAN_Gateway>\n\t<LoRaWAN_Devices_List>\n";
    for (int device = 0; device < Devices; ++device)
        text += deviceElement(device);
    return text + "\t</LoRaWAN_Devices_List>\n</LoRaWAN_Gateway>\n<!--SW_VERSION = 1.002-->\n";
}

} // namespace

void writeLargestProject(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ParGen.xml", std::ios::binary) << parGenDocument();
    std::ofstream(dir / "LoRaWAN_Gateway.xml", std::ios::binary) << gatewayDocument();
}

} // namespace velloran::bench
