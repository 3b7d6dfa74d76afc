#pragma once

#include "register/register_values.h"
#include "register/sqlite_statement.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace municipality {

// The register's table of municipalities and the table's index on the name: what both the
// window and quendra-cf open.
inline const QString kTable = QStringLiteral("Comuni");
inline const QString kNameIndex = QStringLiteral("COMU_DESCR");

// A failure of the register, as the user sees it: a number and a description in the program's
// language that names the file. Thrown by every operation below.
struct StoreError {
    int number = 0;
    QString description;

    // "Errore n° 3024 Impossibile trovare il file '...'.": the words both programs show.
    QString message() const;
};

// Numbers of the failures the store reports.
namespace error {
constexpr int NotOpen = 91;           // the register was never opened (or is closed)
constexpr int NoCurrentRecord = 3021; // field read with no record at or after the key
constexpr int FileNotFound = 3024;
constexpr int Corrupt = 3049;
constexpr int AccessDenied = 3051;
constexpr int Locked = 3260;
constexpr int TableNotFound = 3078;
constexpr int EmptyTable = 3120;
constexpr int FieldNotFound = 3265;
constexpr int NotADatabase = 3343;
constexpr int IndexNotFound = 3800;
constexpr int ReadFailed = 3197;
constexpr int WriteFailed = 3026; // only the builder writes a register
} // namespace error

// The register's database file, opened read-only: the program never writes it and never
// creates it. Closing happens on close() or when the object goes.
class RegisterDatabase {
public:
    // Opens "path" and checks that it is a readable, sound SQLite database.
    explicit RegisterDatabase(const QString &path);
    ~RegisterDatabase();
    RegisterDatabase(const RegisterDatabase &) = delete;
    RegisterDatabase &operator=(const RegisterDatabase &) = delete;

    void close() { db_.close(); }
    bool isOpen() const { return db_.isOpen(); }
    const QString &path() const { return path_; }
    sqlite3 *handle() const; // throws NotOpen when closed

private:
    QString path_;
    Connection db_;
};

// A table recordset over one table of the register, with an index to seek on.
// It must not outlive its database.
class RegisterRecordset {
public:
    // Opens the table; it must hold the fields COMU_DESCR, COMU_PROV and COMU_COD and at least
    // one row.
    RegisterRecordset(RegisterDatabase &database, const QString &table);
    ~RegisterRecordset();
    RegisterRecordset(const RegisterRecordset &) = delete;
    RegisterRecordset &operator=(const RegisterRecordset &) = delete;

    // Selects the index to seek on; it must exist on this table, on COMU_DESCR.
    void setIndex(const QString &index);

    // Places the recordset on the first record, in index order (case ignored), whose name is
    // equal to or greater than key; noMatch() and eof() tell when there is none.
    void seekGreaterOrEqual(const QString &key);
    bool noMatch() const { return !current_; }
    bool eof() const { return !current_; }

    // Places the recordset on a record whose name begins with prefix (case ignored): the first
    // of today's names in index order, else the first older one. noMatch() when no name does.
    void seekPrefix(const QString &prefix);

    // Province and code under which a municipality bore exactly this name (case ignored): the
    // table's records, today's first, then each period of the register's name history, latest
    // first. Empty when no municipality had the name.
    struct NamedPlace {
        QString province;
        QString code;
        friend bool operator==(const NamedPlace &, const NamedPlace &) = default;
    };
    std::vector<NamedPlace> placesNamed(const QString &name) const;

    // A field of the current record as text: COMU_DESCR, COMU_PROV or COMU_COD.
    QString field(const QString &name) const;

    void close();
    bool isOpen() const;

private:
    struct Record {
        QString descr, prov, cod;
    };
    QString location() const;

    RegisterDatabase *database_ = nullptr;
    QString table_;
    std::unique_ptr<Statement> seek_;
    std::unique_ptr<Statement> seekPrefix_;
    std::unique_ptr<Record> current_;
};

// One period in which a cadastral code was valid; `to` is null while it still is.
struct ValidityInterval {
    QDate from;
    QDate to;
    bool contains(QDate day) const { return day >= from && (to.isNull() || day <= to); }
};
// What some periods span: their first day, their last, and whether one of them still runs.
struct ValiditySpan {
    QDate first;
    QDate last;
    bool open = false;
    void add(const ValidityInterval &period) {
        if (first.isNull() || period.from < first)
            first = period.from;
        if (period.to.isNull())
            open = true;
        else if (last.isNull() || period.to > last)
            last = period.to;
    }
    bool before(QDate day) const { return first.isValid() && day < first; }
    bool after(QDate day) const { return !open && last.isValid() && day > last; }
};
// The periods of each code, in date order. A code without periods has unknown validity.
using ValidityTable = QHash<QString, std::vector<ValidityInterval>>;

// The table Validita, checked. A register without it (an older one) gives an empty table: every
// code's validity is then unknown, which is never a reason to refuse one.
ValidityTable readValidity(RegisterDatabase &database);

// The name a code had in one period, as a person writes it (no homonym label).
struct DatedName {
    QString name;
    QString otherName; // in the second official language, or empty
    QString province;
    QDate from;
    QDate to; // null while still valid
    bool contains(QDate day) const { return day >= from && (to.isNull() || day <= to); }
};
// The names of each code, in date order. A register without them (an older one, or a code
// with no history such as a foreign state) gives none.
using NameHistory = QHash<QString, std::vector<DatedName>>;

// The table Denominazioni, checked; empty when the register has none.
NameHistory readNameHistory(RegisterDatabase &database);

// The date the register is current to, from the table Registro; nothing when the register has
// no such table (an older one).
std::optional<QDate> readUpdatedOn(RegisterDatabase &database);

} // namespace municipality
