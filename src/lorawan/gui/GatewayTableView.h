#pragma once

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

namespace velloran {

class GatewayEditor;

// A table of the gateway rules editor, used as a spreadsheet: typing into the current cell starts
// its edit with the typed character, F2 edits, Delete clears, Escape brings the value back, and a
// read-only cell says why it refuses. Tab moves from cell to cell and leaves the table after its last
// cell; Ctrl+Tab leaves it at once; Ctrl+PgUp and Ctrl+PgDn are left to the tab widget around it. The
// table options of the settings: Enter moving on to the next cell, and a double click on a header
// border sizing the column to its contents.
class GatewayTableView : public QTableView {
    Q_OBJECT
public:
    explicit GatewayTableView(QWidget* parent = nullptr);

    // Enter moves to the next cell; from the last column to the first data column of the next row,
    // from the last row back to the first.
    void setJumpOnEnter(bool on) { jumpOnEnter_ = on; }
    void setAutoSizeOnDoubleClick(bool on) { autoSize_ = on; }
    // Sizes every column to its model width, or wider where its title or a text would be cut.
    void fitColumns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void timerEvent(QTimerEvent* event) override;
    // A typed text wider than its column widens it.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    // Typed text never searches the column: it would move the typing to another row.
    void keyboardSearch(const QString&) override {}

private:
    void moveToNextCell();
    bool moveAlongRows(bool forward);
    void leaveTable(bool forward);
    void turnPage(bool forward);
    bool takesTyping(const QModelIndex& index) const;
    void clearSelectedCells();
    void explainRefusal(const QModelIndex& index);
    void restoreValueBeforeEdit();
    int textWidth(const QModelIndex& index) const;

    bool jumpOnEnter_ = false;
    bool autoSize_ = false;
    QBasicTimer clickEdit_; // a click on the current cell edits it once no double click follows
    QPersistentModelIndex clickedCell_;
    QPersistentModelIndex editedCell_;
    QVariant valueBeforeEdit_;
};

// The pick-only lists of the device table: activation method, class and RX2 data rate, filled when
// the cell editor opens, so the RX2 list is the one chosen at the last opening. A pick is stored at
// once, so that a new method sets its row's key cells while the list is still open. Check boxes
// stand in the middle of their cells.
class CellListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellListDelegate(const GatewayEditor& editor, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const GatewayEditor& editor_;
};

} // namespace velloran
