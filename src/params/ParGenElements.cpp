#include "params/ParGenElements.h"

#include "params/ModbusSlaveLists.h"

#include <array>
#include <type_traits>

namespace velloran {
namespace {

using R = ParGenRecord;

template <const auto& Items> ItemList fixedList(const ParGenRecord&) {
    return Items;
}

ItemList bandDataRates(const ParGenRecord& record) {
    return dataRateItems(bandText(record));
}
ItemList bandRx2Datarates(const ParGenRecord& record) {
    return rx2DatarateItems(bandText(record));
}

const std::array<ParGenElement, 53> elements = {{
    {"Eth_Conn_Device_Name", "E_EthConn_Device_Name", TextField{&R::Eth_Conn_Device_Name}},
    {"Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable", FlagField{&R::Eth_Conn_DHCP_Cable}},
    {"Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi", FlagField{&R::Eth_Conn_DHCP_WiFi}, LoadRule::NotRead},
    {"Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS", FlagField{&R::Eth_Conn_Enable_DNS}},
    {"Eth_Conn_Primary_DNS1", "E_EthConn_Pri_DNS_IP1", TextField{&R::Eth_Conn_Primary_DNS1}},
    {"Eth_Conn_Primary_DNS2", "E_EthConn_Pri_DNS_IP2", TextField{&R::Eth_Conn_Primary_DNS2}},
    {"Eth_Conn_Primary_DNS3", "E_EthConn_Pri_DNS_IP3", TextField{&R::Eth_Conn_Primary_DNS3}},
    {"Eth_Conn_Primary_DNS4", "E_EthConn_Pri_DNS_IP4", TextField{&R::Eth_Conn_Primary_DNS4}},
    {"Eth_Conn_Secondary_DNS1", "E_EthConn_Sec_DNS_IP1", TextField{&R::Eth_Conn_Secondary_DNS1}},
    {"Eth_Conn_Secondary_DNS2", "E_EthConn_Sec_DNS_IP2", TextField{&R::Eth_Conn_Secondary_DNS2}},
    {"Eth_Conn_Secondary_DNS3", "E_EthConn_Sec_DNS_IP3", TextField{&R::Eth_Conn_Secondary_DNS3}},
    {"Eth_Conn_Secondary_DNS4", "E_EthConn_Sec_DNS_IP4", TextField{&R::Eth_Conn_Secondary_DNS4}},

    {"LoRaWAN_Mode", "CB_LoRaWAN_Mode", HeldItemField{&R::LoRaWAN_Mode, fixedList<LoRaWAN_Mode_Items>},
     LoadRule::Lenient},
    {"LoRaWAN_RF_Band", "CB_LoRaWAN_RF_Band",
     ItemTextField{&R::LoRaWAN_RF_Band, fixedList<LoRaWAN_RF_Band_Items>}},
    {"LoRaWAN_Server_Address", "E_LoRaWAN_Server_Address", TextField{&R::LoRaWAN_Server_Address}},
    {"LoRaWAN_Server_Port_Up", "E_LoRaWAN_Server_Port_Up", TextField{&R::LoRaWAN_Server_Port_Up}},
    {"LoRaWAN_Server_Port_Down", "E_LoRaWAN_Server_Port_Down", TextField{&R::LoRaWAN_Server_Port_Down}},
    {"LoRaWAN_KeepAlive_Interval", "E_LoRaWAN_KeepAlive_Interval", TextField{&R::LoRaWAN_KeepAlive_Interval}},
    {"LoRaWAN_Network_Type", "CB_LoRaWAN_Network_Type",
     ItemTextField{&R::LoRaWAN_Network_Type, fixedList<LoRaWAN_Network_Type_Items>}},
    {"LoRaWAN_Adaptive_DataRate", "CB_LoRaWAN_Adaptive_DataRate", FlagField{&R::LoRaWAN_Adaptive_DataRate}},
    {"LoRaWAN_DataRate", "CB_LoRaWAN_DataRate", ItemTextField{&R::LoRaWAN_DataRate, bandDataRates},
     LoadRule::AfterBandLists},
    {"LoRaWAN_Transmission_Type", "CB_LoRaWAN_Transmission_Type",
     ItemTextField{&R::LoRaWAN_Transmission_Type, fixedList<LoRaWAN_Transmission_Type_Items>}},
    {"LoRaWAN_Join_EUI", "E_LoRaWAN_Join_EUI", TextField{&R::LoRaWAN_Join_EUI}},
    {"LoRaWAN_Activation_Method", "CB_LoRaWAN_Activation_Method",
     ItemTextField{&R::LoRaWAN_Activation_Method, fixedList<LoRaWAN_Activation_Method_Items>},
     LoadRule::MatchOrKeep},
    {"LoRaWAN_Device_Address", "E_LoRaWAN_Device_Address", TextField{&R::LoRaWAN_Device_Address}},
    {"LoRaWAN_Network_Session_Key", "E_LoRaWAN_Network_Session_Key",
     TextField{&R::LoRaWAN_Network_Session_Key}},
    {"LoRaWAN_Application_Session_Key", "E_LoRaWAN_Application_Session_Key",
     TextField{&R::LoRaWAN_Application_Session_Key}},
    {"LoRaWAN_Application_Key", "E_LoRaWAN_Application_Key", TextField{&R::LoRaWAN_Application_Key}},
    {"LoRaWAN_Class", "CB_LoRaWAN_Class", ItemTextField{&R::LoRaWAN_Class, fixedList<LoRaWAN_Class_Items>}},
    {"LoRaWAN_Diagostic_Position", "E_LoRaWAN_Diag_Pos", TextField{&R::LoRaWAN_Diagostic_Position}},
    {"LoRaWAN_RX2_Datarate", "CB_LoRaWAN_RX2_Datarate",
     ItemTextField{&R::LoRaWAN_RX2_Datarate, bandRx2Datarates}, LoadRule::AfterBandLists},
    {"LoRaWAN_Frequency_Sub_Band", "CB_LoRaWAN_FreqSubBand",
     ItemTextField{&R::LoRaWAN_Frequency_Sub_Band, fixedList<LoRaWAN_FreqSubBand_Items>}},
    {"LoRaWAN_Gateway_EUI", "E_LoRaWAN_Gateway_EUI", TextField{&R::LoRaWAN_Gateway_EUI}},
    {"LoRaWAN_NetID", "E_LoRaWAN_NetID", TextField{&R::LoRaWAN_NetID}},

    {"MODBUS_SLAVE_SERIAL", "CB_ModbusSlave_Serial",
     ItemIndexField{&R::MODBUS_SLAVE_SERIAL, fixedList<ModbusSlave_Serial_Items>}},
    {"MODBUS_SLAVE_BAUDRATE", "CB_ModbusSlave_Baudrate",
     ItemIndexField{&R::MODBUS_SLAVE_BAUDRATE, fixedList<ModbusSlave_Baudrate_Items>}},
    {"MODBUS_SLAVE_PARITY", "CB_ModbusSlave_Parity",
     ItemIndexField{&R::MODBUS_SLAVE_PARITY, fixedList<ModbusSlave_Parity_Items>}},
    {"MODBUS_SLAVE_STOPBITS", "CB_ModbusSlave_StopBits",
     ItemIndexField{&R::MODBUS_SLAVE_STOPBITS, fixedList<ModbusSlave_StopBits_Items>}},
    {"MODBUS_SLAVE_IDDEVICE", "E_ModbusSlave_IDDevice", TextField{&R::MODBUS_SLAVE_IDDEVICE}},
    {"MODBUS_SLAVE_READ_INPUT_REGISTER", "CB_ModbusSlave_ReadInput",
     FlagField{&R::MODBUS_SLAVE_READ_INPUT_REGISTER}},

    {"Ethernet_IP1", "E_Ethernet_IP1", TextField{&R::Ethernet_IP1}},
    {"Ethernet_IP2", "E_Ethernet_IP2", TextField{&R::Ethernet_IP2}},
    {"Ethernet_IP3", "E_Ethernet_IP3", TextField{&R::Ethernet_IP3}},
    {"Ethernet_IP4", "E_Ethernet_IP4", TextField{&R::Ethernet_IP4}},
    {"Ethernet_SM1", "E_Ethernet_SM1", TextField{&R::Ethernet_SM1}},
    {"Ethernet_SM2", "E_Ethernet_SM2", TextField{&R::Ethernet_SM2}},
    {"Ethernet_SM3", "E_Ethernet_SM3", TextField{&R::Ethernet_SM3}},
    {"Ethernet_SM4", "E_Ethernet_SM4", TextField{&R::Ethernet_SM4}},
    {"Ethernet_GAT1", "E_Ethernet_GAT1", TextField{&R::Ethernet_GAT1}},
    {"Ethernet_GAT2", "E_Ethernet_GAT2", TextField{&R::Ethernet_GAT2}},
    {"Ethernet_GAT3", "E_Ethernet_GAT3", TextField{&R::Ethernet_GAT3}},
    {"Ethernet_GAT4", "E_Ethernet_GAT4", TextField{&R::Ethernet_GAT4}},
    {"Ethernet_EN_GAT", "CB_Ethernet_En_GAT", FlagField{&R::Ethernet_EN_GAT}},
}};

template <class Field> const char* nameOf(Field R::*field) {
    for (const auto& element : elements) {
        const bool holds = std::visit(
            [&](const auto& f) {
                if constexpr (requires { f.field; }) {
                    if constexpr (std::is_same_v<decltype(f.field), Field R::*>)
                        return f.field == field;
                }
                return false;
            },
            element.field);
        if (holds)
            return element.name;
    }
    return "";
}

} // namespace

std::span<const ParGenElement> parGenElements() {
    return elements;
}

const char* elementName(std::string ParGenRecord::*field) {
    return nameOf(field);
}

const char* elementName(int ParGenRecord::*field) {
    return nameOf(field);
}

} // namespace velloran
