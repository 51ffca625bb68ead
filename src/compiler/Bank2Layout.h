#pragma once

#include "compiler/ImageField.h"

namespace velloran::compiler {

// The converter loads bank 2 here; every address inside the image is this plus a byte offset.
inline constexpr std::uint32_t Bank2LoadAddress = 0x80000;
// The converter's room for bank 2: from the load address to the end of its flash window.
inline constexpr std::uint32_t Bank2Capacity = 524288;
// The device table always reserves at least this many slots.
inline constexpr std::uint32_t MinimumDeviceSlots = 100;

inline constexpr std::uint32_t Bank2HeaderSize = 36;
inline constexpr std::uint32_t DeviceSlotSize = 96;
inline constexpr std::uint32_t RuleRecordSize = 24;

inline constexpr auto Bank2HeaderLayout = std::to_array<ImageField>({
    {"Num_Devices", 0, 4, FieldKind::Unsigned},
    {"Num_Rules", 4, 4, FieldKind::Unsigned},
    {"Address_DevList", 8, 4, FieldKind::Address},
    {"Address_RuleList", 12, 4, FieldKind::Address},
    {"Address_ConfFile", 16, 4, FieldKind::Address},
    {"opzioni_funzionamento", 20, 4, FieldKind::Hex},
    {"RF_Band", 24, 1, FieldKind::Unsigned},
    {"DataRate", 25, 1, FieldKind::Unsigned},
    {"Adaptive_DataRate", 26, 1, FieldKind::Unsigned},
    {"Transmission_Type", 27, 1, FieldKind::Unsigned},
    {"position_diagnostic", 28, 4, FieldKind::Unsigned},
    {"Freq_SubBand", 32, 1, FieldKind::Unsigned},
    {"spare", 33, 3, FieldKind::Reserved},
});
static_assert(tilesExactly(Bank2HeaderLayout, Bank2HeaderSize));

inline constexpr auto DeviceSlotLayout = std::to_array<ImageField>({
    {"DevEUI", 0, 8, FieldKind::Eui},
    {"JoinEUI", 8, 8, FieldKind::Eui},
    {"DevNAME", 16, 16, FieldKind::Text},
    {"NwkSKey", 32, 16, FieldKind::Key},
    {"AppSKey", 48, 16, FieldKind::Key},
    {"AppKey", 64, 16, FieldKind::Key},
    {"DevADDR", 80, 4, FieldKind::Eui},
    {"options", 84, 4, FieldKind::DeviceOptions},
    {"timeout", 88, 4, FieldKind::Unsigned},
    {"DL_settings", 92, 1, FieldKind::Unsigned},
    {"spare", 93, 3, FieldKind::Reserved},
});
static_assert(tilesExactly(DeviceSlotLayout, DeviceSlotSize));

inline constexpr auto RuleRecordLayout = std::to_array<ImageField>({
    {"num_device", 0, 2, FieldKind::Unsigned},
    {"port", 2, 2, FieldKind::Unsigned},
    {"start_test", 4, 2, FieldKind::Unsigned},
    {"len_test", 6, 2, FieldKind::Unsigned},
    {"data_test_add", 8, 4, FieldKind::Address},
    {"time_poll", 12, 4, FieldKind::Unsigned},
    {"byte_offset_frame", 16, 2, FieldKind::Unsigned},
    {"byte_offset_memory", 18, 2, FieldKind::Unsigned},
    {"num_bytes", 20, 2, FieldKind::Unsigned},
    {"options", 22, 2, FieldKind::RuleOptions},
});
static_assert(tilesExactly(RuleRecordLayout, RuleRecordSize));

// The fields that more than one reader or writer of bank 2 needs.
inline constexpr ImageField NumDevices = fieldNamed(Bank2HeaderLayout, "Num_Devices");
inline constexpr ImageField NumRules = fieldNamed(Bank2HeaderLayout, "Num_Rules");
inline constexpr ImageField AddressDevList = fieldNamed(Bank2HeaderLayout, "Address_DevList");
inline constexpr ImageField AddressRuleList = fieldNamed(Bank2HeaderLayout, "Address_RuleList");
inline constexpr ImageField AddressConfFile = fieldNamed(Bank2HeaderLayout, "Address_ConfFile");
inline constexpr ImageField DataTestAdd = fieldNamed(RuleRecordLayout, "data_test_add");

// Operating options in the header.
inline constexpr std::uint32_t GatewayModeOptions = 0x1111;
inline constexpr std::uint32_t EndNodeModeOptions = 0x2100;

// Device options.
inline constexpr std::uint32_t DeviceClassC = 0x002;
inline constexpr std::uint32_t DeviceCompiled = 0x020;
inline constexpr std::uint32_t DeviceOverTheAir = 0x100;

// Rule options.
inline constexpr std::uint16_t RuleSendOnChange = 0x0001;
inline constexpr std::uint16_t RuleSendOnCommand = 0x0002;
inline constexpr std::uint16_t RuleSendOnTimer = 0x0004;
inline constexpr std::uint16_t RuleDownlink = 0x0008;

} // namespace velloran::compiler
