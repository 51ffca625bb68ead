#pragma once

#include "lorawan/GridColumns.h"

#include <span>
#include <string>
#include <vector>

namespace velloran {

struct Cell {
    std::string text; // a check-box cell holds "Y" or "N"
    bool readOnly = false;
};

// A table's cells without a display: data rows from 0 (table row r is grid row r-1), columns as the
// table numbers them, column 0 (the row number) holding nothing. Read-only marks belong to cells and
// move with their rows.
class CellGrid {
public:
    CellGrid(int rows, std::vector<CellKind> kinds);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(kinds_.size()); }
    CellKind kind(int column) const { return kinds_.at(static_cast<std::size_t>(column)); }
    Cell& at(int row, int column) { return rows_.at(index(row)).at(index(column)); }
    const Cell& at(int row, int column) const { return rows_.at(index(row)).at(index(column)); }
    const std::string& text(int row, int column) const { return at(row, column).text; }
    bool checked(int row, int column) const { return text(row, column) == "Y"; }

    // "Enable" (column 1) checked, every other check box cleared, texts empty, every cell editable.
    void clearRow(int row);
    void clearRows(int from);
    // The rows below move up one; the last row is cleared.
    void removeRow(int row);
    // The rows from `row` move down one, the last row's content dropping out; `row` is cleared.
    void insertRow(int row);

    enum class Blank { Empty, Whitespace };
    // True when a cell that is not a check box holds a text that is not blank.
    bool rowInUse(int row, Blank blank) const;

    // The texts of columns 1 to n-1.
    std::vector<std::string> rowTexts(int row) const;

private:
    static std::size_t index(int i) { return static_cast<std::size_t>(i); }

    std::vector<CellKind> kinds_;
    std::vector<std::vector<Cell>> rows_;
};

template <class Record, std::size_t N>
std::vector<CellKind> columnKinds(const std::array<GridColumn<Record>, N>& columns) {
    std::vector<CellKind> kinds;
    for (const auto& column : columns)
        kinds.push_back(column.kind);
    return kinds;
}

} // namespace velloran
