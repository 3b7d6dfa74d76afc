/*
 * Presents a PersonList as a flat table: the list's own columns up to codeColumn, then two
 * computed columns, the code and the outcome. Model rows start at the list's firstPersonRow, and
 * listRow maps each view row back to the sheet row that the list's methods take. Edits go through
 * setCell, using the places and date given by setRules. Each change of list or cell emits
 * countsChanged for the window's summary. ToCheckFilter sits on top and, when asked, keeps only
 * the rows whose kToCheckRole is true.
 */
#include "list_window/list_model.h"

#include "lists/sheet_files.h"

#include <QBrush>
#include <QColor>

namespace list_window {
ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent) {}

// The swap is reset-wrapped so that views drop every index into the old list before the assignment
// destroys it.
void ListModel::setList(std::unique_ptr<lists::PersonList> list) {
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
    emit countsChanged();
}

// Hands the list out and leaves the model empty. The window does this while a job recomputes the
// list, and setList gives it back afterwards.
std::unique_ptr<lists::PersonList> ListModel::takeList() {
    beginResetModel();
    std::unique_ptr<lists::PersonList> list = std::move(list_);
    endResetModel();
    return list;
}

void ListModel::setRules(const municipality::MunicipalityList *places,
                         std::function<QDate()> today) {
    places_ = places;
    today_ = std::move(today);
}

int ListModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !list_)
        return 0;
    // Header rows above firstPersonRow are not shown. max guards against a sheet shorter than
    // that: a 1-row sheet with firstPersonRow 2 gives 0, not -1.
    return std::max(0, list_->cells().rowCount() - list_->firstPersonRow());
}

int ListModel::codeColumn() const {
    // At least 1, even for a list with no used columns. With usedColumns 5, the code sits at
    // column 5 and the outcome at 6, making 7 columns in all.
    return list_ ? std::max(list_->usedColumns(), 1) : 0;
}

int ListModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid() || !list_)
        return 0;
    return codeColumn() + 2;
}

int ListModel::listRow(int modelRow) const {
    return list_ ? modelRow + list_->firstPersonRow() : -1;
}

QVariant ListModel::data(const QModelIndex &index, int role) const {
    if (!list_ || !index.isValid())
        return {};
    const int row = listRow(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column < codeColumn())
            return list_->cells().cell(row, column).toString();
        if (column == codeColumn())
            return list_->codeText(row);
        // Only the displayed text names a skipped row. EditRole returns the outcome as the list
        // holds it.
        if (role == Qt::DisplayRole && list_->verdictKind(row) == lists::Verdict::Skipped)
            return tr("saltata: né cognome, né nome, né data"); // the saved file leaves it blank
        return list_->outcome(row);
    case Qt::BackgroundRole:
        // The colour repeats what the outcome's text says.
        switch (list_->verdictKind(row)) {
        case lists::Verdict::Refused:
            return QBrush(QColor(0xFF, 0xD6, 0xD6));
        case lists::Verdict::Different:
            return QBrush(QColor(0xFF, 0xE8, 0xB8));
        default:
            if (list_->hasNotice(row))
                return QBrush(QColor(0xFF, 0xF5, 0xB0));
            return {};
        }
    case Qt::ForegroundRole:
        // Rows to check are tested first, so they get the dark text even when they are also
        // skipped.
        if (list_->toCheck(row))
            return QBrush(QColor(0x20, 0x20, 0x20));
        if (list_->verdictKind(row) == lists::Verdict::Skipped)
            return QBrush(QColor(0x59, 0x59, 0x59)); // grey, 7:1 on white
        return {};
    case kToCheckRole:
        return list_->toCheck(row);
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !list_)
        return {};
    if (orientation == Qt::Vertical)
        return listRow(section) + 1; // the row's number in the sheet
    if (section == codeColumn())
        return tr("Codice fiscale (Quendra)");
    if (section == codeColumn() + 1)
        return tr("Esito (Quendra)");
    // A blank or whitespace-only header falls back to the column's letters.
    const QString header = list_->headerText(section).trimmed();
    return header.isEmpty() ? lists::columnLetters(section) : header;
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the list's own columns are editable, because the code and outcome are computed. Nothing
    // is editable while readOnly_ is set.
    if (index.isValid() && index.column() < codeColumn() && !readOnly_)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Without places_ from setRules an edited row could not be recomputed, so the edit is refused.
    if (!list_ || !places_ || role != Qt::EditRole || !index.isValid() ||
        index.column() >= codeColumn() || readOnly_)
        return false;
    const int row = listRow(index.row());
    // When today_ is empty, an invalid QDate is passed instead.
    list_->setCell(row, index.column(), value.toString(), *places_, today_ ? today_() : QDate());
    // The whole row is signalled, not just the cell, because the edit recomputes the row's code
    // and outcome columns too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit countsChanged();
    emit cellEdited();
    return true;
}

void ToCheckFilter::setOnlyToCheck(bool only) {
    onlyToCheck_ = only;
    // invalidateFilter runs filterAcceptsRow again for every source row.
    invalidateFilter();
}

bool ToCheckFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
    if (!onlyToCheck_)
        return true;
    // Column 0 is enough because kToCheckRole depends only on the row.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(ListModel::kToCheckRole).toBool();
}

} // namespace list_window
