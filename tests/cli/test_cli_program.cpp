// quendra-cf as the user runs it: a real process, real files, exit statuses.
#include "../lists/sheet_fixtures.h"
#include "cases_day.h"
#include "fixture_register.h"
#include "lists/person_list.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <sqlite3.h>

// Each private slot is one Qt Test case that starts the built program as a separate process and
// judges it by exit status, standard output, standard error and the files it leaves. Slots ending
// in _data supply the rows for the slot of the same name. Across the cases, status 0 means every
// person or code went through. Status 1 means some row or code was refused or left to check.
// Status 2 means the run as a whole was refused or could not write.
class TestCliProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void single_data();
    void single();
    void olderRegister_data();
    void olderRegister();
    void shippedRegister_data();
    void shippedRegister();
    void batch_data();
    void batch();
    void batchDecidesByBirthDate();
    void batchWithoutFaults();
    void batchFileMissing();
    void excelFiles_data();
    void excelFiles();
    void sheetBatch_data();
    void sheetBatch();
    void chosenSheet_data();
    void chosenSheet();
    void sheetBatchRefusals_data();
    void sheetBatchRefusals();
    void hostileSheets_data();
    void hostileSheets();
    void listLargerThanMemory();
    void startsInLittleMemory_data();
    void startsInLittleMemory();
    void outOnlyToRegularFiles_data();
    void outOnlyToRegularFiles();
    void officeLists_data();
    void officeLists();
    void pipeAnsweredRowByRow();
    void pipeAnswersEachWriteWhole();
    void writeFailureStops_data();
    void writeFailureStops();
    void fileNamesNotUtf8();
    void progressOnlyBesideTheRows();
    void check_data();
    void check();
    void decodeNotice();
    void decodeRoundTrip_data();
    void decodeRoundTrip();
    void decodeOmocodeAndUnknownPlace();
    void decodeByRegister_data();
    void decodeByRegister();
    void checkNeedsNoRegister_data();
    void checkNeedsNoRegister();
    void help();
    void fixedToday_data();
    void fixedToday();

private:
    // Status -1 with both outputs empty is what run() and shell() return when the process fails to
    // start, runs past its timeout or ends by a signal. No case expects -1, so such a run fails
    // every status comparison.
    struct Result {
        int status = -1;
        QByteArray out, err;
    };
    // Starts the program with the given arguments, feeds input on standard input, and collects
    // both outputs once it exits. The input is written whole before anything is read; QProcess
    // keeps moving both directions while waitForFinished blocks.
    Result run(const QStringList &arguments, const QByteArray &input = {}) const;
    // Prepending fixture_ first and "--register" second leaves them in that order at the front, so
    // {"--batch"} becomes {"--register", fixture_, "--batch"}. The list is taken by value, so the
    // caller's list is untouched.
    Result runWithFixture(QStringList arguments, const QByteArray &input = {}) const {
        arguments.prepend(fixture_);
        arguments.prepend(u"--register"_qs);
        return run(arguments, input);
    }
    // A shell script with $CF (the program), $REG (the fixture register) and $DIR (a scratch
    // folder): for pipes, devices and names the test cannot pass as text.
    Result shell(const QString &script) const;

    // Scratch folder for every file a case writes; QTemporaryDir removes it with its contents when
    // the test object is destroyed.
    QTemporaryDir dir_;
    testing::FixtureRegister register_;
    // Initialized from register_ during construction. This works only because register_ is
    // declared above it and members are built in declaration order; moving this field above
    // register_ would read an unconstructed object.
    const QString fixture_ = register_.path();
};

void TestCliProgram::initTestCase() {
    // If the temporary folder could not be made, or the program is missing at the QUENDRA_CF path,
    // every later case would fail with misleading messages, so the run stops here first.
    QVERIFY(dir_.isValid());
    QVERIFY(QFile::exists(QStringLiteral(QUENDRA_CF)));
}

TestCliProgram::Result TestCliProgram::run(const QStringList &arguments,
                                           const QByteArray &input) const {
    QProcess process;
    // Gives the program the environment from testing::onCasesDay(), as shell() and the direct
    // QProcess cases do; fixedToday is the one case that builds its own.
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(QStringLiteral(QUENDRA_CF), arguments);
    if (!process.waitForStarted())
        return {};
    // Closing the write channel gives the program end of input. Without it, a --batch run reading
    // standard input would never end, would hit the 60-second timeout and would return status -1.
    process.write(input);
    process.closeWriteChannel();
    // A crash or abort counts as an abnormal exit, so it returns status -1 rather than whatever
    // exit code Qt reports for it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestCliProgram::single_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // For the reference person the expected code is one 16-character line, and standard error
    // stays empty on success.
    QTest::newRow("good") << QStringList{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs,
                                         u"M"_qs, u"Roma"_qs}
                          << 0 << QByteArray("PVRGFR75P07H501A\n") << QByteArray();
    // Accented letters in names and place are accepted, and the place matches regardless of case,
    // as "forlì" shows.
    QTest::newRow("accents in names and place")
        << QStringList{u"Nicolò"_qs, u"Nicolò"_qs, u"1/3/1984"_qs, u"m"_qs, u"forlì"_qs} << 0
        << QByteArray("NCLNCL84C01D704I\n") << QByteArray();
    // A province in parentheses picks one of several municipalities of the same name; the bare
    // name is refused further down with both candidates listed.
    QTest::newRow("homonym with its province")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1 marzo 1984"_qs, u"F"_qs, u"Castro (LE)"_qs} << 0
        << QByteArray("LOXDIA84C41M261Q\n") << QByteArray();
    // A cadastral code may stand in for the place name, in lower case too; it reappears as the
    // four characters before the final check letter, H501 here.
    QTest::newRow("cadastral code")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"h501"_qs} << 0
        << QByteArray("LOXDIA84C41H501N\n") << QByteArray();
    QTest::newRow("bare homonym")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Castro"_qs} << 1
        << QByteArray()
        << QByteArray("campo luogo: Comune non univoco, indicare la provincia: CASTRO (BG), "
                      "CASTRO (LE) (\"Castro\")\n");
    // An unknown cadastral code and an unknown name get the same message, each quoting what was
    // typed.
    QTest::newRow("cadastral code not in the register")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"A000"_qs} << 1
        << QByteArray() << QByteArray("campo luogo: Comune non in elenco (\"A000\")\n");
    QTest::newRow("not in the register")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Roma Nord"_qs} << 1
        << QByteArray() << QByteArray("campo luogo: Comune non in elenco (\"Roma Nord\")\n");
    // An empty surname is reported without a quoted value, unlike the place, date and sex errors.
    QTest::newRow("empty surname")
        << QStringList{QString(), u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Roma"_qs} << 1
        << QByteArray() << QByteArray("campo cognome: Cognome non valido.\n");
    // Both faulty fields are reported, date before sex, each on its own line, so one bad field
    // does not hide the next.
    QTest::newRow("bad date and sex")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"30/02/1984"_qs, u"D"_qs, u"Roma"_qs} << 1
        << QByteArray()
        << QByteArray("campo data: Data di nascita non valida. (\"30/02/1984\")\n"
                      "campo sesso: Sesso non valido: indicare M o F. (\"D\")\n");
    // Status 2 marks a misused command line. For these rows single() also requires a pointer to
    // the help, so only the start of the message is listed here.
    QTest::newRow("four values") << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs} << 2
                                 << QByteArray()
                                 << QByteArray("quendra-cf: servono 5 argomenti (cognome nome "
                                               "data sesso luogo), ricevuti 4\n");
    QTest::newRow("no arguments") << QStringList() << 2 << QByteArray()
                                  << QByteArray("quendra-cf: mancano i dati della persona\n");
    QTest::newRow("unknown option")
        << QStringList{u"--decodifica"_qs, u"X"_qs} << 2 << QByteArray()
        << QByteArray("quendra-cf: opzione sconosciuta: --decodifica\n");

    // --lingua, anywhere among the values.
    const QStringList person{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs,
                             u"Roma"_qs};
    const QByteArray code("PVRGFR75P07H501A\n");
    // --lingua may come before or after the five values, with its language separate or after "=",
    // in any case. The code on standard output is the same in every row.
    QTest::newRow("--lingua de") << QStringList{u"--lingua"_qs, u"de"_qs} + person << 0 << code
                                 << QByteArray();
    QTest::newRow("--lingua attached, upper case")
        << QStringList{u"--lingua=EN"_qs} + person << 0 << code << QByteArray();
    QTest::newRow("--lingua after the values")
        << person + QStringList{u"--lingua"_qs, u"it"_qs} << 0 << code << QByteArray();
    // A language other than the three offered, or an empty one after "=", is refused with status 2
    // and no code is printed. "--lingua" as the last argument gets its own message.
    QTest::newRow("--lingua unknown language")
        << QStringList{u"--lingua"_qs, u"fr"_qs} + person << 2 << QByteArray()
        << QByteArray("quendra-cf: --lingua vuole it, de o en\n");
    QTest::newRow("--lingua empty after =")
        << QStringList{u"--lingua="_qs} + person << 2 << QByteArray()
        << QByteArray("quendra-cf: --lingua vuole it, de o en\n");
    QTest::newRow("--lingua without the language")
        << person + QStringList{u"--lingua"_qs} << 2 << QByteArray()
        << QByteArray("quendra-cf: manca la lingua dopo --lingua\n");
}

void TestCliProgram::single() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Result result = runWithFixture(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    // For status-2 rows the expected text is only a prefix, and the message must also name
    // "quendra-cf --help". Every other row compares standard error byte for byte.
    if (status == 2)
        QVERIFY2(result.err.startsWith(err) && result.err.contains("quendra-cf --help"),
                 result.err.constData());
    else
        QCOMPARE(result.err, err);
}

void TestCliProgram::olderRegister_data() {
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // A name with a single entry gives the same code from the older register as from the fixture,
    // with H501 as its cadastral code.
    QTest::newRow("a name") << u"Roma"_qs << 0 << QByteArray("LOXDIA84C41H501N\n") << QByteArray();
    // Without dates every homonym is a candidate, a ceased one too.
    QTest::newRow("bare homonym")
        << u"Castro"_qs << 1 << QByteArray()
        << QByteArray("campo luogo: Comune non univoco, indicare la provincia: CASTRO (BG), "
                      "CASTRO (LE), CASTRO (RM) (\"Castro\")\n");
}

