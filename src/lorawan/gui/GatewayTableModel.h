#pragma once

#include "lorawan/GatewayEditor.h"

#include <QAbstractTableModel>

#include <vector>

namespace velloran {

class Messages;

// One table of the gateway rules editor over its core grid: column 0 shows the row number, a
// check-box column a check box, the other columns their texts, each in its column's colour. Edits go
// through the editor, which applies the key-cell rule; read-only cells cannot be edited.
class GatewayTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GatewayTableModel(GatewayEditor& editor, GridId grid, const Messages& messages,
                      QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    GridId grid() const { return grid_; }
    CellKind kind(int column) const;
    int columnWidth(int column) const; // pixels
    // The grid changed as a whole (opening, a row operation, another device's rules). Its size never
    // changes, so the views keep their current cell.
    void refresh();

private:
    const CellGrid& cells() const { return editor_.grid(grid_); }

    GatewayEditor& editor_;
    GridId grid_;
    const Messages& messages_;
    std::vector<int> titles_;
    std::vector<int> widths_;
    std::vector<QColor> colours_;
};

} // namespace velloran
