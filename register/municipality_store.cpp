#include "register/municipality_store.h"

#include "app/file_path.h"
#include "register/register_image.h"
#include "register/sqlite_statement.h"
#include "register/table_checks.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <new>

namespace municipality {
namespace {

constexpr const char *kFields[] = {"COMU_DESCR", "COMU_PROV", "COMU_COD"};

// A yes-or-no field: 0 or 1, written as text or as a number.
QString flagFaultAt(const Statement &s, int column, const char *field) {
    const QString name = QLatin1String(field);
    if (!s.isText(column) && !s.isInteger(column))
        return flagFault(u"", name);
    return flagFault(s.text(column), name);
}

// The register's optional yes-or-no fields of Comuni.
constexpr const char *kFlagFields[] = {"COMU_ATTIVO", "COMU_ALTRA_LINGUA", "COMU_PRINCIPALE"};

// Reads every page once, so a truncated or damaged file is caught now rather than at some
// later key press.
void checkPages(sqlite3 *db, const QString &path) {
    Statement check(db, "PRAGMA quick_check(1)", path);
    if (!check.step() || check.text(0) != u"ok")
        failCorrupt(path);
}

// The file's image where it counts: one row of the table, of this format, stamped with the
// file's change counter, of its checksum. Empty otherwise, a failure to read it included: the
// file is then checked whole, which tells a damaged one.
QByteArray vouchedImage(sqlite3 *db, const QString &path) {
    const char *const stampSql = "SELECT FORMATO, CONTATORE, SOMMA, length(DATI), rowid,"
                                 " typeof(DATI) = 'blob' FROM Indice";
    try {
        if (!Statement::compiles(db, stampSql))
            return {};
        const std::optional<std::uint32_t> counter = image::changeCounter(db);
        if (!counter)
            return {};
        Statement stamp(db, stampSql, path);
        if (!stamp.step())
            return {};
        for (const int column : {0, 1, 2, 3, 4, 5})
            if (!stamp.isInteger(column))
                return {};
        const qint64 size = stamp.integer64(3);
        if (stamp.integer64(0) != image::kFormat || stamp.integer64(1) != qint64(*counter) ||
            stamp.integer(5) != 1 || size <= 0 || size > image::kMaxSize)
            return {};
        const auto sum = std::uint64_t(stamp.integer64(2));
        const qint64 row = stamp.integer64(4);
        if (stamp.step())
            return {};
        // Read straight into its room, without a copy of SQLite's own between.
        sqlite3_blob *blob = nullptr;
        QByteArray bytes;
        if (sqlite3_blob_open(db, "main", "Indice", "DATI", row, 0, &blob) == SQLITE_OK &&
            sqlite3_blob_bytes(blob) == size) {
            bytes.resize(size);
            if (sqlite3_blob_read(blob, bytes.data(), int(size), 0) != SQLITE_OK)
                bytes.clear();
        }
        sqlite3_blob_close(blob);
        if (bytes.isEmpty() || image::checksum(bytes) != sum)
            return {};
        return bytes;
    } catch (const StoreError &) {
        return {};
    }
}

} // namespace

QString StoreError::message() const {
    return QCoreApplication::translate("message", "Errore n° %1 %2")
        .arg(QString::number(number), description);
}

// --- RegisterDatabase ---------------------------------------------------------------------------

// A register the machine has no room for fails as a register, not as the program.
RegisterDatabase::RegisterDatabase(const QString &path) try : path_(path) {
    const files::Status info = files::status(path);
    switch (info.kind) {
    case files::Kind::Missing:
        fail(error::FileNotFound,
             QCoreApplication::translate("message", "Impossibile trovare il file %1.")
                 .arg(quoted(path)));
    case files::Kind::Directory:
        fail(error::FileNotFound,
             QCoreApplication::translate("message",
                                         "%1 è una cartella, non il file del registro dei comuni.")
                 .arg(quoted(path)));
    case files::Kind::Other:
        // A FIFO or a device would block SQLite or feed it something else.
        fail(error::FileNotFound,
             QCoreApplication::translate(
                 "message", "%1 non è un file su disco: il registro dei comuni va letto da "
                            "un file.")
                 .arg(quoted(path)));
    case files::Kind::File:
        break;
    }
    if (!info.readable)
        failAccessDenied(path);
    // SQLite takes an empty file for an empty database: that is no register either.
    if (info.size == 0)
        failNotADatabase(path);

    // Read-only and never created: the register is not ours to write. Immutable, too: an update
    // replaces the file whole and never writes into it, so SQLite neither locks it nor reads or
    // creates anything beside it (a stray -wal or -journal would otherwise be applied to it, and
    // a -shm made in a folder that may be read-only).
    db_ = Connection::openReadOnly(path);
    image_ = vouchedImage(db_.handle(), path);
    vouched_ = !image_.isEmpty();
    if (!vouched_)
        checkPages(db_.handle(), path);
} catch (const std::bad_alloc &) {
    failOutOfMemory();
}

void RegisterDatabase::distrustImage() {
    if (!vouched_)
        return;
    vouched_ = false;
    image_.clear();
    checkPages(handle(), path_);
}

RegisterDatabase::~RegisterDatabase() = default;

sqlite3 *RegisterDatabase::handle() const {
    return db_.handle();
}

// --- RegisterRecordset --------------------------------------------------------------------------

RegisterRecordset::RegisterRecordset(RegisterDatabase &database, const QString &table)
    : database_(&database), table_(table) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();

