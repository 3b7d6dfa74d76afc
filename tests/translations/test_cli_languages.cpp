// quendra-cf in each language, as a user starts it: the language from the environment or
// --lingua, the messages and reports in it, the code the same in all.
#include "cases_day.h"

#include <QProcess>
#include <QTest>

// Declared in the .cpp itself, so the moc output included at the end is what supplies its
// meta-object; each slot starts a real process and checks only what it prints and its exit status.
class TestCliLanguages : public QObject {
    Q_OBJECT

private slots:
    void speaks_data();
    void speaks();
    void builderSpeaks();
};

namespace {

// The defaults (status -1, empty text) are what run returns on a timeout or crash, and no row
// expects -1, so such a run fails the status comparison before any text is looked at.
struct Result {
    int status = -1;
    QString out, err;
};

// Runs quendra-cf with the tests' own language settings taken away and these put in.
Result run(const QStringList &environment, const QStringList &arguments,
           const QByteArray &input = {}) {
    // Starts from the environment testing::onCasesDay gives, then drops all five language
    // settings, so the test machine's own locale can never choose the language and only a row's
    // settings decide.
    QProcessEnvironment env = testing::onCasesDay();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "QUENDRA_LINGUA"})
        env.remove(QString::fromLatin1(name));
    // Splits at the first '=' only: "LANGUAGE=de_IT:it" gives the name LANGUAGE and the value
    // "de_IT:it", and any later '=' stays in the value.
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(env);
    // The shipped register is always passed first; the "no register, German" row expects its own
    // later --register to be the one read.
    process.start(QStringLiteral(QUENDRA_CF),
                  QStringList{u"--register"_qs, QStringLiteral(QUENDRA_SHIPPED_REGISTER)} +
                      arguments);
    // Writes the row's input, then closes stdin even when the input is empty, so --batch sees the
    // end of its lines and no run waits for input that never comes.
    process.write(input);
    process.closeWriteChannel();
    // A run that does not finish within 60 seconds or ends abnormally gives the default Result.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

