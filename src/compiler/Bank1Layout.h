#pragma once

#include "compiler/ImageField.h"

namespace velloran::compiler {

inline constexpr std::uint32_t Bank1Size = 2048;

// The converter's parameter record, little-endian. Fields named "fixed" hold values the firmware
// expects and the documents never change.
inline constexpr auto Bank1Layout = std::to_array<ImageField>({
    {"fixed", 0x000, 4, FieldKind::Unsigned, 250000},
    {"fixed", 0x004, 4, FieldKind::Unsigned, 250000},
    {"reserved", 0x008, 4, FieldKind::Reserved},
    {"fixed", 0x00C, 4, FieldKind::Unsigned, 9600},
    {"reserved", 0x010, 8, FieldKind::Reserved},
    {"modbus_slave_id", 0x018, 4, FieldKind::Unsigned},
    {"reserved", 0x01C, 12, FieldKind::Reserved},
    {"ethernet_ip", 0x028, 4, FieldKind::Ipv4, 0xC0A802CD},
    {"subnet_mask", 0x02C, 4, FieldKind::Ipv4, 0xFFFFFF00},
    {"default_gateway", 0x030, 4, FieldKind::Ipv4, 0xFFFFFFFF},
    {"fixed", 0x034, 2, FieldKind::Unsigned, 10000},
    {"fixed", 0x036, 2, FieldKind::Unsigned, 10001},
    {"fixed", 0x038, 2, FieldKind::Unsigned, 10001},
    {"reserved", 0x03A, 39, FieldKind::Reserved},
    {"serial_flags", 0x061, 1, FieldKind::Hex},
    {"reserved", 0x062, 302, FieldKind::Reserved},
    {"modbus_baud_rate", 0x190, 4, FieldKind::Unsigned},
    {"reserved", 0x194, 20, FieldKind::Reserved},
    {"modbus_parity", 0x1A8, 1, FieldKind::Unsigned},
    {"reserved", 0x1A9, 5, FieldKind::Reserved},
    {"modbus_stop_bits", 0x1AE, 1, FieldKind::Unsigned},
    {"reserved", 0x1AF, 5, FieldKind::Reserved},
    {"modbus_data_bits", 0x1B4, 1, FieldKind::Unsigned, 8},
    {"fixed", 0x1B5, 7, FieldKind::Bytes, 8},
    {"reserved", 0x1BC, 812, FieldKind::Reserved},
    {"network_flags", 0x4E8, 2, FieldKind::Hex},
    {"reserved", 0x4EA, 42, FieldKind::Reserved},
    {"device_name", 0x514, 32, FieldKind::Text},
    {"reserved", 0x534, 8, FieldKind::Reserved},
    {"secondary_dns", 0x53C, 4, FieldKind::Ipv4},
    {"reserved", 0x540, 76, FieldKind::Reserved},
    {"primary_dns", 0x58C, 4, FieldKind::Ipv4},
    {"reserved", 0x590, 220, FieldKind::Reserved},
    {"format_version", 0x66C, 8, FieldKind::Text},
    {"bank2_load_address", 0x674, 4, FieldKind::Address},
    {"reserved", 0x678, 4, FieldKind::Reserved},
    {"reserved", 0x67C, 4, FieldKind::Reserved},
    {"reserved", 0x680, 92, FieldKind::Reserved},
    {"reserved", 0x6DC, 4, FieldKind::Reserved},
    {"reserved", 0x6E0, 4, FieldKind::Reserved},
    {"reserved", 0x6E4, 280, FieldKind::Reserved},
    {"checksum", 0x7FC, 4, FieldKind::Hex},
});
static_assert(tilesExactly(Bank1Layout, Bank1Size));

inline constexpr ImageField ChecksumField = fieldNamed(Bank1Layout, "checksum");
inline constexpr ImageField Bank2LoadAddressField = fieldNamed(Bank1Layout, "bank2_load_address");

// Serial line flags: bit 0 the line is RS232; bit 6 the master reads the data with the holding
// register functions, not with Input Register / Input Status.
inline constexpr std::uint8_t SerialFlagRs232 = 0x01;
inline constexpr std::uint8_t SerialFlagNoInputRegisters = 0x40;
inline constexpr std::uint16_t NetworkFlagDhcpCable = 0x0001;

} // namespace velloran::compiler