    if (!tableExists(db, path, table))
        fail(error::TableNotFound, QCoreApplication::translate(
                                       "message", "Impossibile trovare la tabella %1 nel file %2.")
                                       .arg(quoted(table), quoted(path)));

    const QByteArray info = "PRAGMA table_info(" + identifier(table) + ")";
    Statement columns(db, info.constData(), path);
    QStringList present;
    while (columns.step())
        present << columns.text(1).toUpper();
    for (const char *field : kFields) {
        if (!present.contains(QLatin1String(field)))
            failField(path, table, QLatin1String(field));
    }
    // A file the image vouches for had every value checked when the builder wrote it.
    const bool everyValue = !database.vouched();
    requireKnownColumns(db, path, table,
                        {"COMU_DESCR", "COMU_PROV", "COMU_COD", "COMU_ATTIVO", "COMU_ALTRA_LINGUA",
                         "COMU_PRINCIPALE"},
                        everyValue);

    const QByteArray any = "SELECT 1 FROM " + identifier(table) + " LIMIT 1";
    Statement rows(db, any.constData(), path);
    if (!rows.step())
        fail(error::EmptyTable,
             QCoreApplication::translate("message", "La tabella %1 non contiene comuni.")
                 .arg(inFile(table, path)));

    // Every record once, now: a damaged one is reported at start-up, not typed into a field.
    if (!everyValue)
        return;
    QByteArray all = "SELECT rowid, COMU_DESCR, COMU_PROV, COMU_COD";
    std::vector<const char *> flags;
    for (const char *flag : kFlagFields)
        if (present.contains(QLatin1String(flag))) {
            all += QByteArray(", ") + flag;
            flags.push_back(flag);
        }
    all += " FROM " + identifier(table);
    Statement records(db, all.constData(), path);
    while (records.step()) {
        QString fault = recordFault(records, 1, 2, 3);
        for (std::size_t i = 0; i < flags.size() && fault.isEmpty(); ++i)
            fault = flagFaultAt(records, int(4 + i), flags[i]);
        if (!fault.isEmpty())
            failDamaged(path, table, records.integer(0), fault);
    }
}

RegisterRecordset::~RegisterRecordset() {
    close();
}

bool RegisterRecordset::isOpen() const {
    return database_ != nullptr;
}

