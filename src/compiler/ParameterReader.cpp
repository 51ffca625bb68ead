#include "compiler/ParameterReader.h"

#include "common/Defaults.h"
#include "common/Utf.h"
#include "common/XmlFile.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Conversions.h"
#include "compiler/RadioBand.h"
#include "params/NetworkServerRules.h"
#include "params/RadioLists.h"

#include <algorithm>
#include <array>

namespace velloran::compiler {
namespace {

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

// The device name field keeps its last byte zero, so the converter always finds the name's end.
constexpr std::size_t DeviceNameCharacters = 31;
constexpr std::uint32_t NoGateway = 0xFFFFFFFF;
constexpr std::uint32_t DataBits = 8;

// Baud rates in bit/s by the index the editor stores; any other index runs at 9600.
constexpr auto BaudRates =
    std::to_array<std::uint32_t>({1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200});
constexpr std::uint32_t FallbackBaudRate = 9600;

// Four elements, one octet each, with their defaults.
struct OctetElements {
    std::array<const char*, 4> names;
    std::array<std::int32_t, 4> defaults;
};

constexpr OctetElements EthernetIpElements{{"Ethernet_IP1", "Ethernet_IP2", "Ethernet_IP3", "Ethernet_IP4"},
                                           {192, 168, 0, 10}};
constexpr OctetElements SubnetMaskElements{{"Ethernet_SM1", "Ethernet_SM2", "Ethernet_SM3", "Ethernet_SM4"},
                                           {255, 255, 255, 0}};
constexpr OctetElements GatewayElements{{"Ethernet_GAT1", "Ethernet_GAT2", "Ethernet_GAT3", "Ethernet_GAT4"},
                                        {192, 168, 0, 1}};
constexpr OctetElements PrimaryDnsElements{
    {"Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2", "Eth_Conn_Primary_DNS3", "Eth_Conn_Primary_DNS4"},
    {8, 8, 8, 8}};
constexpr OctetElements SecondaryDnsElements{{"Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2",
                                              "Eth_Conn_Secondary_DNS3", "Eth_Conn_Secondary_DNS4"},
                                             {8, 8, 4, 4}};

// The element texts of one document, each looked up on its own.
class Elements {
public:
    explicit Elements(pugi::xml_node root) : root_(root) {}

    std::optional<std::string> text(const char* name) const { return childText(root_, name); }
    std::string textOr(const char* name, std::string_view fallback) const {
        return text(name).value_or(std::string(fallback));
    }
    bool is(const char* name, std::string_view exactly) const { return text(name) == exactly; }
    std::string upperTrimmedText(const char* name) const { return upperTrimmed(text(name).value_or("")); }
    std::int32_t number(const char* name, std::int32_t fallback) const {
        const auto value = text(name);
        return numberWithDefault(value ? std::optional<std::string_view>(*value) : std::nullopt, fallback);
    }
    // Octets A.B.C.D as 0xAABBCCDD, each number keeping its low 8 bits.
    std::uint32_t octets(const OctetElements& elements) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) |
                    (static_cast<std::uint32_t>(number(elements.names[i], elements.defaults[i])) & 0xFF);
        return value;
    }
    template <std::size_t N> std::array<std::uint8_t, N> hexBytes(const char* name, ByteOrder order) const {
        std::array<std::uint8_t, N> bytes{};
        storeHexText(text(name).value_or(""), bytes, order);
        return bytes;
    }

private:
    pugi::xml_node root_;
};

void readEthernetConnection(const Elements& elements, ParameterRecord& record) {
    record.putBytes(FormatVersion, DocumentVersion);
    record.putBytes(DeviceName,
                    characterBytes(elements.text("Eth_Conn_Device_Name").value_or(""), DeviceNameCharacters));
    record.put(NetworkFlags, elements.is("Eth_Conn_DHCP_Cable", "1") ? NetworkFlagDhcpCable : 0);
    if (elements.is("Eth_Conn_Enable_DNS", "1")) {
        record.putOctets(PrimaryDns, elements.octets(PrimaryDnsElements));
        record.putOctets(SecondaryDns, elements.octets(SecondaryDnsElements));
    }
}

static_assert(LoRaWAN_RF_Band_Items.size() == AS923 + 1);

std::int32_t bandNumber(const std::optional<std::string>& text) {
    const auto found = std::ranges::find(LoRaWAN_RF_Band_Items, text.value_or(""));
    return found == LoRaWAN_RF_Band_Items.end()
               ? EU868
               : static_cast<std::int32_t>(found - LoRaWAN_RF_Band_Items.begin());
}

// The element's number before the header keeps its low 8 bits.
std::int32_t subBandNumber(const Elements& elements) {
    return elements.number("LoRaWAN_Frequency_Sub_Band", 1);
}

void readGatewayServer(const Elements& elements, TLoRaWAN_ParGenl& settings) {
    settings.Server_Add = elements.textOr("LoRaWAN_Server_Address", DefaultNetworkServer);
    settings.Server_Port_Up = elements.textOr("LoRaWAN_Server_Port_Up", DefaultServerPort);
    settings.Server_Port_Down = elements.textOr("LoRaWAN_Server_Port_Down", DefaultServerPort);
    settings.KA_Interval = elements.textOr("LoRaWAN_KeepAlive_Interval", "10");
}

