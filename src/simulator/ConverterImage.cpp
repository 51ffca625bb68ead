#include "simulator/ConverterImage.h"

#include "compiler/Bank1Layout.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/ImageBytes.h"
#include "text/MessageCatalogue.h"

#include <cstdio>

namespace velloran::simulator {

using namespace compiler;

namespace {

constexpr ImageField DevEui = fieldNamed(DeviceSlotLayout, "DevEUI");
constexpr ImageField NumDevice = fieldNamed(RuleRecordLayout, "num_device");
constexpr ImageField Port = fieldNamed(RuleRecordLayout, "port");
constexpr ImageField StartTest = fieldNamed(RuleRecordLayout, "start_test");
constexpr ImageField LenTest = fieldNamed(RuleRecordLayout, "len_test");
constexpr ImageField TimePoll = fieldNamed(RuleRecordLayout, "time_poll");
constexpr ImageField FrameOffset = fieldNamed(RuleRecordLayout, "byte_offset_frame");
constexpr ImageField MemoryOffset = fieldNamed(RuleRecordLayout, "byte_offset_memory");
constexpr ImageField ByteCount = fieldNamed(RuleRecordLayout, "num_bytes");
constexpr ImageField Options = fieldNamed(RuleRecordLayout, "options");
constexpr ImageField DiagnosticPosition = fieldNamed(Bank2HeaderLayout, "position_diagnostic");
constexpr ImageField SlaveId = fieldNamed(Bank1Layout, "modbus_slave_id");
constexpr ImageField SerialFlags = fieldNamed(Bank1Layout, "serial_flags");
constexpr ImageField BaudRate = fieldNamed(Bank1Layout, "modbus_baud_rate");
constexpr ImageField Parity = fieldNamed(Bank1Layout, "modbus_parity");
constexpr ImageField StopBits = fieldNamed(Bank1Layout, "modbus_stop_bits");

template <class T> T narrow(std::uint32_t value) {
    return static_cast<T>(value);
}

std::string euiText(std::string_view bytes) {
    std::string text;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*byte));
        text += digits;
    }
    return text;
}

ImageRule ruleAt(std::string_view image, std::size_t record) {
    ImageRule rule;
    rule.device = narrow<int>(readUnsigned(image, record, NumDevice));
    rule.port = narrow<std::uint16_t>(readUnsigned(image, record, Port));
    rule.startTest = narrow<std::uint16_t>(readUnsigned(image, record, StartTest));
    rule.lenTest = narrow<std::uint16_t>(readUnsigned(image, record, LenTest));
    rule.timePoll = readUnsigned(image, record, TimePoll);
    rule.frameOffset = narrow<std::uint16_t>(readUnsigned(image, record, FrameOffset));
    rule.memoryOffset = narrow<std::uint16_t>(readUnsigned(image, record, MemoryOffset));
    rule.byteCount = narrow<std::uint16_t>(readUnsigned(image, record, ByteCount));
    rule.options = narrow<std::uint16_t>(readUnsigned(image, record, Options));
    return rule;
}

// The test bytes of a rule run from its data_test_add to the next rule's, the last rule's to the text.
bool readRules(std::string_view image, ConverterImage& converter) {
    const std::uint32_t count = readUnsigned(image, 0, NumRules);
    const std::uint64_t table = std::uint64_t{readUnsigned(image, 0, AddressRuleList)} - Bank2LoadAddress;
    if (table + std::uint64_t{RuleRecordSize} * count > image.size())
        return false;
    const std::uint32_t textAddress = readUnsigned(image, 0, AddressConfFile);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = static_cast<std::size_t>(table) + std::size_t{RuleRecordSize} * i;
        const std::uint32_t testAddress = readUnsigned(image, record, DataTestAdd);
        const std::uint32_t testEnd =
            i + 1 < count ? readUnsigned(image, record + RuleRecordSize, DataTestAdd) : textAddress;
        if (testAddress < Bank2LoadAddress || testEnd < testAddress ||
            testEnd - Bank2LoadAddress > image.size())
            return false;
        ImageRule rule = ruleAt(image, record);
        if (rule.device < 0 || static_cast<std::size_t>(rule.device) >= converter.devices.size())
            return false;
        rule.testBytes = image.substr(testAddress - Bank2LoadAddress, testEnd - testAddress);
        converter.rules.push_back(std::move(rule));
    }
    return true;
}

bool readDevices(std::string_view image, ConverterImage& converter) {
    const std::uint32_t count = readUnsigned(image, 0, NumDevices);
    if (Bank2HeaderSize + std::uint64_t{DeviceSlotSize} * count > image.size())
        return false;
    converter.devices.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t slot = Bank2HeaderSize + std::size_t{DeviceSlotSize} * i;
        converter.devices.push_back({euiText(fieldBytes(image, slot, DevEui))});
    }
    return true;
}

} // namespace

ImageModbus readModbusSettings(std::string_view bank1) {
    ImageModbus modbus;
    modbus.slaveId = narrow<int>(readUnsigned(bank1, 0, SlaveId));
    modbus.inputRegisters = (readUnsigned(bank1, 0, SerialFlags) & SerialFlagNoInputRegisters) == 0;
    modbus.baudRate = narrow<int>(readUnsigned(bank1, 0, BaudRate));
    static constexpr char Parities[] = {'N', 'O', 'E'};
    const std::uint32_t parity = readUnsigned(bank1, 0, Parity);
    modbus.parity = parity < 3 ? Parities[parity] : 'N';
    modbus.stopBits = readUnsigned(bank1, 0, StopBits) == 2 ? 2 : 1;
    return modbus;
}

bool ImageRule::downlink() const {
    return (options & RuleDownlink) != 0;
}

Result<ConverterImage> readConverterImage(std::string_view bank2) {
    ConverterImage converter;
    if (bank2.size() < Bank2HeaderSize || !readDevices(bank2, converter) || !readRules(bank2, converter))
        return Failure{msg::SimImageInconsistent, {}};
    converter.diagnosticStart = narrow<int>(readUnsigned(bank2, 0, DiagnosticPosition));
    return converter;
}

} // namespace velloran::simulator
