#include "lorawan/DeviceCsv.h"

#include "common/Utf.h"
#include "lorawan/DeviceAddressAssignment.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayElements.h"
#include "lorawan/GatewayValidation.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <map>
#include <set>
#include <variant>

namespace velloran {
namespace {

using TextField = std::string TDeviceLoRa::*;
using FlagField = bool TDeviceLoRa::*;

enum class Cell {
    Text,      // as written
    Key,       // as written; an empty cell keeps the key a device has, and a list without keys leaves it out
    YesNo,     // a flag, "Y" or "N"
    TrueFalse, // "true" or "false", standing for one of two texts of the field
};

struct DeviceColumn {
    std::string_view name;
    std::string_view alias; // read where the file has no column `name`, or its cell is empty
    std::variant<TextField, FlagField> field;
    Cell cell;
    std::array<std::string_view, 2> texts{}; // TrueFalse: the field's text for false, then for true
};

constexpr std::array<TextField, 3> KeyFields = {&TDeviceLoRa::NetSessKey, &TDeviceLoRa::AppSessKey,
                                                &TDeviceLoRa::AppKey};

// Our own list: the device attributes of LoRaWAN_Gateway.xml, by the names and in the order the
// document writes them.
std::vector<DeviceColumn> velloranColumns() {
    std::vector<DeviceColumn> columns;
    for (const auto& attribute : DeviceAttributes) {
        if (const auto* flag = std::get_if<FlagField>(&attribute.field)) {
            columns.push_back({attribute.name, "", *flag, Cell::YesNo});
            continue;
        }
        const TextField text = std::get<TextField>(attribute.field);
        const bool key = std::find(KeyFields.begin(), KeyFields.end(), text) != KeyFields.end();
        columns.push_back({attribute.name, "", text, key ? Cell::Key : Cell::Text});
    }
    return columns;
}

// The Things Stack's end-device CSV: ';'-separated, a header row, unknown columns ignored. These are the
// columns that have a field here: the device's identity, name and description, the activation (join
// support), the LoRaWAN 1.0 root key of over-the-air activation and the session of activation by
// personalisation (f_nwk_s_int_key is the 1.0 network session key; nwk_s_key names it too), and class C.
// Left out: frequency plan and LoRaWAN versions (the network server's console asks for them on import),
// the 1.1 keys nwk_key, s_nwk_s_int_key and nwk_s_enc_key, which the converter has no room for, and the
// device repository's brand and model.
const std::array<DeviceColumn, 10> TheThingsStackColumns = {{
    {"dev_eui", "", &TDeviceLoRa::DeviceEUI, Cell::Text},
    {"join_eui", "app_eui", &TDeviceLoRa::JoinEUI, Cell::Text},
    {"name", "id", &TDeviceLoRa::DeviceName, Cell::Text},
    {"description", "", &TDeviceLoRa::Mnemonic, Cell::Text},
    {"supports_join", "", &TDeviceLoRa::ActMethod, Cell::TrueFalse, {ActMethodABP, ActMethodOTAA}},
    {"app_key", "", &TDeviceLoRa::AppKey, Cell::Key},
    {"dev_addr", "", &TDeviceLoRa::DevAdd, Cell::Text},
    {"f_nwk_s_int_key", "nwk_s_key", &TDeviceLoRa::NetSessKey, Cell::Key},
    {"app_s_key", "", &TDeviceLoRa::AppSessKey, Cell::Key},
    {"supports_class_c", "", &TDeviceLoRa::ClassLoRa, Cell::TrueFalse, {"A", "C"}},
}};

std::span<const DeviceColumn> columnsOf(DeviceCsvFormat format) {
    static const std::vector<DeviceColumn> velloran = velloranColumns();
    if (format == DeviceCsvFormat::Velloran)
        return velloran;
    return TheThingsStackColumns;
}

const DeviceColumn& euiColumn(DeviceCsvFormat format) {
    const auto columns = columnsOf(format);
    return *std::find_if(columns.begin(), columns.end(), [](const DeviceColumn& column) {
        return column.field == decltype(column.field)(&TDeviceLoRa::DeviceEUI);
    });
}

// What a device new to the list holds where the file has no column: the class and time-out a device
// needs to pass the checks, which a network server's list does not give.
TDeviceLoRa newDevice() {
    TDeviceLoRa device;
    device.ClassLoRa = "A";
    device.DiagTimeOut = "0";
    return device;
}

std::string cellText(const TDeviceLoRa& device, const DeviceColumn& column, bool withKeys) {
    if (const auto* flag = std::get_if<FlagField>(&column.field))
        return device.*(*flag) ? "Y" : "N";
    const std::string& text = device.*std::get<TextField>(column.field);
    switch (column.cell) {
    case Cell::Key:
        return withKeys ? text : "";
    case Cell::TrueFalse:
        return text == column.texts[1] ? "true" : (text == column.texts[0] ? "false" : "");
    default:
        return text;
    }
}

// Identities and keys as vendors' sheets write them: "00-11-22…", "00:11:22…", "0x0011…".
std::string bareHex(std::string_view cell) {
    std::string bare;
    for (char c : trimmed(cell)) {
        if (c != '-' && c != ':' && c != ' ' && c != '\t')
            bare += c;
    }
    if (bare.size() > 2 && bare[0] == '0' && (bare[1] == 'x' || bare[1] == 'X'))
        bare.erase(0, 2);
    return bare;
}

// The list's text the cell names, ignoring case and blanks around; the cell as written when none.
template <class List> std::string listText(std::string_view cell, const List& items) {
    const std::string_view value = trimmed(cell);
    for (std::string_view item : items) {
        if (equalIgnoringCase(item, value))
            return std::string(item);
    }
    return std::string(cell);
}

// The short names installers use for the activation methods.
std::string activationText(std::string_view cell) {
    const std::string_view value = trimmed(cell);
    if (equalIgnoringCase(value, "OTAA"))
        return std::string(ActMethodOTAA);
    if (equalIgnoringCase(value, "ABP"))
        return std::string(ActMethodABP);
    return listText(cell, Act_Meth_SL);
}

constexpr std::array<TextField, 6> HexFields = {&TDeviceLoRa::DeviceEUI,  &TDeviceLoRa::JoinEUI,
                                                &TDeviceLoRa::DevAdd,     &TDeviceLoRa::NetSessKey,
                                                &TDeviceLoRa::AppSessKey, &TDeviceLoRa::AppKey};

// The network server's list may say nothing of the activation: its keys tell it.
void inferActivation(TDeviceLoRa& device) {
    if (!trimmed(device.ActMethod).empty())
        return;
    if (!trimmed(device.AppKey).empty())
        device.ActMethod = ActMethodOTAA;
    else if (!trimmed(device.NetSessKey).empty() || !trimmed(device.AppSessKey).empty())
        device.ActMethod = ActMethodABP;
}

struct ImportedDevice {
    int line;
    int existing; // its index in the list, or -1 for a new device
    TDeviceLoRa device;
};

class DeviceImporter {
public:
    DeviceImporter(const DeviceList& devices, const CsvTable& table, std::string_view source,
                   DeviceCsvFormat format, const DeviceImportOptions& options)
        : table_(table), source_(source), format_(format), rx2List_(options.rx2List),
          assignFrom_(options.assignFrom) {
        for (const DeviceColumn& column : columnsOf(format)) {
            const auto alias = column.alias.empty() ? std::nullopt : table.column({column.alias});
            columns_.push_back({&column, table.column({column.name}), alias});
        }
        for (int i = 0; i < savedDeviceCount(devices); ++i)
            existing_.emplace(euiKey(devices[i].DeviceEUI), i);
        eui_ = table.column({euiColumn(format).name});
    }

