#include "compiler/ParameterReader.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/Utf.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Conversions.h"
#include "params/ModbusSlaveLists.h"
#include "params/RadioLists.h"

#include <array>

namespace velloran::compiler {
namespace {

using R = ParGenRecord;

constexpr ImageField ModbusSlaveId = fieldNamed(Bank1Layout, "modbus_slave_id");
constexpr ImageField EthernetIp = fieldNamed(Bank1Layout, "ethernet_ip");
constexpr ImageField SubnetMask = fieldNamed(Bank1Layout, "subnet_mask");
constexpr ImageField DefaultGateway = fieldNamed(Bank1Layout, "default_gateway");
constexpr ImageField SerialFlags = fieldNamed(Bank1Layout, "serial_flags");
constexpr ImageField ModbusBaudRate = fieldNamed(Bank1Layout, "modbus_baud_rate");
constexpr ImageField ModbusParity = fieldNamed(Bank1Layout, "modbus_parity");
constexpr ImageField ModbusStopBits = fieldNamed(Bank1Layout, "modbus_stop_bits");
constexpr ImageField ModbusDataBits = fieldNamed(Bank1Layout, "modbus_data_bits");
constexpr ImageField NetworkFlags = fieldNamed(Bank1Layout, "network_flags");
constexpr ImageField DeviceName = fieldNamed(Bank1Layout, "device_name");
constexpr ImageField SecondaryDns = fieldNamed(Bank1Layout, "secondary_dns");
constexpr ImageField PrimaryDns = fieldNamed(Bank1Layout, "primary_dns");
constexpr ImageField FormatVersion = fieldNamed(Bank1Layout, "format_version");

constexpr std::uint32_t NoGateway = 0xFFFFFFFF;
constexpr std::uint32_t DataBits = 8;
constexpr int NoSubBand = 1; // what the image carries for a band without sub-bands and none chosen

using Octets = std::array<std::string R::*, 4>;
constexpr Octets EthernetIpOctets{&R::Ethernet_IP1, &R::Ethernet_IP2, &R::Ethernet_IP3, &R::Ethernet_IP4};
constexpr Octets SubnetMaskOctets{&R::Ethernet_SM1, &R::Ethernet_SM2, &R::Ethernet_SM3, &R::Ethernet_SM4};
constexpr Octets GatewayOctets{&R::Ethernet_GAT1, &R::Ethernet_GAT2, &R::Ethernet_GAT3, &R::Ethernet_GAT4};
constexpr Octets PrimaryDnsOctets{&R::Eth_Conn_Primary_DNS1, &R::Eth_Conn_Primary_DNS2,
                                  &R::Eth_Conn_Primary_DNS3, &R::Eth_Conn_Primary_DNS4};
constexpr Octets SecondaryDnsOctets{&R::Eth_Conn_Secondary_DNS1, &R::Eth_Conn_Secondary_DNS2,
                                    &R::Eth_Conn_Secondary_DNS3, &R::Eth_Conn_Secondary_DNS4};

// A validated number; validation has refused every text this would read as 0 by mistake.
std::uint32_t number(const std::string& text) {
    return static_cast<std::uint32_t>(parseInteger(text, IntegerWidth::Bits64).value_or(0));
}

// Octets A.B.C.D as 0xAABBCCDD.
std::uint32_t octets(const R& p, const Octets& fields) {
    std::uint32_t value = 0;
    for (const auto field : fields)
        value = (value << 8) | number(p.*field);
    return value;
}

std::uint8_t indexByte(int index) {
    return static_cast<std::uint8_t>(index < 0 ? 0 : index);
}

void readEthernetConnection(const R& p, ParameterRecord& record) {
    record.putBytes(FormatVersion, DocumentVersion);
    record.putBytes(DeviceName, characterBytes(p.Eth_Conn_Device_Name, DeviceNameCharacters));
    record.put(NetworkFlags, p.Eth_Conn_DHCP_Cable ? NetworkFlagDhcpCable : 0);
    if (p.Eth_Conn_Enable_DNS) {
        record.putOctets(PrimaryDns, octets(p, PrimaryDnsOctets));
        record.putOctets(SecondaryDns, octets(p, SecondaryDnsOctets));
    }
}

void readGatewayServer(const R& p, TLoRaWAN_ParGenl& settings) {
    settings.Server_Add = p.LoRaWAN_Server_Address;
    settings.Server_Port_Up = p.LoRaWAN_Server_Port_Up;
    settings.Server_Port_Down = p.LoRaWAN_Server_Port_Down;
    settings.KA_Interval = p.LoRaWAN_KeepAlive_Interval;
}

template <std::size_t N> std::array<std::uint8_t, N> hexBytes(const std::string& text, ByteOrder order) {
    std::array<std::uint8_t, N> bytes{};
    storeHexText(text, bytes, order);
    return bytes;
}

// The converter is itself the end device: its identity and the default server, whatever the
// document names.
void readEndNode(const R& p, TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos) {
    const ParGenRecord defaults;
    readGatewayServer(defaults, settings);
    infos.Adaptive_DataRate = p.LoRaWAN_Adaptive_DataRate ? 1 : 0;
    infos.Transmission_Type = indexByte(p.LoRaWAN_Transmission_Type);
    settings.JoinEUI = hexBytes<8>(p.LoRaWAN_Join_EUI, ByteOrder::LeastSignificantFirst);
    settings.Activation_method = indexByte(p.LoRaWAN_Activation_Method);
    if (settings.Activation_method == 1) {
        settings.AppKey = hexBytes<16>(p.LoRaWAN_Application_Key, ByteOrder::Written);
    } else {
        settings.Dev_Address = hexBytes<4>(p.LoRaWAN_Device_Address, ByteOrder::LeastSignificantFirst);
        settings.NwkSKey = hexBytes<16>(p.LoRaWAN_Network_Session_Key, ByteOrder::Written);
        settings.AppSKey = hexBytes<16>(p.LoRaWAN_Application_Session_Key, ByteOrder::Written);
    }
    settings.LoRaWAN_Class = indexByte(p.LoRaWAN_Class);
}

std::uint8_t rx2DataRate(const R& p) {
    const std::string_view name = itemText(rx2DatarateItems(bandText(p)), p.LoRaWAN_RX2_Datarate);
    return dataRateIndex(name, p.LoRaWAN_RF_Band, 0);
}

void readLoRaWAN(const R& p, TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos) {
    settings.ModeMaster = isGatewayMode(p);
    settings.RF_Band = p.LoRaWAN_RF_Band;
    infos.RF_Band = indexByte(p.LoRaWAN_RF_Band);
    infos.position_diagnostic = number(p.LoRaWAN_Diagostic_Position);
    infos.opzioni_funzionamento = settings.ModeMaster ? GatewayModeOptions : EndNodeModeOptions;
    if (settings.ModeMaster)
        readGatewayServer(p, settings);
    else
        readEndNode(p, settings, infos);
    settings.NetworkType = p.LoRaWAN_Network_Type == PublicNetworkItem ? "true" : "false";
    settings.GatewayEUI = gatewayEuiOf(p);
    infos.DataRate = rx2DataRate(p);
    const int subBand = p.LoRaWAN_Frequency_Sub_Band;
    infos.Freq_SubBand = static_cast<std::uint8_t>(subBand < 0 ? NoSubBand : subBand + 1);
}

void readEthernet(const R& p, ParameterRecord& record) {
    record.putOctets(EthernetIp, octets(p, EthernetIpOctets));
    record.putOctets(SubnetMask, octets(p, SubnetMaskOctets));
    record.putOctets(DefaultGateway, p.Ethernet_EN_GAT ? octets(p, GatewayOctets) : NoGateway);
}

// The baud rate is the chosen item's text.
std::uint32_t baudRate(const R& p) {
    return number(std::string(itemText(ModbusSlave_Baudrate_Items, p.MODBUS_SLAVE_BAUDRATE)));
}

void readModbusSlave(const R& p, ParameterRecord& record) {
    std::uint32_t flags = p.MODBUS_SLAVE_SERIAL == 0 ? SerialFlagRs232 : 0;
    if (!p.MODBUS_SLAVE_READ_INPUT_REGISTER)
        flags |= SerialFlagNoInputRegisters;
    record.put(SerialFlags, flags);
    record.put(ModbusBaudRate, baudRate(p));
    record.put(ModbusParity, indexByte(p.MODBUS_SLAVE_PARITY));
    // the editor's item "2 Stop Bits" (index 1) is code 2 for the converter
    record.put(ModbusStopBits, p.MODBUS_SLAVE_STOPBITS == 1 ? 2 : 0);
    record.put(ModbusDataBits, DataBits);
    record.put(ModbusSlaveId, number(p.MODBUS_SLAVE_IDDEVICE));
}

} // namespace

std::string gatewayEuiOf(const ParGenRecord& parameters) {
    return upperAscii(trimmed(parameters.LoRaWAN_Gateway_EUI));
}

void readParameters(const ParGenRecord& parameters, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos) {
    readEthernetConnection(parameters, record);
    readLoRaWAN(parameters, settings, infos);
    readEthernet(parameters, record);
    readModbusSlave(parameters, record);
}

} // namespace velloran::compiler
