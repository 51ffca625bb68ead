#pragma once

#include "lorawan/GatewayEditor.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace velloran {

class FileDialogs;
class GatewayTableView;
class MessageBoxes;
class Messages;
class TFData_Area_Map;

// The device table's "Lists" menu: imports and exports the device and rule lists and shows the
// data-area map, all of the records as the tables show them. An import changes those records, which
// the window's OK saves and Cancel drops.
class DeviceListController : public QObject {
    Q_OBJECT
public:
    // What an import asks of the window that shows the tables.
    struct Tables {
        std::function<void()> refresh;                     // the tables show the editor's records again
        std::function<void()> goBack;                      // to the cell the editor names
        std::function<void()> showDevice;                  // the device row the editor shows
        std::function<std::vector<int>()> selectedDevices; // the device rows the user selected
    };

    // `projectDir` is read at each use: the project may change while the window lives.
    DeviceListController(QWidget* window, GatewayEditor& editor, const std::filesystem::path& projectDir,
                         const Messages& messages, MessageBoxes& boxes, FileDialogs& files, Tables tables);

    QMenu* menu() const { return menu_; }
    // The menu also opens where the user right-clicks the device table.
    void openOnRightClick(GatewayTableView* devices);
    void Set_Lang();
    // The missing keys of the selected devices, asking before replacing any; from the menu or a button.
    void generateKeys();
    // Keys are a device's: end-node mode, which has no device table, offers none.
    void enableKeys(bool enabled);

private:
    struct Items; // each action's name, caption, shortcut and handler

    void buildMenu();
    void importDevices();
    void importRules();
    using ListImporter = Result<ListImport> (GatewayEditor::*)(const CsvTable&, std::string_view);
    using ImportSummary = std::function<std::vector<MessageText>(const ListImport&)>;
    void importList(int caption, ListImporter import, const ImportSummary& summary);
    void reportRefusedRows(const std::string& source, const std::vector<RowFailure>& refused);
    void exportDeviceList();
    void exportRuleList();
    void writeList(const QString& path, const std::string& list);
    void showDataAreaMap();

    QWidget* window_;
    GatewayEditor& editor_;
    const std::filesystem::path& projectDir_;
    const Messages& messages_;
    MessageBoxes& boxes_;
    FileDialogs& files_;
    Tables tables_;
    QMenu* menu_ = nullptr;
    std::vector<QAction*> actions_; // in the order of Items::all
    QAction* keysAction_ = nullptr;
    TFData_Area_Map* mapWindow_ = nullptr;
};

} // namespace velloran
