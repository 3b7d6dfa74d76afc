/*
 * Wraps SQLite connections and prepared statements so that every failure leaves as a thrown
 * StoreError with a number and an Italian text naming the file. failFromSqlite maps an SQLite
 * result code onto those errors. Connection and Statement call it with SQLite's own message and
 * with whether the database is writable, which picks between the write and read failure. A
 * Statement takes its handle and path from an open Connection, and handle() throws NotOpen when
 * there is none.
 */
#include "register/sqlite_statement.h"

#include "app/file_path.h"
#include "register/municipality_store.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <utility>

namespace municipality {

void fail(int number, const QString &description) {
    throw StoreError{number, description};
}

QString quoted(const QString &name) {
    return u"'"_qs + name + u"'"_qs;
}

void failNotOpen(const QString &path) {
    // With no path known, the message leaves out the file name instead of showing empty quotes.
    if (path.isEmpty())
        fail(error::NotOpen,
             QCoreApplication::translate("message", "Il registro dei comuni non è aperto."));
    fail(error::NotOpen,
         QCoreApplication::translate("message", "Il registro dei comuni %1 non è aperto.")
             .arg(quoted(path)));
}

void failAccessDenied(const QString &path) {
    fail(error::AccessDenied,
         QCoreApplication::translate("message", "Impossibile aprire il file %1: accesso negato.")
             .arg(quoted(path)));
}

void failNotADatabase(const QString &path) {
    fail(error::NotADatabase,
         QCoreApplication::translate("message",
                                     "Il file %1 non è un database del registro dei comuni.")
             .arg(quoted(path)));
}

void failCorrupt(const QString &path, const QString &what) {
    fail(error::Corrupt,
         what.isEmpty()
             ? QCoreApplication::translate("message", "Il file %1 è danneggiato.").arg(quoted(path))
             : QCoreApplication::translate("message", "Il file %1 è danneggiato: %2.")
                   .arg(quoted(path), what));
}

void failOutOfMemory() {
    fail(error::OutOfMemory, QCoreApplication::translate("message", "Memoria esaurita."));
}

void failFromSqlite(int code, const QString &path, const QString &what, bool writing) {
    // Masking keeps the primary code of an extended one: 517, a busy result with extra bits,
    // becomes 5, SQLITE_BUSY, and reports Locked. No case needs a break, because every call here
    // throws.
    switch (code & 0xff) {
    case SQLITE_NOMEM:
        failOutOfMemory();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail(error::Locked,
             QCoreApplication::translate(
                 "message", "Il file %1 è bloccato da un altro processo; riprovare più tardi.")
                 .arg(quoted(path)));
    case SQLITE_NOTADB:
        failNotADatabase(path);
    case SQLITE_CORRUPT:
        failCorrupt(path);
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        failAccessDenied(path);
    default:
        // Any other code is a write failure when the caller says so, otherwise a read failure;
        // what carries SQLite's own text.
        if (writing)
            fail(error::WriteFailed,
                 QCoreApplication::translate("message", "Errore di scrittura del file %1 (%2).")
                     .arg(quoted(path), what));
        fail(error::ReadFailed,
             QCoreApplication::translate("message", "Errore di lettura del file %1 (%2).")
                 .arg(quoted(path), what));
    }
}

namespace {

QString errorText(sqlite3 *db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool isWritable(sqlite3 *db) {
    // sqlite3_db_readonly gives 0 only for a main database open for writing; 1 or -1 count as not
    // writable.
    return sqlite3_db_readonly(db, "main") == 0;
}

// The file name as an SQLite URI that opens it immutable; the characters a URI gives a meaning
// to are escaped, every other byte goes to the system as it is.
QByteArray immutableUri(const QByteArray &file) {
    QByteArray uri = file.startsWith('/') ? "file://" : "file:";
    for (const char c : file) {
        if (c == '%' || c == '?' || c == '#')
            uri +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

} // namespace

// --- Connection ---------------------------------------------------------------------------------

Connection Connection::openReadOnly(const QString &path) {
    sqlite3 *db = nullptr;
    // A connection serves one thread at a time (each load opens its own), so SQLite's own
    // locking on every call is only cost: a tenth of a start.
    const int rc =
        sqlite3_open_v2(immutableUri(files::sqlitePath(path)).constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is wrapped before rc is checked, so that a handle SQLite returned alongside an
    // error is closed when failFromSqlite throws.
    Connection connection(path, db);
    if (rc != SQLITE_OK)
        failFromSqlite(rc, path, QStringLiteral("open"));
    // A busy database is retried for up to 250 ms before SQLITE_BUSY is returned.
    sqlite3_busy_timeout(db, 250);
    return connection;
}

Connection Connection::create(const QString &path) {
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(files::sqlitePath(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection(path, db);
    if (rc != SQLITE_OK)
        failFromSqlite(rc, path, errorText(db), true);
    return connection;
}

Connection::~Connection() {
    close();
}

Connection::Connection(Connection &&other) noexcept
    : path_(std::move(other.path_)), db_(std::exchange(other.db_, nullptr)) {}

Connection &Connection::operator=(Connection &&other) noexcept {
    if (this != &other) {
        // The handle this object held is closed before it takes the other's, so that handle is not
        // leaked; the other is left closed.
        close();
        path_ = std::move(other.path_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void Connection::close() {
    if (db_)
        sqlite3_close_v2(db_);
    // Clearing db_ makes a second close, or the destructor after close, do nothing.
    db_ = nullptr;
}

sqlite3 *Connection::handle() const {
    // A default-constructed or moved-from Connection reaches this and throws.
    if (!db_)
        failNotOpen(path_);
    return db_;
}

void Connection::exec(const char *script) {
    sqlite3 *db = handle();
    char *message = nullptr;
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    // sqlite3_exec's own message is preferred; it is allocated by SQLite and freed by sqlite3_free
    // before the throw.
    const QString text = message ? QString::fromUtf8(message) : errorText(db);
    sqlite3_free(message);
    failFromSqlite(rc, path_, text, isWritable(db));
}

// --- Statement ----------------------------------------------------------------------------------

Statement::Statement(const Connection &connection, const char *sql)
    : Statement(connection.handle(), sql, connection.path()) {}

Statement::Statement(sqlite3 *db, const char *sql, const QString &path) : path_(path) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // A constructor that throws runs no destructor, so the statement is finalized here;
        // prepare leaves stmt_ null on failure, and finalizing null does nothing.
        sqlite3_finalize(stmt_);
        failFromSqlite(rc, path, errorText(db), isWritable(db));
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

bool Statement::compiles(sqlite3 *db, const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // The statement is only compiled, never run, and is finalized whether or not it compiled.
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any result other than a row or the end becomes a StoreError, so a caller's loop on step()
    // ends either normally or by exception.
    sqlite3 *db = sqlite3_db_handle(stmt_);
    failFromSqlite(rc, path_, errorText(db), isWritable(db));
}

void Statement::run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3 *db = sqlite3_db_handle(stmt_);
    if (rc != SQLITE_DONE)
        failFromSqlite(rc, path_, errorText(db), isWritable(db));
    // Reset and clearing run only after success, leaving the statement ready for the next bind and
    // run.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

void Statement::bind(int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this method
    // returns.
    sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

void Statement::bind(int index, qint64 number) {
    sqlite3_bind_int64(stmt_, index, number);
}

void Statement::bindBlob(int index, const QByteArray &bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

QString Statement::text(int column) const {
    // The text is fetched before its size so that sqlite3_column_bytes counts the UTF-8 form; a
    // NULL column gives a null pointer and size 0, an empty QString.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool Statement::isText(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

bool Statement::isInteger(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

int Statement::integer(int column) const {
    return sqlite3_column_int(stmt_, column);
}

qint64 Statement::integer64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isBlob(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_BLOB;
}

QByteArray Statement::blob(int column) const {
    const void *data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // A zero-length blob can come back as a null pointer, which is also read as an empty
    // QByteArray.
    return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

} // namespace municipality
