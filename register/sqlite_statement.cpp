#include "register/sqlite_statement.h"

#include "register/municipality_store.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace municipality {

void fail(int number, const QString &description) {
    throw StoreError{number, description};
}

QString quoted(const QString &name) {
    return u"'"_qs + name + u"'"_qs;
}

void failNotOpen(const QString &path) {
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

void failFromSqlite(int code, const QString &path, const QString &what) {
    switch (code & 0xff) {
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
        fail(error::ReadFailed,
             QCoreApplication::translate("message", "Errore di lettura del file %1 (%2).")
                 .arg(quoted(path), what));
    }
}

Statement::Statement(sqlite3 *db, const char *sql, const QString &path) : path_(path) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        failFromSqlite(rc, path, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

bool Statement::compiles(sqlite3 *db, const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    failFromSqlite(rc, path_, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_))));
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

void Statement::bind(int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

QString Statement::text(int column) const {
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

} // namespace municipality
