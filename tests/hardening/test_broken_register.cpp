// A broken register at start-up, for the window and for quendra-cf alike: exactly one
// "Errore n° ..." message, no crash, a program that still works, and the file left as it was.
#include "cases_day.h"
#include "main_window/form1.h"
#include "open_files.h"
#include "register/municipality_store.h"
#include "test_fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hand-made, unlike the other tests' fixture register: each variant is broken on purpose, in
// ways the builder's writer never produces.
// A register of many pages (so that cutting it in half loses rows and index), with ROMA in it.
QByteArray registerSql(const QByteArray &columns, bool withIndex, bool withRows) {
    // Builds one script: table Comuni with the given untyped columns, then optionally an index
    // named COMU_DESCR, then optionally 3000 generated rows. A column left out of columns is
    // absent from both the table and the inserted values.
    QByteArray sql = "CREATE TABLE Comuni (" + columns + ");";
    if (withIndex)
        sql += "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);";
    if (withRows) {
        // Turns the column list into the matching value list, so that each column name becomes its
        // expression. For row i = 1234 this gives 'COMUNE 1234', 'RM', 'Z234', '1'.
        const QByteArray values = QByteArray(columns)
                                      .replace("COMU_DESCR", "'COMUNE ' || i")
                                      .replace("COMU_PROV", "'RM'")
                                      .replace("COMU_COD", "printf('Z%03d', i % 1000)")
                                      .replace("COMU_ATTIVO", "'1'");
        // Counts 1 to 3000, enough pages for the truncated case's eight-page check. A row that a
        // damage script inserts later gets rowid 3001, which is why the short-code case expects
        // "riga 3001".
        sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO Comuni SELECT " +
               values + " FROM n;";
    }
    return sql;
}
// Used both as the column definitions and as the template that registerSql rewrites into values.
const QByteArray kAllColumns = "COMU_DESCR, COMU_PROV, COMU_COD, COMU_ATTIVO";
// Appended before every damage script, so each damaged register is otherwise complete: H501 valid
// since 1871 and an ISO update date.
const QByteArray kDatedTables =
    "CREATE TABLE Validita (COMU_COD TEXT, VALIDO_DAL TEXT, VALIDO_AL TEXT);"
    "INSERT INTO Validita VALUES ('H501', '1871-01-01', NULL);"
    "CREATE TABLE Registro (AGGIORNATO_AL TEXT); INSERT INTO Registro VALUES ('2026-08-17');";

// The table of other names, to be followed by its values.
const QByteArray kOtherNames =
    "CREATE TABLE AltriNomi (COMU_COD TEXT, NOME TEXT, LINGUA TEXT); INSERT INTO AltriNomi ";

