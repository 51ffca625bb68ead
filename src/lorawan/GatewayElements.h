#pragma once

#include "lorawan/GatewayRecords.h"

#include <array>
#include <stdexcept>
#include <string>
#include <variant>

namespace velloran {

// The element tree of LoRaWAN_Gateway.xml. Every value is an attribute; no element carries text.
namespace gatewayxml {
inline constexpr const char* Root = "LoRaWAN_Gateway";
inline constexpr const char* DevicesList = "LoRaWAN_Devices_List";
inline constexpr const char* Device = "LoRaWAN_Device";            // one per device, in table order
inline constexpr const char* Rules = "LoRaWAN_Rules";              // one per device
inline constexpr const char* Uplinks = "LoRaWAN_UpLink_Rules";     // one under Rules, written even when empty
inline constexpr const char* Downlinks = "LoRaWAN_DownLink_Rules"; // likewise
inline constexpr const char* Rule = "Rule";
} // namespace gatewayxml

// The two rule lists, as the messages, the rules file and failure places name them.
inline constexpr const char* UplinkDirection = "UpLink";
inline constexpr const char* DownlinkDirection = "DownLink";

enum class IfAbsent {
    FailsLoad, // the document cannot be read without it
    Default,   // an empty text, or false
};

enum class FlagReading {
    ExactlyY,      // true only for "Y" itself
    TrimmedUpperY, // true for "Y" after trimming and upper-casing, so " y " too
};

// One attribute of an element and the record field it holds. Flags are written "Y" or "N", texts
// as held.
template <class Record> struct Attribute {
    const char* name;
    std::variant<std::string Record::*, bool Record::*> field;
    IfAbsent ifAbsent;
    FlagReading reading = FlagReading::TrimmedUpperY;
};

// The attributes of each element, in the order they are written.
inline constexpr std::array<Attribute<TDeviceLoRa>, 13> DeviceAttributes = {{
    {"Enable", &TDeviceLoRa::Enable, IfAbsent::Default, FlagReading::ExactlyY},
    {"DeviceEUI", &TDeviceLoRa::DeviceEUI, IfAbsent::FailsLoad},
    {"JoinEUI", &TDeviceLoRa::JoinEUI, IfAbsent::FailsLoad},
    {"DeviceName", &TDeviceLoRa::DeviceName, IfAbsent::FailsLoad},
    {"ActivationMethod", &TDeviceLoRa::ActMethod, IfAbsent::FailsLoad},
    {"NetworkSessionKey", &TDeviceLoRa::NetSessKey, IfAbsent::FailsLoad},
    {"ApplicationSessionKey", &TDeviceLoRa::AppSessKey, IfAbsent::FailsLoad},
    {"ApplicationKey", &TDeviceLoRa::AppKey, IfAbsent::FailsLoad},
    {"DeviceAddress", &TDeviceLoRa::DevAdd, IfAbsent::FailsLoad},
    {"Class", &TDeviceLoRa::ClassLoRa, IfAbsent::Default},
    {"DiagTimeOut", &TDeviceLoRa::DiagTimeOut, IfAbsent::Default},
    {"RX2_Datarate", &TDeviceLoRa::RX2Datarate, IfAbsent::Default},
    {"Mnemonic", &TDeviceLoRa::Mnemonic, IfAbsent::FailsLoad},
}};

inline constexpr std::array<Attribute<TRuleLoRa>, 10> UplinkAttributes = {{
    {"Enable", &TRuleLoRa::Enable, IfAbsent::FailsLoad},
    {"Port", &TRuleLoRa::Port, IfAbsent::FailsLoad},
    {"StartTest", &TRuleLoRa::StartTest, IfAbsent::Default},
    {"LenTest", &TRuleLoRa::LenTest, IfAbsent::Default},
    {"HexTest", &TRuleLoRa::HexTest, IfAbsent::Default},
    {"ValueTest", &TRuleLoRa::ValueTest, IfAbsent::Default},
    {"StartBit", &TRuleLoRa::StartBit, IfAbsent::FailsLoad},
    {"NumberBits", &TRuleLoRa::NumBits, IfAbsent::FailsLoad},
    {"PositionBit", &TRuleLoRa::PosBit, IfAbsent::FailsLoad},
    {"Mnemonic", &TRuleLoRa::Mnemonic, IfAbsent::FailsLoad},
}};

inline constexpr std::array<Attribute<TRuleLoRa>, 10> DownlinkAttributes = {{
    {"Enable", &TRuleLoRa::Enable, IfAbsent::FailsLoad},
    {"Port", &TRuleLoRa::Port, IfAbsent::FailsLoad},
    {"StartBit", &TRuleLoRa::StartBit, IfAbsent::FailsLoad},
    {"NumberBits", &TRuleLoRa::NumBits, IfAbsent::FailsLoad},
    {"OnChange", &TRuleLoRa::OnChange, IfAbsent::FailsLoad},
    {"OnCommand", &TRuleLoRa::OnCMD, IfAbsent::FailsLoad},
    {"OnTimer", &TRuleLoRa::OnTimer, IfAbsent::FailsLoad},
    {"Time", &TRuleLoRa::Time, IfAbsent::FailsLoad},
    {"PositionBit", &TRuleLoRa::PosBit, IfAbsent::FailsLoad},
    {"Mnemonic", &TRuleLoRa::Mnemonic, IfAbsent::FailsLoad},
}};

// The name of the attribute that holds `field`, for readers that look single attributes up.
template <class Record, std::size_t N, class Field>
consteval const char* attributeName(const std::array<Attribute<Record>, N>& table, Field Record::*field) {
    for (const auto& attribute : table) {
        if (const auto* held = std::get_if<Field Record::*>(&attribute.field); held && *held == field)
            return attribute.name;
    }
    throw std::logic_error("no attribute holds this field");
}

// How a flag attribute's text reads.
bool readFlag(std::string_view text, FlagReading reading);

} // namespace velloran
