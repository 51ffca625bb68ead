#pragma once

#include <array>
#include <span>
#include <string_view>

namespace velloran {

// The fixed lists of the LoRaWAN panel, in display order. Their texts are what ParGen.xml stores,
// so they are never translated.
using ItemList = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 2> LoRaWAN_Mode_Items = {"Gateway", "End Node"};
inline constexpr std::string_view Band_EU868 = "EU868";
inline constexpr std::string_view Band_US915 = "US915";
inline constexpr std::string_view Band_KR920 = "KR920";
inline constexpr std::string_view Band_AS923 = "AS923";
// Bank 2 numbers the bands in this order.
inline constexpr std::array<std::string_view, 4> LoRaWAN_RF_Band_Items = {Band_EU868, Band_US915, Band_KR920,
                                                                          Band_AS923};
inline constexpr std::array<std::string_view, 2> LoRaWAN_Network_Type_Items = {"Private", "Public"};
inline constexpr int PublicNetworkItem = 1;
inline constexpr std::array<std::string_view, 2> LoRaWAN_Transmission_Type_Items = {"Unconfirmed",
                                                                                    "Confirmed"};
inline constexpr std::string_view OverTheAirActivation = "Over-the-Air Activation [OTAA]";
inline constexpr std::array<std::string_view, 2> LoRaWAN_Activation_Method_Items = {
    "Activation by Personalization [ABP]", OverTheAirActivation};
inline constexpr std::array<std::string_view, 3> LoRaWAN_Class_Items = {"A", "B", "C"};
inline constexpr std::array<std::string_view, 8> LoRaWAN_FreqSubBand_Items = {"1", "2", "3", "4",
                                                                              "5", "6", "7", "8"};

// Data rates per band: the number before the dash is the band's LoRaWAN data-rate index (US915 has
// no 5 to 7). The tabs and the double blanks are part of the stored texts.
inline constexpr std::array<std::string_view, 8> EU868_DataRate_Items = {
    "0 -\tLoRa: SF12/125kHz 250 [bit/s]", "1 -\tLoRa: SF11/125kHz 440 [bit/s]",
    "2 -\tLoRa: SF10/125kHz 980 [bit/s]", "3 -\tLoRa: SF9/125kHz 1760 [bit/s]",
    "4 -\tLoRa: SF8/125kHz 3125 [bit/s]", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]",
    "6 - LoRa: SF7/250kHz 11000 [bit/s]", "7 - FSK: 50kbps 50000 [bit/s]"};
inline constexpr std::array<std::string_view, 11> US915_DataRate_Items = {
    "0  -\tLoRa: SF10/125kHz 980 [bit/s]",  "1  -\tLoRa: SF9/125kHz 1760 [bit/s]",
    "2  -\tLoRa: SF8/125kHz 3125 [bit/s]",  "3  -\tLoRa: SF7/125kHz 5470 [bit/s]",
    "4  -\tLoRa: SF8/500kHz 12500 [bit/s]", "8  -\tLoRa: SF12/500kHz 980 [bit/s]",
    "9  -\tLoRa: SF11/500kHz 1760 [bit/s]", "10 - LoRa: SF10/500kHz 3900 [bit/s]",
    "11 - LoRa: SF9/500kHz 7000 [bit/s]",   "12 - LoRa: SF8/500kHz 12500 [bit/s]",
    "13 - LoRa: SF7/500kHz 21900 [bit/s]"};

// Data rate of the second receive window per band.
inline constexpr std::array<std::string_view, 7> EU868_RX2_Items = {
    "SF12BW125", "SF11BW125", "SF10BW125", "SF9BW125", "SF8BW125", "SF7BW125", "SF7BW250"};
inline constexpr std::array<std::string_view, 6> US915_RX2_Items = {"SF12BW500", "SF11BW500", "SF10BW500",
                                                                    "SF9BW500",  "SF8BW500",  "SF7BW500"};
// KR920 and AS923 share it.
inline constexpr std::array<std::string_view, 6> BW125_RX2_Items = {"SF12BW125", "SF11BW125", "SF10BW125",
                                                                    "SF9BW125",  "SF8BW125",  "SF7BW125"};

// The band's data-rate list; empty for KR920, AS923 and any text that is not exactly a band.
ItemList dataRateItems(std::string_view band);

// The band's RX2 list; empty for any text that is not exactly a band.
ItemList rx2DatarateItems(std::string_view band);

} // namespace velloran