// Runs every statement of the script in one call and stops at the first that fails. Only success
// or failure is kept, not SQLite's message.
bool execute(sqlite3 *db, const QByteArray &sql) {
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates the file at path if needed and runs the script. The handle is closed whether or not
// opening or running succeeded.
bool writeRegister(const QString &path, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK && execute(db, sql);
    sqlite3_close(db);
    return ok;
}

// What a folder holds, names and bytes: the check that nothing was written or left behind.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    // QMap keeps the names sorted, so the before and after key lists can be compared directly.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden and system entries are included so that any file SQLite might leave beside the
    // register shows up. Directories are not listed.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        if (!QFileInfo(f).isFile()) // a FIFO would wait for a writer
            files.insert(name, "<not a file>");
        else
            files.insert(name,
                         f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Finds a line edit of the form by its object name.
QLineEdit *edit(const Form1 &form, const char *name) {
    return form.findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace

// One data-driven case per way a register can be broken. Each row gives the fault to build, the
// error number the message must start with, and a text the message must contain besides the file's
// path.
class TestBrokenRegister : public QObject {
    Q_OBJECT

private slots:
    // The number column holds municipality::error constants stored as int.
    void startUp_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("names"); // what the message names beside the file
        using namespace municipality::error;
        // Nothing is created at the path, so the register is simply absent.
        QTest::newRow("register missing") << u"missing"_qs << FileNotFound << QString();
        // Not files: SQLite would block on a FIFO, and "cannot find" would send the user looking.
        QTest::newRow("a folder of that name")
            << u"folder"_qs << FileNotFound << u"è una cartella"_qs;
#ifdef Q_OS_UNIX
        // A FIFO and a device exist only on Unix, so these rows are left out elsewhere.
        QTest::newRow("a FIFO") << u"fifo"_qs << FileNotFound << u"non è un file su disco"_qs;
        QTest::newRow("a device") << u"device"_qs << FileNotFound << u"non è un file su disco"_qs;
#endif
        // A zero-byte file and a text file are both reported as not a database, not as corrupt.
        QTest::newRow("empty file") << u"empty"_qs << NotADatabase << QString();
        QTest::newRow("text file") << u"text"_qs << NotADatabase << QString();
        // A complete register is written, then cut to half its size.
        QTest::newRow("truncated database") << u"truncated"_qs << Corrupt << QString();
        QTest::newRow("no table Comuni") << u"no table"_qs << TableNotFound << u"'Comuni'"_qs;
        QTest::newRow("no index COMU_DESCR")
            << u"no index"_qs << IndexNotFound << u"'COMU_DESCR'"_qs;
        QTest::newRow("index COMU_DESCR on another field")
            << u"index on COMU_COD"_qs << IndexNotFound << u"'COMU_DESCR'"_qs;
        QTest::newRow("no field COMU_DESCR")
            << u"no COMU_DESCR"_qs << FieldNotFound << u"'COMU_DESCR'"_qs;
        QTest::newRow("no field COMU_PROV")
            << u"no COMU_PROV"_qs << FieldNotFound << u"'COMU_PROV'"_qs;
        QTest::newRow("no field COMU_COD")
            << u"no COMU_COD"_qs << FieldNotFound << u"'COMU_COD'"_qs;
        QTest::newRow("no read permission") << u"unreadable"_qs << AccessDenied << QString();
        // The table and index exist, but no row is inserted.
        QTest::newRow("no rows") << u"no rows"_qs << EmptyTable << u"'Comuni'"_qs;
        // Values no register may hold: they would reach a field, a code or a terminal.
        QTest::newRow("code of a letter and two digits")
            << u"short code"_qs << Corrupt << u"riga 3001"_qs;
        QTest::newRow("code with a letter O for a zero")
            << u"bad code"_qs << Corrupt << u"un codice catastale che non è una lettera"_qs;
        QTest::newRow("code in lower case")
            << u"lower-case code"_qs << Corrupt << u"codice catastale"_qs;
        QTest::newRow("code missing") << u"no code"_qs << Corrupt << u"codice catastale"_qs;
        QTest::newRow("name missing") << u"no name"_qs << Corrupt << u"COMU_DESCR"_qs;
        QTest::newRow("province missing") << u"no province"_qs << Corrupt << u"COMU_PROV"_qs;
        QTest::newRow("COMU_ATTIVO neither 0 nor 1")
            << u"active abc"_qs << Corrupt << u"COMU_ATTIVO"_qs;
        QTest::newRow("validity start missing")
            << u"no validity start"_qs << Corrupt << u"'Validita'"_qs;
        QTest::newRow("control character in a name")
            << u"control in name"_qs << Corrupt << u"un nome con caratteri di controllo"_qs;
        QTest::newRow("right-to-left override in a name")
            << u"bidi in name"_qs << Corrupt << u"un nome con caratteri di controllo"_qs;
        QTest::newRow("terminal escape in a province")
            << u"escape in province"_qs << Corrupt
            << u"una provincia con caratteri di controllo"_qs;
        QTest::newRow("validity date not ISO")
            << u"validity date"_qs << Corrupt << u"'Validita'"_qs;
        QTest::newRow("no such day in Validita")
            << u"no such day"_qs << Corrupt << u"'Validita'"_qs;
        QTest::newRow("end before start in Validita")
            << u"end before start"_qs << Corrupt << u"'Validita'"_qs;
        QTest::newRow("bad code in Validita") << u"validity code"_qs << Corrupt << u"'Validita'"_qs;
        // Dropping a column is reported as a missing field, not as corruption, even though every
        // other Validita fault is Corrupt.
        QTest::newRow("Validita without VALIDO_AL")
            << u"no VALIDO_AL"_qs << FieldNotFound << u"'VALIDO_AL'"_qs;
        QTest::newRow("update date not ISO") << u"update date"_qs << Corrupt << u"'Registro'"_qs;
        // An emptied Registro is an empty table, unlike a bad value in it.
        QTest::newRow("Registro empty") << u"no update date"_qs << EmptyTable << u"'Registro'"_qs;
        QTest::newRow("escape in a name of the history")
            << u"escape in history"_qs << Corrupt << u"'Denominazioni'"_qs;
        // Columns of its own code, run on every read, and values no name is as long as.
        QTest::newRow("generated column")
            << u"generated column"_qs << Corrupt << u"una colonna 'X'"_qs;
        // A STORED generated column is rejected as well as a virtual one.
        QTest::newRow("stored generated column in Validita")
            << u"stored column"_qs << Corrupt << u"'Validita' ha una colonna 'Y'"_qs;
        QTest::newRow("column of another program")
            << u"other column"_qs << Corrupt << u"una colonna 'NOTE'"_qs;
        // Two million characters against a limit that the message gives as 200.
        QTest::newRow("name of two megabytes")
            << u"long name"_qs << Corrupt << u"più di 200 caratteri nella tabella 'Comuni'"_qs;
        QTest::newRow("long date in Registro") << u"long date"_qs << Corrupt << u"'Registro'"_qs;
        // The other names: each value checked, no column the register does not know.
        QTest::newRow("other name in no known language")
            << u"other name language"_qs << Corrupt << u"una lingua che non è it, en o de"_qs;
        QTest::newRow("escape in an other name")
            << u"other name escape"_qs << Corrupt << u"un nome con caratteri di controllo"_qs;
        QTest::newRow("other name of no code")
            << u"other name code"_qs << Corrupt << u"'AltriNomi'"_qs;
        QTest::newRow("other name missing")
            << u"other name missing"_qs << Corrupt << u"di testo in NOME"_qs;
        QTest::newRow("column AltriNomi does not know")
            << u"other name column"_qs << Corrupt << u"'AltriNomi' ha una colonna 'NOTA'"_qs;
    }

    // Builds the broken register, snapshots the folder, opens the window, runs the command-line
    // program, then checks that the folder is unchanged. The permissions are taken away after the
    // first snapshot and given back before the second, so that both can read the file.
    void startUp() {
        QFETCH(QString, fault);
        QFETCH(int, number);
        QFETCH(QString, names);
        // Root can read the file whatever its mode, so this case cannot fail to open.
        if (fault == u"unreadable" && geteuid() == 0)
            QSKIP("running as root: root reads a file whatever its permissions say");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // For the device case the path is /dev/null, so nothing is written to the temporary
        // folder.
        const QString path = fault == u"device" ? u"/dev/null"_qs : dir.filePath(u"Comuni.mdb"_qs);
        // Each script runs after a complete register plus kDatedTables and breaks exactly one
        // thing.
        const QMap<QString, QByteArray> damage{
            {u"short code"_qs, "INSERT INTO Comuni VALUES ('MILANO', 'MI', 'F25', '1');"},
            {u"bad code"_qs, "INSERT INTO Comuni VALUES ('ROMA', 'RM', 'H5O1', '1');"},
            {u"lower-case code"_qs, "INSERT INTO Comuni VALUES ('MILANO', 'MI', 'f205', '1');"},
            {u"no code"_qs, "INSERT INTO Comuni VALUES ('MILANO', 'MI', NULL, '1');"},
            {u"no name"_qs, "UPDATE Comuni SET COMU_DESCR = NULL WHERE rowid = 7;"},
            {u"no province"_qs, "INSERT INTO Comuni VALUES ('MILANO', NULL, 'F205', '1');"},
            {u"active abc"_qs, "INSERT INTO Comuni VALUES ('ROMA', 'RM', 'H501', 'abc');"},
            {u"no validity start"_qs, "INSERT INTO Validita VALUES ('H501', NULL, NULL);"},
            {u"control in name"_qs, "INSERT INTO Comuni VALUES ('RO' || char(13) || 'MA', 'RM',"
                                    " 'H501', '1');"},
            {u"bidi in name"_qs, "INSERT INTO Comuni VALUES ('MILANO' || char(8238) || 'ONALIM',"
                                 " 'MI', 'F205', '1');"},
            {u"escape in province"_qs, "INSERT INTO Comuni VALUES ('ROMA', char(27) || ']0;x',"
                                       " 'H501', '1');"},
            {u"validity date"_qs, "INSERT INTO Validita VALUES ('H501', '20/09/1870', NULL);"},
            {u"no such day"_qs, "INSERT INTO Validita VALUES ('H501', '1861-02-30', NULL);"},
            {u"end before start"_qs,
             "INSERT INTO Validita VALUES ('H501', '1861-03-17', '1860-01-01');"},
            {u"validity code"_qs, "INSERT INTO Validita VALUES ('H50', '1861-03-17', NULL);"},
            {u"no VALIDO_AL"_qs, "ALTER TABLE Validita DROP COLUMN VALIDO_AL;"},
            {u"update date"_qs, "UPDATE Registro SET AGGIORNATO_AL = '17/08/2026';"},
            {u"no update date"_qs, "DELETE FROM Registro;"},
            {u"generated column"_qs,
             "ALTER TABLE Comuni ADD COLUMN X TEXT AS (printf('%.*c', 2000000, 'x'));"},
            {u"stored column"_qs, "CREATE TABLE V2 AS SELECT * FROM Validita; DROP TABLE Validita;"
                                  " CREATE TABLE Validita (COMU_COD TEXT, VALIDO_DAL TEXT,"
                                  " VALIDO_AL TEXT, Y TEXT AS (COMU_COD || VALIDO_DAL) STORED);"
                                  " INSERT INTO Validita (COMU_COD, VALIDO_DAL, VALIDO_AL)"
                                  " SELECT * FROM V2;"},
            {u"other column"_qs, "ALTER TABLE Comuni ADD COLUMN NOTE TEXT;"},
            {u"long name"_qs, "UPDATE Comuni SET COMU_DESCR = printf('%.*c', 2000000, 'A')"
                              " WHERE rowid = 9;"},
            {u"long date"_qs, "UPDATE Registro SET AGGIORNATO_AL = printf('%.*c', 300, '2');"},
            {u"other name language"_qs, kOtherNames + "VALUES ('H501', 'Rom', 'fr');"},
            {u"other name escape"_qs,
             kOtherNames + "VALUES ('Z112', 'Deutsch' || char(27) || '[2J', 'de');"},
            {u"other name code"_qs, kOtherNames + "VALUES ('Z11', 'Germany', 'en');"},
            {u"other name missing"_qs, kOtherNames + "VALUES ('Z112', NULL, 'en');"},
            {u"other name column"_qs,
             "CREATE TABLE AltriNomi (COMU_COD TEXT, NOME TEXT, LINGUA TEXT, NOTA TEXT);"},
            {u"escape in history"_qs,
             "CREATE TABLE Denominazioni (COMU_COD TEXT, COMU_DESCR TEXT, COMU_ALTRA_DESCR TEXT,"
             " COMU_PROV TEXT, VALIDO_DAL TEXT, VALIDO_AL TEXT);"
             "INSERT INTO Denominazioni VALUES ('H501', 'ROMA', char(27) || 'c', 'RM',"
             " '1871-01-01', NULL);"},
        };

        // --- the broken register
        if (fault == u"empty") {
            // Opening for writing creates a zero-byte file, which is closed when f goes out of
            // scope.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (fault == u"text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Semicolon-separated text, readable as data but not as SQLite.
            f.write("COMU_DESCR;COMU_PROV;COMU_COD\nROMA;RM;H501\n");
        } else if (fault == u"folder") {
            // A directory takes the register's name.
            QVERIFY(QDir(dir.path()).mkdir(u"Comuni.mdb"_qs));
        } else if (fault == u"fifo") {
            // Nothing ever writes to this FIFO, so any reader that opened it would block.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (fault == u"no table") {
            // A valid database that holds only an unrelated table.
            QVERIFY(writeRegister(path, "CREATE TABLE Altro (COMU_DESCR TEXT);"));
        } else if (fault == u"index on COMU_COD") {
            // Built without its own index, so the name COMU_DESCR is free for an index on the
            // wrong column.
            QVERIFY(writeRegister(
                path, registerSql(kAllColumns, false, true) +
                          "CREATE INDEX COMU_DESCR ON Comuni (COMU_COD COLLATE NOCASE);"));
        } else if (fault.startsWith(u"no COMU_")) {
            // For example "no COMU_PROV" gives "COMU_PROV", and "COMU_PROV, " is removed from the
            // list.
            const QByteArray field = fault.mid(3).toLatin1();
            QByteArray columns = kAllColumns;
            columns.replace(field + ", ", "");
            // Without COMU_DESCR the index on it could not be created, so it is skipped and the
            // script still runs.
            QVERIFY(writeRegister(path, registerSql(columns, field != "COMU_DESCR", true)));
        } else if (damage.contains(fault)) {
            // For "other name column", the script only creates AltriNomi with an extra column and
            // inserts no rows.
            QVERIFY(writeRegister(path, registerSql(kAllColumns, true, true) + kDatedTables +
                                            damage.value(fault)));
        } else if (fault != u"missing" && fault != u"folder" && fault != u"device") {
            QVERIFY(writeRegister(
                path, registerSql(kAllColumns, fault != u"no index", fault != u"no rows")));
        }
        // More than eight 4096-byte pages, so halving the file loses both rows and index pages.
        if (fault == u"truncated") {
            QFile f(path);
            QVERIFY(f.size() > 8 * 4096);
            QVERIFY(f.resize(f.size() / 2));
        }
        // Taken while the file is still readable.
        const auto before = snapshot(dir.path());
        if (fault == u"unreadable") {
            // Owner write only, so opening for reading is refused.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }

        // --- the window: one message, then a window that refuses a birthplace it cannot look up
        // (whatever the hidden code field holds) and closes
        QString message;
        {
            // Every message and beep the program gives lands in events in order. By the time the
            // window is shown there must be exactly one, the error.
            testing::ScopedNotifier notifier;
            Form1 form(path);
            form.show();
            QCOMPARE(notifier->events.size(), 1);
            message = notifier->events.first();
            // For example "Errore n° " followed by the number and a space, so that 1 cannot match
            // 12.
            const QString prefix = u"Errore n° "_qs + QString::number(number) + u' ';
            QVERIFY2(message.startsWith(prefix), qPrintable(message));
            QVERIFY2(message.contains(path), qPrintable(message)); // names the file
            QVERIFY2(message.contains(names), qPrintable(message));
            // One line with no control characters, because the same text is later expected on
            // standard error followed by a newline.
            QVERIFY(!message.contains(u'\n'));
            QVERIFY(!municipality::hasControlCharacters(message));

            edit(form, "txtCognome")->setText(u"Rossi"_qs);
            edit(form, "txtNome")->setText(u"Mario"_qs);
            edit(form, "txtDataNascita")->setText(u"01/01/1980"_qs);
            edit(form, "Text1")->setText(u"Roma"_qs);
            // With a stale code already in the hidden field, the refusal must come from the failed
            // lookup, not from an empty field.
            edit(form, "Text3")->setText(u"H501"_qs); // as if left by an earlier completion
            form.findChild<QPushButton *>(u"cmdElabora"_qs)->click();
            // No code is produced; the only new events are a beep and the "not in the list"
            // message.
            QCOMPARE(edit(form, "txtCodiceFiscale")->text(), QString());
            QCOMPARE(notifier->events.mid(1),
                     (QStringList{u"beep"_qs, u"Comune non in elenco"_qs}));
            // Closing adds no message: the count stays at three.
            form.findChild<QPushButton *>(u"cmdEsci"_qs)->click();
            // The register let go (a device stays open elsewhere in the process).
            QVERIFY(fault == u"device" || !testing::heldOpen(path));
            QCOMPARE(notifier->events.size(), 3);
        }

#ifdef QUENDRA_CF
        // --- quendra-cf, in each form that reads the register: the same text on standard
        // error, status 2, nothing on standard output
        const QList<QStringList> forms = {
            {u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"M"_qs, u"Roma"_qs},
            {u"--batch"_qs},
            {u"--decode"_qs, u"RSSMRA80A01H501U"_qs},
        };
        // Each run gets the same line on standard input, which the --batch form reads.
        for (const QStringList &form : forms) {
            QProcess cli;
            cli.setProcessEnvironment(testing::onCasesDay());
            cli.start(QStringLiteral(QUENDRA_CF), QStringList{u"--register"_qs, path} + form);
            cli.write("Rossi;Mario;01/01/1980;M;Roma\n");
            cli.closeWriteChannel();
            // A run that hangs, as on a FIFO, fails here after 60 seconds instead of stalling the
            // suite.
            QVERIFY(cli.waitForFinished(60000));
            QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
            // --decode says too that the place went unchecked.
            const QString unchecked =
                form.front() == u"--decode"
                    ? u"quendra-cf: luogo di nascita non controllato nel registro\n"_qs
                    : QString();
            // Standard error must be exactly the window's message plus a newline, with --decode
            // adding its one extra line.
            QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), message + u'\n' + unchecked);
            QCOMPARE(cli.exitCode(), 2);
            QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        }
#endif

        // --- the register is as it was, and nothing was created beside it
        if (fault == u"unreadable")
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Taken after the permissions are restored, so the register can be read for the
        // comparison.
        const auto after = snapshot(dir.path());
        // Keys first, so that an added or removed file is reported apart from changed bytes.
        QCOMPARE(after.keys(), before.keys());
        QVERIFY2(after == before, "the register's bytes changed");
    }
};

QTEST_MAIN(TestBrokenRegister)
#include "test_broken_register.moc"
