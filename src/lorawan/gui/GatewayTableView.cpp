#include "lorawan/gui/GatewayTableView.h"

#include "lorawan/GatewayEditor.h"
#include "lorawan/gui/GatewayTableModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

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
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && jumpOnEnter_ && state() != EditingState) {
        moveToNextCell();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Enter in an open cell editor ends with SubmitModelCache.
void GatewayTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (jumpOnEnter_ && hint == QAbstractItemDelegate::SubmitModelCache)
        moveToNextCell();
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
    connect(list, &QComboBox::activated, this,
            [this, list] { emit const_cast<CellListDelegate*>(this)->commitData(list); });
    return list;
}

void CellListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(index.data(Qt::EditRole).toString()));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void CellListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor))
        model->setData(index, list->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace velloran
