#include "lorawan/gui/GatewayTableView.h"

#include "lorawan/GatewayEditor.h"
#include "lorawan/gui/GatewayTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolTip>

namespace velloran {
namespace {

constexpr int FirstDataColumn = 1;

std::vector<std::string_view> listFor(CellKind kind, const GatewayEditor& editor) {
    switch (kind) {
    case CellKind::ActMethodList:
        return {Act_Meth_SL.begin(), Act_Meth_SL.end()};
    case CellKind::ClassList:
        return {Class_SL.begin(), Class_SL.end()};
    case CellKind::RX2List:
        return {editor.rx2List().begin(), editor.rx2List().end()};
    default:
        return {};
    }
}

CellKind kindAt(const QModelIndex& index) {
    const auto* model = qobject_cast<const GatewayTableModel*>(index.model());
    return model ? model->kind(index.column()) : CellKind::Text;
}

QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

QRect centredCheckBox(const QStyleOptionViewItem& option) {
    QStyle* style = styleOf(option);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

// A list opened on an empty cell highlights no entry, but its view keeps its first entry current,
// so the first Down would go to the second: it goes to the first.
class FirstEntryOnDown final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* entries = qobject_cast<QAbstractItemView*>(watched);
        if (!entries || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down ||
            entries->selectionModel()->hasSelection())
            return false;
        entries->setCurrentIndex(entries->model()->index(0, 0));
        return true;
    }
};

bool isList(CellKind kind) {
    return kind == CellKind::ActMethodList || kind == CellKind::ClassList || kind == CellKind::RX2List;
}

} // namespace

GatewayTableView::GatewayTableView(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->viewport()->installEventFilter(this);
}

// The view sizes a column to its contents on a double click on its header border by itself; without
// the option the double click is kept from the header.
bool GatewayTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        !autoSize_)
        return true;
    return QTableView::eventFilter(watched, event);
}

void GatewayTableView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (key == Qt::Key_Tab || key == Qt::Key_Backtab))
        return leaveTable(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    if (control && (key == Qt::Key_PageUp || key == Qt::Key_PageDown))
        return turnPage(key == Qt::Key_PageDown);
    if (state() != EditingState) {
        const QModelIndex current = currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && jumpOnEnter_)
            return moveToNextCell();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
            return clearSelectedCells();
        // Alt+Down and F4 open a list cell's list, as they open a list box
        const bool opensList =
            (key == Qt::Key_Down && event->modifiers() & Qt::AltModifier) || key == Qt::Key_F4;
        if (opensList && isList(kindAt(current)) && edit(current, AnyKeyPressed, event))
            return;
        if (!event->text().isEmpty() && event->text().at(0).isPrint() && !takesTyping(current))
            return explainRefusal(current);
    }
    QTableView::keyPressEvent(event);
}

// Tab and Shift+Tab, in the table and in a cell editor.
bool GatewayTableView::focusNextPrevChild(bool next) {
    if (!moveAlongRows(next))
        leaveTable(next);
    return true;
}

bool GatewayTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == SelectedClicked) {
        // a check box takes the click itself
        if (QTableView::edit(index, NoEditTriggers, event))
            return true;
        // the view's own wait for a double click would drop every key typed meanwhile: a key
        // pressed during this one opens the editor at once instead
        clickedCell_ = index;
        clickEdit_.start(QApplication::doubleClickInterval(), this);
        return true;
    }
    clickEdit_.stop();
    if (state() != EditingState) {
        editedCell_ = index;
        valueBeforeEdit_ = index.data(Qt::EditRole);
    }
    return QTableView::edit(index, trigger, event);
}

void GatewayTableView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != clickEdit_.timerId())
        return QTableView::timerEvent(event);
    clickEdit_.stop();
    if (state() != EditingState && clickedCell_ == currentIndex())
        edit(clickedCell_, AllEditTriggers, nullptr);
}

// Enter in an open cell editor ends with SubmitModelCache, Escape with RevertModelCache, Tab and
// Shift+Tab with EditNextItem and EditPreviousItem.
void GatewayTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool along =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (hint == QAbstractItemDelegate::RevertModelCache)
        restoreValueBeforeEdit();
    QTableView::closeEditor(editor, along ? QAbstractItemDelegate::NoHint : hint);
    if (along) {
        const bool forward = hint == QAbstractItemDelegate::EditNextItem;
        // the editor sees Ctrl+Tab as Tab
        if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier || !moveAlongRows(forward))
            leaveTable(forward);
    }
    if (jumpOnEnter_ && hint == QAbstractItemDelegate::SubmitModelCache)
        moveToNextCell();
}

// A list stores its pick at once, so Escape has a stored value to take back.
void GatewayTableView::restoreValueBeforeEdit() {
    if (editedCell_.isValid() && editedCell_.data(Qt::EditRole) != valueBeforeEdit_)
        model()->setData(editedCell_, valueBeforeEdit_, Qt::EditRole);
}

