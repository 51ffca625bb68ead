#include "lorawan/CellGrid.h"

#include "common/Utf.h"

#include <algorithm>

namespace velloran {

CellGrid::CellGrid(int rows, std::vector<CellKind> kinds)
    : kinds_(std::move(kinds)), rows_(index(rows), std::vector<Cell>(kinds_.size())) {
    clearRows(0);
}

void CellGrid::clearRow(int row) {
    auto& cells = rows_.at(index(row));
    for (std::size_t column = 0; column < cells.size(); ++column) {
        const bool checkBox = kinds_[column] == CellKind::CheckBox;
        cells[column] = Cell{checkBox ? (column == EnableColumn ? "Y" : "N") : "", false};
    }
}

void CellGrid::clearRows(int from) {
    for (int row = from; row < rowCount(); ++row)
        clearRow(row);
}

void CellGrid::removeRow(int row) {
    std::rotate(rows_.begin() + row, rows_.begin() + row + 1, rows_.end());
    clearRow(rowCount() - 1);
}

void CellGrid::insertRow(int row) {
    std::rotate(rows_.begin() + row, rows_.end() - 1, rows_.end());
    clearRow(row);
}

bool CellGrid::rowInUse(int row, Blank blank) const {
    const auto& cells = rows_.at(index(row));
    for (std::size_t column = 1; column < cells.size(); ++column) {
        if (kinds_[column] == CellKind::CheckBox)
            continue;
        const std::string_view text = cells[column].text;
        if (!(blank == Blank::Empty ? text : trimmed(text)).empty())
            return true;
    }
    return false;
}

std::vector<std::string> CellGrid::rowTexts(int row) const {
    std::vector<std::string> texts;
    const auto& cells = rows_.at(index(row));
    for (std::size_t column = 1; column < cells.size(); ++column)
        texts.push_back(cells[column].text);
    return texts;
}

} // namespace velloran