void readEndNode(const Elements& elements, TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos) {
    settings.Server_Add = DefaultNetworkServer;
    settings.Server_Port_Up = DefaultServerPort;
    settings.Server_Port_Down = DefaultServerPort;
    settings.KA_Interval = "10";
    infos.Adaptive_DataRate = static_cast<std::uint8_t>(elements.number("LoRaWAN_Adaptive_DataRate", 0));
    infos.Transmission_Type = elements.is("LoRaWAN_Transmission_Type", "Confirmed") ? 1 : 0;
    settings.JoinEUI = elements.hexBytes<8>("LoRaWAN_Join_EUI", ByteOrder::LeastSignificantFirst);
    settings.Activation_method =
        elements.upperTrimmedText("LoRaWAN_Activation_Method") == upperTrimmed(OverTheAirActivation) ? 1 : 0;
    if (settings.Activation_method == 1) {
        settings.AppKey = elements.hexBytes<16>("LoRaWAN_Application_Key", ByteOrder::Written);
    } else {
        settings.Dev_Address =
            elements.hexBytes<4>("LoRaWAN_Device_Address", ByteOrder::LeastSignificantFirst);
        settings.NwkSKey = elements.hexBytes<16>("LoRaWAN_Network_Session_Key", ByteOrder::Written);
        settings.AppSKey = elements.hexBytes<16>("LoRaWAN_Application_Session_Key", ByteOrder::Written);
    }
    const std::string lorawanClass = elements.upperTrimmedText("LoRaWAN_Class");
    settings.LoRaWAN_Class = lorawanClass == "B" ? 1 : lorawanClass == "C" ? 2 : 0;
}

void readLoRaWAN(const Elements& elements, TLoRaWAN_ParGenl& settings, TLoRaWAN_Infos& infos) {
    settings.ModeMaster = upperAscii(elements.text("LoRaWAN_Mode").value_or("")) != "END NODE";
    settings.RF_Band = bandNumber(elements.text("LoRaWAN_RF_Band"));
    infos.RF_Band = static_cast<std::uint8_t>(settings.RF_Band);
    infos.position_diagnostic = static_cast<std::uint32_t>(elements.number("LoRaWAN_Diagostic_Position", 0));
    infos.opzioni_funzionamento = settings.ModeMaster ? GatewayModeOptions : EndNodeModeOptions;
    if (settings.ModeMaster)
        readGatewayServer(elements, settings);
    else
        readEndNode(elements, settings, infos);
    settings.NetworkType = elements.upperTrimmedText("LoRaWAN_Network_Type") == "PUBLIC" ? "true" : "false";
    infos.DataRate = dataRateIndex(elements.text("LoRaWAN_RX2_Datarate").value_or(""), settings.RF_Band, 0);
    infos.Freq_SubBand = static_cast<std::uint8_t>(subBandNumber(elements));
}

void readEthernet(const Elements& elements, ParameterRecord& record) {
    record.putOctets(EthernetIp, elements.octets(EthernetIpElements));
    record.putOctets(SubnetMask, elements.octets(SubnetMaskElements));
    record.putOctets(DefaultGateway,
                     elements.is("Ethernet_EN_GAT", "1") ? elements.octets(GatewayElements) : NoGateway);
}

void readModbusSlave(const Elements& elements, ParameterRecord& record) {
    std::uint32_t flags = elements.is("MODBUS_SLAVE_SERIAL", "0") ? SerialFlagRs232 : 0;
    if (elements.is("MODBUS_SLAVE_READ_INPUT_REGISTER", "0"))
        flags |= SerialFlagNoInputRegisters;
    record.put(SerialFlags, flags);
    const std::int32_t baudIndex = elements.number("MODBUS_SLAVE_BAUDRATE", 7);
    record.put(ModbusBaudRate, baudIndex >= 0 && baudIndex < static_cast<std::int32_t>(BaudRates.size())
                                   ? BaudRates[static_cast<std::size_t>(baudIndex)]
                                   : FallbackBaudRate);
    record.put(ModbusParity, static_cast<std::uint32_t>(elements.number("MODBUS_SLAVE_PARITY", 0)));
    // the editor's item "2 Stop Bits" (index 1) is code 2 for the converter
    const std::int32_t stopBits = elements.number("MODBUS_SLAVE_STOPBITS", 0);
    record.put(ModbusStopBits, static_cast<std::uint32_t>(stopBits == 1 ? 2 : stopBits));
    record.put(ModbusDataBits, DataBits);
    record.put(ModbusSlaveId, static_cast<std::uint32_t>(elements.number("MODBUS_SLAVE_IDDEVICE", 10)));
}

} // namespace

void readParameters(pugi::xml_node root, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos) {
    const Elements elements(root);
    readEthernetConnection(elements, record);
    readLoRaWAN(elements, settings, infos);
    readEthernet(elements, record);
    readModbusSlave(elements, record);
}

std::vector<Failure> refusedForwarderSettings(pugi::xml_node root, const TLoRaWAN_ParGenl& settings) {
    auto refusals = serverRefusals(
        {settings.Server_Add, settings.Server_Port_Up, settings.Server_Port_Down, settings.KA_Interval});
    if (auto subBand = refusedSubBand(root))
        refusals.push_back(std::move(*subBand));
    return refusals;
}

std::optional<Failure> refusedSubBand(pugi::xml_node root) {
    const Elements elements(root);
    if (bandNumber(elements.text("LoRaWAN_RF_Band")) != US915)
        return std::nullopt;
    return subBandRefusal(elements.text("LoRaWAN_Frequency_Sub_Band").value_or(""), subBandNumber(elements));
}

} // namespace velloran::compiler