void TestCliLanguages::speaks_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Each expected out entry must equal a whole output line, while each err entry need only
    // appear somewhere in standard error.
    QTest::addColumn<QStringList>("out"); // lines the output holds
    QTest::addColumn<QStringList>("err");
    QTest::addColumn<QByteArray>("input"); // for --batch
    // Both codes are the same person's; wrongCheck's last character is B where A is right, and
    // decode is the valid code.
    const QStringList wrongCheck{u"--check"_qs, u"PVRGFR75P07H501B"_qs};
    const QStringList decode{u"--decode"_qs, u"PVRGFR75P07H501A"_qs};

    QTest::newRow("nothing set: Italian")
        << QStringList() << wrongCheck << 1
        << QStringList{u"PVRGFR75P07H501B: non valido"_qs,
                       u"  - carattere di controllo 'B' errato: dovrebbe essere 'A'"_qs}
        << QStringList() << QByteArray();
    QTest::newRow("LANGUAGE=de")
        << QStringList{u"LANGUAGE=de"_qs} << wrongCheck << 1
        << QStringList{u"PVRGFR75P07H501B: ungültig"_qs,
                       u"  - Kontrollzeichen 'B' falsch: richtig wäre 'A'"_qs}
        << QStringList() << QByteArray();
    QTest::newRow("LANG=en_GB") << QStringList{u"LANG=en_GB.UTF-8"_qs} << decode << 0
                                << QStringList{u"Tax code: PVRGFR75P07H501A"_qs,
                                               u"Sex: M (male)"_qs, u"Date of birth: 07/09/1975"_qs,
                                               u"Cadastral code: H501"_qs}
                                << QStringList() << QByteArray();
    // German is taken from the first entry of a LANGUAGE list, even when LANG says Italian.
    QTest::newRow("South Tyrol: German first, then Italian")
        << QStringList{u"LANG=it_IT.UTF-8"_qs, u"LANGUAGE=de_IT:it"_qs} << decode << 0
        << QStringList{u"Steuernummer: PVRGFR75P07H501A"_qs, u"Geschlecht: M (männlich)"_qs}
        << QStringList() << QByteArray();
    // French is not offered, so a French desktop falls back to Italian rather than English.
    QTest::newRow("French desktop: Italian")
        << QStringList{u"LC_ALL=fr_FR.UTF-8"_qs, u"LANGUAGE=fr_FR:fr"_qs} << decode << 0
        << QStringList{u"Codice fiscale: PVRGFR75P07H501A"_qs, u"Sesso: M (maschio)"_qs}
        << QStringList() << QByteArray();
    // The order of precedence: --lingua, then QUENDRA_LINGUA, then LANGUAGE.
    QTest::newRow("QUENDRA_LINGUA beats the desktop")
        << QStringList{u"LANGUAGE=de"_qs, u"QUENDRA_LINGUA=en"_qs} << wrongCheck << 1
        << QStringList{u"PVRGFR75P07H501B: not valid"_qs} << QStringList() << QByteArray();
    QTest::newRow("--lingua beats both")
        << QStringList{u"LANGUAGE=de"_qs, u"QUENDRA_LINGUA=en"_qs}
        << QStringList{u"--lingua"_qs, u"it"_qs} + wrongCheck << 1
        << QStringList{u"PVRGFR75P07H501B: non valido"_qs} << QStringList() << QByteArray();
    // In RSSMRA81B30H501X the characters at positions 10 and 11 are "30", the day, and the message
    // names them by position.
    QTest::newRow("a day February lacks, in German")
        << QStringList() << QStringList{u"--lingua=de"_qs, u"--check"_qs, u"RSSMRA81B30H501X"_qs}
        << 1 << QStringList{u"  - Stellen 10-11: den 30. Februar gibt es nicht"_qs} << QStringList()
        << QByteArray();
    // Month names are read in the chosen language, and the code comes out the same as in any
    // other.
    QTest::newRow("German month name")
        << QStringList{u"LANGUAGE=de"_qs}
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"15. März 1980"_qs, u"M"_qs, u"Roma"_qs} << 0
        << QStringList{u"RSSMRA80C15H501M"_qs} << QStringList() << QByteArray();
    QTest::newRow("English month name")
        << QStringList{u"LANGUAGE=en"_qs}
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"15 March 1980"_qs, u"M"_qs, u"Roma"_qs} << 0
        << QStringList{u"RSSMRA80C15H501M"_qs} << QStringList() << QByteArray();
    // An English month name under German is refused: exit status 1, nothing on stdout, and the
    // German message quoting the date as given.
    QTest::newRow("German message for a person")
        << QStringList{u"LANGUAGE=de"_qs}
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"15 March 1980"_qs, u"M"_qs, u"Roma"_qs} << 1
        << QStringList()
        << QStringList{u"Feld Datum: Geburtsdatum ungültig. (\"15 March 1980\")"_qs}
        << QByteArray();

    // Prefix shared by the German rows that follow.
    const QStringList german{u"--lingua"_qs, u"de"_qs};
    QTest::newRow("help, Italian")
        << QStringList() << QStringList{u"--help"_qs} << 0
        << QStringList{u"Uso:"_qs, u"--lingua it|de|en"_qs} << QStringList() << QByteArray();
    QTest::newRow("help, German by LANGUAGE")
        << QStringList{u"LANGUAGE=de"_qs} << QStringList{u"--help"_qs} << 0
        << QStringList{u"Aufruf:"_qs,
                       u"  quendra-cf [--register DATEI] NACHNAME VORNAME DATUM GESCHLECHT ORT"_qs,
                       u"  quendra-cf --check PVRGFR75P07H501A PVRGFR75P07H50MS"_qs,
                       u"--lingua it|de|en"_qs}
        << QStringList() << QByteArray();
    QTest::newRow("help, English by --lingua")
        << QStringList{u"LANGUAGE=de"_qs} << QStringList{u"--lingua"_qs, u"en"_qs, u"--help"_qs}
        << 0
        << QStringList{u"Usage:"_qs,
                       u"  DATE     day, month, year: 07/09/1975, 7-9-75, 7 September 1975, "
                       u"1975-09-07"_qs}
        << QStringList() << QByteArray();
    // The dates the translated help shows read as it says.
    QTest::newRow("German help's example")
        << QStringList()
        << german + QStringList{u"De Luca"_qs, u"Anna Maria"_qs, u"31.12.2001"_qs, u"F"_qs,
                                u"Castro (LE)"_qs}
        << 0 << QStringList{u"DLCNMR01T71M261N"_qs} << QStringList() << QByteArray();
    // The English help's date "7 September 1975" must yield the same code that the --check and
    // --decode rows use.
    QTest::newRow("English help's example")
        << QStringList()
        << QStringList{u"--lingua"_qs,         u"en"_qs, u"Pavoretti"_qs, u"Gianfranco"_qs,
                       u"7 September 1975"_qs, u"M"_qs,  u"Roma"_qs}
        << 0 << QStringList{u"PVRGFR75P07H501A"_qs} << QStringList() << QByteArray();
    // Two words where five are needed gives exit status 2 and, in German, the count expected, the
    // count received and where to find the forms of use.
    QTest::newRow("wrong command line, German")
        << QStringList{u"LANGUAGE=de"_qs} << QStringList{u"x"_qs, u"y"_qs} << 2 << QStringList()
        << QStringList{u"quendra-cf: 5 Argumente nötig (Nachname Vorname Datum Geschlecht Ort), "
                       u"2 erhalten\nAlle Aufrufformen: quendra-cf --help\n"_qs}
        << QByteArray();
    // The register's own failures too, and what --check does without it.
    QTest::newRow("no register, German")
        << QStringList{u"LANGUAGE=de"_qs}
        << QStringList{u"--register"_qs, u"/nonexistent/Comuni.mdb"_qs, u"--check"_qs,
                       u"PVRGFR75P07H501A"_qs}
        << 2 << QStringList{u"PVRGFR75P07H501A: formal korrekt, Geburtsort nicht überprüft"_qs}
        << QStringList{u"Fehler Nr. 3024 Die Datei '/nonexistent/Comuni.mdb' ist nicht zu "
                       u"finden.\nquendra-cf: Geburtsort nicht im Verzeichnis geprüft\n"_qs}
        << QByteArray();
    // A line that fails keeps its fields with an empty code field and is counted on stderr; the
    // status is 1 because one of the two lines failed, and the input's "ä" is written as its UTF-8
    // bytes.
    QTest::newRow("batch, German")
        << QStringList() << german + QStringList{u"--batch"_qs} << 1
        << QStringList{u"Rossi;Mario;15. März 1980;M;Roma;RSSMRA80C15H501M"_qs,
                       u"Rossi;Mario;31.02.1980;M;Roma;"_qs}
        << QStringList{u"Zeile 2, Feld Datum: Geburtsdatum ungültig. (\"31.02.1980\")\n"
                       u"1 von 2 Zeilen nicht verarbeitet\n"_qs}
        << QByteArray("Rossi;Mario;15. M\xc3\xa4rz 1980;M;Roma\nRossi;Mario;31.02.1980;M;Roma\n");
}

