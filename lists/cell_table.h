#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace lists {

// The cells of a sheet, row by row, in a few large blocks of text: a million rows of a CSV
// cost their text and twelve bytes a cell, not an object per cell. A text that a column
// repeats (a sex, a town, a date) is kept once, and so is a workbook's shared string however
// many cells show it. A cell edited later is kept aside.
class CellTable {
public:
    CellTable() = default;
    CellTable(CellTable &&) = default;
    CellTable &operator=(CellTable &&) = default;

    int rowCount() const { return int(rowStart_.size()); }
    int columnCount() const { return columns_; } // of the widest row
    int cellCount(int row) const;
    QStringView cell(int row, int column) const;

    // Adds a row of the cells added since the last one.
    void addCell(QStringView text);
    // A text kept for cells to share (a workbook's shared strings), numbered from 0 in order.
    void addShared(QStringView text);
    std::int64_t sharedCount() const { return std::int64_t(shared_.size()); }
    // A cell of shared text number index (below sharedCount()).
    void addSharedCell(std::int64_t index) { cells_.push_back(shared_[std::size_t(index)]); }
    // Reading is over: what only served to share texts goes.
    void finishReading();
    // The last cell added once more, sharing its text.
    void repeatCell();
    void endRow();
    // The cells of the last row again as a new row, sharing their texts.
    void repeatRow();
    std::int64_t totalCells() const { return std::int64_t(cells_.size()); }

    void setCell(int row, int column, const QString &text);
    bool edited(int row) const { return editedRows_.contains(row); }
    bool anyEdited() const { return !editedRows_.isEmpty(); }
    bool isEditedCell(int row, int column) const;

private:
    // A vector in pieces of fixed size: growing it never holds the old copy and the new at once.
    template <typename T> class Pieces {
    public:
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const T &operator[](std::size_t i) const { return pieces_[i >> kShift][i & kMask]; }
        const T &back() const { return (*this)[size_ - 1]; }
        void push_back(T value) {
            if ((size_ & kMask) == 0 && (size_ >> kShift) == pieces_.size())
                pieces_.push_back(std::make_unique<T[]>(kMask + 1));
            pieces_[size_ >> kShift][size_ & kMask] = value;
            ++size_;
        }

    private:
        static constexpr std::size_t kShift = 16;
        static constexpr std::size_t kMask = (std::size_t(1) << kShift) - 1;
        std::vector<std::unique_ptr<T[]>> pieces_;
        std::size_t size_ = 0;
    };

    // Where a cell's text is: its block (the high bits of at) and its offset in the block.
    struct Cell {
        std::uint32_t at;
        std::uint32_t length;
    };
    static constexpr int kBlockBits = 20;
    static constexpr std::size_t kBlock = std::size_t(1) << kBlockBits;
    static constexpr std::size_t kMaxBlocks = std::size_t(1) << (32 - kBlockBits);
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = kBlock; // in the last block
    Cell store(QStringView text);
    Pieces<Cell> cells_;
    Pieces<Cell> shared_;
    // Of each of the first columns, the texts seen so far, to keep each once. A column stops
    // being looked at once its table is full with few texts repeated (a column of codes).
    struct Seen {
        QHash<QStringView, Cell> texts;
        std::int64_t hits = 0;
        bool givenUp = false;
    };
    std::vector<Seen> seen_;
    Pieces<std::uint32_t> rowStart_; // index into cells_
    std::uint32_t pendingStart_ = 0;
    int columns_ = 0;
    QHash<std::uint64_t, QString> editedCells_;
    QHash<int, bool> editedRows_;
};

} // namespace lists
