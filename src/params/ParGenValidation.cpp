#include "params/ParGenValidation.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "common/Utf.h"
#include "params/NetworkServerRules.h"
#include "params/ParGenElements.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velloran {
namespace {

using R = ParGenRecord;

struct ByteCheck {
    std::string R::*field;
    int message;
};

constexpr std::array<ByteCheck, 8> DnsChecks = {{
    {&R::Eth_Conn_Primary_DNS1, msg::PrimaryDns1OutOfRange},
    {&R::Eth_Conn_Primary_DNS2, msg::PrimaryDns2OutOfRange},
    {&R::Eth_Conn_Primary_DNS3, msg::PrimaryDns3OutOfRange},
    {&R::Eth_Conn_Primary_DNS4, msg::PrimaryDns4OutOfRange},
    {&R::Eth_Conn_Secondary_DNS1, msg::SecondaryDns1OutOfRange},
    {&R::Eth_Conn_Secondary_DNS2, msg::SecondaryDns2OutOfRange},
    {&R::Eth_Conn_Secondary_DNS3, msg::SecondaryDns3OutOfRange},
    {&R::Eth_Conn_Secondary_DNS4, msg::SecondaryDns4OutOfRange},
}};

// Checked even when DHCP is on: the address is still stored and may be used again later.
constexpr std::array<ByteCheck, 8> AddressAndMaskChecks = {{
    {&R::Ethernet_IP1, msg::IpAddress1OutOfRange},
    {&R::Ethernet_IP2, msg::IpAddress2OutOfRange},
    {&R::Ethernet_IP3, msg::IpAddress3OutOfRange},
    {&R::Ethernet_IP4, msg::IpAddress4OutOfRange},
    {&R::Ethernet_SM1, msg::SubnetMask1OutOfRange},
    {&R::Ethernet_SM2, msg::SubnetMask2OutOfRange},
    {&R::Ethernet_SM3, msg::SubnetMask3OutOfRange},
    {&R::Ethernet_SM4, msg::SubnetMask4OutOfRange},
}};

constexpr std::array<ByteCheck, 4> GatewayChecks = {{
    {&R::Ethernet_GAT1, msg::GatewayIp1OutOfRange},
    {&R::Ethernet_GAT2, msg::GatewayIp2OutOfRange},
    {&R::Ethernet_GAT3, msg::GatewayIp3OutOfRange},
    {&R::Ethernet_GAT4, msg::GatewayIp4OutOfRange},
}};

class Failures {
public:
    void require(bool passes, int message, std::vector<FailureArg> args = {}) {
        if (!passes)
            list.push_back({message, std::move(args)});
    }
    template <std::size_t N> void requireBytes(const R& record, const std::array<ByteCheck, N>& checks) {
        for (const auto& check : checks)
            require(integerInRange(record.*check.field, 0, 255), check.message);
    }
    std::vector<Failure> list;
};

// The converter's own identity in end-node mode: hexadecimal, padded with zeros in front, never cut.
struct EndNodeKey {
    std::string R::*field;
    int digits;
    bool overTheAir; // used over the air (true) or by personalisation (false)
};
constexpr std::array<EndNodeKey, 4> EndNodeKeys = {{
    {&R::LoRaWAN_Application_Key, 32, true},
    {&R::LoRaWAN_Device_Address, 8, false},
    {&R::LoRaWAN_Network_Session_Key, 32, false},
    {&R::LoRaWAN_Application_Session_Key, 32, false},
}};
constexpr int JoinEuiDigits = 16;
constexpr std::size_t GatewayEuiDigits = 16;

bool isShortHex(std::string_view text, std::size_t digits) {
    const std::string_view bare = trimmed(text);
    return bare.size() <= digits && std::ranges::all_of(bare, [](char c) { return hexDigitValue(c) >= 0; });
}

void requireShortHex(const R& record, std::string R::*field, int digits, Failures& failures) {
    failures.require(isShortHex(record.*field, static_cast<std::size_t>(digits)), msg::EndNodeHexTooLong,
                     {std::string(elementName(field)), record.*field, std::int64_t{digits}});
}

void checkEndNodeIdentity(const R& record, Failures& failures) {
    requireShortHex(record, &R::LoRaWAN_Join_EUI, JoinEuiDigits, failures);
    const bool overTheAir = record.LoRaWAN_Activation_Method == 1;
    for (const EndNodeKey& key : EndNodeKeys) {
        if (key.overTheAir == overTheAir)
            requireShortHex(record, key.field, key.digits, failures);
    }
}

// With US915 the packet forwarder needs a sub-band; the other bands leave it unused.
void checkSubBand(const R& record, Failures& failures) {
    const bool needed = bandText(record) == Band_US915;
    failures.require(!needed || record.LoRaWAN_Frequency_Sub_Band >= 0, msg::SubBandNotChosen,
                     {NetworkServerBounds::SubBandLowest, NetworkServerBounds::SubBandHighest});
}

void checkLoRaWAN(const R& record, Failures& failures) {
    failures.require(!bandText(record).empty(), msg::RfBandEmpty);
    // the network type and diagnostic rows are always shown: this converter works only as a gateway
    failures.require(!itemText(LoRaWAN_Network_Type_Items, record.LoRaWAN_Network_Type).empty(),
                     msg::NetworkTypeEmpty);
    failures.require(integerInRange(record.LoRaWAN_Diagostic_Position, 0, DataAreaSize),
                     msg::DiagnosticPositionOutOfRange, {std::int64_t{DataAreaSize}});
    // after the panel's older checks, whose messages keep coming first; in end-node mode the
    // configuration text uses the default server whatever the document says
    if (isGatewayMode(record))
        std::ranges::move(networkServerFailures(record), std::back_inserter(failures.list));
    else
        checkEndNodeIdentity(record, failures);
    checkSubBand(record, failures);
    // the network server tells gateways apart by it, so it is a whole EUI or none
    const std::string_view gatewayEui = trimmed(record.LoRaWAN_Gateway_EUI);
    failures.require(gatewayEui.empty() ||
                         (gatewayEui.size() == GatewayEuiDigits && isShortHex(gatewayEui, GatewayEuiDigits)),
                     msg::GatewayEuiNotHex, {std::int64_t{GatewayEuiDigits}});
    // the Device Addresses handed out are the NetID's, so it is always a whole one
    const std::string_view netId = trimmed(record.LoRaWAN_NetID);
    failures.require(netId.size() == NetIdDigits && isShortHex(netId, NetIdDigits), msg::NetIdNotHex,
                     {static_cast<std::int64_t>(NetIdDigits)});
}

void checkModbusSlave(const R& record, Failures& failures) {
    // the converter's serial line supports two stop bits only without parity
    failures.require(!(record.MODBUS_SLAVE_STOPBITS > 0 && record.MODBUS_SLAVE_PARITY > 0),
                     msg::TwoStopBitsNeedNoParity);
    failures.require(integerInRange(record.MODBUS_SLAVE_IDDEVICE, 1, 247), msg::SlaveIdOutOfRange);
}

} // namespace

std::vector<Failure> allCheckFailures(const ParGenRecord& record) {
    Failures failures;
    failures.require(utf16Length(record.Eth_Conn_Device_Name) <= DeviceNameCharacters, msg::DeviceNameTooLong,
                     {static_cast<std::int64_t>(DeviceNameCharacters)});
    if (record.Eth_Conn_Enable_DNS)
        failures.requireBytes(record, DnsChecks);
    checkLoRaWAN(record, failures);
    checkModbusSlave(record, failures);
    failures.requireBytes(record, AddressAndMaskChecks);
    if (record.Ethernet_EN_GAT)
        failures.requireBytes(record, GatewayChecks);
    return failures.list;
}

std::optional<Failure> Controllo_Dati(const ParGenRecord& record) {
    auto failures = allCheckFailures(record);
    if (failures.empty())
        return std::nullopt;
    return failures.front();
}

} // namespace velloran