void TestCliLanguages::speaks() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    QFETCH(QByteArray, input);
    const Result result = run(environment, arguments, input);
    QCOMPARE(result.status, status);
    // Splitting on '\n' leaves an empty last element after the final newline, which no expected
    // line matches, so it is harmless.
    const QStringList outLines = result.out.split(u'\n');
    for (const QString &line : out)
        QVERIFY2(outLines.contains(line), qPrintable(result.out));
    for (const QString &text : err)
        QVERIFY2(result.err.contains(text), qPrintable(result.err));
}

// The register's updater, which an administrator runs, follows the desktop too.
void TestCliLanguages::builderSpeaks() {
    // Starts from the system environment, unlike run; removing QUENDRA_LINGUA lets LANGUAGE=de
    // decide.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QUENDRA_LINGUA"_qs);
    env.insert(u"LANGUAGE"_qs, u"de"_qs);
    QProcess process;
    process.setProcessEnvironment(env);
    // The sources are the repository's data folder and the output folder does not exist, so the
    // builder fails before writing; the expected message names the folder and says the register
    // was left unchanged.
    process.start(QStringLiteral(QUENDRA_BUILDER),
                  {u"--fonti"_qs, QStringLiteral(QUENDRA_SOURCE_DIR "/data"), u"--out"_qs,
                   u"/nonexistent/Comuni.mdb"_qs});
    // Allows 120 seconds, twice run's limit.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             u"/nonexistent: Fehler: der Ordner existiert nicht\n"
             u"Das Verzeichnis /nonexistent/Comuni.mdb wurde nicht verändert.\n"_qs);
}

// A main without a GUI that runs the three slots in this one process.
QTEST_GUILESS_MAIN(TestCliLanguages)
#include "test_cli_languages.moc"
