#include "compiler/Bank2Writer.h"

#include "common/Utf.h"
#include "compiler/Bank2Layout.h"
#include "compiler/ImageBytes.h"

#include <algorithm>

namespace velloran::compiler {
namespace {

constexpr ImageField OperatingOptions = fieldNamed(Bank2HeaderLayout, "opzioni_funzionamento");
constexpr ImageField HeaderRfBand = fieldNamed(Bank2HeaderLayout, "RF_Band");
constexpr ImageField HeaderDataRate = fieldNamed(Bank2HeaderLayout, "DataRate");
constexpr ImageField AdaptiveDataRate = fieldNamed(Bank2HeaderLayout, "Adaptive_DataRate");
constexpr ImageField TransmissionType = fieldNamed(Bank2HeaderLayout, "Transmission_Type");
constexpr ImageField PositionDiagnostic = fieldNamed(Bank2HeaderLayout, "position_diagnostic");
constexpr ImageField FreqSubBand = fieldNamed(Bank2HeaderLayout, "Freq_SubBand");

constexpr ImageField DevEui = fieldNamed(DeviceSlotLayout, "DevEUI");
constexpr ImageField JoinEui = fieldNamed(DeviceSlotLayout, "JoinEUI");
constexpr ImageField DevName = fieldNamed(DeviceSlotLayout, "DevNAME");
constexpr ImageField NwkSKey = fieldNamed(DeviceSlotLayout, "NwkSKey");
constexpr ImageField AppSKey = fieldNamed(DeviceSlotLayout, "AppSKey");
constexpr ImageField AppKey = fieldNamed(DeviceSlotLayout, "AppKey");
constexpr ImageField DevAddr = fieldNamed(DeviceSlotLayout, "DevADDR");
constexpr ImageField DeviceOptionsField = fieldNamed(DeviceSlotLayout, "options");
constexpr ImageField Timeout = fieldNamed(DeviceSlotLayout, "timeout");
constexpr ImageField DlSettings = fieldNamed(DeviceSlotLayout, "DL_settings");

constexpr ImageField NumDevice = fieldNamed(RuleRecordLayout, "num_device");
constexpr ImageField Port = fieldNamed(RuleRecordLayout, "port");
constexpr ImageField StartTest = fieldNamed(RuleRecordLayout, "start_test");
constexpr ImageField LenTest = fieldNamed(RuleRecordLayout, "len_test");
constexpr ImageField TimePoll = fieldNamed(RuleRecordLayout, "time_poll");
constexpr ImageField ByteOffsetFrame = fieldNamed(RuleRecordLayout, "byte_offset_frame");
constexpr ImageField ByteOffsetMemory = fieldNamed(RuleRecordLayout, "byte_offset_memory");
constexpr ImageField NumBytes = fieldNamed(RuleRecordLayout, "num_bytes");
constexpr ImageField RuleOptionsField = fieldNamed(RuleRecordLayout, "options");

void writeHeader(std::string& image, const TLoRaWAN_Infos& infos) {
    putUnsigned(image, 0, NumDevices, static_cast<std::uint32_t>(infos.Devices_List.size()));
    putUnsigned(image, 0, NumRules, static_cast<std::uint32_t>(infos.Rules_List.size()));
    putUnsigned(image, 0, AddressDevList, infos.Address_DevList);
    putUnsigned(image, 0, AddressRuleList, infos.Address_RuleList);
    putUnsigned(image, 0, AddressConfFile, infos.Address_ConfFile);
    putUnsigned(image, 0, OperatingOptions, infos.opzioni_funzionamento);
    putUnsigned(image, 0, HeaderRfBand, infos.RF_Band);
    putUnsigned(image, 0, HeaderDataRate, infos.DataRate);
    putUnsigned(image, 0, AdaptiveDataRate, infos.Adaptive_DataRate);
    putUnsigned(image, 0, TransmissionType, infos.Transmission_Type);
    putUnsigned(image, 0, PositionDiagnostic, infos.position_diagnostic);
    putUnsigned(image, 0, FreqSubBand, infos.Freq_SubBand);
}

void writeDevice(std::string& image, std::size_t slot, const TLoRaWAN_Device& device) {
    putBytes(image, slot, DevEui, device.DevEUI);
    putBytes(image, slot, JoinEui, device.JoinEUI);
    putBytes(image, slot, DevName, device.DevNAME);
    putBytes(image, slot, NwkSKey, device.NwkSKey);
    putBytes(image, slot, AppSKey, device.AppSKey);
    putBytes(image, slot, AppKey, device.AppKey);
    putBytes(image, slot, DevAddr, device.DevADDR);
    putUnsigned(image, slot, DeviceOptionsField, device.options);
    putUnsigned(image, slot, Timeout, device.timeout);
    putUnsigned(image, slot, DlSettings, device.DL_settings);
}

void writeRule(std::string& image, std::size_t record, const TLoRaWAN_Rule& rule) {
    putUnsigned(image, record, NumDevice, rule.num_device);
    putUnsigned(image, record, Port, rule.port);
    putUnsigned(image, record, StartTest, rule.start_test);
    putUnsigned(image, record, LenTest, rule.len_test);
    putUnsigned(image, record, DataTestAdd, rule.data_test_add);
    putUnsigned(image, record, TimePoll, rule.time_poll);
    putUnsigned(image, record, ByteOffsetFrame, rule.byte_offset_frame);
    putUnsigned(image, record, ByteOffsetMemory, rule.byte_offset_memory);
    putUnsigned(image, record, NumBytes, rule.num_bytes);
    putUnsigned(image, record, RuleOptionsField, rule.options);
}

} // namespace

std::uint32_t deviceSlots(std::size_t deviceCount) {
    return std::max(static_cast<std::uint32_t>(deviceCount), MinimumDeviceSlots);
}

std::uint64_t bank2Size(const TLoRaWAN_Infos& infos, std::size_t textAreaSize) {
    std::uint64_t size = Bank2HeaderSize +
                         std::uint64_t{DeviceSlotSize} * deviceSlots(infos.Devices_List.size()) +
                         std::uint64_t{RuleRecordSize} * infos.Rules_List.size() + textAreaSize;
    for (const TLoRaWAN_Rule& rule : infos.Rules_List)
        size += rule.data_test.size();
    return size;
}

void assignAddresses(TLoRaWAN_Infos& infos, std::uint32_t start) {
    infos.Address_DevList = start + Bank2HeaderSize;
    infos.Address_RuleList = infos.Address_DevList + DeviceSlotSize * deviceSlots(infos.Devices_List.size());
    std::uint32_t next =
        infos.Address_RuleList + RuleRecordSize * static_cast<std::uint32_t>(infos.Rules_List.size());
    for (TLoRaWAN_Rule& rule : infos.Rules_List) {
        rule.data_test_add = next;
        next += static_cast<std::uint32_t>(rule.data_test.size());
    }
    infos.Address_ConfFile = next;
}

std::string configurationTextArea(const std::vector<std::string>& lines) {
    std::string area;
    for (const std::string& line : lines) {
        area += lowBytesOfUtf16(line);
        area += '\n';
    }
    area += '\0';
    return area;
}

std::string writeBank2(const TLoRaWAN_Infos& infos, std::string_view textArea, std::uint32_t start) {
    std::string image(infos.Address_ConfFile - start, '\0');
    writeHeader(image, infos);
    std::size_t slot = infos.Address_DevList - start;
    for (const TLoRaWAN_Device& device : infos.Devices_List) {
        writeDevice(image, slot, device);
        slot += DeviceSlotSize;
    }
    std::size_t record = infos.Address_RuleList - start;
    for (const TLoRaWAN_Rule& rule : infos.Rules_List) {
        writeRule(image, record, rule);
        std::copy(rule.data_test.begin(), rule.data_test.end(), image.begin() + (rule.data_test_add - start));
        record += RuleRecordSize;
    }
    image += textArea;
    return image;
}

} // namespace velloran::compiler
