#pragma once

#include "common/Defaults.h"
#include "params/RadioLists.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velloran {

// The characters of the converter's host name that bank 1 keeps; the editor takes no more.
inline constexpr std::size_t DeviceNameCharacters = 31;

// A NetID is 24 bits, written as six hexadecimal digits.
inline constexpr std::size_t NetIdDigits = 6;

// The communication parameters of one project, one field per element of ParGen.xml and named after
// it. Texts are kept as typed: numbers are only checked when the user confirms. A list field holds
// the index of the chosen item, -1 when none is chosen. The defaults are those of a new project and
// of an element a document lacks; where the editor and the compiler once differed they are the
// compiler's, which images in the field were built with.
struct ParGenRecord {
    // Ethernet connection
    std::string Eth_Conn_Device_Name;
    bool Eth_Conn_DHCP_Cable = false;
    bool Eth_Conn_DHCP_WiFi = false; // no Wi-Fi on this converter: never loaded, always off
    bool Eth_Conn_Enable_DNS = false;
    std::string Eth_Conn_Primary_DNS1 = "8";
    std::string Eth_Conn_Primary_DNS2 = "8";
    std::string Eth_Conn_Primary_DNS3 = "8";
    std::string Eth_Conn_Primary_DNS4 = "8";
    std::string Eth_Conn_Secondary_DNS1 = "8";
    std::string Eth_Conn_Secondary_DNS2 = "8";
    std::string Eth_Conn_Secondary_DNS3 = "4";
    std::string Eth_Conn_Secondary_DNS4 = "4";

    // LoRaWAN; the end-node fields (server to keys, class) are not edited here but kept as loaded.
    // This converter works as a gateway: the document always says "Gateway", and end-node mode (1)
    // comes only from a document written by other means.
    int LoRaWAN_Mode = 0;    // LoRaWAN_Mode_Items
    int LoRaWAN_RF_Band = 0; // LoRaWAN_RF_Band_Items
    std::string LoRaWAN_Server_Address = DefaultNetworkServer;
    std::string LoRaWAN_Server_Port_Up = DefaultServerPort;
    std::string LoRaWAN_Server_Port_Down = DefaultServerPort;
    std::string LoRaWAN_KeepAlive_Interval = "10";
    int LoRaWAN_Network_Type = 0; // LoRaWAN_Network_Type_Items
    bool LoRaWAN_Adaptive_DataRate = false;
    int LoRaWAN_DataRate = 0; // dataRateItems of the band
    int LoRaWAN_Transmission_Type = 0;
    std::string LoRaWAN_Join_EUI;
    int LoRaWAN_Activation_Method = 0;
    std::string LoRaWAN_Device_Address;
    std::string LoRaWAN_Network_Session_Key;
    std::string LoRaWAN_Application_Session_Key;
    std::string LoRaWAN_Application_Key;
    int LoRaWAN_Class = 0;
    std::string LoRaWAN_Diagostic_Position = "0"; // first byte of the diagnostic area in the data area
    int LoRaWAN_RX2_Datarate = 0;                 // rx2DatarateItems of the band
    int LoRaWAN_Frequency_Sub_Band = 0;           // LoRaWAN_FreqSubBand_Items
    // the packet forwarder's gateway_ID, 16 hexadecimal digits; empty keeps the band's fixed one, which
    // every converter shares
    std::string LoRaWAN_Gateway_EUI;
    // the NetID of the network the devices belong to; a device activated over the air without a
    // Device Address gets one of its addresses. 000000 is the NetID of private networks.
    std::string LoRaWAN_NetID = "000000";

    // Modbus slave serial line
    int MODBUS_SLAVE_SERIAL = 1;   // ModbusSlave_Serial_Items
    int MODBUS_SLAVE_BAUDRATE = 7; // 115200
    int MODBUS_SLAVE_PARITY = 0;
    int MODBUS_SLAVE_STOPBITS = 0;
    std::string MODBUS_SLAVE_IDDEVICE = "10";
    bool MODBUS_SLAVE_READ_INPUT_REGISTER = true;

    // Ethernet address of the converter
    std::string Ethernet_IP1 = "192";
    std::string Ethernet_IP2 = "168";
    std::string Ethernet_IP3 = "0";
    std::string Ethernet_IP4 = "10";
    std::string Ethernet_SM1 = "255";
    std::string Ethernet_SM2 = "255";
    std::string Ethernet_SM3 = "255";
    std::string Ethernet_SM4 = "0";
    std::string Ethernet_GAT1 = "192";
    std::string Ethernet_GAT2 = "168";
    std::string Ethernet_GAT3 = "0";
    std::string Ethernet_GAT4 = "1";
    bool Ethernet_EN_GAT = false;
};

// The text of item `index`, or the empty text when `index` chooses none.
std::string_view itemText(ItemList items, int index);

// The chosen band's text; empty when no band is chosen.
std::string_view bandText(const ParGenRecord& record);

// True in gateway mode, the converter's own; false when the document chose end-node mode.
bool isGatewayMode(const ParGenRecord& record);

// Refills the band's data-rate and RX2 choices: both go back to the first item of the band's lists
// (none when a list is empty). The sub-band is kept.
void Change_LoRaWAN_DataRate(ParGenRecord& record);

} // namespace velloran
