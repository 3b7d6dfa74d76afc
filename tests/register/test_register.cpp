/*
 * Tests the register's read side, the SQLite wrapper the builder writes through and the ISO date
 * reader, and holds the main that runs these with the other register test classes. Each slot
 * builds its database in a temporary folder, either from a hand-written SQL script or as the
 * shared fixture register. It then opens it through RegisterDatabase and RegisterRecordset in the
 * window's order: table, then index, then seeks and field reads. Failures are compared by the
 * number of the StoreError a call throws, caught by a small helper, so each error path is checked
 * as a plain integer.
 */
#include "fixture_register.h"
#include "run_tests.h"
#include "test_dated_list.h"
#include "test_list_image.h"
#include "test_name_list.h"

#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register/register_values.h"
#include "register/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using municipality::RegisterDatabase;
using municipality::RegisterRecordset;
using municipality::StoreError;
namespace error = municipality::error;

namespace {

const QString kTable = u"Comuni"_qs;
const QString kIndex = u"COMU_DESCR"_qs;

// Runs a script through a plain read-write SQLite connection, creating the file if absent; the
// QCOMPARE and QVERIFY macros return only from this void function, so a caller goes on after a
// failure here, with the test already marked failed.
void exec(const QString &path, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    QCOMPARE_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    // The message is copied before sqlite3_free releases it, and an absent message becomes an
    // empty text.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// Hand-made: a register of an older program, the first fields alone.
const QByteArray kOlderRegister =
    "CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT, COMU_COD TEXT,"
    " COMU_ATTIVO TEXT);"
    "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);"
    "INSERT INTO Comuni VALUES ('ABANO TERME','PD','A001','1'), ('ROMA','RM','H501','1');";

// The number of the StoreError a call throws; 0 when it throws none.
template <class Call> int failure(Call call) {
    try {
        call();
        return 0;
    } catch (const StoreError &e) {
        return e.number;
    }
}

// Opens the register the way the window does; the number of its failure, 0 for none.
int openAll(const QString &path) {
    return failure([&] {
        // The window's order: database, table, index, then the three side tables; the first step
        // that throws ends the lambda and its number is what openAll returns.
        RegisterDatabase db(path);
        RegisterRecordset rs(db, kTable);
        rs.setIndex(kIndex);
        municipality::readValidity(db);
        municipality::readUpdatedOn(db);
        municipality::readNameHistory(db);
    });
}

} // namespace

class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void olderRegister();
    void nothingBesideTheFile();

    void seek_data();
    void seek();
    void seekPastEveryName();
    void fieldWithoutRecord();
    void closedDatabase();
    void seekUsesTheIndex();

    void shippedRegister();

    void isoDates_data();
    void isoDates();

    void connectionWritesWhatItReads();
    void connectionFailures_data();
    void connectionFailures();

private:
    // Removing the file first matters because exec opens an existing file and would run the script
    // against its old tables.
    QString fixture(const QString &name, const QByteArray &sql) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        exec(path, sql);
        return path;
    }
    QString good() {
        const QString path = dir.filePath(u"good.mdb"_qs);
        testing::writeFixtureRegister(path);
        return path;
    }

    QTemporaryDir dir;
};

// A register of the three fields alone (or without dates) still serves: nothing is known of
// its codes' validity, and it tells no date.
void TestRegister::olderRegister() {
    const QString path = fixture(u"older.mdb"_qs, kOlderRegister);
    // Returning 0 shows that the side tables' absence from this register is not a failure.
    QCOMPARE(openAll(path), 0);
    RegisterDatabase db(path);
    QVERIFY(municipality::readValidity(db).isEmpty());
    QCOMPARE(municipality::readUpdatedOn(db), std::nullopt);
}