// Hand-made: a register of an older program, the first fields alone, no dates.
void TestCliProgram::olderRegister() {
    QFETCH(QString, luogo);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString path = dir_.filePath(u"older.mdb"_qs);
    // The file stays in dir_ between data rows, so it is built on the first row and reused by the
    // second.
    if (!QFile::exists(path)) {
        sqlite3 *db = nullptr;
        // The table has a name, province, code and active flag, and no dates. By the expected
        // output, CASTRO (RM) is still offered though marked inactive. CASTRO DEI VOLSCI is not
        // offered for "Castro", so whole names are matched rather than prefixes.
        const bool written =
            sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT,"
                         " COMU_COD TEXT, COMU_ATTIVO INTEGER);"
                         "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);"
                         "INSERT INTO Comuni VALUES ('CASTRO (BG)', 'BG', 'C337', 1),"
                         " ('CASTRO (LE)', 'LE', 'M261', 1), ('CASTRO (RM)', 'RM', 'C338', 0),"
                         " ('CASTRO DEI VOLSCI', 'FR', 'C338', 1), ('ROMA', 'RM', 'H501', 1);",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        // sqlite3_close runs even when opening or executing failed, so the handle is released
        // before QVERIFY can return; closing a null handle is a no-op in SQLite.
        sqlite3_close(db);
        QVERIFY(written);
    }
    // The case passes --register itself rather than using runWithFixture, because the register
    // under test is the older one.
    const Result result =
        run({u"--register"_qs, path, u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, luogo});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, err);
}

void TestCliProgram::shippedRegister_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("the reference person")
        << QStringList{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs, u"Roma"_qs}
        << 0 << QByteArray("PVRGFR75P07H501A\n");
    QTest::newRow("accent typed as grave")
        << QStringList{u"D'Avenzo"_qs, u"Anna Maria"_qs, u"31/12/2001"_qs, u"f"_qs, u"Cantù"_qs}
        << 0 << QByteArray("DVNNMR01T71B639D\n");
    QTest::newRow("accent typed as backtick")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"San Dona` di Piave"_qs} << 0
        << QByteArray("LOXDIA84C41H823C\n");
    QTest::newRow("foreign state")
        << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Romania"_qs} << 0
        << QByteArray("LOXDIA84C41Z129P\n");
    QTest::newRow("bare homonym") << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs,
                                                 u"Castro"_qs}
                                  << 1 << QByteArray();
}

void TestCliProgram::shippedRegister() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    // No --register: the Comuni.mdb that lies beside the program.
    QVERIFY(QFile::exists(QFileInfo(QStringLiteral(QUENDRA_CF)).dir().filePath(u"Comuni.mdb"_qs)));
    const Result result = run(arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    // Only the start of the candidate list is checked. "CASTRO (LE)" must be followed by a space,
    // not a comma, so it is the last candidate offered on the shipped register.
    if (status == 1)
        QVERIFY2(result.err.contains("CASTRO (BG), CASTRO (LE) "), result.err.constData());
}

namespace {
// The input starts with a UTF-8 byte-order mark and a header and uses CRLF line ends. It holds
// five people: one good, a bare homonym, an empty name, a row of four fields and a row with
// accented letters.
const QByteArray kBatchIn = "\xEF\xBB\xBF"
                            "COGNOME;NOME;DATA;SESSO;LUOGO\r\n"
                            "Pavoretti;Gianfranco;07/09/1975;M;Roma\r\n"
                            "Lo;Ida;1/3/1984;F;Castro\r\n"
                            "Lo;;1/3/1984;F;Roma\r\n"
                            "Lo;Ida;1/3/1984;F\r\n"
                            "Nicolò;Nicolò;1/3/1984;M;Forlì\r\n";
// The output keeps the mark, the header and CRLF, and adds a "codice" column to the header and one
// field to every row. Refused rows get that field empty, so the four-field row gains a single
// separator.
const QByteArray kBatchOut = "\xEF\xBB\xBF"
                             "COGNOME;NOME;DATA;SESSO;LUOGO;codice\r\n"
                             "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\r\n"
                             "Lo;Ida;1/3/1984;F;Castro;\r\n"
                             "Lo;;1/3/1984;F;Roma;\r\n"
                             "Lo;Ida;1/3/1984;F;\r\n"
                             "Nicolò;Nicolò;1/3/1984;M;Forlì;NCLNCL84C01D704I\r\n";
// Row numbers count the header as row 1, so the homonym on the second person row is "riga 3". The
// summary counts only the five person rows, three of them refused.
const QByteArray kBatchErr =
    "riga 3, campo luogo: Comune non univoco, indicare la provincia: CASTRO (BG), CASTRO (LE) "
    "(\"Castro\")\n"
    "riga 4, campo nome: Nome non valido.\n"
    "riga 5, attesi 5 campi separati da \";\", trovati 4\n"
    "3 righe su 5 non elaborate\n";
} // namespace

void TestCliProgram::batch_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("from a file") << u"persone.csv"_qs;
    QTest::newRow("from standard input") << QString();
}

void TestCliProgram::batch() {
    QFETCH(QString, source);
    QStringList arguments{u"--batch"_qs};
    QByteArray input = kBatchIn;
    // With a file name, the same bytes go to a file in dir_ and standard input is left empty, so
    // the path alone must produce the expected output.
    if (!source.isEmpty()) {
        QFile file(dir_.filePath(source));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kBatchIn);
        arguments << file.fileName();
        input.clear();
    }
    // The QFile above was closed, flushing its bytes, when its block ended, before the program
    // starts reading it.
    const Result result = runWithFixture(arguments, input);
    QCOMPARE(result.out, kBatchOut);
    QCOMPARE(result.err, kBatchErr);
    // Status 1 because three rows were refused, though the other two were written.
    QCOMPARE(result.status, 1);
}

// A batch on the shipped register: each row's birth date picks its place's code; the agency's
// code for a place in a gap comes with its notice, counted apart from the refusals.
void TestCliProgram::batchDecidesByBirthDate() {
    // There is no header, so the first person is "riga 1". The same place gets two cadastral
    // codes, F402 and M378, for two birth years. A municipality founded after the birth is
    // refused. A place that was no municipality on that day still gets its code, with a notice. A
    // foreign state is coded at any date.
    const QByteArray in = "Rossi;Mario;15/03/1980;M;Montalcino\n"
                          "Rossi;Mario;15/03/2020;M;MONTALCINO\n"
                          "Rossi;Mario;15/03/1980;M;Valsamoggia\n"
                          "Rossi;Mario;15/03/1930;M;Aieta\n"
                          "Rossi;Mario;15/03/1930;M;Francia\n";
    const Result result = run({u"--batch"_qs}, in);
    QCOMPARE(result.out, QByteArray("Rossi;Mario;15/03/1980;M;Montalcino;RSSMRA80C15F402L\n"
                                    "Rossi;Mario;15/03/2020;M;MONTALCINO;RSSMRA20C15M378X\n"
                                    "Rossi;Mario;15/03/1980;M;Valsamoggia;\n"
                                    "Rossi;Mario;15/03/1930;M;Aieta;RSSMRA30C15A105T\n"
                                    "Rossi;Mario;15/03/1930;M;Francia;RSSMRA30C15Z110H\n"));
    QCOMPARE(result.err,
             QByteArray("riga 3, campo luogo: VALSAMOGGIA (BO) è stato istituito il 01/01/2014: "
                        "indicare il comune di nascita di allora. (\"Valsamoggia\")\n"
                        "riga 4, AIETA (CS) non era un comune il 15/03/1930 (lo fu fino al "
                        "11/05/1928 e di nuovo dal 18/07/1937): il codice usa A105, come "
                        "l'Agenzia delle Entrate lo attribuisce a chi ha AIETA nell'atto di "
                        "nascita. Se l'atto indica un altro comune, usare quello.\n"
                        "1 righe su 5 non elaborate\n"
                        "1 righe su 5 elaborate con un avviso\n"));
    // The one refused row gives status 1; the row with a notice is counted on its own summary
    // line.
    QCOMPARE(result.status, 1);
}

void TestCliProgram::batchWithoutFaults() {
    // Standard error is a pipe here, not a terminal: not a byte of progress on it.
    QByteArray in, expected;
    // Each input row is 23 bytes and each output row 40, so 50,000 rows make about 1.1 MB in and 2
    // MB out, passing through many pipe buffers.
    for (int i = 0; i < 50000; ++i) {
        in += "Lo;Ida;1/3/1984;F;Roma\n";
        expected += "Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n";
    }
    // "-" names standard input explicitly as the batch source.
    const Result result = runWithFixture({u"--batch"_qs, u"-"_qs}, in);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    // QVERIFY rather than QCOMPARE, so a mismatch does not print two megabyte-sized buffers into
    // the log.
    QVERIFY(result.out == expected);
}

void TestCliProgram::batchFileMissing() {
    // A missing input file refuses the whole run with status 2; it is not treated as a refused
    // row.
    const Result result = runWithFixture({u"--batch"_qs, dir_.filePath(u"nessuno.csv"_qs)});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.startsWith("quendra-cf: impossibile aprire il file"),
             result.err.constData());
}

