/*
 * Turns a register's content into the SQLite file the programs open, in three steps that
 * writeDatabase runs in order. First every value is put through the same fault checks the programs
 * use, so a refusal comes before the file is created. Next the five tables are created and filled
 * in one transaction, then indexed, committed and vacuumed. Last the file is closed and reopened:
 * its name list is loaded back from the tables and its image is stored in a sixth table, stamped
 * with the change counter that this second write is expected to leave. Every store failure leaves
 * as SourceError naming the path.
 */
#include "register_builder/register_writer.h"

#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register/register_image.h"
#include "register/register_values.h"
#include "register/sqlite_statement.h"

#include <QCoreApplication>

#include <optional>

namespace municipality::sources {
namespace {

// Every failure in this file leaves through this one exception, which writeDatabase's callers
// catch.
[[noreturn]] void fail(const QString &where, const QString &what) {
    throw SourceError{where, what};
}

QString text(const std::string &value) {
    return QString::fromStdString(value);
}

// The end of a period as the register writes it: NULL while the period lasts.
std::optional<QString> periodEnd(const std::string &to) {
    // An empty end means the period lasts, so periodFault is given no end, just as the register
    // stores NULL.
    return to.empty() ? std::nullopt : std::optional<QString>(text(to));
}

// Every value as the programs check it when they open the register: what they would refuse is
// refused here, before the file is touched.
void checkContent(const Content &content, const QString &path) {
    // The row's code, where it is one, tells the sources' record; the file's row does not,
    // since the register is never written.
    const auto check = [&](const QString &fault, const QString &table, std::size_t index,
                           const std::string &code = {}) {
        // An empty fault means the value passed; any other text stops the whole write at the first
        // faulty row.
        if (fault.isEmpty())
            return;
        // Rows are counted from 1 in the message: index 0 is reported as row 1.
        QString what = faultAt(fault, table, qint64(index) + 1);
        // The code is appended only when it passes as a cadastral code, so a malformed code is not
        // echoed a second time.
        if (isCadastralCode(text(code)))
            what += u" ("_qs + text(code) + u')';
        fail(path, what);
    };
    // A register with no municipalities is refused outright, before any per-row check.
    if (content.rows.empty())
        fail(path, QCoreApplication::translate("message", "La tabella %1 non contiene comuni.")
                       .arg(quoted(kTable)));
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        const Row &r = content.rows[i];
        check(placeFault(text(r.name), text(r.province), text(r.code)), kTable, i, r.code);
    }
    const QString validity = u"Validita"_qs;
    for (std::size_t i = 0; i < content.validity.size(); ++i) {
        const Interval &v = content.validity[i];
        // An interval's code is checked on its own, and no code is passed, since a code that fails
        // here cannot identify the record.
        check(isCadastralCode(text(v.code)) ? QString() : notACode(), validity, i);
        check(periodFault(text(v.from), periodEnd(v.to)), validity, i, v.code);
    }
    const QString names = u"Denominazioni"_qs;
    for (std::size_t i = 0; i < content.names.size(); ++i) {
        const DatedName &n = content.names[i];
        check(placeFault(text(n.name), text(n.province), text(n.code)), names, i, n.code);
        check(otherNameFault(text(n.otherName)), names, i, n.code);
        check(periodFault(text(n.from), periodEnd(n.to)), names, i, n.code);
    }
    const QString others = u"AltriNomi"_qs;
    for (std::size_t i = 0; i < content.otherNames.size(); ++i) {
        const OtherName &n = content.otherNames[i];
        check(otherNameRowFault(text(n.name), text(n.code), text(n.language)), others, i, n.code);
    }
    // The single Registro row is reported as row 1, since the index is 0.
    check(dateFault(text(content.updatedTo)), u"Registro"_qs, 0);
}

QString flag(bool value) {
    return value ? u"1"_qs : u"0"_qs;
}

void write(const Content &content, Connection &db) {
    // The table and column names here are the ones checkContent names in its messages; everything
    // up to the COMMIT below runs as one transaction.
    db.exec("PRAGMA journal_mode = OFF; BEGIN;"
            "CREATE TABLE Comuni ("
            " COMU_DESCR TEXT NOT NULL COLLATE NOCASE,"
            " COMU_PROV TEXT NOT NULL,"
            " COMU_COD TEXT NOT NULL,"
            " COMU_ATTIVO TEXT NOT NULL,"
            " COMU_ALTRA_LINGUA TEXT NOT NULL,"
            " COMU_PRINCIPALE TEXT NOT NULL);"
            "CREATE TABLE Validita ("
            " COMU_COD TEXT NOT NULL,"
            " VALIDO_DAL TEXT NOT NULL,"
            " VALIDO_AL TEXT);"
            "CREATE TABLE Registro (AGGIORNATO_AL TEXT NOT NULL);"
            "CREATE TABLE Denominazioni ("
            " COMU_COD TEXT NOT NULL,"
            " COMU_DESCR TEXT NOT NULL,"
            " COMU_ALTRA_DESCR TEXT,"
            " COMU_PROV TEXT NOT NULL,"
            " VALIDO_DAL TEXT NOT NULL,"
            " VALIDO_AL TEXT);"
            "CREATE TABLE AltriNomi ("
            " COMU_COD TEXT NOT NULL,"
            " NOME TEXT NOT NULL COLLATE NOCASE,"
            " LINGUA TEXT NOT NULL);");
    {
        // The block ends each Statement's life before the indexes, COMMIT and VACUUM run.
        Statement name(db, "INSERT INTO Comuni VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const Row &r : content.rows) {
            name.bind(1, text(r.name));
            name.bind(2, text(r.province));
            name.bind(3, text(r.code));
            // Flags are stored as the text "1" or "0", not as integers.
            name.bind(4, flag(r.active));
            name.bind(5, flag(r.secondLanguage));
            name.bind(6, flag(r.principal));
            name.run();
        }
        Statement interval(db, "INSERT INTO Validita VALUES (?1, ?2, ?3)");
        for (const Interval &v : content.validity) {
            interval.bind(1, text(v.code));
            interval.bind(2, text(v.from));
            if (!v.to.empty())
                interval.bind(3, text(v.to)); // unbound: NULL, still valid
            interval.run();
        }
        Statement named(db, "INSERT INTO Denominazioni VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const DatedName &n : content.names) {
            named.bind(1, text(n.code));
            named.bind(2, text(n.name));
            // An empty other name is not bound, in the same way as the open end of a period.
            if (!n.otherName.empty())
                named.bind(3, text(n.otherName));
            named.bind(4, text(n.province));
            named.bind(5, text(n.from));
            if (!n.to.empty())
                named.bind(6, text(n.to));
            named.run();
        }
        Statement other(db, "INSERT INTO AltriNomi VALUES (?1, ?2, ?3)");
        for (const OtherName &n : content.otherNames) {
            other.bind(1, text(n.code));
            other.bind(2, text(n.name));
            other.bind(3, text(n.language));
            other.run();
        }
        Statement date(db, "INSERT INTO Registro VALUES (?1)");
        date.bind(1, text(content.updatedTo));
        date.run();
    }
    // The indexes are built after all rows are in; VACUUM follows COMMIT because SQLite does not
    // vacuum inside a transaction.
    db.exec("CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE ASC);"
            "CREATE INDEX VALIDITA_COD ON Validita (COMU_COD);"
            "CREATE INDEX DENOMINAZIONI_COD ON Denominazioni (COMU_COD);"
            "COMMIT; VACUUM;");
}

// Reported when the change counter cannot be read, or when the write does not move it by exactly
// one.
QString unstamped() {
    return QCoreApplication::translate("message",
                                       "impossibile legare l'indice del registro al file scritto");
}

// Adds the name list's image to the register just written: the list as the programs load it
// from the tables, checks included, stamped with the change counter that this last write
// gives the file, so that the image counts until the file is changed again.
void writeImage(const QString &path) {
    // The list is loaded from the file just closed, so its checks run on what was actually
    // written.
    const QByteArray image = MunicipalityList::load(path).image();
    Connection db = Connection::create(path);
    // The counter before this write; without it the image could not be stamped.
    const std::optional<std::uint32_t> before = image::changeCounter(db.handle());
    if (!before)
        fail(path, unstamped());
    db.exec("PRAGMA journal_mode = OFF; BEGIN;"
            "CREATE TABLE Indice ("
            " FORMATO INTEGER NOT NULL,"
            " CONTATORE INTEGER NOT NULL,"
            " SOMMA INTEGER NOT NULL,"
            " DATI BLOB NOT NULL);");
    {
        Statement insert(db, "INSERT INTO Indice VALUES (?1, ?2, ?3, ?4)");
        insert.bind(1, qint64(image::kFormat));
        // The stamp predicts the counter this commit will leave: if before is 7, the row holds 8,
        // and after the commit the file's counter must read 8.
        insert.bind(2, qint64(*before) + 1);
        insert.bind(3, qint64(image::checksum(image)));
        insert.bindBlob(4, image);
        insert.run();
    }
    db.exec("COMMIT;");
    // Any other counter means the stamp does not match the file, and the write is refused.
    if (image::changeCounter(db.handle()) != *before + 1)
        fail(path, unstamped());
}

} // namespace

// Check, create, fill, close, then add the image: the image is built from the closed file.
void writeDatabase(const Content &content, const QString &path) {
    checkContent(content, path);
    Connection db;
    try {
        db = Connection::create(path);
    } catch (const StoreError &e) {
        fail(path, QCoreApplication::translate("message", "impossibile creare il database: %1")
                       .arg(e.description));
    }
    try {
        write(content, db);
        // The tables' connection is closed first, so that writeImage loads the list and stamps the
        // counter on the committed file.
        db.close();
        writeImage(path);
    } catch (const StoreError &e) {
        fail(path, e.description);
    }
}

} // namespace municipality::sources
