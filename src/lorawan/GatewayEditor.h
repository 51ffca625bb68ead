#pragma once

#include "common/Failure.h"
#include "common/FileStamp.h"
#include "lorawan/CellGrid.h"
#include "lorawan/DeviceAddressRange.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayRecords.h"
#include "lorawan/KeyGenerator.h"
#include "lorawan/ListImport.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

// The tables, as Last_Grid numbers them.
enum GridId : int { DeviceGrid = 0, UplinkGrid = 1, DownlinkGrid = 2 };

// A question's lines, in order. Not a failure, though told with the same message table.
using Question = std::vector<MessageText>;

// The boxes the editor's operations need, answered by the window (or by a test).
class GridQuestions {
public:
    virtual ~GridQuestions() = default;
    // A question box with Yes and No, its lines in order; true for Yes.
    virtual bool ask(const Question& question) = 0;
    // OK and Cancel, for an action that replaces a file; true for OK.
    virtual bool confirm(const Question& question) = 0;
    // An error box with one OK button.
    virtual void refuse(const Failure& error) = 0;
    // The file changed on disk since the editor read it: reload, overwrite or go back (the default).
    virtual ChangedFileChoice changedElsewhere(const Question& question) = 0;
};

// Copy Row's texts, columns 1 to n-1, and which of them came from a device check box. The program
// has one, which every table editor shares.
struct RowClipboard {
    std::vector<std::string> texts;
    std::vector<bool> checkBox;

    static RowClipboard& program();
};

// The gateway rules editor without its window: the device records, the three tables as cell grids,
// and every operation of the window on them. The tables are the editing surface; a table is copied
// into the records when it is left and after each row operation, and the records into the tables
// when the editor opens and when a device is selected.
class GatewayEditor {
public:
    explicit GatewayEditor(RowClipboard& clipboard = RowClipboard::program());

    // Resets records and tables, reads the mode and the RX2 list from ParGen.xml, loads
    // LoRaWAN_Gateway.xml and shows it, the first device's rules in the rule tables.
    GatewayLoad open(const std::filesystem::path& projectDir);

    bool modeMaster() const { return modeMaster_; }
    Rx2List rx2List() const { return rx2List_; }
    // The addresses of the NetID of ParGen.xml; none when it is not six hexadecimal digits.
    std::optional<DeviceAddressRange> addressRange() const { return DeviceAddressRange::ofNetId(netId_); }
    const DeviceList& devices() const { return devices_; }
    const CellGrid& grid(GridId id) const { return grids_[id]; }
    GridId lastGrid() const { return lastGrid_; }
    // The record whose rules the rule tables show and receive.
    int shownDevice() const { return shownDevice_; }
    // Set by every edit and row operation, cleared by opening.
    bool changed() const { return changed_; }
    // Where a refused step sent the user back to: the table and row to fix.
    struct Place {
        GridId grid;
        int row;
    };
    std::optional<Place> goBackTo() const { return goBackTo_; }

    // A typed or picked cell text. A new activation method sets the row's key cells. False when the
    // cell cannot be edited.
    bool setCell(GridId id, int row, int column, std::string text);
    bool editable(GridId id, int row, int column) const;

    void Grid_Enter(GridId id) { lastGrid_ = id; }
    // Copies the table into the records, as far as its stop row.
    void Grid_Exit(GridId id);

    // Shows the rules of device `row`. The rule tables' rows beyond their stop row would vanish, so
    // the user is asked first; false when the user goes back to them.
    bool selectDevice(int row, GridQuestions& questions);

    // The row buttons, acting on Last_Grid's `row`.
    void deleteRow(int row, GridQuestions& questions);
    void insertRow(int row, GridQuestions& questions);
    void copyRow(int row);
    void pasteRow(int row, GridQuestions& questions);

    // What records that pass the checks may do other than meant; none where they do as meant.
    using SaveWarnings = std::function<std::vector<Failure>(const DeviceList& records)>;

    // OK: asks about rows that would not be kept, gives devices activated over the air without a
    // Device Address one of the NetID's, validates, asks whether to save despite the `warningsOf` the
    // records, asks before replacing a file that was not read whole, and saves. True when saved;
    // otherwise the editor stays as it is.
    bool confirm(GridQuestions& questions, const SaveWarnings& warningsOf = {});

    // Generates the keys the devices of the device table's `rows` lack for their activation; asks
    // first whether the keys those rows hold are to be replaced as well.
    void generateKeys(const std::vector<int>& rows, GridQuestions& questions,
                      const KeyGenerator& keys = KeyGenerator());

    // The records as the tables show them, each rule table as far as its stop row: what OK would save.
    const DeviceList& shownRecords();

    // Before an import: asks about the rule rows past a table's stop row and the device rows past the
    // first without a Device EUI, which OK would not keep and an import would drop or overwrite. False
    // when the user goes back to them (goBackTo()).
    bool readyForImport(GridQuestions& questions);
    // Imports a device or rule list file into the records and shows them; OK saves them, Cancel drops
    // them. With a failing row nothing changes and every failing row is listed.
    Result<ListImport> importDevices(const CsvTable& table, std::string_view source);
    Result<ListImport> importRules(const CsvTable& table, std::string_view source);

private:
    CellGrid& mutableGrid(GridId id) { return grids_[id]; }
    void showDevices();
    void Show_Rules_Data();
    void storeDevices();
    void storeRules(GridId id);
    void applyKeyCells(int row);
    bool releaseRules(GridQuestions& questions);
    bool releaseRuleGrid(GridId id, GridQuestions& questions);
    bool devicesAllSaved(GridQuestions& questions);
    bool rowsMayMove(GridId id, int row, GridQuestions& questions);
    void deleteDeviceRow(int row, GridQuestions& questions);
    void insertDeviceRow(int row, GridQuestions& questions);
    Result<ListImport> showImported(Result<ListImport> imported);
    bool acceptWarnings(const std::vector<Failure>& warnings, GridQuestions& questions);
    bool mayOverwrite(GridQuestions& questions);
    bool assignAddresses(GridQuestions& questions);

    DeviceList devices_;
    std::array<CellGrid, 3> grids_;
    RowClipboard& clipboard_;
    std::array<bool, 3> doCopy_{}; // DoCopy_Dev, DoCopy_Up, DoCopy_Down
    std::filesystem::path file_;
    Rx2List rx2List_;
    std::string netId_; // of ParGen.xml, as written
    GridId lastGrid_ = DeviceGrid;
    std::optional<Place> goBackTo_;
    int shownDevice_ = 0;
    bool modeMaster_ = true;
    bool fileReadWhole_ = true;
    FileStamp loaded_; // of the file as open() read it, or as confirm() last saved it
    bool changed_ = false;
};

// Row numbers as a short list: "3, 5-7".
std::string rowRanges(const std::vector<int>& rows);

} // namespace velloran
