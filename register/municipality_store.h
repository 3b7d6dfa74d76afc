#pragma once

// The register "Comuni.mdb" is held in memory in one form for each job:
// - RegisterDatabase and RegisterRecordset (here): the card's completion, which seeks the table
//   Comuni by name while the clerk types.
// - MunicipalityList (municipality_list.h), read once from the same open file with its side
//   tables: every decision on a place and a day (the card's Elabora and offered places,
//   quendra-cf, the lists). The card hands its list to the list window it opens; a program
//   that opens no card reads its own. Where the file's image of the list counts
//   (register_image.h), the list is read from it rather than from the tables.

#include "register/register_values.h"
#include "register/sqlite_statement.h"

#include <QString>

#include <memory>
#include <utility>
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
constexpr int OutOfMemory = 7;        // the machine gave no room for the register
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

    // Whether the file holds an image of its name list that counts (register/register_image.h):
    // the file is then as the builder wrote and checked it, and its rows are not checked one
    // by one again.
    bool vouched() const { return vouched_; }
    const QByteArray &image() const { return image_; }
    // The image, handed over once: the database keeps no copy of it while it stays open.
    QByteArray takeImage() { return std::exchange(image_, QByteArray()); }
    // Leaves the image aside, for one that proved unsound when read: the file is then checked
    // as one without an image is, now.
    void distrustImage();

private:
    QString path_;
    Connection db_;
    bool vouched_ = false;
    QByteArray image_;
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
    // equal to or greater than key; noMatch() tells when there is none (there is no end of the
    // table apart from that).
    void seekGreaterOrEqual(const QString &key);
    bool noMatch() const { return !current_; }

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

} // namespace municipality
