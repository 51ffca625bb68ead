#pragma once

namespace velloran::msg {

// Entries of the uplink simulator, the project samples and the virtual converter on Modbus
// (2800-2869). The English texts stand in English.lng under the same numbers.
inline constexpr int SimUplinkHeading = 2800;  // EUI, port, payload bytes, payload in hexadecimal
inline constexpr int SimDeviceUnknown = 2801;  // EUI
inline constexpr int SimDeviceDisabled = 2802; // device row, name
inline constexpr int SimDevice = 2803;         // device row, name
inline constexpr int SimRuleApplied =
    2804; // rule, mnemonic, first and last payload byte, first and last area byte
inline constexpr int SimRuleOtherPort = 2805; // rule, mnemonic, its port
inline constexpr int SimRuleTestDiffers =
    2806; // rule, mnemonic, first and last byte, payload bytes, test value
inline constexpr int SimRuleShortForTest = 2807;  // rule, mnemonic, bytes needed, payload bytes
inline constexpr int SimRuleShortForBytes = 2808; // rule, mnemonic, bytes needed, payload bytes
inline constexpr int SimRuleDisabled = 2809;      // rule, mnemonic
inline constexpr int SimRegisterChanged = 2810;   // register, old value, new value
inline constexpr int SimNoRegisterChanged = 2811;
inline constexpr int SimByteOrderHighFirst = 2812;
inline constexpr int SimByteOrderLowFirst = 2813;
inline constexpr int SimDiagnosticArea = 2814; // first byte, first register
inline constexpr int SimRegistersAtEnd = 2815;
inline constexpr int SimRegisterValue = 2816; // register, value
// a downlink: EUI, device row, port, rule, mnemonic, payload
inline constexpr int SimDownlinkOnChange = 2817;
inline constexpr int SimDownlinkOnCommand = 2818;
inline constexpr int SimDownlinkOnTimer = 2819;
inline constexpr int SimUplinkNotUnderstood = 2821; // the text given
inline constexpr int SimImageInconsistent = 2822;
inline constexpr int SimWriteNotUnderstood = 2823; // the text given
inline constexpr int SampleRegisterDiffers = 2824; // sample, line, register, value, expected value
inline constexpr int SamplesPassed = 2825;         // samples
inline constexpr int SamplesFailed = 2826;         // failed samples, samples
inline constexpr int SampleBadUplink = 2827;       // file, line
inline constexpr int SampleBadExpectation = 2828;  // file, line, the text
inline constexpr int ServeTcpListening = 2829;     // slave, host, port
inline constexpr int ServeReadsInputRegisters = 2830;
inline constexpr int ServeReadsHoldingRegisters = 2831;
inline constexpr int ServeCannotOpen = 2832;           // address or device, the system's reason
inline constexpr int ServeAddressNotUnderstood = 2833; // the text given
inline constexpr int ServeRtuListening = 2834;         // slave, device, baud rate, parity, stop bits
inline constexpr int ServePlcWrote = 2835;             // first and last register
inline constexpr int SimCommandNotUnderstood = 2836;   // the text given
inline constexpr int SamplesNone = 2837;               // file
// the window
inline constexpr int TryUplinkButton = 2840;
inline constexpr int TryUplinkTitle = 2841;
inline constexpr int TryUplinkDevice = 2842;
inline constexpr int TryUplinkPort = 2843;
inline constexpr int TryUplinkPayload = 2844;
inline constexpr int TryUplinkTry = 2845;
inline constexpr int TryUplinkClear = 2846;
inline constexpr int TryUplinkClose = 2847;
inline constexpr int TryUplinkPayloadNotHex = 2848;
inline constexpr int TryUplinkNoDevice = 2849;
inline constexpr int ServeNotInThisBuild = 2850;

} // namespace velloran::msg