namespace {

// Six rows: a header; a correct person whose date is a date cell; an impossible date; the first
// person again with a code that differs in place and check letter; a person whose place was no
// municipality on the birth day; and that person again without a code. Date cells and date texts
// are mixed, so both readings are exercised.
fixtures::Rows classRows() {
    using fixtures::text;
    return {{text(u"Cognome"_qs), text(u"Nome"_qs), text(u"Data di nascita"_qs), text(u"Sesso"_qs),
             text(u"Luogo di nascita"_qs), text(u"Codice fiscale"_qs)},
            {text(u"Pavoretti"_qs), text(u"Gianfranco"_qs), fixtures::date(QDate(1975, 9, 7)),
             text(u"M"_qs), text(u"Roma"_qs), text(u"PVRGFR75P07H501A"_qs)},
            {text(u"Rossi"_qs), text(u"Mario"_qs), text(u"31/02/1980"_qs), text(u"M"_qs),
             text(u"Roma"_qs), text({})},
            {text(u"Pavoretti"_qs), text(u"Gianfranco"_qs), text(u"07/09/1975"_qs), text(u"M"_qs),
             text(u"Roma"_qs), text(u"PVRGFR75P07F205X"_qs)},
            {text(u"Mastro"_qs), text(u"Italia"_qs), fixtures::date(QDate(1931, 7, 9)),
             text(u"F"_qs), text(u"Oratino"_qs), text(u"MSTTLI31L49G086S"_qs)},
            {text(u"Mastro"_qs), text(u"Italia"_qs), text(u"09/07/1931"_qs), text(u"F"_qs),
             text(u"Oratino"_qs), text({})}};
}

// Any format other than "xlsx" or "ods" gets the same rows as semicolon-separated CSV with CRLF
// line ends, so sheetBatch's "csv" row is held to the same messages.
QByteArray classFile(const QString &format) {
    if (format == u"xlsx")
        return fixtures::xlsx(classRows());
    if (format == u"ods")
        return fixtures::ods(classRows());
    return "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Codice fiscale\r\n"
           "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\r\n"
           "Rossi;Mario;31/02/1980;M;Roma;\r\n"
           "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07F205X\r\n"
           "Mastro;Italia;09/07/1931;F;Oratino;MSTTLI31L49G086S\r\n"
           "Mastro;Italia;09/07/1931;F;Oratino;\r\n";
}

// Writes data over path, creating or truncating the file; the file is closed when the helper
// returns, before the caller starts the program.
void writeFile(const QString &path, const QByteArray &data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

void TestCliProgram::sheetBatch_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << u"xlsx"_qs;
    QTest::newRow("ods") << u"ods"_qs;
    QTest::newRow("csv to a file") << u"csv"_qs;
}

// The same columns, verdicts, refusals and notices as the window; the rows to check and a
// summary on standard error, nothing on standard output, status 1 while a row is different or
// refused. On the shipped register, for the dated places (Oratino, part of Campobasso in 1931).
void TestCliProgram::sheetBatch() {
    QFETCH(QString, format);
    // Input and output share the format's extension, which sheetBatchRefusals shows is required.
    // The old output is removed, so a file left by an earlier row cannot pass the checks below.
    const QString in = dir_.filePath(u"classe."_qs + format);
    const QString out = dir_.filePath(u"classe-codici."_qs + format);
    writeFile(in, classFile(format));
    QFile::remove(out);
    const Result result = run({u"--batch"_qs, in, u"--out"_qs, out});
    // Status 1 while any row needs checking. Four rows do here: the bad date, the differing code
    // and the two rows with a notice. As "0 calcolate, 1 corrette, 4 da controllare" shows, a
    // notice alone sends a correct or computed row to be checked.
    QCOMPARE(result.status, 1);
    // With --out the rows go to the file, so standard output stays empty.
    QVERIFY(result.out.isEmpty());
    const QByteArray notice =
        "ORATINO (CB) non era un comune il 09/07/1931 (lo fu fino al 12/05/1928 e di nuovo dal "
        "22/05/1947): il codice usa G086, come l'Agenzia delle Entrate lo attribuisce a chi ha "
        "ORATINO nell'atto di nascita. Se l'atto indica un altro comune, usare quello.\n";
    // The row-6 notice repeats the text without its final newline, because "; stessa persona della
    // riga 5" follows it on the same line.
    QCOMPARE(result.err,
             "riga 3, DA CONTROLLARE: Data di nascita non valida.\n"
             "riga 4, DA CONTROLLARE: diverso in luogo, carattere di controllo; Quendra calcola "
             "PVRGFR75P07H501A; stessa persona della riga 2\n"
             "riga 5, DA CONTROLLARE: corretto, con avviso: " +
                 notice + "riga 6, DA CONTROLLARE: calcolato, con avviso: " + notice.chopped(1) +
                 "; stessa persona della riga 5\n"
                 "quendra-cf: 5 righe: 0 calcolate, 1 corrette, 4 da controllare\n"
                 "2 righe su 5 elaborate con un avviso\n"
                 "2 righe della stessa persona di una riga precedente\n");
    lists::PersonList saved;
    QString error;
    QVERIFY2(saved.open(out, error), qPrintable(error));
    // The program's two columns come right after the list's six, at indexes 6 and 7 counting from
    // 0. Row 1 of the saved file is the first person.
    QCOMPARE(saved.cells().cell(0, 6), u"Codice fiscale (Quendra)");
    QCOMPARE(saved.cells().cell(0, 7), u"Esito (Quendra)");
    QCOMPARE(saved.cells().cell(1, 6), u"PVRGFR75P07H501A");
    QCOMPARE(saved.cells().cell(1, 7), u"corretto");
    // The row with an impossible date gets an empty code cell. The person with a notice still gets
    // a code with G086 as place, so a notice does not withhold the code.
    QCOMPARE(saved.cells().cell(2, 6), u"");
    QCOMPARE(saved.cells().cell(5, 6), u"MSTTLI31L49G086S");
    // The first person's date cell reads back as the same day after the file is saved.
    QCOMPARE(saved.cells().cell(1, 2), u"07/09/1975");
}

namespace {

// Content for two sheets of one file: notes on the first, and a header with one person on the
// second. By the refusal messages, the fixtures name them 'Classe' and 'Altro'.
const fixtures::Rows kNotes = {{fixtures::text(u"Aula"_qs)}, {fixtures::text(u"3B"_qs)}};
const fixtures::Rows kRightRow = {
    {fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
     fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
     fixtures::text(u"Luogo di nascita"_qs)},
    {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
     fixtures::text(u"07/09/1975"_qs), fixtures::text(u"M"_qs), fixtures::text(u"Roma"_qs)}};

} // namespace

void TestCliProgram::chosenSheet_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("xlsx, by number") << u"xlsx"_qs << u"2"_qs;
    QTest::newRow("ods, by number") << u"ods"_qs << u"2"_qs;
    QTest::newRow("xlsx, by name") << u"xlsx"_qs << u"Altro"_qs;
    QTest::newRow("ods, by name in other case") << u"ods"_qs << u"altro"_qs;
}

// The people on the second sheet: computed and written there, the first sheet as it was.
void TestCliProgram::chosenSheet() {
    QFETCH(QString, format);
    QFETCH(QString, sheet);
    const QString in = dir_.filePath(u"scuola."_qs + format);
    const QString out = dir_.filePath(u"scuola-codici."_qs + format);
    writeFile(in, format == u"xlsx" ? fixtures::xlsx(kNotes, kRightRow)
                                    : fixtures::ods(kNotes, kRightRow));
    QFile::remove(out);
    // --foglio counts sheets from 1, so "2" is the second sheet. A name also picks that sheet, and
    // in the ods row a name in another case matches too.
    const Result result =
        runWithFixture({u"--batch"_qs, in, u"--foglio"_qs, sheet, u"--out"_qs, out});
    QVERIFY2(result.status == 0, result.err.constData());
    // The summary counts only the second sheet's one person; the notes on the first sheet are not
    // read as people.
    QCOMPARE(result.err,
             QByteArray("quendra-cf: 1 righe: 1 calcolate, 0 corrette, 0 da controllare\n"));
    lists::PersonList saved;
    QString error;
    // The fourth argument of open picks the sheet counting from 0, so 1 is the sheet the program
    // wrote. With five person columns, the code lands at index 5.
    QVERIFY2(saved.open(out, error, nullptr, 1), qPrintable(error));
    QCOMPARE(saved.cells().cell(1, 5), u"PVRGFR75P07H501A");
    // Sheet 0 must still have its two rows in one used column, so writing the second sheet left
    // the first as it was.
    QVERIFY2(saved.open(out, error, nullptr, 0), qPrintable(error));
    QCOMPARE(saved.cells().rowCount(), 2);
    QCOMPARE(saved.usedColumns(), 1);
}

void TestCliProgram::sheetBatchRefusals_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("output"); // empty: no --out
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("sheet"); // empty: no --foglio
    // A spreadsheet is only written back to a file, not to standard output, so a sheet without
    // --out is refused.
    QTest::newRow("sheet without --out") << u"a.xlsx"_qs << classFile(u"xlsx"_qs) << QString()
                                         << QByteArray("--out FILE") << QString();
    QTest::newRow("other format") << u"b.xlsx"_qs << classFile(u"xlsx"_qs) << u"b.ods"_qs
                                  << QByteArray("stesso formato") << QString();
    // Writing onto the file being read is refused; the case then checks that the file still holds
    // its original bytes.
    QTest::newRow("onto the list itself") << u"c.ods"_qs << classFile(u"ods"_qs) << u"c.ods"_qs
                                          << QByteArray("il file letto") << QString();
    // A sheet lacking the date, sex and place columns is refused as a whole rather than producing
    // a row of refusals.
    QTest::newRow("columns missing")
        << u"d.xlsx"_qs
        << fixtures::xlsx({{fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
                            fixtures::text(u"Classe"_qs)},
                           {fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs),
                            fixtures::text(u"3A"_qs)}})
        << u"d-codici.xlsx"_qs << QByteArray("colonne non trovate") << QString();
    // Bytes that are no spreadsheet are refused despite the .xlsx name.
    QTest::newRow("not a sheet") << u"e.xlsx"_qs << QByteArray("Cognome;Nome\n")
                                 << u"e-codici.xlsx"_qs << QByteArray("non è un foglio")
                                 << QString();
    // All three bad choices of sheet get the list of available sheets in the message.
    const QByteArray sheets("fogli: 'Classe', 'Altro'");
    QTest::newRow("unknown sheet name") << u"f.xlsx"_qs << fixtures::xlsx(kNotes, kRightRow)
                                        << u"f-codici.xlsx"_qs << sheets << u"Iscritti"_qs;
    QTest::newRow("sheet number past the last") << u"g.ods"_qs << fixtures::ods(kNotes, kRightRow)
                                                << u"g-codici.ods"_qs << sheets << u"3"_qs;
    // "0" is refused like "3", so sheet numbers start at 1.
    QTest::newRow("sheet zero") << u"h.xlsx"_qs << fixtures::xlsx(kNotes, kRightRow)
                                << u"h-codici.xlsx"_qs << sheets << u"0"_qs;
    // --foglio on a CSV is refused whether the result would go to a file or to standard output.
    QTest::newRow("sheet of a CSV")
        << u"i.csv"_qs << classFile(u"csv"_qs) << u"i-codici.csv"_qs
        << QByteArray("--foglio vale solo per un foglio .xlsx o .ods") << u"1"_qs;
    QTest::newRow("sheet of a CSV read to standard output")
        << u"j.csv"_qs << classFile(u"csv"_qs) << QString()
        << QByteArray("--foglio vale solo per un foglio .xlsx o .ods") << u"1"_qs;
}

// Nothing is written, the list stays as it was, and the status is 2.
void TestCliProgram::sheetBatchRefusals() {
    QFETCH(QString, input);
    QFETCH(QByteArray, data);
    QFETCH(QString, output);
    QFETCH(QByteArray, message);
    QFETCH(QString, sheet);
    const QString in = dir_.filePath(input);
    writeFile(in, data);
    QStringList arguments{u"--batch"_qs, in};
    if (!output.isEmpty())
        arguments << u"--out"_qs << dir_.filePath(output);
    if (!sheet.isEmpty())
        arguments << u"--foglio"_qs << sheet;
    const Result result = runWithFixture(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(message), result.err.constData());
    // The input is read back and compared whole, so a refusal must leave it untouched.
    QFile file(in);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    // When output names the input, that file must exist, so only its unchanged bytes, checked
    // above, count.
    if (!output.isEmpty() && output != input)
        QVERIFY(!QFile::exists(dir_.filePath(output)));
}