// The register is opened immutable: an update replaces it whole, so a reader needs no lock,
// applies no stray -wal left beside it (here one that would give ROMA Milan's code) and creates
// nothing beside it, which is what lets it read from a read-only folder.
void TestRegister::nothingBesideTheFile() {
    const QString path = good();
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
    // An exclusive transaction with a write holds the file's lock, so an open that took a lock
    // would fail here; openAll returning 0 shows the register is read without one.
    QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE Comuni SET COMU_PROV = COMU_PROV;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const int whileLocked = openAll(path);
    // The result is kept and compared only after the rollback and close, so the lock is released
    // even when the check fails.
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(whileLocked, 0);

    const QString copy = dir.filePath(u"copy.mdb"_qs);
    QFile::remove(copy);
    QVERIFY(QFile::copy(path, copy));
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(copy.toUtf8().constData(), &writer), SQLITE_OK);
    // In WAL mode with checkpoints off, the change to ROMA's code stays in the copy's -wal file
    // and never reaches the copy itself.
    QCOMPARE(sqlite3_exec(writer,
                          "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                          "UPDATE Comuni SET COMU_COD = 'F205' WHERE COMU_DESCR = 'ROMA';",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QFile::remove(path + u"-wal"_qs);
    // The -wal is copied while the writer is still open, since closing SQLite's last connection
    // checkpoints the log into the file and deletes it; the copy's result is checked only after
    // the close.
    const bool copied = QFile::copy(copy + u"-wal"_qs, path + u"-wal"_qs);
    sqlite3_close(writer);
    QVERIFY(copied);

    // The folder's file list taken before the open lets the comparison below catch any -shm,
    // journal or other file a reader would create.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    {
        RegisterDatabase db(path);
        RegisterRecordset rs(db, kTable);
        rs.setIndex(kIndex);
        rs.seekGreaterOrEqual(u"roma"_qs);
        // H501 rather than the code written in the -wal shows the stray log was not applied.
        QCOMPARE(rs.field(u"COMU_COD"_qs), u"H501"_qs);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    // The stray log is removed so later slots that rewrite good.mdb do not find it beside the
    // file.
    QFile::remove(path + u"-wal"_qs);
}

void TestRegister::seek_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("prov");
    QTest::addColumn<QString>("cod");
    // Each row seeks the first name at or after the key in the index's case-insensitive order and
    // expects that row's three fields; A lands on the fixture's first name, D on the first name
    // after D.
    QTest::newRow("first name") << u"A"_qs << u"ABANO BAGNI"_qs << u"PD"_qs << u"A001"_qs;
    QTest::newRow("case ignored") << u"roma"_qs << u"ROMA"_qs << u"RM"_qs << u"H501"_qs;
    QTest::newRow("between names") << u"D"_qs << u"FORLI'"_qs << u"FC"_qs << u"D704"_qs;
    QTest::newRow("homonym first") << u"castro"_qs << u"CASTRO (BG)"_qs << u"BG"_qs << u"C337"_qs;
    // Castro (L sorts after CASTRO (BG) and before CASTRO (LE), so a prefix of the province picks
    // among homonyms.
    QTest::newRow("homonym by province")
        << u"Castro (L"_qs << u"CASTRO (LE)"_qs << u"LE"_qs << u"M261"_qs;
    QTest::newRow("apostrophe") << u"forli'"_qs << u"FORLI'"_qs << u"FC"_qs << u"D704"_qs;
    // The key is a value, not query text: a quote sorts before every letter, so the seek lands on
    // the first name.
    QTest::newRow("quote is data")
        << u"' OR 1=1 --"_qs << u"ABANO BAGNI"_qs << u"PD"_qs << u"A001"_qs;
}

void TestRegister::seek() {
    QFETCH(QString, key);
    QFETCH(QString, descr);
    QFETCH(QString, prov);
    QFETCH(QString, cod);
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(key);
    QVERIFY(!rs.noMatch());
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), descr);
    QCOMPARE(rs.field(u"COMU_PROV"_qs), prov);
    QCOMPARE(rs.field(u"COMU_COD"_qs), cod);
}

