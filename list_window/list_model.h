#pragma once

#include "lists/person_list.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <functional>
#include <memory>

namespace list_window {

// The list as a table: its columns, then "Codice fiscale" and "Esito". Rows to check carry a
// colour and say so in their outcome. Editing a cell computes its row again.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kToCheckRole = Qt::UserRole + 1;

    explicit ListModel(QObject *parent = nullptr);

    // The list shown; null for none. Takes it.
    void setList(std::unique_ptr<lists::PersonList> list);
    std::unique_ptr<lists::PersonList> takeList();
    const lists::PersonList *list() const { return list_.get(); }
    // What an edited row is computed with.
    void setRules(const municipality::MunicipalityList *places, std::function<QDate()> today);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    int listRow(int modelRow) const;
    int codeColumn() const;

signals:
    void countsChanged();
    // A cell changed by the user.
    void cellEdited();

private:
    std::unique_ptr<lists::PersonList> list_;
    const municipality::MunicipalityList *places_ = nullptr;
    std::function<QDate()> today_;
    bool readOnly_ = false;
};

// The filter "solo da controllare" and the sorting.
class ToCheckFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setOnlyToCheck(bool only);
    bool onlyToCheck() const { return onlyToCheck_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool onlyToCheck_ = false;
};

} // namespace list_window