void TestCliProgram::hostileSheets_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("message"); // empty: the list is read and written
    using fixtures::replaced;
    // Each row changes a valid class file in one respect, so the rest stays readable and the
    // reported reason can come only from that change.
    const QByteArray xlsx = classFile(u"xlsx"_qs);
    const QByteArray ods = classFile(u"ods"_qs);
    const QString sheet = u"xl/worksheets/sheet1.xml"_qs;
    const QString strings = u"xl/sharedStrings.xml"_qs;
    const QString styles = u"xl/styles.xml"_qs;
    const QString content = u"content.xml"_qs;
    // The start of the ods row that holds the first person; rows are inserted before it or given a
    // repeat count there.
    const QByteArray personRow("<table:table-row table:style-name=\"ro1\"><table:table-cell "
                               "office:value-type=\"string\" calcext:value-type=\"string\">"
                               "<text:p>Pavoretti");
    // The format's limits are 1,048,576 rows and column XFD, the 16,384th. A row number of two
    // billion, a column one past XFD and any four-letter column are each refused with the limit
    // named.
    QTest::newRow("row number past the last")
        << u"a.xlsx"_qs << replaced(xlsx, sheet, "<row r=\"3\"", "<row r=\"2000000000\"")
        << QByteArray("oltre la riga 1048576");
    QTest::newRow("column past XFD")
        << u"b.xlsx"_qs << replaced(xlsx, sheet, "r=\"F2\"", "r=\"XFE2\"")
        << QByteArray("oltre la colonna XFD");
    QTest::newRow("column of four letters")
        << u"c.xlsx"_qs << replaced(xlsx, sheet, "r=\"F2\"", "r=\"AAAA2\"")
        << QByteArray("oltre la colonna XFD");
    // A person row repeated a billion times is refused at the row limit. In the next row, a
    // billion trailing empty rows are accepted and the file is read and written.
    QTest::newRow("person row repeated a billion times")
        << u"d.ods"_qs
        << replaced(ods, content, personRow,
                    QByteArray(personRow).replace(
                        "ro1\"", "ro1\" table:number-rows-repeated=\"1000000000\""))
        << QByteArray("oltre la riga 1048576");
    QTest::newRow("empty rows repeated a billion times at the end")
        << u"e.ods"_qs << replaced(ods, content, "\"1048560\"", "\"1000000000\"") << QByteArray();
    QTest::newRow("text repeated past the last column")
        << u"f.ods"_qs
        << replaced(ods, content,
                    "office:value-type=\"string\" calcext:value-type=\"string\">"
                    "<text:p>Roma",
                    "table:number-columns-repeated=\"20000\" office:value-type=\"string\" "
                    "calcext:value-type=\"string\"><text:p>Roma")
        << QByteArray("oltre la colonna XFD");
    // A million rows of 16,000 cells each is 16 billion cells. Each row stays within the row and
    // column limits, yet the whole is refused as too many for a list.
    QTest::newRow("a row of every column a million times")
        << u"g.ods"_qs
        << replaced(ods, content, personRow,
                    "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
                    "table:number-columns-repeated=\"16000\" office:value-type=\"string\">"
                    "<text:p>x</text:p></table:table-cell></table:table-row>" +
                        personRow)
        << QByteArray("troppe per un elenco");
    QTest::newRow("sheet part inflating a thousandfold")
        << u"h.xlsx"_qs
        << fixtures::withPart(xlsx, sheet,
                              [](QByteArray &data) {
                                  // 64 << 20 is 67,108,864 spaces. They compress to a tiny share
                                  // of the archive and inflate a thousandfold, and the expected
                                  // message names the part that expands.
                                  data.replace("<sheetData>",
                                               QByteArray(64 << 20, ' ') + "<sheetData>");
                              })
        << QByteArray("xl/worksheets/sheet1.xml si espande");
    QTest::newRow("shared strings cut short")
        << u"i.xlsx"_qs
        << fixtures::withPart(xlsx, strings, [](QByteArray &data) { data.chop(30); })
        << QByteArray("xl/sharedStrings.xml non è XML corretto");
    // A truncated part, a control character written as a character reference and an entity bomb
    // all end in the same message: the part is not well-formed XML.
    QTest::newRow("control character in shared strings")
        << u"j.xlsx"_qs << replaced(xlsx, strings, ">Pavoretti<", ">Pavo&#1;retti<")
        << QByteArray("xl/sharedStrings.xml non è XML corretto");
    QTest::newRow("entity bomb in shared strings")
        << u"k.xlsx"_qs
        << fixtures::withPart(xlsx, strings,
                              [](QByteArray &data) {
                                  data.replace("<sst ", fixtures::entityBomb() + "<sst ");
                                  data.replace(">Pavoretti<", ">&a8;<");
                              })
        << QByteArray("xl/sharedStrings.xml non è XML corretto");
    // A cell pointing at shared string 4000, far past the end of the table, is refused with a
    // message about the shared text.
    QTest::newRow("shared string past the last")
        << u"l.xlsx"_qs << replaced(xlsx, sheet, "<v>7</v>", "<v>4000</v>")
        << QByteArray("testo condiviso");
    QTest::newRow("styles cut short")
        << u"m.xlsx"_qs << fixtures::withPart(xlsx, styles, [](QByteArray &data) { data.chop(40); })
        << QByteArray("xl/styles.xml non è XML corretto");
    QTest::newRow("shared strings missing") << u"n.xlsx"_qs << fixtures::withoutPart(xlsx, strings)
                                            << QByteArray("manca la parte xl/sharedStrings.xml");
    QTest::newRow("sheet missing") << u"o.xlsx"_qs << fixtures::withoutPart(xlsx, sheet)
                                   << QByteArray("manca la parte xl/worksheets/sheet1.xml");
    QTest::newRow("two sheet parts of one name")
        << u"p.xlsx"_qs << fixtures::withSecondPart(xlsx, sheet, "<worksheet/>")
        << QByteArray("la parte xl/worksheets/sheet1.xml vi compare due volte");
    // Swapped rows, swapped cells within a row, and a cell whose reference names another row all
    // count as out of order, reported at the row where the order broke.
    QTest::newRow("rows out of order")
        << u"q.xlsx"_qs << fixtures::swapped(xlsx, sheet, "<row r=\"3\"", "<row r=\"4\"", "</row>")
        << QByteArray("fuori ordine (riga 3)");
    QTest::newRow("cells out of order")
        << u"r.xlsx"_qs << fixtures::swapped(xlsx, sheet, "<c r=\"A3\"", "<c r=\"B3\"", "</c>")
        << QByteArray("fuori ordine (riga 3)");
    QTest::newRow("cell of another row")
        << u"s.xlsx"_qs << replaced(xlsx, sheet, "r=\"B3\"", "r=\"B9\"")
        << QByteArray("fuori ordine (riga 3)");
    // A list that already uses column XFD has no column left for the program's two, so the whole
    // file is refused.
    QTest::newRow("last column used: no room for the codes")
        << u"t.xlsx"_qs << replaced(xlsx, sheet, "r=\"F2\"", "r=\"XFD2\"")
        << QByteArray("colonne fino a XFD");
    QTest::newRow("control character in content")
        << u"u.ods"_qs << replaced(ods, content, "<text:p>Roma", "<text:p>Ro&#1;ma")
        << QByteArray("content.xml non è XML corretto");
    QTest::newRow("content missing") << u"v.ods"_qs << fixtures::withoutPart(ods, content)
                                     << QByteArray("manca la parte content.xml");
}

// quendra-cf's command line under a limit of address space, empty without prlimit.
// AddressSanitizer reserves terabytes of address space for itself, so a sanitized build runs
// without the limit: the refusals and results are checked all the same.
static QStringList underMemoryLimit(const QString &bytes) {
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(bytes);
    return {QStringLiteral(QUENDRA_CF)};
#else
    // Returns the argument list with the program last: prlimit, its address-space option, then the
    // program path. Callers start limited.first() with the rest, followed by the program's own
    // arguments.
    const QString prlimit = QStandardPaths::findExecutable(u"prlimit"_qs);
    // An empty list tells callers to skip, since there is no command to start.
    if (prlimit.isEmpty())
        return {};
    return {prlimit, u"--as="_qs + bytes, QStringLiteral(QUENDRA_CF)};
#endif
}

// Each refused with the reason, status 2 and nothing written, or read and written, within a
// memory limit: never an abort.
void TestCliProgram::hostileSheets() {
    QFETCH(QString, input);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, message);
    QVERIFY(!data.isEmpty());
    // 1,000,000,000 bytes, about 1 GB of address space, is well below what a billion rows or 16
    // billion cells would take if they were held.
    const QStringList limited = underMemoryLimit(u"1000000000"_qs);
    if (limited.isEmpty())
        QSKIP("prlimit (util-linux) is missing");
    const QString in = dir_.filePath(input);
    // The output name follows the input's suffix, since the output must keep the input's format.
    const QString out = dir_.filePath(u"hostile-out."_qs + QFileInfo(input).suffix());
    QFile::remove(out);
    writeFile(in, data);
    QProcess process;
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(limited.first(),
                  limited.mid(1) +
                      QStringList{u"--register"_qs, fixture_, u"--batch"_qs, in, u"--out"_qs, out});
    // Allows 120 seconds, twice run()'s limit, for these large inputs.
    QVERIFY(process.waitForFinished(120000));
    const QByteArray err = process.readAllStandardError();
    // exitStatus is checked before the code, so an abort under the limit fails here as an abnormal
    // exit rather than as a wrong code.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (message.isEmpty()) {
        QVERIFY2(process.exitCode() == 1, err.constData()); // the class list has rows to check
        lists::PersonList saved;
        QString error;
        QVERIFY2(saved.open(out, error), qPrintable(error));
        QCOMPARE(saved.cells().cell(1, 6), u"PVRGFR75P07H501A");
        return;
    }
    QVERIFY2(process.exitCode() == 2, err.constData());
    QVERIFY2(err.contains(message), err.constData());
    // A refusal must leave no output file, not even a partial one.
    QVERIFY(!QFile::exists(out));
}

// A list past the memory the program may take: refused with the reason and nothing written, or
// written whole; never an abort.
void TestCliProgram::listLargerThanMemory() {
    // A 200,000,000-byte limit against 400,000 rows of 40 bytes, about 16 MB of input. Either a
    // clean refusal or a complete result passes.
    const QStringList limited = underMemoryLimit(u"200000000"_qs);
    if (limited.isEmpty())
        QSKIP("prlimit (util-linux) is missing");
    const QString in = dir_.filePath(u"tanti.csv"_qs);
    const QString out = dir_.filePath(u"tanti-codici.csv"_qs);
    constexpr int kRows = 400000;
    QByteArray data = "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\r\n";
    for (int i = 0; i < kRows; ++i)
        data += "Pavoretti;Gianfranco;07/09/1975;M;Roma\r\n";
    writeFile(in, data);
    QProcess process;
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(limited.first(),
                  limited.mid(1) +
                      QStringList{u"--register"_qs, fixture_, u"--batch"_qs, in, u"--out"_qs, out});
    QVERIFY(process.waitForFinished(120000));
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    if (process.exitCode() == 2) {
        QVERIFY2(err.contains("Memoria insufficiente per questo elenco"), err.constData());
        QVERIFY(!QFile::exists(out));
        return;
    }
    QVERIFY2(process.exitCode() == 0, err.constData());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // No input row carries a code, so every occurrence in the output is one computed row. The
    // count must equal kRows exactly, so no row was lost or written twice.
    QCOMPARE(written.readAll().count("PVRGFR75P07H501A"), kRows);
}

