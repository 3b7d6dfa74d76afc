#pragma once

#include <QString>

#include <memory>

struct sqlite3;

namespace municipality {

class Statement;

// The register file beside the programs, its table of municipalities and the table's index on
// the name: what both the window and quendra-cf open.
inline const QString kRegisterFile = QStringLiteral("Comuni.mdb");
inline const QString kTable = QStringLiteral("Comuni");
inline const QString kNameIndex = QStringLiteral("COMU_DESCR");

// A failure of the register, as the user sees it: a number and an Italian description that
// names the file. Thrown by every operation below.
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

    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString &path() const { return path_; }
    sqlite3 *handle() const; // throws NotOpen when closed

private:
    QString path_;
    sqlite3 *db_ = nullptr;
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

    // A field of the current record as text: COMU_DESCR, COMU_PROV or COMU_COD.
    QString field(const QString &name) const;

    void close();
    bool isOpen() const;

private:
    struct Record {
        QString descr, prov, cod;
    };
    QString location() const;
    [[noreturn]] void failFieldNotFound(const QString &field) const;

    RegisterDatabase *database_ = nullptr;
    QString table_;
    std::unique_ptr<Statement> seek_;
    std::unique_ptr<Record> current_;
};

} // namespace municipality
