#pragma once

// The register's own thin layer over the SQLite C API, shared by the store, the name list and
// the builder's writer, so that all report a failure of the file with the same number and text.

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace municipality {

// Throws a StoreError.
[[noreturn]] void fail(int number, const QString &description);

// A name in the quotes the store's messages put around files, tables, fields and indexes.
QString quoted(const QString &name);

// The failures that more than one place reports, each with its number and text.
[[noreturn]] void failNotOpen(const QString &path = {});
[[noreturn]] void failAccessDenied(const QString &path);
[[noreturn]] void failNotADatabase(const QString &path);
// The machine could not give the room the register needs.
[[noreturn]] void failOutOfMemory();
// "what" says what is damaged, where the store knows it.
[[noreturn]] void failCorrupt(const QString &path, const QString &what = {});

// Throws the StoreError that an SQLite result code stands for, naming the file; "writing" when
// the failure came while the file was being written rather than read.
[[noreturn]] void failFromSqlite(int code, const QString &path, const QString &what,
                                 bool writing = false);

// An SQLite database that closes itself; every failure throws a StoreError.
class Connection {
public:
    Connection() = default; // closed
    ~Connection();
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Read-only and immutable: SQLite neither locks the file nor reads or creates anything
    // beside it.
    static Connection openReadOnly(const QString &path);
    // Opens path for writing, creating the file when it is not there.
    static Connection create(const QString &path);

    // Runs a script of statements that return no rows.
    void exec(const char *script);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString &path() const { return path_; }
    sqlite3 *handle() const; // throws NotOpen when closed

private:
    Connection(const QString &path, sqlite3 *db) : path_(path), db_(db) {}
    QString path_;
    sqlite3 *db_ = nullptr;
};

// A prepared statement that finalizes itself; every failure throws a StoreError.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql, const QString &path);
    Statement(const Connection &connection, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Whether sql compiles on db (a column or table that is not there makes it fail).
    static bool compiles(sqlite3 *db, const char *sql);

    // True while there is a row.
    bool step();
    // Back to before the first row, bindings kept; releases the statement's read lock.
    void reset();
    void bind(int index, const QString &text);
    // Steps a statement that returns no rows to its end, then resets it and clears its bindings
    // for the next.
    void run();
    QString text(int column) const;
    bool isNull(int column) const;
    bool isText(int column) const; // stored as text: not NULL, a number or a blob
    bool isInteger(int column) const;
    int integer(int column) const;
    qint64 integer64(int column) const;
    bool isBlob(int column) const;
    QByteArray blob(int column) const;
    // Binds a number or a blob, for the builder's writes.
    void bind(int index, qint64 number);
    void bindBlob(int index, const QByteArray &bytes);

private:
    sqlite3_stmt *stmt_ = nullptr;
    QString path_;
};

} // namespace municipality