void TestRegister::seekPastEveryName() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    // ZZZ sorts after every name, so the seek finds nothing.
    rs.seekGreaterOrEqual(u"ZZZ"_qs);
    QVERIFY(rs.noMatch());
    rs.seekGreaterOrEqual(u"z"_qs); // a later hit replaces the miss
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), u"ZUNGRI"_qs);
}

void TestRegister::fieldWithoutRecord() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(u"ZZZ"_qs);
    // After a miss there is no current record, so even an existing field is refused; after the hit
    // on ROMA only the unknown field name fails.
    QCOMPARE(failure([&] { rs.field(u"COMU_COD"_qs); }), error::NoCurrentRecord);
    rs.seekGreaterOrEqual(u"ROMA"_qs);
    QCOMPARE(failure([&] { rs.field(u"COMU_NOME"_qs); }), error::FieldNotFound);
}

void TestRegister::closedDatabase() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    // Closing the database under an open recordset makes its next seek fail as not open; closing
    // the recordset too gives the same number.
    db.close();
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::NotOpen);
    rs.close();
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::NotOpen);
}

void TestRegister::seekUsesTheIndex() {
    // Forcing the index: a table whose index is missing never falls back to a scan.
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    // The failed setIndex leaves the recordset without an index, so the seek after it fails with
    // the same number instead of reading the table another way.
    QCOMPARE(failure([&] { rs.setIndex(u"NOME_ALTRO"_qs); }), error::IndexNotFound);
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::IndexNotFound);
}

void TestRegister::shippedRegister() {
    // The register the build produces, at a path given by the build.
    RegisterDatabase db(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(u"roma"_qs);
    QCOMPARE(rs.field(u"COMU_COD"_qs), u"H501"_qs);
    rs.seekGreaterOrEqual(u"castro (l"_qs);
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), u"CASTRO (LE)"_qs);
    QCOMPARE(municipality::readUpdatedOn(db), std::optional(QDate(2026, 8, 17)));
    const municipality::ValidityTable validity = municipality::readValidity(db);
    QCOMPARE(validity.value(u"A105"_qs).size(), std::size_t(2)); // AIETA: a gap in 1928-1937
    QVERIFY(validity.value(u"Z110"_qs).empty());                 // a foreign state: unknown
}

// The wrapper the builder writes through: a run clears the bindings, so a value left unbound is
// NULL and never the previous row's.
void TestRegister::connectionWritesWhatItReads() {
    const QString path = dir.filePath(u"written.db"_qs);
    QFile::remove(path);
    {
        auto db = municipality::Connection::create(path);
        db.exec("CREATE TABLE t (a TEXT NOT NULL, b TEXT);");
        // One prepared statement runs twice; the second run binds only ?1, so ?2 must read back as
        // NULL and not as FC.
        municipality::Statement insert(db, "INSERT INTO t VALUES (?1, ?2)");
        // A non-ASCII letter checks that text goes in and comes out as UTF-8.
        insert.bind(1, u"FORLÌ"_qs);
        insert.bind(2, u"FC"_qs);
        insert.run();
        insert.bind(1, u"ROMA"_qs);
        insert.run();
    }
    // The writing connection is closed by the scope above before the file is reopened read-only.
    auto db = municipality::Connection::openReadOnly(path);
    municipality::Statement rows(db, "SELECT a, b FROM t ORDER BY rowid");
    QStringList got;
    while (rows.step())
        got << rows.text(0) + u'|' + (rows.isNull(1) ? u"NULL"_qs : rows.text(1));
    QCOMPARE(got, (QStringList{u"FORLÌ|FC"_qs, u"ROMA|NULL"_qs}));
}

