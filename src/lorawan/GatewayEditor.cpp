#include "lorawan/GatewayEditor.h"

#include "common/ProjectLock.h"
#include "common/Utf.h"
#include "lorawan/DeviceAddressAssignment.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayValidation.h"
#include "lorawan/RuleCsv.h"
#include "params/ParGenDocument.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <span>

namespace velloran {
namespace {

template <class Record, std::size_t N>
void showRecord(CellGrid& grid, int row, const Record& record,
                const std::array<GridColumn<Record>, N>& columns) {
    for (std::size_t column = 1; column < N; ++column) {
        Cell& cell = grid.at(row, static_cast<int>(column));
        if (const auto* flag = std::get_if<bool Record::*>(&columns[column].field))
            cell.text = record.*(*flag) ? 'Y' : 'N';
        else if (const auto* text = std::get_if<std::string Record::*>(&columns[column].field))
            cell.text = record.*(*text);
    }
}

template <class Record, std::size_t N>
void storeRecord(const CellGrid& grid, int row, Record& record,
                 const std::array<GridColumn<Record>, N>& columns) {
    for (std::size_t column = 1; column < N; ++column) {
        const std::string& cell = grid.text(row, static_cast<int>(column));
        if (const auto* flag = std::get_if<bool Record::*>(&columns[column].field))
            record.*(*flag) = upperAscii(cell) == "Y";
        else if (const auto* text = std::get_if<std::string Record::*>(&columns[column].field))
            record.*(*text) = cell;
    }
}

bool blank(const CellGrid& grid, int row, int column) {
    return trimmed(grid.text(row, column)).empty();
}

// The row that ends a rule list: uplink, blank Port and Start Test; downlink, blank Port.
bool isStopRow(const CellGrid& grid, GridId id, int row) {
    return blank(grid, row, PortColumn) && (id == DownlinkGrid || blank(grid, row, StartTestColumn));
}

int stopRow(const CellGrid& grid, GridId id) {
    int row = 0;
    while (row < grid.rowCount() && !isStopRow(grid, id, row))
        ++row;
    return row;
}

bool deviceHoldsData(const TDeviceLoRa& device) {
    return !device.UpLinkRules.empty() || !device.DownLinkRules.empty() || [&] {
        for (const auto& column : DeviceColumns) {
            const auto* text = std::get_if<std::string TDeviceLoRa::*>(&column.field);
            if (text && !trimmed(device.*(*text)).empty())
                return true;
        }
        return false;
    }();
}

int rowsNotKeptMessage(GridId id, bool modeMaster) {
    if (id == UplinkGrid)
        return modeMaster ? msg::UplinkRowsNotKept : msg::EndNodeUplinkRowsNotKept;
    return modeMaster ? msg::DownlinkRowsNotKept : msg::EndNodeDownlinkRowsNotKept;
}

} // namespace

std::string rowRanges(const std::vector<int>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        if (!text.empty())
            text += ", ";
        text += std::to_string(rows[i]);
        if (last > i)
            text.append("-").append(std::to_string(rows[last]));
        i = last + 1;
    }
    return text;
}

RowClipboard& RowClipboard::program() {
    static RowClipboard clipboard;
    return clipboard;
}

GatewayEditor::GatewayEditor(RowClipboard& clipboard)
    : grids_{CellGrid(MaxDevices, columnKinds(DeviceColumns)),
             CellGrid(MaxRulesPerList, columnKinds(UplinkColumns)),
             CellGrid(MaxRulesPerList, columnKinds(DownlinkColumns))},
      clipboard_(clipboard), rx2List_(rx2ListForBand("")) {}

GatewayLoad GatewayEditor::open(const std::filesystem::path& projectDir) {
    devices_.Clear_Rules_List();
    for (auto& grid : grids_)
        grid.clearRows(0);
    const auto parGen = projectDir / ParGenFileName;
    const ParGenRecord parameters = loadParGen(parGen).record;
    modeMaster_ = isGatewayMode(parameters);
    rx2List_ = rx2ListForBand(bandText(parameters));
    netId_ = parameters.LoRaWAN_NetID;
    file_ = projectDir / GatewayFileName;
    // taken first: a change between the two reads is seen as a change, never missed
    loaded_ = FileStamp::of(file_);
    GatewayLoad load = Load_Configuration(devices_, file_, modeMaster_);
    fileReadWhole_ = load.complete();
    showDevices();
    shownDevice_ = 0;
    Show_Rules_Data();
    // without a device table the row buttons act on the rule table of the first tab
    lastGrid_ = modeMaster_ ? DeviceGrid : DownlinkGrid;
    doCopy_ = {};
    goBackTo_.reset();
    changed_ = false;
    return load;
}

