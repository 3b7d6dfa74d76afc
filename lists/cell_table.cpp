/*
 * Keeps a sheet's cells as (at, length) pairs that point into large char16_t blocks, with
 * rowStart_ giving where each row's cells begin in cells_. A reader adds cells with addCell,
 * addSharedCell or repeatCell, closes each row with endRow or repeatRow, then calls finishReading
 * to free the tables used only while reading. cell() looks first at the texts set by setCell and
 * only then at the stored ones. Short texts of the first 64 columns are stored once per column and
 * shared by every cell that repeats them.
 */
#include "lists/cell_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lists {

namespace {
// Row in the high 32 bits, column in the low 32, so each cell has its own key: row 2, column 5
// gives 0x0000000200000005.
std::uint64_t key(int row, int column) {
    return std::uint64_t(std::uint32_t(row)) << 32 | std::uint32_t(column);
}
} // namespace

int CellTable::cellCount(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    // A row ends where the next one starts; the last ended row is taken to end at the end of
    // cells_.
    const std::uint32_t end =
        row + 1 < rowCount() ? rowStart_[std::size_t(row) + 1] : std::uint32_t(cells_.size());
    return int(end - rowStart_[std::size_t(row)]);
}

QStringView CellTable::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount())
        return {};
    // Edits come first, so an edited cell shows its new text even past the row's stored cells; the
    // isEmpty test spares a hash lookup when nothing was edited.
    if (!editedCells_.isEmpty()) {
        const auto it = editedCells_.constFind(key(row, column));
        if (it != editedCells_.cend())
            return *it;
    }
    if (column >= cellCount(row))
        return {};
    const Cell &c = cells_[rowStart_[std::size_t(row)] + std::size_t(column)];
    // An empty text is stored as {0, 0} and points into no block.
    if (c.length == 0)
        return {};
    // The high bits of at pick the block, the low 20 the offset: at = (3 << 20) | 100 reads block
    // 3 from offset 100.
    return QStringView(blocks_[c.at >> kBlockBits].get() + (c.at & (kBlock - 1)),
                       qsizetype(c.length));
}

namespace {
// Columns whose repeated texts are kept once, and how many texts each remembers.
constexpr std::size_t kSeenColumns = 64;
constexpr qsizetype kSeenTexts = qsizetype(1) << 15;
constexpr qsizetype kSeenLength = 64;
} // namespace

CellTable::Cell CellTable::store(QStringView text) {
    const std::size_t length = std::size_t(text.size());
    if (length == 0)
        return {0, 0};
    const bool own = length > kBlock; // a cell longer than a block gets a block of its own
    if (own || kBlock - used_ < length) {
        if (blocks_.size() == kMaxBlocks)
            throw std::bad_alloc(); // past what a cell can point at: the list is too large
        blocks_.push_back(std::make_unique<char16_t[]>(std::max(length, kBlock)));
        // used_ set to kBlock marks the block as full, so the next text opens a new one.
        used_ = own ? kBlock : 0; // after a cell of its own, the next starts a new block
    }
    const std::size_t offset = own ? 0 : used_;
    std::memcpy(blocks_.back().get() + offset, text.utf16(), length * sizeof(char16_t));
    if (!own)
        used_ += length;
    return {std::uint32_t((blocks_.size() - 1) << kBlockBits | offset), std::uint32_t(length)};
}

void CellTable::addCell(QStringView text) {
    const std::size_t column = cells_.size() - pendingStart_;
    // Empty texts, columns past 64 and texts over 64 characters are stored with no lookup.
    if (text.isEmpty() || column >= kSeenColumns || text.size() > kSeenLength) {
        cells_.push_back(store(text));
        return;
    }
    if (seen_.size() <= column)
        seen_.resize(column + 1);
    Seen &seen = seen_[column];
    if (seen.givenUp) {
        cells_.push_back(store(text));
        return;
    }
    const auto it = seen.texts.constFind(text);
    if (it != seen.texts.cend()) {
        ++seen.hits;
        cells_.push_back(*it);
        return;
    }
    const Cell cell = store(text);
    cells_.push_back(cell);
    if (seen.texts.size() < kSeenTexts) {
        // The key views the stored copy, not the caller's text; blocks never move, so it stays
        // valid until finishReading clears seen_.
        seen.texts.insert(QStringView(blocks_.back().get() + (cell.at & (kBlock - 1)), text.size()),
                          cell);
    } else if (seen.hits < seen.texts.size()) {
        seen.givenUp = true;
        seen.texts = {};
    }
}

void CellTable::addShared(QStringView text) {
    shared_.push_back(store(text));
}

void CellTable::finishReading() {
    // The cells keep their own Cell values pointing into the blocks, so nothing they show is lost.
    shared_ = {};
    seen_ = {};
}

void CellTable::repeatCell() {
    // Nothing is repeated while the row being read has no cell, so a cell of the previous row is
    // never copied.
    if (cells_.size() > pendingStart_)
        cells_.push_back(cells_.back());
}

void CellTable::repeatRow() {
    if (rowStart_.empty())
        return;
    // The last ended row runs from its start to pendingStart_; before any row has ended nothing is
    // copied.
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

// Rows past the end are ignored, but any column is taken and widens columnCount(); editedRows_
// serves edited() and anyEdited().
void CellTable::setCell(int row, int column, const QString &text) {
    if (row < 0 || column < 0 || row >= rowCount())
        return;
    editedCells_.insert(key(row, column), text);
    editedRows_.insert(row, true);
    columns_ = std::max(columns_, column + 1);
}

} // namespace lists
