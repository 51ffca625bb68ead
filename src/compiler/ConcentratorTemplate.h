#pragma once

#include "compiler/RadioBand.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velloran::compiler {

// The packet forwarder's global configuration for the SX1302 concentrator, one template for the four
// radio bands: each row is written, indented, for the bands of its mask. Names in braces are replaced
// by the project's values; a gain-table row stands for the sixteen lines of that table.

enum BandMask : std::uint8_t {
    Eu = 1 << EU868,
    Us = 1 << US915,
    Kr = 1 << KR920,
    As = 1 << AS923,
    All = Eu | Us | Kr | As,
};

struct TemplateRow {
    std::uint8_t indent;
    std::uint8_t bands;
    std::string_view text;
};

inline constexpr std::string_view GainTableT1Row = "{gain table T1}";
inline constexpr std::string_view GainTableT2Row = "{gain table T2}";

// clang-format off
inline constexpr auto ConcentratorTemplate = std::to_array<TemplateRow>({
    {0, All, R"({)"},
    {4, All, R"("SX130x_conf": {)"},
    {8, All, R"("com_type": "SPI",)"},
    {8, All, R"("com_path": "/dev/spidev0.0",)"},
    {8, Eu | Us | Kr, R"("lorawan_public": {NetworkType},)"},
    {8, As, R"("lorawan_public": true,)"},
    {8, All, R"("clksrc": 0,)"},
    {8, All, R"("antenna_gain": 0, /* antenna gain, in dBi */)"},
    {8, All, R"("full_duplex": false,)"},
    {8, All, R"("fine_timestamp": {)"},
    {12, All, R"("enable": false,)"},
    {12, All, R"("mode": "all_sf" /* high_capacity or all_sf */)"},
    {8, All, R"(},)"},
    {8, Eu | Us, R"("sx1261_conf": {)"},
    {12, Eu | Us, R"("spi_path": "/dev/spidev0.1",)"},
    {12, Eu | Us, R"("rssi_offset": 0, /* dB */)"},
    {12, Eu | Us, R"("spectral_scan": {)"},
    {16, Eu | Us, R"("enable": false,)"},
    {16, Eu, R"("freq_start": 867100000,)"},
    {16, Us, R"("freq_start": 903900000,)"},
    {16, Eu | Us, R"("nb_chan": 8,)"},
    {16, Eu | Us, R"("nb_scan": 2000,)"},
    {16, Eu | Us, R"("pace_s": 10)"},
    {12, Eu | Us, R"(},)"},
    {12, Eu | Us, R"("lbt": {)"},
    {16, Eu, R"("enable": false,)"},
    {16, Eu, R"("rssi_target": -70, /* dBm */)"},
    {16, Eu, R"("channels":[ /* 16 channels maximum */)"},
    {20, Eu, R"({ "freq_hz": 867100000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 867300000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 867500000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 867700000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 867900000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 868100000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 868300000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 868500000, "bandwidth": 125000, "scan_time_us": 128,  "transmit_time_ms": 400 },)"},
    {20, Eu, R"({ "freq_hz": 869525000, "bandwidth": 125000, "scan_time_us": 5000, "transmit_time_ms": 4000 },)"},
    {20, Eu, R"({ "freq_hz": 868300000, "bandwidth": 250000, "scan_time_us": 128,  "transmit_time_ms": 400 })"},
    {16, Eu, R"(])"},
    {16, Us, R"("enable": false /* LBT for 500 Khz channels is not supported */)"},
    {12, Eu | Us, R"(})"},
    {8, Eu | Us, R"(},)"},
    {8, All, R"("radio_0": {)"},
    {12, Eu | Us | Kr, R"("enable": true,)"},
    {12, Eu | Us | Kr, R"("type": "SX1250",)"},
    {12, Eu, R"("freq": 867500000,)"},
    {12, Us, R"("freq": {radio_0 frequency},)"},
    {12, Kr, R"("freq": 922400000,)"},
    {12, Eu | Us | Kr, R"("rssi_offset": -215.4,)"},
    {12, Eu | Us | Kr, R"("rssi_tcomp": {"coeff_a": 0, "coeff_b": 0, "coeff_c": 20.41, "coeff_d": 2162.56, "coeff_e": 0},)"},
    {12, Eu | Us | Kr, R"("tx_enable": true,)"},
    {12, Eu, R"("tx_freq_min": 863000000,)"},
    {12, Eu, R"("tx_freq_max": 870000000,)"},
    {12, Us, R"("tx_freq_min": 923000000,)"},
    {12, Us, R"("tx_freq_max": 928000000,)"},
    {12, Kr, R"("tx_freq_min": 920900000,)"},
    {12, Kr, R"("tx_freq_max": 923300000,)"},
    {12, Eu | Us | Kr, R"("tx_gain_lut":[)"},
    {16, Eu | Us, R"({gain table T1})"},
    {17, Kr, R"({gain table T2})"},
    {12, Eu | Us | Kr, R"(])"},
    {10, As, R"("enable": true,)"},
    {10, As, R"("type": "SX1250",)"},
    {10, As, R"("freq": 923500000,)"},
    {10, As, R"("rssi_offset": -215.4,)"},
    {10, As, R"("rssi_tcomp": {"coeff_a": 0, "coeff_b": 0, "coeff_c": 20.41, "coeff_d": 2162.56, "coeff_e": 0},)"},
    {10, As, R"("tx_enable": true,)"},
    {10, As, R"("tx_freq_min": 915000000,)"},
    {10, As, R"("tx_freq_max": 928000000,)"},
    {10, As, R"("tx_gain_lut":[)"},
    {14, As, R"({gain table T2})"},
    {10, As, R"(])"},
    {8, All, R"(},)"},
    {8, All, R"("radio_1": {)"},
    {12, All, R"("enable": true,)"},
    {12, All, R"("type": "SX1250",)"},
    {12, Eu, R"("freq": 868500000,)"},
    {12, Us, R"("freq": {radio_1 frequency},)"},
    {12, Kr, R"("freq": 923000000,)"},
    {12, As, R"("freq": 924300000,)"},
    {12, All, R"("rssi_offset": -215.4,)"},
    {12, All, R"("rssi_tcomp": {"coeff_a": 0, "coeff_b": 0, "coeff_c": 20.41, "coeff_d": 2162.56, "coeff_e": 0},)"},
    {12, All, R"("tx_enable": false)"},
    {8, All, R"(},)"},
    {8, Eu | Us, R"("chan_multiSF_All": {"spreading_factor_enable": [ 5, 6, 7, 8, 9, 10, 11, 12 ]},)"},
    {8, Eu, R"("chan_multiSF_0": {"enable": true, "radio": 1, "if": -400000},)"},
    {8, Eu, R"("chan_multiSF_1": {"enable": true, "radio": 1, "if": -200000},)"},
    {8, Eu, R"("chan_multiSF_2": {"enable": true, "radio": 1, "if":  0},)"},
    {8, Eu, R"("chan_multiSF_3": {"enable": true, "radio": 0, "if": -400000},)"},
    {8, Eu, R"("chan_multiSF_4": {"enable": true, "radio": 0, "if": -200000},)"},
    {8, Eu, R"("chan_multiSF_5": {"enable": true, "radio": 0, "if":  0},)"},
    {8, Eu, R"("chan_multiSF_6": {"enable": true, "radio": 0, "if":  200000},)"},
    {8, Eu, R"("chan_multiSF_7": {"enable": true, "radio": 0, "if":  400000},)"},
    {8, Eu, R"("chan_Lora_std":  {"enable": true, "radio": 1, "if": -200000, "bandwidth": 250000, "spread_factor": 7,)"},
    {8, Us, R"("chan_multiSF_0": {"enable": true, "radio": 0, "if": -400000},  /* Freq : 903.9 MHz*/)"},
    {8, Us, R"("chan_multiSF_1": {"enable": true, "radio": 0, "if": -200000},  /* Freq : 904.1 MHz*/)"},
    {8, Us, R"("chan_multiSF_2": {"enable": true, "radio": 0, "if":  0},       /* Freq : 904.3 MHz*/)"},
    {8, Us, R"("chan_multiSF_3": {"enable": true, "radio": 0, "if":  200000},  /* Freq : 904.5 MHz*/)"},
    {8, Us, R"("chan_multiSF_4": {"enable": true, "radio": 1, "if": -300000},  /* Freq : 904.7 MHz*/)"},
    {8, Us, R"("chan_multiSF_5": {"enable": true, "radio": 1, "if": -100000},  /* Freq : 904.9 MHz*/)"},
    {8, Us, R"("chan_multiSF_6": {"enable": true, "radio": 1, "if":  100000},  /* Freq : 905.1 MHz*/)"},
    {8, Us, R"("chan_multiSF_7": {"enable": true, "radio": 1, "if":  300000},  /* Freq : 905.3 MHz*/)"},
    {8, Us, R"("chan_Lora_std":  {"enable": true, "radio": 0, "if":  300000, "bandwidth": 500000, "spread_factor": 8,)" "\t\t\t\t\t\t" R"(/* Freq : 904.6 MHz*/)"},
    {27, Eu | Us, R"("implicit_hdr": false, "implicit_payload_length": 17, "implicit_crc_en": false, "implicit_coderate": 1},)"},
    {8, Eu, R"("chan_FSK":       {"enable": true, "radio": 1, "if":  300000, "bandwidth": 125000, "datarate": 50000})"},
    {8, Us, R"("chan_FSK":       {"enable": false, "radio": 1, "if":  300000, "bandwidth": 125000, "datarate": 50000})" "\t\t\t\t\t\t" R"(/* Freq : 868.8 MHz*/)"},
    {8, Kr | As, R"("chan_multiSF_0": {"enable": true, "radio": 0, "if": -300000},)"},
    {8, Kr | As, R"("chan_multiSF_1": {"enable": true, "radio": 0, "if": -100000},)"},
    {8, Kr, R"("chan_multiSF_2": {"enable": true, "radio": 0, "if": 100000},)"},
    {8, Kr, R"("chan_multiSF_3": {"enable": true, "radio": 0, "if": 300000},)"},
    {8, Kr, R"("chan_multiSF_4": { "enable": true, "radio": 1, "if": -100000},)"},
    {8, Kr, R"("chan_multiSF_5": {"enable": true, "radio": 1, "if": 100000},)"},
    {8, Kr, R"("chan_multiSF_6": {"enable": true, "radio": 1, "if": 300000},)"},
    {8, Kr, R"("chan_multiSF_7": {"enable": false},)"},
    {8, As, R"("chan_multiSF_2": {"enable": true, "radio": 0, "if":  100000},)"},
    {8, As, R"("chan_multiSF_3": {"enable": true, "radio": 0, "if":  300000},)"},
    {8, As, R"("chan_multiSF_4": {"enable": true, "radio": 1, "if": -300000},)"},
    {8, As, R"("chan_multiSF_5": {"enable": true, "radio": 1, "if": -100000},)"},
    {8, As, R"("chan_multiSF_6": {"enable": true, "radio": 1, "if":  100000},)"},
    {8, As, R"("chan_multiSF_7": {"enable": true, "radio": 1, "if":  300000},)"},
    {8, Kr | As, R"("chan_Lora_std": { "enable": false},)"},
    {8, Kr | As, R"("chan_FSK": {"enable": false, "radio": 0, "if": -600000, "bandwidth": 250000, "datarate": 100000})"},
    {4, All, R"(},)"},
    {0, Us | Kr | As, ""},
    {4, All, R"("gateway_conf": {)"},
    {8, All, R"("gateway_ID": "{gateway identifier}",)"},
    {8, All, R"(/* change with default server address/ports */)"},
    {8, All, R"("server_address": "{Server_Add}",)"},
    {8, All, R"("serv_port_up": {Server_Port_Up},)"},
    {8, All, R"("serv_port_down": {Server_Port_Down},)"},
    {8, All, R"(/* adjust the following parameters for your network */)"},
    {8, All, R"("keepalive_interval": {KA_Interval},)"},
    {8, All, R"("stat_interval": 30,)"},
    {8, All, R"("push_timeout_ms": 100,)"},
    {8, All, R"(/* forward only valid packets */)"},
    {8, All, R"("forward_crc_valid": true,)"},
    {8, All, R"("forward_crc_error": false,)"},
    {8, All, R"("forward_crc_disabled": false,)"},
    {8, All, R"(/* GPS configuration */)"},
    {8, All, R"("gps_tty_path": "/dev/ttyS0",)"},
    {8, All, R"(/* GPS reference coordinates */)"},
    {8, All, R"("ref_latitude": 0.0,)"},
    {8, All, R"("ref_longitude": 0.0,)"},
    {8, All, R"("ref_altitude": 0,)"},
    {8, All, R"(/* Beaconing parameters */)"},
    {8, Eu | Kr | As, R"("beacon_period": 0,)"},
    {8, Us, R"("beacon_period": 0, /* disable class B beacon */)"},
    {8, Eu | Us, R"("beacon_freq_hz": 869525000,)"},
    {8, Kr, R"("beacon_freq_hz": 923100000,)"},
    {8, As, R"("beacon_freq_hz": 923400000,)"},
    {8, All, R"("beacon_datarate": 9,)"},
    {8, All, R"("beacon_bw_hz": 125000,)"},
    {8, All, R"("beacon_power": 14,)"},
    {8, All, R"("beacon_infodesc": 0)"},
    {4, All, R"(},)"},
    {0, All, ""},
    {4, All, R"("debug_conf": {)"},
    {8, All, R"("ref_payload":[)"},
    {12, All, R"({"id": "0xCAFE1234"},)"},
    {12, All, R"({"id": "0xCAFE2345"})"},
    {8, All, R"(],)"},
    {8, All, R"("log_file": "loragw_hal.log")"},
    {4, All, R"(})"},
    {0, All, R"(})"},
});
// clang-format on
static_assert(ConcentratorTemplate.size() == 164);