QString RegisterRecordset::location() const {
    return inFile(table_, database_ ? database_->path() : QString());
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
        fail(error::IndexNotFound,
             QCoreApplication::translate("message",
                                         "Impossibile trovare l'indice %1 nella tabella %2.")
                 .arg(quoted(index), location()));

    // The seek relies on the index ordering the names with case ignored.
    const auto failUnordered = [&] {
        fail(error::IndexNotFound,
             QCoreApplication::translate(
                 "message", "L'indice %1 della tabella %2 non ordina i nomi dei comuni "
                            "senza distinguere le maiuscole.")
                 .arg(quoted(index), location()));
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

    // Today's names first where the table tells them (an older register does not).
    const QByteArray activeColumn = "SELECT COMU_ATTIVO FROM " + identifier(table_) + " LIMIT 1";
    const QByteArray today =
        Statement::compiles(db, activeColumn.constData()) ? "COMU_ATTIVO = '1'" : "0";
    const QByteArray prefixSql =
        "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM " + identifier(table_) + " INDEXED BY " +
        identifier(index) +
        " WHERE COMU_DESCR COLLATE NOCASE >= ?1 AND COMU_DESCR COLLATE NOCASE < ?2"
        " ORDER BY " +
        today + " DESC, COMU_DESCR COLLATE NOCASE LIMIT 1";
    seekPrefix_ = std::make_unique<Statement>(db, prefixSql.constData(), path);
    current_.reset();
}

void RegisterRecordset::seekGreaterOrEqual(const QString &key) {
    if (!database_ || !database_->isOpen())
        failNotOpen();
    if (!seek_)
        fail(error::IndexNotFound,
             QCoreApplication::translate("message",
                                         "Nessun indice scelto per la ricerca nella tabella %1.")
                 .arg(location()));
    current_.reset();
    seek_->reset();
    seek_->bind(1, key);
    // Reset however the step ends: no read lock is held between key presses.
    struct Reset {
        Statement &statement;
        ~Reset() { statement.reset(); }
    } const reset{*seek_};
    if (seek_->step()) {
        // Checked again: the check at opening is the one that counts, this one costs nothing.
        if (const QString fault = recordFault(*seek_, 0, 1, 2); !fault.isEmpty())
            failCorrupt(database_->path(),
                        QCoreApplication::translate("message", "%1 nella tabella %2")
                            .arg(fault, quoted(table_)));
        current_ = std::make_unique<Record>(Record{seek_->text(0), seek_->text(1), seek_->text(2)});
    }
}

void RegisterRecordset::seekPrefix(const QString &prefix) {
    if (!database_ || !database_->isOpen())
        failNotOpen();
    if (!seekPrefix_)
        fail(error::IndexNotFound,
             QCoreApplication::translate("message",
                                         "Nessun indice scelto per la ricerca nella tabella %1.")
                 .arg(location()));
    current_.reset();
    if (prefix.isEmpty())
        return;
    // The names that begin with the prefix lie between it and the prefix with its last
    // character raised by one, compared as the index compares (ASCII letters in lower case).
    QString bound = prefix.toLower();
    if (bound.back().unicode() < 0xFFFF)
        bound.back() = QChar(bound.back().unicode() + 1);
    seekPrefix_->reset();
    seekPrefix_->bind(1, prefix);
    seekPrefix_->bind(2, bound);
    struct Reset {
        Statement &statement;
        ~Reset() { statement.reset(); }
    } const reset{*seekPrefix_};
    if (seekPrefix_->step()) {
        if (const QString fault = recordFault(*seekPrefix_, 0, 1, 2); !fault.isEmpty())
            failCorrupt(database_->path(),
                        QCoreApplication::translate("message", "%1 nella tabella %2")
                            .arg(fault, quoted(table_)));
        current_ = std::make_unique<Record>(
            Record{seekPrefix_->text(0), seekPrefix_->text(1), seekPrefix_->text(2)});
    }
}

std::vector<RegisterRecordset::NamedPlace>
RegisterRecordset::placesNamed(const QString &name) const {
    if (!database_ || !database_->isOpen())
        failNotOpen();
    sqlite3 *db = database_->handle();
    const QString &path = database_->path();
    std::vector<NamedPlace> places;
    const auto add = [&](Statement &rows, const QString &table) {
        while (rows.step()) {
            if (const QString fault = recordFault(rows, 0, 1, 2); !fault.isEmpty())
                failCorrupt(path, QCoreApplication::translate("message", "%1 nella tabella %2")
                                      .arg(fault, quoted(table)));
            const NamedPlace place{rows.text(1), rows.text(2)};
            if (std::find(places.begin(), places.end(), place) == places.end())
                places.push_back(place);
        }
    };
    const QByteArray activeColumn = "SELECT COMU_ATTIVO FROM " + identifier(table_) + " LIMIT 1";
    const QByteArray today =
        Statement::compiles(db, activeColumn.constData()) ? "COMU_ATTIVO = '1'" : "0";
    const QByteArray own = "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM " + identifier(table_) +
                           " WHERE COMU_DESCR = ?1 COLLATE NOCASE ORDER BY " + today + " DESC";
    Statement current(db, own.constData(), path);
    current.bind(1, name);
    add(current, table_);
    const QString history = u"Denominazioni"_qs;
    if (tableExists(db, path, history)) {
        Statement dated(db,
                        "SELECT COMU_DESCR, COMU_PROV, COMU_COD FROM Denominazioni"
                        " WHERE COMU_DESCR = ?1 COLLATE NOCASE"
                        " OR COMU_ALTRA_DESCR = ?1 COLLATE NOCASE"
                        " ORDER BY VALIDO_AL IS NOT NULL, VALIDO_DAL DESC",
                        path);
        dated.bind(1, name);
        add(dated, history);
    }
    return places;
}

QString RegisterRecordset::field(const QString &name) const {
    if (!database_)
        failNotOpen();
    if (!current_)
        fail(error::NoCurrentRecord,
             QCoreApplication::translate("message", "Nessun comune corrente nella tabella %1.")
                 .arg(location()));
    const QString upper = name.toUpper();
    if (upper == u"COMU_DESCR")
        return current_->descr;
    if (upper == u"COMU_PROV")
        return current_->prov;
    if (upper == u"COMU_COD")
        return current_->cod;
    failField(database_->path(), table_, name);
}

void RegisterRecordset::close() {
    seek_.reset();
    seekPrefix_.reset();
    current_.reset();
    database_ = nullptr;
}

} // namespace municipality
