#pragma once

#include "common/gui/FormTexts.h"
#include "lorawan/GatewayEditor.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QPushButton;
class QVBoxLayout;

namespace velloran {

class DeviceListController;
class FileDialogs;
class GatewayTableModel;
class GatewayTableView;
class MessageBoxes;
class Messages;
class TitlePanel;

// The gateway rules window: the project's devices in one table and the rules of the selected device
// in two more, on tabs. Every showing reloads LoRaWAN_Gateway.xml; OK validates, writes it and closes.
// The device table's menu is the DeviceListController's.
class TFLoRaWAN_Gateway : public QDialog {
    Q_OBJECT
public:
    // What the window reads of the program's state at every showing; they must outlive the window.
    struct ProgramValues {
        const std::filesystem::path& projectDir; // the open configuration
        const bool& jumpOnEnter;                 // Enter moves to the next cell of a table
        const bool& autoSizeOnDoubleClick;       // a double click sizes a column to its contents
    };

    TFLoRaWAN_Gateway(const ProgramValues& values, const Messages& messages, MessageBoxes& boxes,
                      FileDialogs& files, QWidget* parent = nullptr);
    ~TFLoRaWAN_Gateway() override;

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
    void buildListMenu(QVBoxLayout* layout);
    void layOutByMode();
    void setKeyboardOrder();
    void applyTableOptions();
    void reportLoad(const GatewayLoad& load);

    void focusChanged(QWidget* old, QWidget* now);
    void deviceRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void tabChanged(int index);
    void Btn_OKClick();
    std::vector<Failure> warningsBeforeSaving(const DeviceList& records) const;
    void warnIfTooLarge();
    void rowButton(QPushButton* button, void (GatewayEditor::*operation)(int, GridQuestions&));
    void refreshTables();
    void showDeviceRow(int row);
    void goBack();
    std::vector<int> selectedDeviceRows() const;
    int currentRow(GridId grid) const;
    bool holdsFocus(GridId grid, QWidget* widget) const;

    ProgramValues values_;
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
    DeviceListController* lists_ = nullptr;
    QPushButton* keysButton_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::array<QWidget*, 2> sheets_{}; // uplink, downlink
    bool movingSelection_ = false;     // the window moves the device row itself
};

} // namespace velloran
