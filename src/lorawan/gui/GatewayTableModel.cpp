#include "lorawan/gui/GatewayTableModel.h"

#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QColor>

#include <optional>
#include <string>

namespace velloran {
namespace {

template <class Record, std::size_t N>
void describe(const std::array<GridColumn<Record>, N>& columns, std::vector<int>& titles,
              std::vector<int>& widths, std::vector<QColor>& colours) {
    for (const auto& column : columns) {
        titles.push_back(column.title);
        widths.push_back(column.width);
        colours.emplace_back(column.colour.red, column.colour.green, column.colour.blue);
    }
}

const QColor ReadOnlyText(128, 128, 128);
const QColor ReadOnlyBackground(222, 222, 222);

// Why a key cell is read-only: the activation method of its row decides which keys a device has.
int readOnlyReason(int column) {
    return column == AppKeyColumn ? msg::AppKeyOnlyForOTAA : msg::SessionKeysFromJoin;
}

// What an edit of the given role stores in a cell of the given kind; nothing for a role it ignores.
std::optional<std::string> cellText(const QVariant& value, int role, CellKind kind) {
    if (kind == CellKind::CheckBox && role == Qt::CheckStateRole)
        return std::string(value.value<Qt::CheckState>() == Qt::Checked ? "Y" : "N");
    if (kind != CellKind::CheckBox && role == Qt::EditRole)
        return value.toString().toStdString();
    return std::nullopt;
}

} // namespace

GatewayTableModel::GatewayTableModel(GatewayEditor& editor, GridId grid, const Messages& messages,
                                     QObject* parent)
    : QAbstractTableModel(parent), editor_(editor), grid_(grid), messages_(messages) {
    if (grid == DeviceGrid)
        describe(DeviceColumns, titles_, widths_, colours_);
    else if (grid == UplinkGrid)
        describe(UplinkColumns, titles_, widths_, colours_);
    else
        describe(DownlinkColumns, titles_, widths_, colours_);
}

int GatewayTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells().rowCount();
}

int GatewayTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells().columnCount();
}

CellKind GatewayTableModel::kind(int column) const {
    return cells().kind(column);
}

int GatewayTableModel::columnWidth(int column) const {
    return widths_.at(static_cast<std::size_t>(column));
}

QVariant GatewayTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const CellKind cellKind = kind(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (cellKind == CellKind::RowNumber)
            return row + 1;
        if (cellKind == CellKind::CheckBox)
            return {};
        return QString::fromStdString(cells().text(row, column));
    case Qt::CheckStateRole:
        if (cellKind != CellKind::CheckBox)
            return {};
        return cells().checked(row, column) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        if (cellKind == CellKind::RowNumber)
            return {};
        if (cells().at(row, column).readOnly)
            return ReadOnlyBackground;
        return colours_.at(static_cast<std::size_t>(column));
    case Qt::ForegroundRole:
        if (cells().at(row, column).readOnly)
            return ReadOnlyText;
        return {};
    case Qt::ToolTipRole:
        if (cells().at(row, column).readOnly)
            return QString::fromStdString(messages_[readOnlyReason(column)]);
        return {};
    case Qt::TextAlignmentRole:
        if (cellKind == CellKind::RowNumber || cellKind == CellKind::CheckBox)
            return Qt::AlignCenter;
        return {};
    default:
        return {};
    }
}

bool GatewayTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row();
    auto text = cellText(value, role, kind(index.column()));
    if (!text || !editor_.setCell(grid_, row, index.column(), std::move(*text)))
        return false;
    // a new activation method changes which key cells of the row may be typed
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

Qt::ItemFlags GatewayTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const int column = index.column();
    if (kind(column) == CellKind::RowNumber)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!editor_.editable(grid_, index.row(), column))
        return flags;
    return flags | (kind(column) == CellKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant GatewayTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return QString::fromStdString(messages_[titles_.at(static_cast<std::size_t>(section))]);
}

void GatewayTableModel::refresh() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace velloran
