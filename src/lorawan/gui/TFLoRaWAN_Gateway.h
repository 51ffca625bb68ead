#pragma once

#include "common/gui/FormTexts.h"
#include "lorawan/GatewayEditor.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QPushButton;

namespace velloran {

class FileDialogs;
class GatewayTableModel;
class GatewayTableView;
class MessageBoxes;
class TFData_Area_Map;
class Messages;
class TitlePanel;
struct ProgramState;

// The gateway rules window: the project's devices in one table and the rules of the selected device
// in two more, on tabs. Every showing reloads LoRaWAN_Gateway.xml; OK validates, writes it and closes.
// The device table's menu imports and exports device and rule lists and shows the data-area map; an
// import changes the records shown, which OK saves and Cancel drops.
class TFLoRaWAN_Gateway : public QDialog {
    Q_OBJECT
public:
    TFLoRaWAN_Gateway(ProgramState& state, const Messages& messages, MessageBoxes& boxes, FileDialogs& files,
                      QWidget* parent = nullptr);

    void Set_Lang();

public slots:
    // Cancel, Escape and the title bar: asks before edits are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    QWidget* buildDevicePanel();
    QWidget* buildRulesPanel();
    QWidget* buildButtons();
    GatewayTableView* buildTable(GridId grid, const char* name);
    void buildListMenu();
    void layOutByMode();
    void setKeyboardOrder();
    void applyTableOptions();
    void reportLoad(const GatewayLoad& load);

    void focusChanged(QWidget* old, QWidget* now);
    void deviceRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void tabChanged(int index);
    void Btn_OKClick();
    void warnIfTooLarge();
    void rowButton(QPushButton* button, void (GatewayEditor::*operation)(int, GridQuestions&));
    void refreshTables();
    void showDeviceRow(int row);
    void goBack();

    using ListImporter = Result<ListImport> (GatewayEditor::*)(const CsvTable&, std::string_view);
    using ImportSummary = std::function<std::vector<Failure>(const ListImport&)>;
    void importList(int caption, ListImporter import, const ImportSummary& summary);
    void reportRefusedRows(const std::string& source, const std::vector<RowFailure>& refused);
    void exportDeviceList();
    void exportRuleList();
    void writeList(const QString& path, const std::string& list);
    void showDataAreaMap();
    void generateKeys();
    std::vector<int> selectedDeviceRows() const;
    int currentRow(GridId grid) const;
    bool holdsFocus(GridId grid, QWidget* widget) const;

    ProgramState& state_;
    const Messages& messages_;
    MessageBoxes& boxes_;
    FileDialogs& files_;
    GatewayEditor editor_;
    FormTexts texts_;
    std::array<GatewayTableModel*, 3> models_{};
    std::array<GatewayTableView*, 3> views_{};
    TitlePanel* title_ = nullptr;
    QWidget* devicePanel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* keysButton_ = nullptr;
    QAction* keysAction_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    TFData_Area_Map* mapWindow_ = nullptr;
    std::array<QWidget*, 2> sheets_{}; // uplink, downlink
    bool movingSelection_ = false;     // the window moves the device row itself
};

} // namespace velloran
