/*
 * Checks a register's SQLite tables before any row is read, and turns bad values into messages.
 * These checks cover whether a table exists, whether its fields exist, columns the register does
 * not expect, and values that are too long; a bad name record or period becomes a message text.
 * `failDamaged` and `failField` do not return, and the other checks fail through `failCorrupt` and
 * `failField`.
 */
#include "register/table_checks.h"

#include "register/municipality_store.h"
#include "register/register_values.h"

#include <QCoreApplication>

#include <algorithm>

namespace municipality {

QByteArray identifier(const QString &name) {
    QByteArray quotedName = name.toUtf8();
    // Each double quote inside the name is doubled, so `a"b` becomes `"a""b"` and the name stays
    // one identifier.
    quotedName.replace('"', "\"\"");
    return '"' + quotedName + '"';
}

QString inFile(const QString &table, const QString &path) {
    return QCoreApplication::translate("message", "%1 del file %2")
        .arg(quoted(table), quoted(path));
}

[[noreturn]] void failDamaged(const QString &path, const QString &table, qint64 row,
                              const QString &what) {
    failCorrupt(path, faultAt(what, table, row));
}

QString recordFault(const Statement &s, int name, int province, int code) {
    if (!s.isText(name))
        return notText(u"COMU_DESCR"_qs);
    if (!s.isText(province))
        return notText(u"COMU_PROV"_qs);
    if (!s.isText(code))
        return notACode();
    return placeFault(s.text(name), s.text(province), s.text(code));
}

QString periodFaultAt(const Statement &s, int from, int to, QDate &start, QDate &end) {
    if (!s.isText(from) || (!s.isNull(to) && !s.isText(to)))
        return notAnIsoDate();
    // `last` is kept as a named local because the `QStringView` passed to `periodFault` refers to
    // its text, and that text must outlive the call.
    const QString last = s.isNull(to) ? QString() : s.text(to);
    return periodFault(s.text(from), s.isNull(to) ? std::nullopt : std::optional<QStringView>(last),
                       &start, &end);
}

bool tableExists(sqlite3 *db, const QString &path, const QString &table) {
    // The table name is bound to `?1` rather than spliced into the SQL text; `step` returns true
    // when `sqlite_master` has a matching row.
    Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", path);
    exists.bind(1, table);
    return exists.step();
}

[[noreturn]] void failField(const QString &path, const QString &table, const QString &field) {
    fail(error::FieldNotFound,
         QCoreApplication::translate("message", "Impossibile trovare il campo %1 nella tabella %2.")
             .arg(quoted(field), inFile(table, path)));
}

void requireFields(sqlite3 *db, const QString &path, const QString &table,
                   std::initializer_list<const char *> fields) {
    for (const char *field : fields) {
        // The probe is compiled but never run: it compiles only when the table has that column, so
        // a missing field is found without reading any row.
        const QByteArray probe = QByteArray("SELECT ") + field + " FROM " + table.toUtf8();
        if (!Statement::compiles(db, probe.constData()))
            failField(path, table, QString::fromLatin1(field));
    }
}

namespace {

// The longest text a field of the register holds; the longest name is a fraction of it.
constexpr int kMaxValueLength = 200;

} // namespace

void requireKnownColumns(sqlite3 *db, const QString &path, const QString &table,
                         std::initializer_list<const char *> known, bool values) {
    // Unlike `table_info`, `table_xinfo` also lists hidden and generated columns; in its rows,
    // column 1 is the name and column 6 is nonzero for a hidden or generated column.
    const QByteArray info = "PRAGMA table_xinfo(" + identifier(table) + ")";
    Statement columns(db, info.constData(), path);
    QByteArray tooLong;
    while (columns.step()) {
        const QString name = columns.text(1);
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char *field) {
            // Column names are compared case-insensitively, as SQLite itself matches them.
            return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
        });
        if (!isKnown || columns.integer(6) != 0)
            failCorrupt(path, QCoreApplication::translate(
                                  "message", "la tabella %1 ha una colonna %2 che il registro "
                                             "non prevede")
                                  .arg(quoted(table), quoted(name)));
        // Builds one condition over every column, for example `length("COMU_DESCR") > 200 OR
        // length("COMU_PROV") > 200`, so all values are checked in a single scan.
        tooLong += (tooLong.isEmpty() ? "" : " OR ") + QByteArray("length(") + identifier(name) +
                   ") > " + QByteArray::number(kMaxValueLength);
    }
    // The scan is skipped when the caller asked for the columns alone, or when no column was
    // listed.
    if (tooLong.isEmpty() || !values)
        return;
    // `LIMIT 1` stops at the first offending row, and its rowid goes into the message.
    const QByteArray sql =
        "SELECT rowid FROM " + identifier(table) + " WHERE " + tooLong + " LIMIT 1";
    Statement rows(db, sql.constData(), path);
    if (rows.step())
        failDamaged(path, table, rows.integer(0),
                    QCoreApplication::translate("message", "un valore di più di %1 caratteri")
                        .arg(kMaxValueLength));
}

} // namespace municipality