void TestCliProgram::startsInLittleMemory_data() {
    // Six limits from 52 to 96 MB, passed in bytes; 52 MB is 54,525,952.
    QTest::addColumn<QString>("bytes");
    // From where the shipped register no longer fits, up to where it does.
    for (const int megabytes : {52, 56, 60, 64, 72, 96})
        QTest::addRow("%d MB", megabytes) << QString::number(megabytes * 1024 * 1024);
}

// The shipped register loaded under a memory limit: the code, or the register's own message
// and status 2; never an abort.
void TestCliProgram::startsInLittleMemory() {
    QFETCH(QString, bytes);
    const QStringList limited = underMemoryLimit(bytes);
    if (limited.isEmpty())
        QSKIP("prlimit (util-linux) is missing");
    QProcess process;
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(limited.first(),
                  limited.mid(1) + QStringList{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs,
                                               u"M"_qs, u"Roma"_qs});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    // Under the smaller limits the dynamic loader can fail before the program runs at all. That
    // says nothing about the program, so the row is skipped.
    if (err.contains("error while loading shared libraries"))
        QSKIP("the system's libraries alone need more than this limit");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Status 2 is accepted only with the register's error message at the start of standard error;
    // any other status-2 output fails.
    if (process.exitCode() == 2) {
        QVERIFY2(err.startsWith("Errore n° 7 "), err.constData());
        return;
    }
    QVERIFY2(process.exitCode() == 0, err.constData());
    QCOMPARE(process.readAllStandardOutput(), QByteArray("PVRGFR75P07H501A\n"));
}

void TestCliProgram::outOnlyToRegularFiles_data() {
    QTest::addColumn<QString>("prepare");    // makes $OUT
    QTest::addColumn<QByteArray>("message"); // empty: written
    QTest::addColumn<QString>("after");      // a check of what is left, printing "kept"
    // If opening a FIFO for writing were attempted, it would block until a reader came; shell()
    // would then time out and the row would fail.
    QTest::newRow("a FIFO") << u"mkfifo \"$OUT\""_qs << QByteArray("non è un file normale")
                            << u"test -p \"$OUT\" && echo kept"_qs;
    // The link to /dev/null is refused because it leads to a device. Afterwards the link must
    // still exist and /dev/null must still be a character device.
    QTest::newRow("a link to a device")
        << u"ln -s /dev/null \"$OUT\""_qs << QByteArray("non è un file normale")
        << u"test -L \"$OUT\" && test -c /dev/null && echo kept"_qs;
    QTest::newRow("a folder") << u"mkdir \"$OUT\""_qs << QByteArray("non è un file normale")
                              << u"test -d \"$OUT\" && echo kept"_qs;
    // A symbolic link owned by someone else is refused though its target does not exist; "kept"
    // then means the target was never created.
    QTest::newRow("a link of another user")
        << u"ln -s \"$DIR/target.csv\" \"$OUT\" && chown -h nobody \"$OUT\""_qs
        << QByteArray("collegamento simbolico di un altro utente")
        << u"test ! -e \"$DIR/target.csv\" && echo kept"_qs;
    // A link of one's own is followed: the code ends up in the target file, and the link itself
    // stays.
    QTest::newRow("a link of one's own: the file it names")
        << u"ln -s \"$DIR/target.csv\" \"$OUT\""_qs << QByteArray()
        << u"test -L \"$OUT\" && grep -q PVRGFR75P07H501A \"$DIR/target.csv\" && echo kept"_qs;
}

// --out replaces a regular file or makes one; anything else is refused with status 2 and left
// as it was.
void TestCliProgram::outOnlyToRegularFiles() {
    QFETCH(QString, prepare);
    QFETCH(QByteArray, message);
    QFETCH(QString, after);
#ifndef Q_OS_UNIX
    QSKIP("FIFOs, devices and the owners of links are POSIX's");
#else
    if (message.contains("altro utente") && geteuid() != 0)
        QSKIP("only root can give a link to another user");
#endif
    // The script cleans up before and after, sets OUT, runs prepare, writes one input row and runs
    // the program. "echo status $?" reports the program's exit, and the after check prints "kept"
    // only if what was at $OUT survived as required.
    const Result result =
        shell(u"rm -rf \"$DIR/out.csv\" \"$DIR/target.csv\"; OUT=\"$DIR/out.csv\"; "_qs + prepare +
              u" && printf 'Pavoretti;Gianfranco;07/09/1975;M;Roma\\n' > \"$DIR/in.csv\" && "
              "\"$CF\" --register \"$REG\" --batch \"$DIR/in.csv\" --out \"$OUT\"; "
              "echo status $?; "_qs +
              after + u"; rm -rf \"$DIR/out.csv\" \"$DIR/target.csv\""_qs);
    // The status is read from the script's output because the script's own exit code is that of
    // the final rm.
    QVERIFY2(result.out.contains(message.isEmpty() ? "status 0" : "status 2"),
             result.out + result.err);
    // With an empty message contains() always holds, so a written result needs no particular
    // standard error.
    QVERIFY2(result.err.contains(message), result.err.constData());
    QVERIFY2(result.out.contains("kept"), result.out.constData());
}

void TestCliProgram::officeLists_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArrayList>("err"); // each in standard error
    // Each fixture list exists in all three formats under one name, and rows are named by file,
    // such as "doppi.xlsx".
    for (const char *format : {"xlsx", "ods", "csv"}) {
        const auto add = [&](const char *name, int status, const QByteArrayList &err) {
            const QString file = QString::fromLatin1(name) + u'.' + QString::fromLatin1(format);
            QTest::newRow(qPrintable(file)) << file << status << err;
        };
        // The header on row 3: its wrong code found, the total and the note skipped.
        add("intestazione-riga-3", 1,
            {"riga 5, DA CONTROLLARE: diverso in carattere di controllo",
             "3 righe: 1 calcolate, 1 corrette, 1 da controllare",
             "righe saltate: né cognome, né nome, né data di nascita"});
        add("titolo-imprevisto", 1, {"riga 3, DA CONTROLLARE: diverso in "});
        add("senza-intestazione", 1, {"riga 2, DA CONTROLLARE: diverso in "});
        // The sesso-provincia list ends with every row computed or correct, hence status 0.
        add("sesso-provincia", 0, {"5 righe: 1 calcolate, 4 corrette, 0 da controllare"});
        add("differenze", 1,
            {"riga 2, DA CONTROLLARE: diverso in lettere del cognome, lettere del nome; Quendra "
             "calcola RSSMRA80A01H501U; probabile causa: cognome e nome scambiati\n"});
        // Repeats are told, and are no failure.
        add("doppi", 0,
            {"riga 4, corretto (omocodia); stessa persona della riga 2\n",
             "riga 5, corretto; stessa persona della riga 3\n",
             "2 righe della stessa persona di una riga precedente\n"});
        // Codes no column is named for: nothing written rather than codes left unchecked.
        add("codici-non-indicati", 2, {"la colonna F (\"Note\") di ", "contiene codici fiscali"});
    }
}

// Lists as LibreOffice and openpyxl write them, through --batch --out.
void TestCliProgram::officeLists() {
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QByteArrayList, err);
    // The lists are read from the source tree's fixture folder and never written there; the output
    // goes to dir_ with a "cf-" prefix.
    const QString in = QStringLiteral(QUENDRA_LIST_FIXTURES) + u'/' + file;
    const QString out = dir_.filePath(u"cf-"_qs + file);
    QFile::remove(out);
    const Result result = runWithFixture({u"--batch"_qs, in, u"--out"_qs, out});
    QCOMPARE(result.status, status);
    for (const QByteArray &line : err)
        QVERIFY2(result.err.contains(line), result.err.constData());
    // An output file must exist exactly when the status is not 2.
    QCOMPARE(QFile::exists(out), status != 2);
    if (status == 2)
        return;
    lists::PersonList saved;
    QString error;
    QVERIFY2(saved.open(out, error), qPrintable(error));
    // Quendra's columns are known by their titles; a list without titles has them after its six.
    const int outcomeColumn = saved.hasHeader() ? saved.usedColumns() + 1 : 7;
    int outcomes = 0;
    // Rows from firstPersonRow to the end are examined, each for a non-empty outcome.
    for (int row = saved.firstPersonRow(); row < saved.cells().rowCount(); ++row) {
        // No code of the file is called "calcolato": it was compared.
        const QStringView outcome = saved.cells().cell(row, outcomeColumn);
        outcomes += !outcome.isEmpty();
        if (outcome == u"calcolato")
            QVERIFY(saved.cells().cell(row, saved.columns()[lists::Role::Code]).isEmpty());
    }
    // At least two rows must carry an outcome, which shows the column index chosen above found the
    // program's column.
    QVERIFY(outcomes >= 2);
}

void TestCliProgram::excelFiles_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // empty: nothing may be written
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // Each answer on standard output is compared byte for byte with a stored file, so those files
    // fix the exact encoding, quoting and line ends of the result.
    QTest::newRow("Excel CSV: Windows-1252, quoted field, CRLF, blank row")
        << u"excel_windows1252.in.csv"_qs << u"excel_windows1252.out.csv"_qs << 1
        << QByteArray("riga 2, campo cognome: Cognome non valido.\n"
                      "1 righe su 3 non elaborate\n");
    QTest::newRow("Excel CSV UTF-8: byte-order mark, quoted fields")
        << u"excel_utf8.in.csv"_qs << u"excel_utf8.out.csv"_qs << 1
        << QByteArray("riga 4, campo luogo: Comune non univoco, indicare la provincia: "
                      "CASTRO (BG), CASTRO (LE) (\"Castro\")\n"
                      "1 righe su 3 non elaborate\n");
    QTest::newRow("Excel Unicode text: UTF-16 LE, tabs, a tab inside quotes")
        << u"excel_unicode.in.txt"_qs << u"excel_unicode.out.txt"_qs << 1
        << QByteArray("riga 3, campo cognome: Cognome non valido.\n"
                      "1 righe su 2 non elaborate\n");
    QTest::newRow("UTF-16 BE, last line without its end")
        << u"utf16be.in.txt"_qs << u"utf16be.out.txt"_qs << 1
        << QByteArray("riga 2, campo sesso: Sesso non valido: indicare M o F. (\"X\")\n"
                      "1 righe su 2 non elaborate\n");
    QTest::newRow("every field quoted, comma separated")
        << u"quoted_comma.in.csv"_qs << u"quoted_comma.out.csv"_qs << 1
        << QByteArray("riga 2, campo luogo: Comune non in elenco (\"Roma Nord\")\n"
                      "1 righe su 2 non elaborate\n");
    // A single undecodable row is refused on its own while the rest of the file is processed.
    QTest::newRow("a row neither UTF-8 nor Windows-1252")
        << u"mixed.in.csv"_qs << u"mixed.out.csv"_qs << 1
        << QByteArray("riga 3: il file non è UTF-8 né Windows-1252\n"
                      "1 righe su 4 non elaborate\n");
    // Lines ended by CR alone refuse the whole file: nothing on standard output, and status 2.
    QTest::newRow("CR alone as line end") << u"cr_only.in.csv"_qs << QString() << 2
                                          << QByteArray("quendra-cf: il file usa solo CR come "
                                                        "fine riga\n");
}