    // Reads every row, and makes the new list when every one passes.
    ListImport run(DeviceList& devices, bool replace) {
        for (const CsvRecord& record : table_.records)
            readRow(devices, record);
        const int count = replace ? static_cast<int>(rows_.size()) : savedDeviceCount(devices) + newDevices_;
        ListImport report{{}, 0, 0, count};
        if (count > DeviceList::size())
            tooMany(devices, replace, count);
        const bool fits = count <= DeviceList::size();
        DeviceList merged = fits ? assemble(devices, replace, report) : devices;
        if (fits && assignFrom_)
            assignAddresses(merged, report);
        check(merged);
        report.rowFailures = std::move(failures_);
        std::stable_sort(report.rowFailures.begin(), report.rowFailures.end(),
                         [](const RowFailure& a, const RowFailure& b) { return a.line() < b.line(); });
        if (report.rowFailures.empty())
            devices = std::move(merged);
        return report;
    }

private:
    struct ResolvedColumn {
        const DeviceColumn* column;
        std::optional<std::size_t> index;
        std::optional<std::size_t> aliasIndex;
    };

    void fail(int line, std::optional<std::size_t> column, Failure why) {
        failures_.push_back(rowFailure(table_, source_, line, column, std::move(why)));
    }

    void readRow(const DeviceList& devices, const CsvRecord& record) {
        const std::string key = euiKey(bareHex(fieldAt(record, eui_)));
        if (key.empty())
            return fail(record.line, eui_, Failure{msg::ListEuiEmpty, {}});
        if (const auto seen = lines_.find(key); seen != lines_.end())
            return fail(record.line, eui_, Failure{msg::ListEuiTwice, {key, seen->second}});
        lines_.emplace(key, record.line);
        const auto found = existing_.find(key);
        ImportedDevice row{record.line, found == existing_.end() ? -1 : found->second,
                           found == existing_.end() ? newDevice() : devices[found->second]};
        for (const ResolvedColumn& resolved : columns_)
            readCell(row, record, resolved);
        if (format_ == DeviceCsvFormat::TheThingsStack)
            inferActivation(row.device);
        newDevices_ += row.existing < 0;
        rows_.push_back(std::move(row));
    }

