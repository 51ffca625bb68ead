#pragma once

#include "common/Limits.h"
#include "params/RadioLists.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// One uplink or downlink rule as the installer typed it. Texts are kept exactly as typed; numbers are
// judged only by validation. Fields a direction does not use keep their defaults.
struct TRuleLoRa {
    bool Enable = true;
    std::string Port;
    std::string StartTest; // uplink: payload byte of the test value, empty for no test
    std::string LenTest;   // uplink: bytes
    bool HexTest = false;  // uplink: the test value is written as two hexadecimal digits per byte
    std::string ValueTest; // uplink
    std::string StartBit;  // first payload byte (not a bit number)
    std::string NumBits;   // number of bytes
    bool OnChange = false; // downlink
    bool OnCMD = false;    // downlink
    bool OnTimer = false;  // downlink
    std::string Time;      // downlink: cycle time in ms
    std::string PosBit;    // byte position in the converter's data area
    std::string Mnemonic;

    bool operator==(const TRuleLoRa&) const = default;
};

// One end device and the rules it owns, texts as typed.
struct TDeviceLoRa {
    bool Enable = true;
    std::string DeviceEUI;
    std::string JoinEUI;
    std::string DeviceName;
    std::string ActMethod; // one of Act_Meth_SL
    std::string NetSessKey;
    std::string AppSessKey;
    std::string AppKey;
    std::string DevAdd;
    std::string ClassLoRa;
    std::string DiagTimeOut; // ms
    std::string RX2Datarate; // one of RX2_SL
    std::string Mnemonic;
    std::vector<TRuleLoRa> UpLinkRules;
    std::vector<TRuleLoRa> DownLinkRules;

    bool operator==(const TDeviceLoRa&) const = default;
};

// The editor's working copy: exactly one record per device table row, record i for row i+1. Its
// size never changes, so rows and records stay aligned whatever rows are removed or inserted.
class DeviceList {
public:
    DeviceList() : devices_(MaxDevices) {}

    TDeviceLoRa& operator[](int index) { return devices_.at(static_cast<std::size_t>(index)); }
    const TDeviceLoRa& operator[](int index) const { return devices_.at(static_cast<std::size_t>(index)); }
    static constexpr int size() { return MaxDevices; }
    auto begin() const { return devices_.begin(); }
    auto end() const { return devices_.end(); }

    // Every record back to a new device without rules.
    void Clear_Rules_List();
    // The record and its rules go; a new record joins at the end.
    void Delete_Device_From_List(int index);
    // A new record takes `index`; the last record and its rules go.
    void insertDevice(int index);

private:
    std::vector<TDeviceLoRa> devices_;
};

// The activation methods as the document stores them.
inline constexpr std::string_view ActMethodABP = LoRaWAN_Activation_Method_Items[0];
inline constexpr std::string_view ActMethodOTAA = LoRaWAN_Activation_Method_Items[1];
inline constexpr std::array<std::string_view, 2> Act_Meth_SL = {ActMethodABP, ActMethodOTAA};
inline constexpr std::array<std::string_view, 2> Class_SL = {"A", "C"};
inline constexpr std::string_view ClassC = Class_SL[1];

// The RX2 data rates a device may choose; the empty entry leaves the gateway's own.
using Rx2List = std::span<const std::string_view>;
Rx2List rx2ListForBand(std::string_view band);

} // namespace velloran
