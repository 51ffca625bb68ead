#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace velloran {

class GatewayEditor;

// A table of the gateway rules editor with the table options of the settings: Enter moving on to
// the next cell, and a double click on a header border sizing the column to its contents.
class GatewayTableView : public QTableView {
    Q_OBJECT
public:
    explicit GatewayTableView(QWidget* parent = nullptr);

    // Enter moves to the next cell; from the last column to the first data column of the next row,
    // from the last row back to the first.
    void setJumpOnEnter(bool on) { jumpOnEnter_ = on; }
    void setAutoSizeOnDoubleClick(bool on) { autoSize_ = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveToNextCell();

    bool jumpOnEnter_ = false;
    bool autoSize_ = false;
};

// The pick-only lists of the device table: activation method, class and RX2 data rate, filled when
// the cell editor opens, so the RX2 list is the one chosen at the last opening. A pick is stored at
// once, so that a new method sets its row's key cells while the list is still open.
class CellListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellListDelegate(const GatewayEditor& editor, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const GatewayEditor& editor_;
};

} // namespace velloran