    void readCell(ImportedDevice& row, const CsvRecord& record, ResolvedColumn resolved) {
        if (resolved.aliasIndex && (!resolved.index || fieldAt(record, resolved.index).empty()))
            resolved.index = resolved.aliasIndex;
        if (!resolved.index)
            return;
        const std::string_view cell = fieldAt(record, resolved.index);
        const DeviceColumn& column = *resolved.column;
        if (const auto* flag = std::get_if<FlagField>(&column.field)) {
            if (const auto value = yesNoCell(cell, row.device.*(*flag)))
                row.device.*(*flag) = *value;
            else
                fail(row.line, resolved.index, Failure{msg::ListNotYesNo, {std::string(cell)}});
            return;
        }
        std::string& text = row.device.*std::get<TextField>(column.field);
        if (column.cell == Cell::TrueFalse)
            return readTrueFalse(row.line, resolved.index, cell, column, text);
        if (column.cell == Cell::Key && cell.empty() && row.existing >= 0)
            return;
        text = canonical(std::get<TextField>(column.field), cell);
    }

    std::string canonical(TextField field, std::string_view cell) const {
        if (std::ranges::find(HexFields, field) != HexFields.end())
            return bareHex(cell);
        if (field == &TDeviceLoRa::ActMethod)
            return activationText(cell);
        if (field == &TDeviceLoRa::ClassLoRa)
            return listText(cell, Class_SL);
        if (field == &TDeviceLoRa::RX2Datarate)
            return listText(cell, rx2List_);
        return std::string(cell);
    }

    void readTrueFalse(int line, std::optional<std::size_t> index, std::string_view cell,
                       const DeviceColumn& column, std::string& text) {
        const std::string_view value = trimmed(cell);
        if (value.empty())
            return;
        if (equalIgnoringCase(value, "true") || equalIgnoringCase(value, "false"))
            text = column.texts[equalIgnoringCase(value, "true") ? 1 : 0];
        else
            fail(line, index, Failure{msg::ListNotTrueFalse, {std::string(cell)}});
    }

    void tooMany(const DeviceList& devices, bool replace, int count) {
        // the first row that does not fit
        int room = DeviceList::size() - (replace ? 0 : savedDeviceCount(devices));
        for (const ImportedDevice& row : rows_) {
            if ((replace || row.existing < 0) && room-- == 0)
                return fail(row.line, std::nullopt,
                            Failure{msg::ListTooManyDevices, {count, DeviceList::size()}});
        }
    }

    DeviceList assemble(const DeviceList& devices, bool replace, ListImport& report) {
        DeviceList merged = replace ? DeviceList() : devices;
        int next = replace ? 0 : savedDeviceCount(devices);
        for (ImportedDevice& row : rows_) {
            const int index = replace || row.existing < 0 ? next++ : row.existing;
            ++(row.existing < 0 ? report.added : report.updated);
            merged[index] = row.device;
            rowOfDevice_[index + 1] = row.line;
        }
        return merged;
    }

    // A device the range had no address left for is named with the range, not as a blank address.
    void assignAddresses(DeviceList& merged, ListImport& report) {
        const DeviceAddressAssignment assignment = assignDeviceAddresses(merged, *assignFrom_);
        report.assigned = assignment.assigned;
        for (const int index : assignment.leftWithout) {
            const std::int64_t d = index + 1;
            leftWithoutAddress_.insert(d);
            if (const auto line = rowOfDevice_.find(d); line != rowOfDevice_.end())
                fail(line->second, columnOf(&TDeviceLoRa::DevAdd), noFreeAddress(index, *assignFrom_));
        }
    }

