#pragma once

#include "compiler/DataAreaMap.h"

#include <QDialog>

#include <filesystem>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace velloran {

class FileDialogs;
class MessageBoxes;
class Messages;

// The data-area map of the gateway rules editor's records, read-only: which bytes and registers each
// enabled rule writes or reads, the rules that overlap marked, and the map's warnings below. The
// register list for the Modbus side can be saved as CSV.
class TFData_Area_Map : public QDialog {
    Q_OBJECT
public:
    TFData_Area_Map(const Messages& messages, MessageBoxes& boxes, FileDialogs& files,
                    QWidget* parent = nullptr);

    // Shows `map` and opens the window, which the user closes; the register list is offered to be saved
    // in `folder`.
    void showMap(compiler::DataAreaMap map, const std::filesystem::path& folder);

    void Set_Lang();

private:
    QTableView* buildTable();
    QHBoxLayout* buildButtons();
    void fillTable();
    void fillWarnings();
    void saveRegisterList();

    const Messages& messages_;
    MessageBoxes& boxes_;
    FileDialogs& files_;
    compiler::DataAreaMap map_;
    std::filesystem::path folder_;
    QLabel* summary_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* warningsTitle_ = nullptr;
    QListWidget* warnings_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velloran
