#include "params/ParGenValidation.h"

#include "common/Defaults.h"
#include "common/IntegerText.h"
#include "params/NetworkServerRules.h"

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
    {&R::Eth_Conn_Primary_DNS1, 1051},
    {&R::Eth_Conn_Primary_DNS2, 1052},
    {&R::Eth_Conn_Primary_DNS3, 1053},
    {&R::Eth_Conn_Primary_DNS4, 1054},
    {&R::Eth_Conn_Secondary_DNS1, 1055},
    {&R::Eth_Conn_Secondary_DNS2, 1056},
    {&R::Eth_Conn_Secondary_DNS3, 1057},
    {&R::Eth_Conn_Secondary_DNS4, 1058},
}};

// Checked even when DHCP is on: the address is still stored and may be used again later.
constexpr std::array<ByteCheck, 8> AddressAndMaskChecks = {{
    {&R::Ethernet_IP1, 1142},
    {&R::Ethernet_IP2, 1143},
    {&R::Ethernet_IP3, 1144},
    {&R::Ethernet_IP4, 1145},
    {&R::Ethernet_SM1, 1146},
    {&R::Ethernet_SM2, 1147},
    {&R::Ethernet_SM3, 1148},
    {&R::Ethernet_SM4, 1149},
}};

constexpr std::array<ByteCheck, 4> GatewayChecks = {{
    {&R::Ethernet_GAT1, 1150},
    {&R::Ethernet_GAT2, 1151},
    {&R::Ethernet_GAT3, 1152},
    {&R::Ethernet_GAT4, 1153},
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

void checkLoRaWAN(const R& record, Failures& failures) {
    failures.require(!bandText(record).empty(), 1396);
    // the network type and diagnostic rows are always shown: this converter works only as a gateway
    failures.require(!itemText(LoRaWAN_Network_Type_Items, record.LoRaWAN_Network_Type).empty(), 1397);
    failures.require(integerInRange(record.LoRaWAN_Diagostic_Position, 0, DataAreaSize), 1408,
                     {std::int64_t{DataAreaSize}});
    // after the panel's older checks, whose messages keep coming first
    std::ranges::move(networkServerFailures(record), std::back_inserter(failures.list));
}

void checkModbusSlave(const R& record, Failures& failures) {
    // the converter's serial line supports two stop bits only without parity
    failures.require(!(record.MODBUS_SLAVE_STOPBITS > 0 && record.MODBUS_SLAVE_PARITY > 0), 1063);
    failures.require(integerInRange(record.MODBUS_SLAVE_IDDEVICE, 1, 247), 1064);
}

} // namespace

std::vector<Failure> allCheckFailures(const ParGenRecord& record) {
    Failures failures;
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
