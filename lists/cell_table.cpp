#include "lists/cell_table.h"

#include <algorithm>
#include <cstring>

namespace lists {

namespace {
std::uint64_t key(int row, int column) {
    return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column);
}
} // namespace

int CellTable::cellCount(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    const std::uint32_t end =
        row + 1 < rowCount() ? rowStart_[std::size_t(row) + 1] : std::uint32_t(cells_.size());
    return int(end - rowStart_[std::size_t(row)]);
}

QStringView CellTable::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount())
        return {};
    if (!editedCells_.isEmpty()) {
        const auto it = editedCells_.constFind(key(row, column));
        if (it != editedCells_.cend())
            return *it;
    }
    if (column >= cellCount(row))
        return {};
    const Cell &c = cells_[rowStart_[std::size_t(row)] + std::size_t(column)];
    if (c.length == 0)
        return {};
    return QStringView(blocks_[c.block].get() + c.offset, qsizetype(c.length));
}

void CellTable::addCell(QStringView text) {
    const std::size_t length = std::size_t(text.size());
    if (length == 0) {
        cells_.push_back({0, 0, 0});
        return;
    }
    if (length > kBlock) {
        // A cell longer than a block gets a block of its own.
        blocks_.push_back(std::make_unique<char16_t[]>(length));
        std::memcpy(blocks_.back().get(), text.utf16(), length * sizeof(char16_t));
        cells_.push_back({std::uint32_t(blocks_.size() - 1), 0, std::uint32_t(length)});
        used_ = kBlock; // the next cell starts a new block
        return;
    }
    if (kBlock - used_ < length) {
        blocks_.push_back(std::make_unique<char16_t[]>(kBlock));
        used_ = 0;
    }
    std::memcpy(blocks_.back().get() + used_, text.utf16(), length * sizeof(char16_t));
    cells_.push_back(
        {std::uint32_t(blocks_.size() - 1), std::uint32_t(used_), std::uint32_t(length)});
    used_ += length;
}

void CellTable::repeatCell() {
    if (cells_.size() > pendingStart_)
        cells_.push_back(cells_.back());
}

void CellTable::repeatRow() {
    if (rowStart_.empty())
        return;
    const std::size_t from = rowStart_.back();
    const std::size_t to = pendingStart_;
    for (std::size_t i = from; i < to; ++i)
        cells_.push_back(cells_[i]);
    endRow();
}

void CellTable::endRow() {
    rowStart_.push_back(pendingStart_);
    columns_ = std::max(columns_, int(cells_.size() - pendingStart_));
    pendingStart_ = std::uint32_t(cells_.size());
}

bool CellTable::isEditedCell(int row, int column) const {
    return editedCells_.contains(key(row, column));
}

void CellTable::setCell(int row, int column, const QString &text) {
    if (row < 0 || column < 0 || row >= rowCount())
        return;
    editedCells_.insert(key(row, column), text);
    editedRows_.insert(row, true);
    columns_ = std::max(columns_, column + 1);
}

} // namespace lists