void TestCliProgram::excelFiles() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    const QDir files(QStringLiteral(QUENDRA_BATCH_FILES));
    const Result result = runWithFixture({u"--batch"_qs, files.filePath(input)});
    QByteArray want;
    if (!expected.isEmpty()) {
        QFile file(files.filePath(expected));
        QVERIFY(file.open(QIODevice::ReadOnly));
        want = file.readAll();
    }
    // With no expected file, want stays empty, so nothing may reach standard output.
    QCOMPARE(result.out, want);
    QCOMPARE(result.err, err);
    QCOMPARE(result.status, status);
    // The same bytes through a pipe.
    QFile file(files.filePath(input));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result piped = runWithFixture({u"--batch"_qs}, file.readAll());
    QCOMPARE(piped.out, want);
    QCOMPARE(piped.status, status);
}

void TestCliProgram::pipeAnsweredRowByRow() {
    // A program that writes one row and waits for its answer, as a coprocess.
    QProcess process;
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(QStringLiteral(QUENDRA_CF), {u"--register"_qs, fixture_, u"--batch"_qs});
    QVERIFY(process.waitForStarted());
    // Writes one chunk, then polls every 100 ms for at most 10 seconds until what came back ends
    // with a newline. It returns whatever arrived, empty if nothing did.
    const auto answer = [&process](const QByteArray &row) {
        process.write(row);
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (!out.endsWith('\n') && timer.elapsed() < 10000) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        return out;
    };
    // The header is answered at once too, with the byte-order mark kept and "codice" added.
    QCOMPARE(answer("\xEF\xBB\xBF"
                    "cognome;nome;data;sesso;luogo\r\n"),
             QByteArray("\xEF\xBB\xBF"
                        "cognome;nome;data;sesso;luogo;codice\r\n"));
    QCOMPARE(answer("Lo;Ida;1/3/1984;F;Roma\r\n"),
             QByteArray("Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\r\n"));
    // Half a row waits for the rest.
    QCOMPARE(answer("Pavoretti;Gianfranco;07/09"), QByteArray());
    // The previous call waited its full 10 seconds and got nothing, since no row was complete.
    // Once the rest arrives, the joined row is answered as one.
    QCOMPARE(answer("/1975;M;Roma\r\n"),
             QByteArray("Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\r\n"));
    // The refused row still gets its output line at once, with an empty code field, so every row
    // sent gets one line back.
    QCOMPARE(answer("Lo;;1/3/1984;F;Roma\r\n"), QByteArray("Lo;;1/3/1984;F;Roma;\r\n"));
    // Its error comes at once too.
    QByteArray err;
    // The refused row is three rows after the header, "riga 4". Its message must arrive on
    // standard error without waiting for end of input.
    QElapsedTimer timer;
    timer.start();
    while (!err.endsWith('\n') && timer.elapsed() < 10000) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    QCOMPARE(err, QByteArray("riga 4, campo nome: Nome non valido.\n"));
    // Closing input ends the batch; status 1 comes from the one refused row.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 1);
}