bool GatewayEditor::editable(GridId id, int row, int column) const {
    return column > 0 && !grid(id).at(row, column).readOnly;
}

bool GatewayEditor::setCell(GridId id, int row, int column, std::string text) {
    if (!editable(id, row, column))
        return false;
    mutableGrid(id).at(row, column).text = std::move(text);
    if (id == DeviceGrid && column == ActMethodColumn)
        applyKeyCells(row);
    changed_ = true;
    return true;
}

// An OTAA device has an application key and no session keys; every other device the reverse.
void GatewayEditor::applyKeyCells(int row) {
    CellGrid& devices = mutableGrid(DeviceGrid);
    const bool otaa = devices.text(row, ActMethodColumn) == ActMethodOTAA;
    devices.at(row, NetSessKeyColumn).readOnly = otaa;
    devices.at(row, AppSessKeyColumn).readOnly = otaa;
    devices.at(row, AppKeyColumn).readOnly = !otaa;
}

void GatewayEditor::showDevices() {
    for (int row = 0; row < DeviceList::size(); ++row) {
        showRecord(mutableGrid(DeviceGrid), row, devices_[row], DeviceColumns);
        applyKeyCells(row);
    }
}

void GatewayEditor::Show_Rules_Data() {
    for (GridId id : {UplinkGrid, DownlinkGrid})
        mutableGrid(id).clearRows(0);
    const TDeviceLoRa& device = devices_[shownDevice_];
    for (std::size_t k = 0; k < device.UpLinkRules.size(); ++k)
        showRecord(mutableGrid(UplinkGrid), static_cast<int>(k), device.UpLinkRules[k], UplinkColumns);
    for (std::size_t k = 0; k < device.DownLinkRules.size(); ++k)
        showRecord(mutableGrid(DownlinkGrid), static_cast<int>(k), device.DownLinkRules[k], DownlinkColumns);
}

void GatewayEditor::storeDevices() {
    for (int row = 0; row < DeviceList::size(); ++row)
        storeRecord(grid(DeviceGrid), row, devices_[row], DeviceColumns);
}

void GatewayEditor::storeRules(GridId id) {
    const CellGrid& rules = grid(id);
    auto& list = id == UplinkGrid ? devices_[shownDevice_].UpLinkRules : devices_[shownDevice_].DownLinkRules;
    const auto& columns = id == UplinkGrid ? UplinkColumns : DownlinkColumns;
    list.clear();
    const int stop = stopRow(rules, id);
    for (int row = 0; row < stop; ++row)
        storeRecord(rules, row, list.emplace_back(), columns);
}

void GatewayEditor::Grid_Exit(GridId id) {
    if (id == DeviceGrid)
        storeDevices();
    else
        storeRules(id);
}

bool GatewayEditor::releaseRuleGrid(GridId id, GridQuestions& questions) {
    const CellGrid& rules = grid(id);
    const int stop = stopRow(rules, id);
    std::vector<int> lost;
    for (int row = stop; row < rules.rowCount(); ++row) {
        if (rules.rowInUse(row, CellGrid::Blank::Whitespace))
            lost.push_back(row + 1);
    }
    if (lost.empty())
        return true;
    if (!questions.ask({{rowsNotKeptMessage(id, modeMaster_), {stop + 1, rowRanges(lost)}}})) {
        goBackTo_ = Place{id, stop};
        return false;
    }
    // the table shows what the records keep
    mutableGrid(id).clearRows(stop);
    storeRules(id);
    return true;
}

bool GatewayEditor::releaseRules(GridQuestions& questions) {
    goBackTo_.reset();
    return releaseRuleGrid(UplinkGrid, questions) && releaseRuleGrid(DownlinkGrid, questions);
}

bool GatewayEditor::selectDevice(int row, GridQuestions& questions) {
    if (!releaseRules(questions))
        return false;
    shownDevice_ = row;
    Show_Rules_Data();
    return true;
}

// Asks before a row insertion pushes a last row that holds data out of the table.
bool GatewayEditor::rowsMayMove(GridId id, int row, GridQuestions& questions) {
    const CellGrid& cells = grid(id);
    const int last = cells.rowCount() - 1;
    const bool lastHoldsData = id == DeviceGrid ? deviceHoldsData(devices_[last])
                                                : cells.rowInUse(last, CellGrid::Blank::Whitespace);
    return row == last || !lastHoldsData || questions.ask({{msg::LastRowPushedOut, {last + 1}}});
}

