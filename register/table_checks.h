#pragma once

// The checks of a register's tables that both the store (Comuni) and the name list (Validita,
// Denominazioni, Registro) make before they read a row: each failure throws the StoreError of a
// damaged or unusable file.

#include "register/sqlite_statement.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <initializer_list>

namespace municipality {

// Quotes an identifier for SQL, so that a table or index name is never read as SQL.
QByteArray identifier(const QString &name);

// "'Comuni' del file 'x.mdb'": a table where the messages name it.
QString inFile(const QString &table, const QString &path);

// A value the register must not hold: the file is damaged, whatever SQLite thinks of it.
[[noreturn]] void failDamaged(const QString &path, const QString &table, qint64 row,
                              const QString &what);
[[noreturn]] void failField(const QString &path, const QString &table, const QString &field);

// What is wrong with a name record (its name, province and code in these columns), or nothing.
QString recordFault(const Statement &s, int name, int province, int code);
// A period in these columns: its start as text, its end as text or NULL while it lasts. A good
// one's days go to start and end (end null while it lasts), read in the same pass.
QString periodFaultAt(const Statement &s, int from, int to, QDate &start, QDate &end);

bool tableExists(sqlite3 *db, const QString &path, const QString &table);

// Fails on the first of fields the table lacks.
void requireFields(sqlite3 *db, const QString &path, const QString &table,
                   std::initializer_list<const char *> fields);

// Refuses a table with a column the register does not know (a generated or hidden one runs
// its own code on every read) or with a value past the longest a field holds, before any row
// is read.
// Without values, the columns alone.
void requireKnownColumns(sqlite3 *db, const QString &path, const QString &table,
                         std::initializer_list<const char *> known, bool values = true);

} // namespace municipality