// Rows sent together are answered together, however many the write held: none waits for rows
// that a program has not sent because it is waiting for these answers.
void TestCliProgram::pipeAnswersEachWriteWhole() {
    QProcess process;
    process.setProcessEnvironment(testing::onCasesDay());
    process.start(QStringLiteral(QUENDRA_CF), {u"--register"_qs, fixture_, u"--batch"_qs});
    QVERIFY(process.waitForStarted());
    // An answer's length no power of two: a part held in a buffer would show.
    const QByteArray row = "Lo;Ida;01/3/1984;F;Roma\n";
    // Each row is 24 bytes in and 41 out, neither a power of two. For 512 rows the answer is
    // 20,992 bytes, and any part held back in a fixed-size buffer leaves the count short.
    const QByteArray coded = "Lo;Ida;01/3/1984;F;Roma;LOXDIA84C41H501N\n";
    // The counts straddle 512, 1024 and 4096, and the single rows after the larger writes show
    // nothing was left over from them.
    for (const int rows : {1, 2, 511, 512, 513, 1, 1024, 1500, 4096, 1}) {
        process.write(row.repeated(rows));
        QByteArray out;
        QElapsedTimer guard;
        guard.start();
        // Waits up to 30 seconds for the full byte count. Receiving less fails the comparison, as
        // does an answer that would come only after more input.
        while (out.size() < coded.size() * rows && guard.elapsed() < 30000) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        QCOMPARE(out, coded.repeated(rows));
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

// Runs the script under /bin/sh -c with the test environment plus CF, REG and DIR. The Result's
// status is the exit code of the script's last command.
TestCliProgram::Result TestCliProgram::shell(const QString &script) const {
    QProcess process;
    QProcessEnvironment environment = testing::onCasesDay();
    environment.insert(u"CF"_qs, QStringLiteral(QUENDRA_CF));
    environment.insert(u"REG"_qs, fixture_);
    environment.insert(u"DIR"_qs, dir_.path());
    process.setProcessEnvironment(environment);
    process.start(u"/bin/sh"_qs, {u"-c"_qs, script});
    // After a failed start or 30 seconds the shell is killed and waited for, so no process
    // outlives the case; the default Result, status -1, is returned.
    if (!process.waitForStarted() || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestCliProgram::writeFailureStops_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("message");
    // Endless input: only stopping at the failed write ends these.
    QTest::newRow("full device, rows from a pipe")
        << u"yes 'Lo;Ida;1/3/1984;F;Roma' | \"$CF\" --register \"$REG\" --batch >/dev/full;"
           u" echo status $?"_qs
        << QByteArray("quendra-cf: impossibile scrivere il risultato: ");
    // A single row written to /dev/full must still end in the write error and status 2.
    QTest::newRow("full device, rows from a file")
        << u"printf 'Lo;Ida;1/3/1984;F;Roma\\n' > \"$DIR/one.csv\";"
           u" \"$CF\" --register \"$REG\" --batch \"$DIR/one.csv\" >/dev/full; echo status $?"_qs
        << QByteArray("quendra-cf: impossibile scrivere il risultato: ");
    // head -c 1 closes its end after one byte. With SIGPIPE ignored, the next write fails with an
    // error instead. Descriptor 3, a copy of the script's standard output made by exec, carries
    // the status past head to the test.
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << u"trap '' PIPE; exec 3>&1; yes 'Lo;Ida;1/3/1984;F;Roma' |"
           u" { \"$CF\" --register \"$REG\" --batch; echo status $? >&3; } | head -c 1 >/dev/null"_qs
        << QByteArray("quendra-cf: impossibile scrivere il risultato: ");
    // Here SIGPIPE keeps its default action. The expected "status 2" means the signal must not
    // kill the program, which would give the shell a status above 128.
    QTest::newRow("closed pipe")
        << u"exec 3>&1; yes 'Lo;Ida;1/3/1984;F;Roma' |"
           u" { \"$CF\" --register \"$REG\" --batch; echo status $? >&3; } | head -c 1 >/dev/null"_qs
        << QByteArray("quendra-cf: impossibile scrivere il risultato: ");
    // A closed standard descriptor: the next file opened would take its number.
    QTest::newRow("standard output closed")
        << u"\"$CF\" --register \"$REG\" Lo Ida 1/3/1984 F Roma >&-; echo status $?"_qs
        << QByteArray("quendra-cf: output chiuso\n");
    // With standard error closed there is nowhere for a message, so only the status is expected;
    // the empty message matches anything.
    QTest::newRow("standard error closed")
        << u"\"$CF\" --register \"$REG\" Lo Ida 1/3/1984 F Roma 2>&-; echo status $?"_qs
        << QByteArray();
    QTest::newRow("standard input closed, batch")
        << u"\"$CF\" --register \"$REG\" --batch <&-; echo status $?"_qs
        << QByteArray("quendra-cf: input chiuso\n");
}

void TestCliProgram::writeFailureStops() {
#ifndef Q_OS_LINUX
    QSKIP("needs /dev/full and a POSIX shell");
#endif
    QFETCH(QString, script);
    QFETCH(QByteArray, message);
    QElapsedTimer timer;
    timer.start();
    const Result result = shell(script);
    // The script's output must be exactly "status 2", so nothing else, such as a code, may reach
    // it.
    QCOMPARE(result.out, QByteArray("status 2\n"));
    QVERIFY2(result.err.startsWith(message), result.err.constData());
    // With endless input from yes, a program that kept going after the failed write would run
    // until shell()'s 30-second kill, well past 20 seconds.
    QVERIFY2(timer.elapsed() < 20000, "the failed write did not stop the batch");
}

void TestCliProgram::fileNamesNotUtf8() {
#ifndef Q_OS_LINUX
    QSKIP("file names are bytes on Linux only");
#endif
    // A folder and files whose names hold bytes that are not UTF-8; the program installed there.
    const Result result = shell(
        u"d=\"$DIR/$(printf 'inst\\377')\"; mkdir \"$d\" && cp \"$CF\" \"$d/\" &&"
        u" cp \"$REG\" \"$d/Comuni.mdb\" && cp \"$REG\" \"$d/$(printf 'reg\\376.mdb')\" &&"
        u" printf 'Lo;Ida;1/3/1984;F;Roma\\n' > \"$d/$(printf 'in\\375.csv')\" || exit 9;"
        u" \"$d/quendra-cf\" Lo Ida 1/3/1984 F Roma;"
        u" \"$d/quendra-cf\" --register \"$d/$(printf 'reg\\376.mdb')\" Lo Ida 1/3/1984 F Milano;"
        u" \"$d/quendra-cf\" --batch \"$d/$(printf 'in\\375.csv')\";"
        u" \"$d/quendra-cf\" --batch \"$d/$(printf 'no\\375.csv')\";"
        // QTemporaryDir cannot remove what it cannot name.
        u" s=$?; rm -rf \"$d\"; exit $s"_qs);
    // The first code comes from the Comuni.mdb copied beside the program in the non-UTF-8 folder.
    // The second comes from a register with a non-UTF-8 name, F205 for Milano. The third line is
    // the batch row.
    QCOMPARE(result.out, QByteArray("LOXDIA84C41H501N\nLOXDIA84C41F205Q\n"
                                    "Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n"));
    // A message names the file with its own bytes.
    QVERIFY2(result.err.startsWith("quendra-cf: impossibile aprire il file '") &&
                 result.err.contains("/inst\xFF/no\xFD.csv'"),
             result.err.constData());
    // The script exits with the last program's status, saved in s before cleanup: 2, for the
    // missing input file.
    QCOMPARE(result.status, 2);
}

void TestCliProgram::progressOnlyBesideTheRows() {
#ifndef Q_OS_LINUX
    QSKIP("needs script(1) for a terminal");
#endif
    if (QStandardPaths::findExecutable(u"script"_qs).isEmpty())
        QSKIP("script(1) is not installed");
    // Enough rows for the progress line to show on this machine, if the rules let it.
    const QString prepare =
        u"yes 'Lo;Ida;1/3/1984;F;Roma' | head -n 400000 > \"$DIR/many.csv\";"_qs;

    // Rows and errors on one terminal: a progress line would break into the rows.
    Result result = shell(prepare + u" script -qec '\"$CF\" --register \"$REG\" --batch"
                                    u" \"$DIR/many.csv\"' /dev/null"_qs);
    // First run: both output streams go to the pseudo-terminal that script(1) provides, so a
    // progress line would mix into the rows and must not appear.
    QCOMPARE(result.status, 0);
    // Each of the 400,000 rows is 40 bytes, so more than 16,000,000 bytes shows that all of them
    // came through the terminal.
    QVERIFY(result.out.size() > 400000 * 40);
    QVERIFY(!result.out.contains("quendra-cf"));

    // Rows to a file, the terminal for errors: the rows are clean, and whatever progress was
    // shown is blanked out at the end, not left for the shell's prompt.
    result = shell(prepare + u" script -qec '\"$CF\" --register \"$REG\" --batch"
                             u" \"$DIR/many.csv\" > \"$DIR/codes.csv\"' /dev/null"_qs);
    QCOMPARE(result.status, 0);
    // The terminal may show only progress frames, each starting with a carriage return and giving
    // rows and a percentage, optionally followed by spaces between two carriage returns that blank
    // the line.
    static const QRegularExpression progress(
        u"^(\\rquendra-cf: \\d+ righe \\(\\d+%\\))*(\\r +\\r)?$"_qs);
    QVERIFY2(progress.match(QString::fromUtf8(result.out)).hasMatch(), result.out.constData());
    // Empty output means no progress was shown. Otherwise the output must end with the blanking,
    // so no last frame is left on screen.
    QVERIFY(result.out.isEmpty() || result.out.endsWith(" \r"));
    QFile codes(dir_.filePath(u"codes.csv"_qs));
    QVERIFY(codes.open(QIODevice::ReadOnly));
    QCOMPARE(codes.readAll(),
             QByteArray("Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n").repeated(400000));
}

void TestCliProgram::check_data() {
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("valid") << QStringList{u"PVRGFR75P07H501A"_qs} << 0
                           << QByteArray("PVRGFR75P07H501A: valido\n");
    // Lower case is accepted and printed in upper case. The omocode lines give the substituted
    // letter, its position and the base code.
    QTest::newRow("omocode")
        << QStringList{u"pvrgfr75p07h50ms"_qs} << 0
        << QByteArray("PVRGFR75P07H50MS: valido\n  omocodia: M in posizione 15 sta per 1\n"
                      "  codice di base: PVRGFR75P07H501A\n");
    QTest::newRow("one of two wrong")
        << QStringList{u"PVRGFR75P07H501A"_qs, u"PVRGFR75P07H501B"_qs} << 1
        << QByteArray("PVRGFR75P07H501A: valido\nPVRGFR75P07H501B: non valido\n"
                      "  - carattere di controllo 'B' errato: dovrebbe essere 'A'\n");
    QTest::newRow("length") << QStringList{u"PVRGFR75P07H501"_qs} << 1
                            << QByteArray("PVRGFR75P07H501: non valido\n"
                                          "  - lunghezza 15 invece di 16 caratteri\n");
    // One code can collect several faults, each listed. The check character is recomputed from the
    // characters given, 'M' here.
    QTest::newRow("letter for a digit, month")
        << QStringList{u"RSSMRAX0F01H501A"_qs} << 1
        << QByteArray("RSSMRAX0F01H501A: non valido\n"
                      "  - posizione 7: lettera 'X' dove va una cifra\n"
                      "  - posizione 9: 'F' non è una lettera di mese (ABCDEHLMPRST)\n"
                      "  - carattere di controllo 'A' errato: dovrebbe essere 'M'\n");
    // The register has its say on the place.
    QTest::newRow("place code of another time")
        << QStringList{u"RSSMRA80C15M378L"_qs} << 1
        << QByteArray("RSSMRA80C15M378L: non valido\n"
                      "  - codice catastale M378 di MONTALCINO (SI) non valido il 15/03/1980\n");
    // The shipped register checks the place code against the birth date: F402 and M378 are each
    // valid in their own years.
    QTest::newRow("place code of its time")
        << QStringList{u"RSSMRA80C15F402L"_qs, u"RSSMRA20C15M378X"_qs} << 0
        << QByteArray("RSSMRA80C15F402L: valido\nRSSMRA20C15M378X: valido\n");
    // A two-digit year can fall in either century. F402 belonged to Montalcino in the earlier one,
    // so this code is valid.
    QTest::newRow("valid a century earlier")
        << QStringList{u"RSSMRA20C15F402X"_qs} << 0 << QByteArray("RSSMRA20C15F402X: valido\n");
    // The agency's code for a place that was no municipality that day: valid, and why.
    QTest::newRow("agency's code in a gap")
        << QStringList{u"MSTTLI31L49G086S"_qs} << 0
        << QByteArray(
               "MSTTLI31L49G086S: valido\n"
               "ORATINO (CB) non era un comune il 09/07/1931 (lo fu fino al 12/05/1928 e di "
               "nuovo dal 22/05/1947): il codice usa G086, come l'Agenzia delle Entrate lo "
               "attribuisce a chi ha ORATINO nell'atto di nascita. Se l'atto indica un altro "
               "comune, usare quello.\n");
    QTest::newRow("place code nobody has")
        << QStringList{u"RSSMRA80C15Z999Q"_qs} << 1
        << QByteArray("RSSMRA80C15Z999Q: non valido\n"
                      "  - codice catastale Z999 non presente nel registro dei comuni\n");
    QTest::newRow("foreign state, any date")
        << QStringList{u"RSSMRA30C15Z110H"_qs} << 0 << QByteArray("RSSMRA30C15Z110H: valido\n");
    // The agency's numeric codes: their own check digit, and what they are.
    QTest::newRow("numeric code")
        << QStringList{u" 12345678903 "_qs} << 0
        << QByteArray(
               "12345678903: valido\n  codice numerico di 11 cifre: il codice provvisorio di una "
               "persona in attesa "
               "del codice fiscale, o il codice fiscale di un'organizzazione (società, ente)\n");
    // An 11-digit code has its own check digit: after 1234567890 the expected digit is 3, so a
    // final 1 is wrong.
    QTest::newRow("numeric code, check digit wrong")
        << QStringList{u"12345678901"_qs} << 1
        << QByteArray("12345678901: non valido\n"
                      "  - cifra di controllo '1' errata: dovrebbe essere '3'\n");
    QTest::newRow("eleven characters, a letter")
        << QStringList{u"1234567890X"_qs} << 1
        << QByteArray("1234567890X: non valido\n"
                      "  - posizione 11: 'X' in un codice numerico di 11 cifre\n");
    // The day field allows 01-31 for men and 41-71 for women, whose day has 40 added, as in the 41
    // for a woman born on the 1st elsewhere in these tests.
    QTest::newRow("day") << QStringList{u"RSSMRA80A32F205F"_qs} << 1
                         << QByteArray("RSSMRA80A32F205F: non valido\n"
                                       "  - posizioni 10-11: giorno 32 non valido (01-31 per un "
                                       "uomo, 41-71 per una donna)\n");
}

void TestCliProgram::check() {
    QFETCH(QStringList, codes);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    // Uses the shipped register; standard error is not compared here.
    const Result result = run(QStringList{u"--check"_qs} + codes);
    QCOMPARE(result.out, out);
    QCOMPARE(result.status, status);
}

// --decode of the agency's code for a place in a gap ends with the notice.
void TestCliProgram::decodeNotice() {
    const Result result = run({u"--decode"_qs, u"MSTTLI31L49G086S"_qs});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.endsWith(
                 "Luogo di nascita: ORATINO (CB)\nCodice catastale: G086\n"
                 "ORATINO (CB) non era un comune il 09/07/1931 (lo fu fino al 12/05/1928 e di "
                 "nuovo dal 22/05/1947): il codice usa G086, come l'Agenzia delle Entrate lo "
                 "attribuisce a chi ha ORATINO nell'atto di nascita. Se l'atto indica un altro "
                 "comune, usare quello.\n"),
             result.out.constData());
}

void TestCliProgram::decodeRoundTrip_data() {
    QTest::addColumn<QStringList>("person");
    QTest::addColumn<QByteArray>("place");
    // The five values are built from UTF-16 literals, so accented names such as "Forlì" keep their
    // letters.
    const auto person = [](const char16_t *cognome, const char16_t *nome, const char16_t *data,
                           const char16_t *sesso, const char16_t *luogo) {
        return QStringList{QString::fromUtf16(cognome), QString::fromUtf16(nome),
                           QString::fromUtf16(data), QString::fromUtf16(sesso),
                           QString::fromUtf16(luogo)};
    };
    QTest::newRow("man, Rome") << person(u"Pavoretti", u"Gianfranco", u"07/09/1975", u"M", u"Roma")
                               << QByteArray("ROMA (RM)");
    QTest::newRow("woman on the 31st")
        << person(u"D'Avenzo", u"Anna Maria", u"31/12/2001", u"F", u"Milano")
        << QByteArray("MILANO (MI)");
    // The accented place is shown in the register's spelling with an apostrophe. Its province
    // follows the birth year, as the next row shows.
    QTest::newRow("woman on the 1st, accent")
        << person(u"Lo", u"Ida", u"01/03/1984", u"F", u"Forlì") << QByteArray("FORLI' (FO)");
    // The place as it was then: Forlì-Cesena became a province only in 1992.
    QTest::newRow("province of the birth date")
        << person(u"Lo", u"Ida", u"01/03/1994", u"F", u"Forlì") << QByteArray("FORLI' (FC)");
    QTest::newRow("second-language name") << person(u"Lo", u"Ida", u"01/03/1994", u"F", u"bozen")
                                          << QByteArray("BOLZANO / BOZEN (BZ)");
    QTest::newRow("homonym") << person(u"Esposito", u"Ciro", u"29/02/1996", u"M", u"Castro (LE)")
                             << QByteArray("CASTRO (LE)");
    QTest::newRow("foreign state") << person(u"Xu", u"Yu", u"15/06/2010", u"F", u"Romania")
                                   << QByteArray("ROMANIA (stato estero)");
    // A state of several names: any of them finds it, the code shows its principal one.
    QTest::newRow("state, everyday name")
        << person(u"Xu", u"Yu", u"15/06/2010", u"F", u"Inghilterra")
        << QByteArray("REGNO UNITO (stato estero)");
    QTest::newRow("state, former name")
        << person(u"Xu", u"Yu", u"15/06/2010", u"F", u"Zaire")
        << QByteArray("REPUBBLICA DEMOCRATICA DEL CONGO (stato estero)");
    QTest::newRow("state, short name") << person(u"Xu", u"Yu", u"15/06/2010", u"F", u"Russia")
                                       << QByteArray("FEDERAZIONE RUSSA (stato estero)");
    QTest::newRow("renamed municipality, active name")
        << person(u"Bianchi", u"Luca", u"3/10/1950", u"M", u"Abano")
        << QByteArray("ABANO TERME (PD)");
    QTest::newRow("cadastral code")
        << person(u"Rossi", u"Maria", u"20/7/1939", u"F", u"f205") << QByteArray("MILANO (MI)");
}

void TestCliProgram::decodeRoundTrip() {
    QFETCH(QStringList, person);
    QFETCH(QByteArray, place);
    const Result made = run(person);
    QCOMPARE(made.status, 0);
    // The code is the trimmed standard output. Requiring 16 characters rules out an error message
    // or an extra line.
    const QString code = QString::fromLatin1(made.out.trimmed());
    QCOMPARE(code.size(), 16);

    const Result decoded = run({u"--decode"_qs, code});
    QCOMPARE(decoded.status, 0);
    // All birth dates here are day/month/year, with or without leading zeros, so "d/M/yyyy" reads
    // them. --decode prints them with two-digit day and month.
    const QDate date = QDate::fromString(person[2], u"d/M/yyyy"_qs);
    QVERIFY(date.isValid());
    const bool woman = person[3] == u"F";
    // The expected text is derived from the code itself. For PVRGFR75P07H501A, left(3) is PVR,
    // mid(3, 3) is GFR and mid(11, 4) is H501. Only the place comes from the data row, so the
    // whole --decode output is compared.
    const QByteArray expected =
        "Codice fiscale: " + code.toLatin1() + "\nLettere del cognome: " + code.left(3).toLatin1() +
        "\nLettere del nome: " + code.mid(3, 3).toLatin1() +
        "\nData di nascita: " + date.toString(u"dd/MM/yyyy"_qs).toLatin1() +
        "\nSesso: " + (woman ? "F (femmina)" : "M (maschio)") + "\nLuogo di nascita: " + place +
        "\nCodice catastale: " + code.mid(11, 4).toLatin1() + "\n";
    QCOMPARE(decoded.out, expected);
}

void TestCliProgram::decodeOmocodeAndUnknownPlace() {
    // PVRGFR75P07H5LMD has letters at positions 14 and 15 in place of digits. Decoding maps them
    // back and gives the base code with its own check letter.
    Result result = run({u"--decode"_qs, u"PVRGFR75P07H5LMD"_qs});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains("Data di nascita: 07/09/1975\n") &&
                 result.out.contains("Luogo di nascita: ROMA (RM)\n") &&
                 result.out.contains("Codice catastale: H501\n") &&
                 result.out.contains("Omocodia: L in posizione 14 sta per 0, M in posizione 15 "
                                     "sta per 1\nCodice di base: PVRGFR75P07H501A\n"),
             result.out.constData());

    // A wrong check letter makes --decode print nothing on standard output, give status 1 and name
    // the right letter on standard error.
    result = run({u"--decode"_qs, u"PVRGFR75P07H501B"_qs});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains("dovrebbe essere 'A'"), result.err.constData());
}