void GatewayEditor::deleteDeviceRow(int row, GridQuestions& questions) {
    if (!releaseRules(questions) || !questions.ask({{msg::DeleteDeviceRowQuestion, {row + 1}}}))
        return;
    mutableGrid(DeviceGrid).removeRow(row);
    applyKeyCells(DeviceList::size() - 1);
    devices_.Delete_Device_From_List(row);
    shownDevice_ = row;
    Show_Rules_Data();
    changed_ = true;
}

void GatewayEditor::insertDeviceRow(int row, GridQuestions& questions) {
    if (!releaseRules(questions) || !rowsMayMove(DeviceGrid, row, questions))
        return;
    mutableGrid(DeviceGrid).insertRow(row);
    applyKeyCells(row);
    devices_.insertDevice(row);
    storeDevices();
    shownDevice_ = row;
    Show_Rules_Data();
    changed_ = true;
}

void GatewayEditor::deleteRow(int row, GridQuestions& questions) {
    if (lastGrid_ == DeviceGrid)
        return deleteDeviceRow(row, questions);
    const int question =
        lastGrid_ == UplinkGrid ? msg::DeleteUplinkRowQuestion : msg::DeleteDownlinkRowQuestion;
    if (!questions.ask({{question, {row + 1}}}))
        return;
    mutableGrid(lastGrid_).removeRow(row);
    storeRules(lastGrid_);
    changed_ = true;
}

void GatewayEditor::insertRow(int row, GridQuestions& questions) {
    if (lastGrid_ == DeviceGrid)
        return insertDeviceRow(row, questions);
    if (!rowsMayMove(lastGrid_, row, questions))
        return;
    mutableGrid(lastGrid_).insertRow(row);
    storeRules(lastGrid_);
    changed_ = true;
}

void GatewayEditor::copyRow(int row) {
    const CellGrid& cells = grid(lastGrid_);
    clipboard_.texts = cells.rowTexts(row);
    clipboard_.checkBox.assign(clipboard_.texts.size(), false);
    if (lastGrid_ == DeviceGrid)
        clipboard_.checkBox[EnableColumn - 1] = true;
    doCopy_ = {};
    doCopy_[lastGrid_] = true;
}

void GatewayEditor::pasteRow(int row, GridQuestions& questions) {
    CellGrid& cells = mutableGrid(lastGrid_);
    const auto blankRule = lastGrid_ == DeviceGrid ? CellGrid::Blank::Empty : CellGrid::Blank::Whitespace;
    if (!doCopy_[lastGrid_]) {
        questions.refuse({msg::NothingCopied, {}});
    } else if (clipboard_.texts.size() != static_cast<std::size_t>(cells.columnCount() - 1)) {
        questions.refuse({msg::ClipboardDoesNotFit, {}});
    } else if (!cells.rowInUse(row, blankRule) || questions.ask({{msg::OverwriteRowQuestion, {}}})) {
        for (int column = 1; column < cells.columnCount(); ++column) {
            const auto i = static_cast<std::size_t>(column - 1);
            const bool checkBox = clipboard_.checkBox[i];
            cells.at(row, column).text =
                checkBox ? (clipboard_.texts[i] == "Y" ? "Y" : "N") : clipboard_.texts[i];
        }
        if (lastGrid_ == DeviceGrid)
            applyKeyCells(row); // the pasted method decides which keys may be typed
        changed_ = true;
    }
    Grid_Exit(lastGrid_);
}

bool GatewayEditor::devicesAllSaved(GridQuestions& questions) {
    const int stop = savedDeviceCount(devices_);
    std::vector<int> lost;
    for (int i = stop; i < DeviceList::size(); ++i) {
        if (deviceHoldsData(devices_[i]))
            lost.push_back(i + 1);
    }
    if (lost.empty() || questions.ask({{msg::DeviceRowsNotSaved, {stop + 1, rowRanges(lost)}}}))
        return true;
    goBackTo_ = Place{DeviceGrid, stop};
    return false;
}

bool GatewayEditor::readyForImport(GridQuestions& questions) {
    return releaseRules(questions) && (!modeMaster_ || devicesAllSaved(questions));
}

bool GatewayEditor::confirm(GridQuestions& questions, const SaveWarnings& warningsOf) {
    if (!readyForImport(questions) || (modeMaster_ && !assignAddresses(questions)))
        return false;
    if (const auto failure = Check_Data(devices_, modeMaster_, rx2List_)) {
        questions.refuse(*failure);
        return false;
    }
    if (warningsOf && !acceptWarnings(warningsOf(devices_), questions))
        return false;
    if (!fileReadWhole_ && !questions.confirm({{msg::FileUnreadableAtOpening, {pathToUtf8(file_)}},
                                               {msg::ReplaceWithValuesShown, {}}}))
        return false;
    const auto lock = ProjectLock::take(file_.parent_path());
    if (!lock) {
        questions.refuse(lock.error());
        return false;
    }
    if (!mayOverwrite(questions))
        return false;
    if (auto saved = Save_Configuration(devices_, file_); !saved) {
        questions.refuse(saved.error());
        return false;
    }
    loaded_ = FileStamp::of(file_);
    return true;
}

