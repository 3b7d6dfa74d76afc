#include "register/municipality_store.h"

#include "register/file_path.h"
#include "register/sqlite_statement.h"

#include <sqlite3.h>

namespace municipality {
namespace {

// Quotes an identifier for SQL, so that a table or index name is never read as SQL.
QByteArray identifier(const QString &name) {
    QByteArray quotedName = name.toUtf8();
    quotedName.replace('"', "\"\"");
    return '"' + quotedName + '"';
}

constexpr const char *kFields[] = {"COMU_DESCR", "COMU_PROV", "COMU_COD"};

} // namespace

QString StoreError::message() const {
    return u"Errore n° "_qs + QString::number(number) + u' ' + description;
}

// --- RegisterDatabase ---------------------------------------------------------------------------

RegisterDatabase::RegisterDatabase(const QString &path) : path_(path) {
    const files::Status info = files::status(path);
    switch (info.kind) {
    case files::Kind::Missing:
        fail(error::FileNotFound, u"Impossibile trovare il file "_qs + quoted(path) + u"."_qs);
    case files::Kind::Directory:
        fail(error::FileNotFound,
             quoted(path) + u" è una cartella, non il file del registro dei comuni."_qs);
    case files::Kind::Other:
        // A FIFO or a device would block SQLite or feed it something else.
        fail(error::FileNotFound,
             quoted(path) +
                 u" non è un file su disco: il registro dei comuni va letto da un file."_qs);
    case files::Kind::File:
        break;
    }
    if (!info.readable)
        failAccessDenied(path);
    // SQLite takes an empty file for an empty database: that is no register either.
    if (info.size == 0)
        failNotADatabase(path);

    // Read-only and never created: the register is not ours to write.
    const int rc =
        sqlite3_open_v2(files::sqlitePath(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        close();
        failFromSqlite(rc, path, QStringLiteral("open"));
    }
    sqlite3_busy_timeout(db_, 250);
    try {
        // Reads every page once, so a truncated or damaged file is caught now rather than at
        // some later key press.
        Statement check(db_, "PRAGMA quick_check(1)", path_);
        if (!check.step() || check.text(0) != u"ok")
            failCorrupt(path);
    } catch (...) {
        close();
        throw;
    }
}

RegisterDatabase::~RegisterDatabase() {
    close();
}

void RegisterDatabase::close() {
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3 *RegisterDatabase::handle() const {
    if (!db_)
        failNotOpen(path_);
    return db_;
}

// --- RegisterRecordset --------------------------------------------------------------------------

RegisterRecordset::RegisterRecordset(RegisterDatabase &database, const QString &table)
    : database_(&database), table_(table) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();

    Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", path);
    exists.bind(1, table);
    if (!exists.step())
        fail(error::TableNotFound, u"Impossibile trovare la tabella "_qs + quoted(table) +
                                       u" nel file "_qs + quoted(path) + u"."_qs);

    const QByteArray info = "PRAGMA table_info(" + identifier(table) + ")";
    Statement columns(db, info.constData(), path);
    QStringList present;
    while (columns.step())
        present << columns.text(1).toUpper();
    for (const char *field : kFields) {
        if (!present.contains(QLatin1String(field)))
            failFieldNotFound(QLatin1String(field));
    }

    const QByteArray any = "SELECT 1 FROM " + identifier(table) + " LIMIT 1";
    Statement rows(db, any.constData(), path);
    if (!rows.step())
        fail(error::EmptyTable, u"La tabella "_qs + quoted(table) + u" del file "_qs +
                                    quoted(path) + u" non contiene comuni."_qs);
}

RegisterRecordset::~RegisterRecordset() {
    close();
}

bool RegisterRecordset::isOpen() const {
    return database_ != nullptr;
}

QString RegisterRecordset::location() const {
    return quoted(table_) + u" del file "_qs + quoted(database_ ? database_->path() : QString());
}

void RegisterRecordset::failFieldNotFound(const QString &field) const {
    fail(error::FieldNotFound, u"Impossibile trovare il campo "_qs + quoted(field) +
                                   u" nella tabella "_qs + location() + u"."_qs);
}

void RegisterRecordset::setIndex(const QString &index) {
    if (!database_)
        failNotOpen();
    sqlite3 *db = database_->handle();
    const QString &path = database_->path();

    Statement exists(db,
                     "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 "
                     "AND tbl_name = ?2",
                     path);
    exists.bind(1, index);
    exists.bind(2, table_);
    if (!exists.step())
        fail(error::IndexNotFound, u"Impossibile trovare l'indice "_qs + quoted(index) +
                                       u" nella tabella "_qs + location() + u"."_qs);

    // The seek relies on the index ordering the names with case ignored.
    const auto failUnordered = [&] {
        fail(error::IndexNotFound, u"L'indice "_qs + quoted(index) + u" della tabella "_qs +
                                       location() +
                                       u" non ordina i nomi dei comuni senza distinguere le "
                                       u"maiuscole."_qs);
    };
    const QByteArray xinfo = "PRAGMA index_xinfo(" + identifier(index) + ")";
    Statement keys(db, xinfo.constData(), path);
    if (!keys.step() || keys.text(2).toUpper() != u"COMU_DESCR" ||
        keys.text(4).toUpper() != u"NOCASE" || keys.text(3) != u"0")
        failUnordered();

    // INDEXED BY makes the seek use this index or fail to prepare: never a scan of the table.
    const QByteArray sql = "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM " + identifier(table_) +
                           " INDEXED BY " + identifier(index) +
                           " WHERE COMU_DESCR COLLATE NOCASE >= ?1"
                           " ORDER BY COMU_DESCR COLLATE NOCASE LIMIT 1";
    if (!Statement::compiles(db, sql.constData()))
        failUnordered();
    seek_ = std::make_unique<Statement>(db, sql.constData(), path);
    current_.reset();
}

void RegisterRecordset::seekGreaterOrEqual(const QString &key) {
    if (!database_ || !database_->isOpen())
        failNotOpen();
    if (!seek_)
        fail(error::IndexNotFound,
             u"Nessun indice scelto per la ricerca nella tabella "_qs + location() + u"."_qs);
    current_.reset();
    seek_->reset();
    seek_->bind(1, key);
    // Reset however the step ends: no read lock is held between key presses.
    struct Reset {
        Statement &statement;
        ~Reset() { statement.reset(); }
    } const reset{*seek_};
    if (seek_->step())
        current_ = std::make_unique<Record>(Record{seek_->text(0), seek_->text(1), seek_->text(2)});
}

QString RegisterRecordset::field(const QString &name) const {
    if (!database_)
        failNotOpen();
    if (!current_)
        fail(error::NoCurrentRecord,
             u"Nessun comune corrente nella tabella "_qs + location() + u"."_qs);
    const QString upper = name.toUpper();
    if (upper == u"COMU_DESCR")
        return current_->descr;
    if (upper == u"COMU_PROV")
        return current_->prov;
    if (upper == u"COMU_COD")
        return current_->cod;
    failFieldNotFound(name);
}

void RegisterRecordset::close() {
    seek_.reset();
    current_.reset();
    database_ = nullptr;
}

} // namespace municipality
