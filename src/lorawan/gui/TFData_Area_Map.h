#pragma once

#include "compiler/DataAreaMap.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace velloran {

class Messages;

// The data-area map of the gateway rules editor's records, read-only: which bytes and registers each
// enabled rule writes or reads, the rules that overlap marked, and the map's warnings below.
class TFData_Area_Map : public QDialog {
    Q_OBJECT
public:
    explicit TFData_Area_Map(const Messages& messages, QWidget* parent = nullptr);

    // Shows `map` and opens the window, which the user closes.
    void showMap(compiler::DataAreaMap map);

    void Set_Lang();

private:
    void fillTable();
    void fillWarnings();

    const Messages& messages_;
    compiler::DataAreaMap map_;
    QLabel* summary_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* warningsTitle_ = nullptr;
    QListWidget* warnings_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velloran