    // The device checks of validation, on the devices the file names; a device the file names that
    // shares an identity with one before it in the list answers for both.
    void check(const DeviceList& merged) {
        for (const Failure& failure : allGatewayCheckFailures(merged, true, rx2List_)) {
            const FailurePlace& place = failure.place;
            if (place.rule || !place.field || saidAlready(failure))
                continue; // the rules' checks are the rule list's
            if (const auto line = lineOfDevice(place))
                fail(*line, columnOf(*place.field), failure);
        }
    }

    std::optional<int> lineOfDevice(const FailurePlace& place) const {
        for (const auto& device : {place.device, place.earlierDevice}) {
            const auto row = device ? rowOfDevice_.find(*device) : rowOfDevice_.end();
            if (row != rowOfDevice_.end())
                return row->second;
        }
        return std::nullopt;
    }

    // A blank address the range had none left for is reported as such, not as a blank address too.
    bool saidAlready(const Failure& failure) const {
        return failure.message == msg::DevAddLength && failure.place.device &&
               leftWithoutAddress_.contains(*failure.place.device);
    }

    // The column of the file that gave the attribute of the document named `attribute`.
    std::optional<std::size_t> columnOf(std::string_view attribute) const {
        const auto named =
            std::ranges::find_if(DeviceAttributes, [&](const auto& a) { return a.name == attribute; });
        const auto* field = named == DeviceAttributes.end() ? nullptr : std::get_if<TextField>(&named->field);
        return field ? columnOf(*field) : std::nullopt;
    }

    std::optional<std::size_t> columnOf(TextField field) const {
        for (const ResolvedColumn& resolved : columns_) {
            const auto* text = std::get_if<TextField>(&resolved.column->field);
            if (text && *text == field)
                return resolved.index ? resolved.index : resolved.aliasIndex;
        }
        return std::nullopt;
    }

    const CsvTable& table_;
    std::string_view source_;
    DeviceCsvFormat format_;
    Rx2List rx2List_;
    std::optional<DeviceAddressRange> assignFrom_;
    std::set<std::int64_t> leftWithoutAddress_; // device numbers, from 1
    std::vector<ResolvedColumn> columns_;
    std::optional<std::size_t> eui_;
    std::map<std::string, int> existing_; // saved devices by Device EUI
    std::map<std::string, int> lines_;    // the file's devices by Device EUI
    std::vector<ImportedDevice> rows_;
    int newDevices_ = 0;
    std::map<std::int64_t, int> rowOfDevice_; // device number, from 1, to its line
    std::vector<RowFailure> failures_;
};

} // namespace

std::string exportDevices(const DeviceList& devices, DeviceCsvFormat format, bool withKeys) {
    const auto columns = columnsOf(format);
    std::vector<std::string> cells;
    for (const DeviceColumn& column : columns)
        cells.emplace_back(column.name);
    std::string text = csvLine({cells.begin(), cells.end()});
    for (int i = 0; i < savedDeviceCount(devices); ++i) {
        cells.clear();
        for (const DeviceColumn& column : columns)
            cells.push_back(cellText(devices[i], column, withKeys));
        text += csvLine({cells.begin(), cells.end()});
    }
    return text;
}

Result<DeviceCsvFormat> deviceCsvFormat(const CsvTable& table, std::string_view source) {
    for (const DeviceCsvFormat format : {DeviceCsvFormat::Velloran, DeviceCsvFormat::TheThingsStack}) {
        if (table.column({euiColumn(format).name}))
            return format;
    }
    return Failure::unreadable(msg::ListNoColumnOfEither,
                               {std::string(source), std::string(euiColumn(DeviceCsvFormat::Velloran).name),
                                std::string(euiColumn(DeviceCsvFormat::TheThingsStack).name)});
}

Result<ListImport> importDevices(DeviceList& devices, const CsvTable& table, std::string_view source,
                                 const DeviceImportOptions& options) {
    const auto format = deviceCsvFormat(table, source);
    if (!format)
        return format.error();
    return DeviceImporter(devices, table, source, format.value(), options).run(devices, options.replace);
}

std::vector<MessageText> deviceImportSummary(const ListImport& report,
                                             const std::optional<DeviceAddressRange>& range) {
    std::vector<MessageText> lines{devicesImported(report)};
    if (range && report.assigned > 0)
        lines.push_back({msg::DeviceAddressesAssigned,
                         {report.assigned, deviceAddressText(range->first), deviceAddressText(range->last),
                          range->netId}});
    return lines;
}

} // namespace velloran
