#include "compiler/ImageDescription.h"

#include "compiler/Bank1Layout.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/ImageBytes.h"
#include "compiler/ParameterRecord.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace velloran::compiler {
namespace {

struct Report {
    std::string text;
    std::vector<std::string> problems;

    void line(const std::string& content) { text += content + '\n'; }
    void check(bool passed, const std::string& what) {
        if (!passed)
            problems.push_back(what);
    }
};

std::string hex(std::uint64_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

std::string hexBytes(std::string_view bytes, std::string_view separator) {
    std::string text;
    for (char byte : bytes) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(byte));
        if (!text.empty())
            text += separator;
        text += buffer;
    }
    return text;
}

std::string quotedText(std::string_view bytes) {
    std::string text = "\"";
    for (char byte : bytes.substr(0, bytes.find('\0'))) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && byte != '"' && byte != '\\')
            text += byte;
        else
            text += "\\x" + hexBytes(std::string_view(&byte, 1), "");
    }
    return text + "\"";
}

std::string dotted(std::string_view octets) {
    std::string text;
    for (char octet : octets) {
        if (!text.empty())
            text += '.';
        text += std::to_string(static_cast<unsigned char>(octet));
    }
    return text;
}

std::string flagNames(std::uint32_t value, std::span<const std::pair<std::uint32_t, const char*>> flags) {
    std::string names;
    for (const auto& [bit, name] : flags) {
        if ((value & bit) == 0)
            continue;
        names += names.empty() ? " (" : ", ";
        names += name;
    }
    return names.empty() ? names : names + ")";
}

std::string deviceOptions(std::uint32_t options) {
    // in end-node mode the low bits are the class number, so bit 0 is class B
    static constexpr std::pair<std::uint32_t, const char*> Flags[] = {{0x001, "class B"},
                                                                      {DeviceClassC, "class C"},
                                                                      {DeviceCompiled, "compiled"},
                                                                      {DeviceOverTheAir, "OTAA"}};
    return hex(options, 8) + flagNames(options, Flags);
}

std::string ruleOptions(std::uint32_t options) {
    static constexpr std::pair<std::uint32_t, const char*> Flags[] = {{RuleDownlink, "downlink"},
                                                                      {RuleSendOnChange, "on change"},
                                                                      {RuleSendOnCommand, "on command"},
                                                                      {RuleSendOnTimer, "on timer"}};
    return hex(options, 4) + ((options & RuleDownlink) ? flagNames(options, Flags) : " (uplink)");
}

std::string fieldValue(std::string_view image, std::size_t base, const ImageField& field) {
    const std::string_view bytes = fieldBytes(image, base, field);
    switch (field.kind) {
    case FieldKind::Unsigned:
        return std::to_string(readUnsigned(image, base, field));
    case FieldKind::Hex:
        return hex(readUnsigned(image, base, field), static_cast<int>(2 * field.width));
    case FieldKind::Address:
        return hex(readUnsigned(image, base, field), 8);
    case FieldKind::Ipv4:
        return dotted(bytes);
    case FieldKind::Text:
        return quotedText(bytes);
    case FieldKind::Bytes:
    case FieldKind::Reserved:
        return hexBytes(bytes, " ");
    case FieldKind::Eui:
        return hexBytes(std::string(bytes.rbegin(), bytes.rend()), "");
    case FieldKind::Key:
        return hexBytes(bytes, "");
    case FieldKind::DeviceOptions:
        return deviceOptions(readUnsigned(image, base, field));
    case FieldKind::RuleOptions:
        return ruleOptions(readUnsigned(image, base, field));
    }
    return {};
}

void fieldLine(Report& report, std::size_t offset, std::string_view name, const std::string& value) {
    std::string paddedName(name);
    paddedName.resize(std::max<std::size_t>(paddedName.size(), 22), ' ');
    report.line("  " + hex(offset, 4) + "  " + paddedName + " " + value);
}

void describeFields(Report& report, std::string_view image, std::size_t base,
                    std::span<const ImageField> layout) {
    for (const ImageField& field : layout) {
        if (field.kind != FieldKind::Reserved)
            fieldLine(report, base + field.offset, field.name, fieldValue(image, base, field));
    }
}

void describeBank1(Report& report, std::string_view image) {
    report.line("Bank 1: parameter record, " + std::to_string(image.size()) + " bytes");
    describeFields(report, image, 0, Bank1Layout);
    const std::uint32_t sum = bank1Checksum(image);
    report.check(readUnsigned(image, 0, ChecksumField) == sum,
                 "the checksum does not match the sum of bytes 0..2043, " + hex(sum, 8));
    report.check(readUnsigned(image, 0, Bank2LoadAddressField) == Bank2LoadAddress,
                 "the bank 2 load address is not " + hex(Bank2LoadAddress, 8));
}

// The offset in the image of an absolute address, or nullopt when it lies outside the image.
// The image of a project without devices and without a configuration text: header, the empty device
// slots, a line feed and the zero byte.
constexpr std::size_t SmallestBank2Size = Bank2HeaderSize + DeviceSlotSize * MinimumDeviceSlots + 2;

