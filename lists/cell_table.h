#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace lists {

// The cells of a sheet, row by row, in a few large blocks of text: a million rows of a CSV
// cost their text and eight bytes a cell, not an object per cell. A cell edited later is
// kept aside.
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
    // The last cell added once more, sharing its text.
    void repeatCell();
    void endRow();
    // The cells of the last row again as a new row, sharing their texts.
    void repeatRow();
    std::int64_t totalCells() const { return std::int64_t(cells_.size()); }

    void setCell(int row, int column, const QString &text);
    bool edited(int row) const { return editedRows_.contains(row); }
    bool isEditedCell(int row, int column) const;

private:
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    struct Cell {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = kBlock; // in the last block
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> rowStart_; // index into cells_
    std::uint32_t pendingStart_ = 0;
    int columns_ = 0;
    QHash<std::uint64_t, QString> editedCells_;
    QHash<int, bool> editedRows_;
};

} // namespace lists