void TestRegister::connectionFailures_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    // The failure text picks the branch taken in connectionFailures; says is a fragment the
    // Italian description must contain.
    QTest::newRow("no such folder")
        << u"create in a missing folder"_qs << error::AccessDenied << u"accesso negato"_qs;
    QTest::newRow("script that fails")
        << u"bad script"_qs << error::WriteFailed << u"Errore di scrittura"_qs;
    QTest::newRow("row refused while writing")
        << u"NULL where NOT NULL"_qs << error::WriteFailed << u"Errore di scrittura"_qs;
    QTest::newRow("statement that fails while reading")
        << u"bad query"_qs << error::ReadFailed << u"Errore di lettura"_qs;
}

// Every failure is a StoreError naming the file, reading and writing told apart.
void TestRegister::connectionFailures() {
    QFETCH(QString, failure);
    QFETCH(int, number);
    QFETCH(QString, says);
    const QString path = dir.filePath(u"failing.db"_qs);
    // Removed so each row starts without the file a previous row left.
    QFile::remove(path);
    try {
        if (failure == u"create in a missing folder") {
            municipality::Connection::create(dir.filePath(u"missing/x.db"_qs));
        } else if (failure == u"bad query") {
            // The table is made through a plain connection, so the read-only open succeeds and
            // only preparing the query on a missing column fails, inside the Statement's
            // constructor.
            exec(path, "CREATE TABLE t (a);");
            auto db = municipality::Connection::openReadOnly(path);
            municipality::Statement query(db, "SELECT b FROM t");
        } else {
            auto db = municipality::Connection::create(path);
            db.exec("CREATE TABLE t (a TEXT NOT NULL);");
            // bad script fails at its exec; otherwise the insert runs with ?1 unbound, and its
            // NULL in the NOT NULL column makes the run fail.
            if (failure == u"bad script")
                db.exec("INSERT INTO nowhere VALUES (1);");
            municipality::Statement insert(db, "INSERT INTO t VALUES (?1)");
            insert.run();
        }
        // Reached only when no branch threw.
        QFAIL("no failure");
    } catch (const StoreError &e) {
        QCOMPARE(e.number, number);
        QVERIFY2(e.description.contains(says), qPrintable(e.description));
        // The create branch names x.db, the others failing.db; either way the description names
        // the file.
        QVERIFY2(e.description.contains(u"failing.db"_qs) || e.description.contains(u"x.db"_qs),
                 qPrintable(e.description));
    }
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The application object exists before any test class runs.
    return testing::runTests<TestRegister, TestDatedList, TestNameList, TestListImage>(argc, argv);
}

void TestRegister::isoDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("a day") << u"1975-09-07"_qs << QDate(1975, 9, 7);
    QTest::newRow("29 February of a leap year") << u"2000-02-29"_qs << QDate(2000, 2, 29);
    // 1900 is divisible by 100 but not by 400, so it is no leap year and its 29 February is
    // refused.
    QTest::newRow("29 February of another year") << u"1900-02-29"_qs << QDate();
    QTest::newRow("month 13") << u"1975-13-01"_qs << QDate();
    QTest::newRow("day 0") << u"1975-09-00"_qs << QDate();
    QTest::newRow("31 April") << u"1975-04-31"_qs << QDate();
    // The calendar has no year 0, so the reader refuses it.
    QTest::newRow("year 0") << u"0000-01-01"_qs << QDate();
    QTest::newRow("slashes") << u"1975/09/07"_qs << QDate();
    QTest::newRow("a sign") << u"+975-09-07"_qs << QDate();
    // Only ASCII digits count: a digit of another script is refused though it is a digit.
    QTest::newRow("digits of another script") << u"\u0661975-09-07"_qs << QDate();
    QTest::newRow("a time after it") << u"1975-09-07T00:00"_qs << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

// The register's dates are the calendar's days in exactly one form.
void TestRegister::isoDates() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> read = municipality::readIsoDate(text);
    // An invalid expected date means the text must be refused, so having a value must match
    // validity exactly.
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(*read, date);
}

#include "test_register.moc"