struct GainRow {
    std::uint8_t rfPower; // dBm
    std::uint8_t paGain;
    std::uint8_t powerIndex;
};

// EU868 and US915.
inline constexpr auto GainTableT1 = std::to_array<GainRow>({
    {12, 0, 15},
    {13, 0, 16},
    {14, 0, 17},
    {15, 0, 19},
    {16, 0, 20},
    {17, 0, 22},
    {18, 1, 1},
    {19, 1, 2},
    {20, 1, 3},
    {21, 1, 4},
    {22, 1, 5},
    {23, 1, 6},
    {24, 1, 7},
    {25, 1, 9},
    {26, 1, 11},
    {27, 1, 14},
});

// KR920 and AS923.
inline constexpr auto GainTableT2 = std::to_array<GainRow>({
    {12, 1, 4},
    {13, 1, 5},
    {14, 1, 6},
    {15, 1, 7},
    {16, 1, 8},
    {17, 1, 9},
    {18, 1, 10},
    {19, 1, 11},
    {20, 1, 12},
    {21, 1, 13},
    {22, 1, 14},
    {23, 1, 15},
    {24, 1, 16},
    {25, 1, 17},
    {26, 1, 19},
    {27, 1, 20},
});

// Centre frequencies of the two radios in Hz for the US915 sub-bands 1..8.
struct SubBandFrequencies {
    std::uint32_t radio0;
    std::uint32_t radio1;
};

inline constexpr auto Us915SubBands = std::to_array<SubBandFrequencies>({
    {902700000, 903400000},
    {904300000, 905000000},
    {905900000, 906600000},
    {907500000, 908200000},
    {909100000, 909800000},
    {910700000, 911400000},
    {912300000, 913000000},
    {913900000, 914600000},
});

} // namespace velloran::compiler