// What --check calls invalid, --decode does too (status 1, the reason on standard error); the
// century is the one in which the place was a municipality.
void TestCliProgram::decodeByRegister_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("place nobody has")
        << u"RSSMRA80A01Z999Y"_qs << 1 << QByteArray("Luogo di nascita: non in elenco\n")
        << QByteArray("codice catastale Z999 non presente nel registro dei comuni");
    QTest::newRow("code not in the register")
        << u"RSSMRA80A01A000C"_qs << 1 << QByteArray("Codice catastale: A000\n")
        << QByteArray("codice catastale A000 non presente nel registro dei comuni");
    QTest::newRow("place not valid that day")
        << u"TTGGCC57H26I972A"_qs << 1 << QByteArray("Data di nascita: 26/06/1957\n")
        << QByteArray("codice catastale I972 di STRAMENTIZZO (TN) non valido il 26/06/1957");
    // The year 23 could be 1923 or 2023. The place existed only in the earlier century, so that
    // one is taken, and the place is shown as no longer active.
    QTest::newRow("only the older century was the place's")
        << u"SCZLCU23B13F296T"_qs << 0
        << QByteArray("Data di nascita: 13/02/1923\nSesso: M (maschio)\n"
                      "Luogo di nascita: MOLLARO (TN), non più attivo\n")
        << QByteArray();
    // When the place existed in both centuries the later one wins, so 20 is read as 2020.
    QTest::newRow("both centuries the place's: the later")
        << u"RSSMRA20C15H501Y"_qs << 0 << QByteArray("Data di nascita: 15/03/2020\n")
        << QByteArray();
    QTest::newRow("numeric code")
        << u"12345678903"_qs << 0
        << QByteArray("Codice fiscale: 12345678903\nTipo: codice numerico di 11 cifre: il codice "
                      "provvisorio di una persona in attesa "
                      "del codice fiscale, o il codice fiscale di un'organizzazione (società, "
                      "ente)\nCifra di controllo: 3\n")
        << QByteArray();
    QTest::newRow("numeric code, check digit wrong")
        << u"12345678901"_qs << 1 << QByteArray()
        << QByteArray("cifra di controllo '1' errata: dovrebbe essere '3'");
    QTest::newRow("Montalcino's older code, older century")
        << u"RSSMRA20C15F402X"_qs << 0 << QByteArray("Data di nascita: 15/03/1920\n")
        << QByteArray();
}

void TestCliProgram::decodeByRegister() {
    QFETCH(QString, code);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const Result result = run({u"--decode"_qs, code});
    QVERIFY2(result.out.contains(out), result.out.constData());
    QVERIFY2(result.err.contains(err), result.err.constData());
    QCOMPARE(result.status, status);
    // The same code through --check must give the same status, so the two commands agree on what
    // is invalid.
    QCOMPARE(run({u"--check"_qs, code}).status, status);
}

// Without a readable register neither --check nor --decode calls a code valid: status 2, and
// standard error says that the place went unchecked. A code wrong on its own is still said so,
// with status 1.
void TestCliProgram::checkNeedsNoRegister_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("check")
        << QStringList{u"--check"_qs, u"PVRGFR75P07H501A"_qs} << 2
        << QByteArray("PVRGFR75P07H501A: corretto nella forma, luogo di nascita non verificato\n");
    // A code wrong in form gives status 1 even beside a code whose place went unchecked, so 1
    // takes precedence over 2.
    QTest::newRow("check, one wrong alone")
        << QStringList{u"--check"_qs, u"PVRGFR75P07H501A"_qs, u"PVRGFR75P07H501B"_qs} << 1
        << QByteArray("PVRGFR75P07H501A: corretto nella forma, luogo di nascita non verificato\n"
                      "PVRGFR75P07H501B: non valido\n"
                      "  - carattere di controllo 'B' errato: dovrebbe essere 'A'\n");
    // A numeric code has no place: no register needed.
    QTest::newRow("check, numeric code beside")
        << QStringList{u"--check"_qs, u"12345678903"_qs, u"PVRGFR75P07H501A"_qs} << 2
        << QByteArray(
               "12345678903: valido\n  codice numerico di 11 cifre: il codice provvisorio di una "
               "persona in attesa "
               "del codice fiscale, o il codice fiscale di un'organizzazione (società, ente)\n"
               "PVRGFR75P07H501A: corretto nella forma, luogo di nascita non verificato\n");
    // With only numeric codes nothing depends on the register, so the missing file costs nothing:
    // status 0.
    QTest::newRow("numeric code alone: nothing to verify")
        << QStringList{u"--check"_qs, u"12345678903"_qs} << 0
        << QByteArray(
               "12345678903: valido\n  codice numerico di 11 cifre: il codice provvisorio di una "
               "persona in attesa "
               "del codice fiscale, o il codice fiscale di un'organizzazione (società, ente)\n");
    QTest::newRow("decode") << QStringList{u"--decode"_qs, u"PVRGFR75P07H501A"_qs} << 2
                            << QByteArray();
}

void TestCliProgram::checkNeedsNoRegister() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    // The register path names a file that does not exist in dir_, so no register can be read.
    const Result result =
        run(QStringList{u"--register"_qs, dir_.filePath(u"assente.mdb"_qs)} + arguments);
    QCOMPARE(result.out, out);
    QCOMPARE(result.status, status);
    if (status == 0) {
        QCOMPARE(result.err, QByteArray());
        return;
    }
    // Every non-zero row must start with the register's error message and say that the place was
    // not checked.
    QVERIFY2(result.err.startsWith("Errore n° 3024 ") &&
                 result.err.contains("luogo di nascita non controllato"),
             result.err.constData());
}

void TestCliProgram::help() {
    const Result result = run({u"--help"_qs});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    // Each listed example must appear in the help text; the failing example is printed as the
    // message.
    for (const char *example :
         {"quendra-cf Pavoretti Gianfranco 07/09/1975 M Roma", "quendra-cf --batch persone.csv",
          "quendra-cf --check PVRGFR75P07H501A", "quendra-cf --decode PVRGFR75P07H501A",
          "--register FILE"})
        QVERIFY2(result.out.contains(example), example);
    // The example omocode in the help is a valid one.
    QCOMPARE(run({u"--check"_qs, u"PVRGFR75P07H50MS"_qs}).status, 0);
}

// --lingua chooses the language of the messages; the code is the same in every language.

// QUENDRA_OGGI is the day quendra-cf takes for today: what is in the future, and who is
// more than 110 years old, follow it.
void TestCliProgram::fixedToday_data() {
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a day not yet come")
        << u"2026-12-12"_qs << u"15/03/2027"_qs << 1 << QByteArray("Data di nascita non valida.");
    QTest::newRow("the same day, come")
        << u"2027-06-01"_qs << u"15/03/2027"_qs << 0 << QByteArray();
    // A birth more than 110 years before the given today is accepted with a warning on standard
    // error and status 0.
    QTest::newRow("over 110 years")
        << u"2026-12-12"_qs << u"15/03/1916"_qs << 0 << QByteArray("è di oltre 110 anni fa");
    // Two weeks before the 110th birthday the person is still 109, so there is no warning.
    QTest::newRow("109 years") << u"2026-03-01"_qs << u"15/03/1916"_qs << 0 << QByteArray();
}

void TestCliProgram::fixedToday() {
    QFETCH(QString, today);
    QFETCH(QString, date);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    // Starts from the system environment, not from testing::onCasesDay() as the other runs do, and
    // adds QUENDRA_OGGI.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUENDRA_OGGI"_qs, today);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUENDRA_CF),
                  {u"--register"_qs, fixture_, u"Lo"_qs, u"Ida"_qs, date, u"F"_qs, u"Roma"_qs});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(process.exitCode(), status);
    // An empty expected text means standard error must be wholly empty; otherwise only that text
    // must appear in it.
    if (err.isEmpty())
        QCOMPARE(errors, QByteArray());
    else
        QVERIFY2(errors.contains(err), errors.constData());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every slot in order; QProcess needs no
// GUI.
QTEST_GUILESS_MAIN(TestCliProgram)
#include "test_cli_program.moc"