// The widest text of a column by the font's advances, then the width the item delegate asks for it:
// asking the delegate for every cell would take too long on full tables.
void GatewayTableView::fitColumns() {
    const auto* table = qobject_cast<const GatewayTableModel*>(model());
    if (!table)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        QModelIndex widest;
        int widestAdvance = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QModelIndex cell = table->index(row, column);
            if (const int advance = fontMetrics().horizontalAdvance(cell.data().toString());
                advance > widestAdvance) {
                widest = cell;
                widestAdvance = advance;
            }
        }
        setColumnWidth(column, std::max({table->columnWidth(column),
                                         horizontalHeader()->sectionSizeHint(column), textWidth(widest)}));
    }
}

void GatewayTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (topLeft.row() != bottomRight.row()) // a whole grid anew: fitColumns() follows
        return;
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
        if (const int width = textWidth(model()->index(topLeft.row(), column)); width > columnWidth(column))
            setColumnWidth(column, width);
}

// The width the item delegate needs to draw a text cell whole, with the grid line, and a pixel for the
// fraction the size hint drops where the font's advances are not whole pixels.
int GatewayTableView::textWidth(const QModelIndex& index) const {
    if (!index.isValid() || index.data(Qt::CheckStateRole).isValid() || index.data().toString().isEmpty())
        return 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width() + showGrid() + 1;
}

void GatewayTableView::moveToNextCell() {
    if (!model())
        return;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() + 1 : FirstDataColumn;
    if (column >= model()->columnCount()) {
        column = FirstDataColumn;
        row = row + 1 < model()->rowCount() ? row + 1 : 0;
    }
    setCurrentIndex(model()->index(row, std::max(column, FirstDataColumn)));
}

// Moves to the next or previous cell along the rows; false past the table's last or first cell.
bool GatewayTableView::moveAlongRows(bool forward) {
    if (!model() || model()->rowCount() == 0)
        return false;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() + (forward ? 1 : -1) : FirstDataColumn;
    if (column >= model()->columnCount()) {
        column = FirstDataColumn;
        ++row;
    } else if (column < FirstDataColumn) {
        column = model()->columnCount() - 1;
        --row;
    }
    if (row < 0 || row >= model()->rowCount())
        return false;
    setCurrentIndex(model()->index(row, column));
    return true;
}

// Ctrl+PgUp and Ctrl+PgDn turn the pages of a tab widget around the table, as they do in the tab
// widget itself.
void GatewayTableView::turnPage(bool forward) {
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(around)) {
            const int count = pages->count();
            pages->setCurrentIndex((pages->currentIndex() + (forward ? 1 : count - 1)) % count);
            return;
        }
    }
}

void GatewayTableView::leaveTable(bool forward) {
    QAbstractScrollArea::focusNextPrevChild(forward);
}

bool GatewayTableView::takesTyping(const QModelIndex& index) const {
    return index.isValid() && (index.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

void GatewayTableView::clearSelectedCells() {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    for (const QModelIndex& cell : cells) {
        if (!takesTyping(cell))
            return explainRefusal(cell);
    }
    for (const QModelIndex& cell : cells) {
        if (cell.flags() & Qt::ItemIsEditable)
            model()->setData(cell, QString(), Qt::EditRole);
    }
}

// The model's tool tip of a read-only cell says why it is read-only.
void GatewayTableView::explainRefusal(const QModelIndex& index) {
    const QString why = index.data(Qt::ToolTipRole).toString();
    if (why.isEmpty())
        return;
    const QRect cell = visualRect(index);
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), why, viewport(), cell);
}

CellListDelegate::CellListDelegate(const GatewayEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent), editor_(editor) {}

QWidget* CellListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const auto items = listFor(kindAt(index), editor_);
    if (items.empty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("CellList"));
    for (std::string_view item : items)
        list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    list->view()->installEventFilter(new FirstEntryOnDown(list));
    connect(list, &QComboBox::activated, this,
            [this, list] { emit const_cast<CellListDelegate*>(this)->commitData(list); });
    return list;
}

void CellListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        list->setCurrentIndex(list->findText(index.data(Qt::EditRole).toString()));
    } else
        QStyledItemDelegate::setEditorData(editor, index);
}

void CellListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor))
        model->setData(index, list->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void CellListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant checked = index.data(Qt::CheckStateRole);
    if (!checked.isValid())
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    QStyleOptionViewItem box = cell;
    box.rect = centredCheckBox(option);
    box.state &= ~QStyle::State_HasFocus;
    box.state |= checked.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    styleOf(option)->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
}

// A click on the centred box toggles it; the keys are the view's as ever.
bool CellListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool mouse = event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonDblClick;
    const bool checkable = index.flags() & Qt::ItemIsUserCheckable && index.flags() & Qt::ItemIsEnabled;
    if (!mouse || !checkable)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::LeftButton || !centredCheckBox(option).contains(click->position().toPoint()))
        return false;
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace velloran