// Warnings never stop a save: the user saves despite them or goes back to the records.
bool GatewayEditor::acceptWarnings(const std::vector<Failure>& warnings, GridQuestions& questions) {
    if (warnings.empty())
        return true;
    Question question(warnings.begin(), warnings.end());
    question.push_back({msg::SaveDespiteWarnings, {}});
    return questions.confirm(question);
}

// Whether the file on disk is the one the editor read, or the user chose to overwrite another's
// change; a reload shows the file as it is now and goes back to it.
bool GatewayEditor::mayOverwrite(GridQuestions& questions) {
    if (FileStamp::of(file_) == loaded_)
        return true;
    const auto choice = questions.changedElsewhere(
        {{msg::FileChangedElsewhere, {pathToUtf8(file_)}}, {msg::ChangedFileQuestion, {}}});
    if (choice == ChangedFileChoice::Reload)
        open(file_.parent_path());
    return choice == ChangedFileChoice::Overwrite;
}

// On OK rather than when OTAA is picked: the row is complete then, and no address goes to a row the
// user still turns to ABP, whose address the network server gives, or removes.
bool GatewayEditor::assignAddresses(GridQuestions& questions) {
    const auto range = addressRange();
    if (!range) {
        const auto saved = std::span(devices_.begin(), devices_.begin() + savedDeviceCount(devices_));
        if (std::ranges::none_of(saved, needsDeviceAddress))
            return true;
        questions.refuse(unusableNetId(netId_));
        return false;
    }
    const DeviceAddressAssignment assignment = assignDeviceAddresses(devices_, *range);
    if (assignment.assigned > 0) {
        showDevices();
        changed_ = true;
    }
    if (assignment.leftWithout.empty())
        return true;
    const int first = assignment.leftWithout.front();
    questions.refuse(noFreeAddress(first, *range));
    goBackTo_ = Place{DeviceGrid, first};
    return false;
}

void GatewayEditor::generateKeys(const std::vector<int>& rows, GridQuestions& questions,
                                 const KeyGenerator& keys) {
    storeDevices();
    const bool anyActivation =
        std::ranges::any_of(rows, [&](int row) { return !keyFieldsOf(devices_[row].ActMethod).empty(); });
    if (!anyActivation)
        return questions.refuse({msg::NoActivationForKeys, {}});
    std::vector<int> holding = devicesWithKeys(devices_, rows);
    bool overwrite = false;
    if (!holding.empty()) {
        for (int& row : holding)
            ++row; // as the table numbers its rows
        overwrite =
            questions.ask({{msg::ReplaceKeysQuestion, {rowRanges(holding)}}, {msg::ReplaceKeysNoKeeps, {}}});
    }
    const auto generated = keys.generate(devices_, rows, overwrite);
    if (!generated)
        return questions.refuse(generated.error());
    if (generated.value().generated == 0)
        return;
    for (const int row : rows)
        showRecord(mutableGrid(DeviceGrid), row, devices_[row], DeviceColumns);
    changed_ = true;
}

const DeviceList& GatewayEditor::shownRecords() {
    storeDevices();
    storeRules(UplinkGrid);
    storeRules(DownlinkGrid);
    return devices_;
}

Result<ListImport> GatewayEditor::importDevices(const CsvTable& table, std::string_view source) {
    // in end-node mode the only device is the converter itself
    if (!modeMaster_)
        return Failure{msg::ListEndNode, {}};
    shownRecords(); // the file merges into what the tables show
    const auto range = addressRange();
    if (!range)
        return unusableNetId(netId_);
    return showImported(velloran::importDevices(devices_, table, source, {rx2List_, false, range}));
}

Result<ListImport> GatewayEditor::importRules(const CsvTable& table, std::string_view source) {
    shownRecords();
    return showImported(velloran::importRules(devices_, table, source, modeMaster_));
}

Result<ListImport> GatewayEditor::showImported(Result<ListImport> imported) {
    if (!imported || !imported.value().rowFailures.empty())
        return imported;
    showDevices();
    Show_Rules_Data();
    changed_ = true;
    return imported;
}

} // namespace velloran