std::optional<std::size_t> offsetOf(std::uint32_t address, std::string_view image) {
    if (address < Bank2LoadAddress || address - Bank2LoadAddress > image.size())
        return std::nullopt;
    return address - Bank2LoadAddress;
}

void describeDevices(Report& report, std::string_view image, std::uint32_t count) {
    const std::uint64_t tableEnd = Bank2HeaderSize + std::uint64_t{DeviceSlotSize} * deviceSlots(count);
    report.check(tableEnd <= image.size(), "the device table runs past the end of the image");
    if (tableEnd > image.size())
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t slot = Bank2HeaderSize + std::size_t{DeviceSlotSize} * i;
        report.line("Device " + std::to_string(i + 1) + " at " + hex(slot, 4));
        describeFields(report, image, slot, DeviceSlotLayout);
    }
}

// The test bytes of each rule run from its data_test_add to the next rule's, the last to the text.
void describeRules(Report& report, std::string_view image, std::size_t table, std::uint32_t count,
                   std::uint32_t textAddress) {
    const std::uint64_t tableEnd = table + std::uint64_t{RuleRecordSize} * count;
    report.check(tableEnd <= image.size(), "the rule table runs past the end of the image");
    if (tableEnd > image.size())
        return;
    std::uint32_t expected = Bank2LoadAddress + static_cast<std::uint32_t>(tableEnd);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = table + std::size_t{RuleRecordSize} * i;
        const std::uint32_t testAddress = readUnsigned(image, record, DataTestAdd);
        const std::uint32_t testEnd =
            i + 1 < count ? readUnsigned(image, record + RuleRecordSize, DataTestAdd) : textAddress;
        report.line("Rule " + std::to_string(i + 1) + " at " + hex(record, 4));
        describeFields(report, image, record, RuleRecordLayout);
        const bool inPlace = testAddress == expected && testEnd >= testAddress && offsetOf(testEnd, image);
        report.check(inPlace, "the test bytes of rule " + std::to_string(i + 1) +
                                  " are not where the image places them");
        if (!inPlace)
            return;
        const std::size_t testOffset = testAddress - Bank2LoadAddress;
        const std::string bytes = hexBytes(image.substr(testOffset, testEnd - testAddress), " ");
        fieldLine(report, testOffset, "test bytes", bytes.empty() ? "none" : bytes);
        expected = testEnd;
    }
    report.check(expected == textAddress, "Address_ConfFile does not follow the test bytes");
}

void describeConfigurationText(Report& report, std::string_view image, std::uint32_t textAddress) {
    const auto offset = offsetOf(textAddress, image);
    report.check(offset.has_value(), "Address_ConfFile lies outside the image");
    if (!offset)
        return;
    const std::string_view area = image.substr(*offset);
    const std::size_t end = area.find('\0');
    report.check(end != std::string_view::npos && end + 1 == area.size(),
                 "the configuration text does not end with a zero byte at the end of the image");
    report.line("Configuration text at " + hex(*offset, 4) + ", " + std::to_string(area.size()) + " bytes");
    const std::string_view text = area.substr(0, end);
    report.text += text;
    if (!text.ends_with('\n'))
        report.text += '\n';
}

void describeBank2(Report& report, std::string_view image) {
    report.line("Bank 2: LoRaWAN image, " + std::to_string(image.size()) + " bytes, loaded at " +
                hex(Bank2LoadAddress, 8));
    report.line("Header");
    describeFields(report, image, 0, Bank2HeaderLayout);
    const std::uint32_t devices = readUnsigned(image, 0, NumDevices);
    const std::uint32_t ruleTable = readUnsigned(image, 0, AddressRuleList);
    const std::uint32_t textAddress = readUnsigned(image, 0, AddressConfFile);
    report.check(readUnsigned(image, 0, AddressDevList) == Bank2LoadAddress + Bank2HeaderSize,
                 "Address_DevList is not " + hex(Bank2LoadAddress + Bank2HeaderSize, 8));
    report.check(ruleTable == Bank2LoadAddress + Bank2HeaderSize +
                                  std::uint64_t{DeviceSlotSize} * deviceSlots(devices),
                 "Address_RuleList does not follow the device table");
    describeDevices(report, image, devices);
    if (const auto table = offsetOf(ruleTable, image))
        describeRules(report, image, *table, readUnsigned(image, 0, NumRules), textAddress);
    describeConfigurationText(report, image, textAddress);
}

} // namespace

ImageDescription describeImage(std::string_view image) {
    Report report;
    if (image.size() == Bank1Size)
        describeBank1(report, image);
    else if (image.size() >= SmallestBank2Size && image.size() <= Bank2Capacity)
        describeBank2(report, image);
    else
        report.check(false, std::to_string(image.size()) + " bytes fit neither image: bank 1 has " +
                                std::to_string(Bank1Size) + " bytes, bank 2 from " +
                                std::to_string(SmallestBank2Size) + " to " + std::to_string(Bank2Capacity));
    report.line(report.problems.empty() ? "Checks: all passed"
                                        : "Checks: " + std::to_string(report.problems.size()) + " failed");
    for (const std::string& problem : report.problems)
        report.line("  " + problem);
    return {report.text, report.problems.empty()};
}

} // namespace velloran::compiler
