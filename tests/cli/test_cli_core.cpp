/*
 * Tests the command-line side of the program against a small register. It covers decoding a code
 * into a report, parsing arguments into a mode with its values, and running the batch coder over
 * delimited text. Batch tests write the input into a temporary C file and call cli::runBatch with
 * separate output and error files and a fixed today. They then read both files back as bytes, so
 * encodings, line ends and quotes are compared exactly. The last test runs a long random mix of
 * rows on the reading thread alone, then again with worker threads, and requires the same bytes
 * and counts.
 */
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/decode_report.h"
#include "cli/person_code.h"
#include "fixture_register.h"

#include <QTest>

#include <cstdio>
#include <memory>

using municipality::MunicipalityList;

namespace {
// Two-digit years and future dates are read against a fixed today.
const QDate kToday(2026, 12, 12);
} // namespace

class TestCliCore : public QObject {
    Q_OBJECT

private slots:
    void decodeOmocode();
    void decodePlace_data();
    void decodePlace();
    void commandLine_data();
    void commandLine();
    void batch_data();
    void batch();
    void batchNulInputRefusedWhole_data();
    void batchNulInputRefusedWhole();
    void batchHeaderInOtherOrderRefused();
    void batchLongLineIsCopiedThrough();
    void batchOnWorkersAsOnOneThread_data();
    void batchOnWorkersAsOnOneThread();

private:
    // Const, so every slot reads the same register and no test can change it for the next.
    const MunicipalityList list_{testing::fixtureList()};
};

// The code has letters where digits go. Per the expected report, T, R, L, T, R, L, M at positions
// 7, 8, 10, 11, 13, 14, 15 stand for 7, 5, 0, 7, 5, 0, 1. So H R L M reads as H501 and the day as
// 07, the form the male rows use, while the F rows below write day 1 as 41.
void TestCliCore::decodeOmocode() {
    const engine::CodeAnalysis analysis = engine::analyseCode(u"PVRGFRTRPLTHRLMP"_qs);
    const cli::DecodedCode decoded = cli::decodeCode(analysis, list_, QDate(2026, 1, 1));
    QCOMPARE(decoded.placeCode, u"H501"_qs);
    QVERIFY(decoded.place);
    QCOMPARE(decoded.place->name, u"ROMA"_qs);
    QCOMPARE(decoded.sex, QChar(u'M'));
    const QString report = cli::decodeReport(analysis, decoded);
    QVERIFY2(report.contains(u"Luogo di nascita: ROMA (RM)\n"_qs), qPrintable(report));
    QVERIFY2(report.contains(u"Omocodia: T in posizione 7 sta per 7, R in posizione 8 sta per 5, "
                             u"L in posizione 10 sta per 0, T in posizione 11 sta per 7, "
                             u"R in posizione 13 sta per 5, L in posizione 14 sta per 0, "
                             u"M in posizione 15 sta per 1\n"_qs),
             qPrintable(report));
    // The base code puts the digits back and ends in A, not the P of the given code, so its last
    // character is worked out again rather than copied.
    QVERIFY2(report.contains(u"Codice di base: PVRGFR75P07H501A\n"_qs), qPrintable(report));
}

void TestCliCore::decodePlace_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("municipality") << u"LOXDIA84C41H501N"_qs << u"Luogo di nascita: ROMA (RM)"_qs;
    // C338 belongs to CASTRO (RM) and CASTRO DEI VOLSCI, and only the latter is flagged in the
    // fixture; the line must name that one.
    QTest::newRow("active row of a shared code")
        << u"RSSMRA80A01C338F"_qs << u"Luogo di nascita: CASTRO DEI VOLSCI (FR)"_qs;
    // A foreign state is shown with "(stato estero)" in place of a province, and a code missing
    // from the register still gives a place line.
    QTest::newRow("foreign state")
        << u"RSSMRA80A01Z129W"_qs << u"Luogo di nascita: ROMANIA (stato estero)"_qs;
    QTest::newRow("not in the register")
        << u"RSSMRA80A01Z999Y"_qs << u"Luogo di nascita: non in elenco"_qs;
}

void TestCliCore::decodePlace() {
    QFETCH(QString, code);
    QFETCH(QString, line);
    const engine::CodeAnalysis analysis = engine::analyseCode(code);
    // Each row is a well-formed code, so only the place line varies.
    QVERIFY(analysis.valid());
    const QString report =
        cli::decodeReport(analysis, cli::decodeCode(analysis, list_, QDate(2026, 1, 1)));
    // Whole lines are compared after the split, so a line that only contains the expected text
    // does not match.
    QVERIFY2(report.split(u'\n').contains(line), qPrintable(report));
}

void TestCliCore::commandLine_data() {
    using Mode = cli::CommandLine::Mode;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("registerPath");
    QTest::addColumn<bool>("wrong");
    // Five plain values with no option are the single-code form, passed through unchanged; four
    // values or none are errors.
    QTest::newRow("single") << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/84"_qs, u"F"_qs, u"Roma"_qs}
                            << int(Mode::Single)
                            << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/84"_qs, u"F"_qs, u"Roma"_qs}
                            << QString() << false;
    QTest::newRow("single, four values") << QStringList{u"Lo"_qs, u"Ida"_qs, u"1/3/84"_qs, u"F"_qs}
                                         << int(Mode::Single) << QStringList() << QString() << true;
    QTest::newRow("nothing") << QStringList() << int(Mode::Single) << QStringList() << QString()
                             << true;
    QTest::newRow("batch from standard input")
        << QStringList{u"--batch"_qs} << int(Mode::Batch) << QStringList() << QString() << false;
    // Options may come in any order; --register takes the next argument as its file, and what is
    // left is the batch input.
    QTest::newRow("batch file, register first")
        << QStringList{u"--register"_qs, u"r.mdb"_qs, u"--batch"_qs, u"in.csv"_qs}
        << int(Mode::Batch) << QStringList{u"in.csv"_qs} << u"r.mdb"_qs << false;
    QTest::newRow("register with =")
        << QStringList{u"--register=r.mdb"_qs, u"--decode"_qs, u"X"_qs} << int(Mode::Decode)
        << QStringList{u"X"_qs} << u"r.mdb"_qs << false;
    // Per these rows, --batch takes at most one file, --check one or more codes and --decode
    // exactly one.
    QTest::newRow("batch, two files") << QStringList{u"--batch"_qs, u"a"_qs, u"b"_qs}
                                      << int(Mode::Batch) << QStringList() << QString() << true;
    QTest::newRow("check, several codes")
        << QStringList{u"--check"_qs, u"A"_qs, u"B"_qs} << int(Mode::Check)
        << QStringList{u"A"_qs, u"B"_qs} << QString() << false;
    QTest::newRow("check, no code")
        << QStringList{u"--check"_qs} << int(Mode::Check) << QStringList() << QString() << true;
    QTest::newRow("decode, two codes") << QStringList{u"--decode"_qs, u"A"_qs, u"B"_qs}
                                       << int(Mode::Decode) << QStringList() << QString() << true;
    // Two forms together are an error; the Mode column there is not compared.
    QTest::newRow("two forms") << QStringList{u"--check"_qs, u"--decode"_qs, u"A"_qs}
                               << int(Mode::Decode) << QStringList() << QString() << true;
    QTest::newRow("register without file")
        << QStringList{u"--batch"_qs, u"--register"_qs} << int(Mode::Batch) << QStringList()
        << QString() << true;
    QTest::newRow("unknown option")
        << QStringList{u"--bacth"_qs} << int(Mode::Single) << QStringList() << QString() << true;
    // --help is accepted even beside an unknown option that alone would be an error.
    QTest::newRow("help wins") << QStringList{u"--bacth"_qs, u"--help"_qs} << int(Mode::Help)
                               << QStringList() << QString() << false;
    // --foglio and --out are allowed only with --batch, --foglio needs a value, and neither shows
    // up in values.
    QTest::newRow("sheet with --batch")
        << QStringList{u"--batch"_qs, u"a.ods"_qs, u"--foglio=2"_qs, u"--out"_qs, u"b.ods"_qs}
        << int(Mode::Batch) << QStringList{u"a.ods"_qs} << QString() << false;
    QTest::newRow("sheet without its value")
        << QStringList{u"--batch"_qs, u"a.ods"_qs, u"--foglio"_qs} << int(Mode::Batch)
        << QStringList() << QString() << true;
    QTest::newRow("sheet without --batch")
        << QStringList{u"--foglio"_qs, u"2"_qs, u"--check"_qs, u"A"_qs} << int(Mode::Check)
        << QStringList() << QString() << true;
    // After "--", an argument that starts with dashes is taken as a value.
    QTest::newRow("after --, a value")
        << QStringList{u"--check"_qs, u"--"_qs, u"--x"_qs} << int(Mode::Check)
        << QStringList{u"--x"_qs} << QString() << false;
}

void TestCliCore::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QStringList, values);
    QFETCH(QString, registerPath);
    QFETCH(bool, wrong);
    const cli::CommandLine command = cli::parseCommandLine(arguments);
    // A non-empty error is the only sign of a wrong command line; its presence must match the
    // flag.
    QCOMPARE(!command.error.isEmpty(), wrong);
    // For wrong rows only the error is checked, so their mode, values and path columns are not
    // compared.
    if (wrong)
        return;
    QCOMPARE(int(command.mode), mode);
    QCOMPARE(command.values, values);
    QCOMPARE(command.registerPath, registerPath);
}

namespace {

// Deleter for unique_ptr, so each temporary file is closed on every way out of runBatch; a tmpfile
// is removed when closed.
struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

QByteArray readAll(std::FILE *f) {
    // The batch leaves the position at the end of what it wrote; reading starts again from the
    // first byte.
    std::rewind(f);
    QByteArray data;
    char buffer[4096];
    // Reads 4096 bytes at a time until fread returns 0, at end of file or on a read error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        data.append(buffer, qsizetype(n));
    return data;
}

// The bytes the batch wrote to its output and error files, with the result it returned.
struct BatchRun {
    QByteArray out, err;
    cli::BatchResult result;
};

// Runs the batch on temporary files with today fixed at kToday and default options unless others
// are given.
BatchRun runBatch(const QByteArray &input, const MunicipalityList &list,
                  const cli::BatchOptions &options = {}) {
    File in(std::tmpfile()), out(std::tmpfile()), err(std::tmpfile());
    std::fwrite(input.constData(), 1, std::size_t(input.size()), in.get());
    // Without the rewind the batch would start reading at the end left by fwrite and find no rows.
    std::rewind(in.get());
    BatchRun run;
    run.result = cli::runBatch(in.get(), out.get(), err.get(), list, kToday, options);
    run.out = readAll(out.get());
    run.err = readAll(err.get());
    return run;
}

} // namespace

void TestCliCore::batch_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QByteArray>("errors");
    // Each row gets the separator and its code appended; the last row has no line end but comes
    // out with "\n", and "h501" in lower case is accepted as a place code.
    QTest::newRow("good rows, last without line end")
        << QByteArray("Pavoretti;Gianfranco;07/09/1975;M;Roma\nLo;Ida;1/3/1984;F;h501")
        << QByteArray("Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\n"
                      "Lo;Ida;1/3/1984;F;h501;LOXDIA84C41H501N\n")
        << 0 << QByteArray();
    // The first line is taken as a header when its fields match the titles ignoring case and
    // blanks; it is copied with "codice" added as its title.
    QTest::newRow("header, any case")
        << QByteArray(" Cognome ;NOME;data;Sesso;luogo\nLo;Ida;1/3/1984;F;Roma\n")
        << QByteArray(" Cognome ;NOME;data;Sesso;luogo;codice\nLo;Ida;1/3/1984;F;Roma;"
                      "LOXDIA84C41H501N\n")
        << 0 << QByteArray();
    QTest::newRow("header of a list's titles")
        << QByteArray(
               "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\nLo;Ida;1/3/1984;F;Roma\n")
        << QByteArray("Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;codice\n"
                      "Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n")
        << 0 << QByteArray();
    // English titles are recognized too, and when the header's fields are quoted the added title
    // is quoted as well.
    QTest::newRow("header in English, quoted")
        << QByteArray("\"Surname\";\"First name\";\"Date of birth\";\"Sex\";\"Place of birth\"\n"
                      "Lo;Ida;1/3/1984;F;Roma\n")
        << QByteArray("\"Surname\";\"First name\";\"Date of birth\";\"Sex\";\"Place of birth\";"
                      "\"codice\"\nLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n")
        << 0 << QByteArray();
    // "Nome" as a surname does not make the line a header, because the other fields are not
    // titles; the person is coded.
    QTest::newRow("a person whose surname is a title")
        << QByteArray("Nome;Ida;1/3/1984;F;Roma\n")
        << QByteArray("Nome;Ida;1/3/1984;F;Roma;NMODIA84C41H501N\n") << 0 << QByteArray();
    QTest::newRow("header only on the first line")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma\ncognome;nome;data;sesso;luogo\n")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\ncognome;nome;data;sesso;luogo;\n")
        << 1 << QByteArray("riga 2, campo data:");
    // The byte-order mark stays at the start and each CRLF stays, with the code written before the
    // CR.
    QTest::newRow("byte-order mark and CRLF kept")
        << QByteArray("\xEF\xBB\xBF"
                      "cognome;nome;data;sesso;luogo\r\nNicolò;Nicolò;1/3/1984;M;Forlì\r\n")
        << QByteArray("\xEF\xBB\xBF"
                      "cognome;nome;data;sesso;luogo;codice\r\nNicolò;Nicolò;1/3/1984;M;Forlì;"
                      "NCLNCL84C01D704I\r\n")
        << 0 << QByteArray();
    // A failed row is copied with one separator and an empty code, and the batch goes on. Errors
    // name the line and, where known, the field. "Castro" lists only CASTRO (BG) and CASTRO (LE),
    // not the unflagged CASTRO (RM). The summary counts 4 of 6 rows.
    QTest::newRow("bad rows go on, with line numbers")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma\n"
                      ";Ida;1/3/1984;F;Roma\n"
                      "Lo;Ida;1/3/1984;F\n"
                      "Lo;Ida;1/3/1984;F;Castro\n"
                      "Lo;Ida;1/3/1984;F;Roma;extra\n"
                      "Lo;Ida;1/3/1984;F;Castro (LE)\n")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n"
                      ";Ida;1/3/1984;F;Roma;\n"
                      "Lo;Ida;1/3/1984;F;\n"
                      "Lo;Ida;1/3/1984;F;Castro;\n"
                      "Lo;Ida;1/3/1984;F;Roma;extra;\n"
                      "Lo;Ida;1/3/1984;F;Castro (LE);LOXDIA84C41M261Q\n")
        << 4
        << QByteArray("riga 2, campo cognome: Cognome non valido.\n"
                      "riga 3, attesi 5 campi separati da \";\", trovati 4\n"
                      "riga 4, campo luogo: Comune non univoco, indicare la provincia: "
                      "CASTRO (BG), CASTRO (LE) (\"Castro\")\n"
                      "riga 5, attesi 5 campi separati da \";\", trovati 6\n"
                      "4 righe su 6 non elaborate\n");
    // Empty lines and lines of blanks are copied unchanged with nothing appended and are not rows.
    QTest::newRow("blank lines copied")
        << QByteArray("\nLo;Ida;1/3/1984;F;Roma\n  \n")
        << QByteArray("\nLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n  \n") << 0 << QByteArray();
    QTest::newRow("line end inside a quoted field")
        << QByteArray("\"Lo\";\"Ida\r\nMaria\";1/3/1984;F;Roma\r\nLo;Ida;1/3/1984;F;Castro\r\n")
        << QByteArray("\"Lo\";\"Ida\r\nMaria\";1/3/1984;F;Roma;LOXDMR84C41H501D\r\n"
                      "Lo;Ida;1/3/1984;F;Castro;\r\n")
        << 1 << QByteArray("riga 3, campo luogo:");
    QTest::newRow("quote never closed: each line is its own row")
        << QByteArray("\"Lo;Ida;1/3/1984;F;Roma\nLo;Ida;1/3/1984;F;Roma\n")
        << QByteArray("\"Lo;Ida;1/3/1984;F;Roma;\nLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n") << 1
        << QByteArray("riga 1, attesi 5 campi separati da \";\", trovati 1\n");
    // A quote that does not open a field is a plain character, and the surname is refused because
    // of it.
    QTest::newRow("quotes inside a plain field are text")
        << QByteArray("Lo\"x;Ida;1/3/1984;F;Roma\nLo;Ida;1/3/1984;F;Roma\n")
        << QByteArray("Lo\"x;Ida;1/3/1984;F;Roma;\n"
                      "Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n")
        << 1 << QByteArray("riga 1, campo cognome: Cognome non valido.\n");
    // The first row decides the separator: with tabs chosen, the ';' in "Roma;x" is part of the
    // place, which is then not found.
    QTest::newRow("tab shown by the first row")
        << QByteArray("\"cognome\"\t\"nome\"\tdata\tsesso\tluogo\nLo\tIda\t1/3/1984\tF\tRoma;x\n")
        << QByteArray("\"cognome\"\t\"nome\"\tdata\tsesso\tluogo\tcodice\n"
                      "Lo\tIda\t1/3/1984\tF\tRoma;x\t\n")
        << 1 << QByteArray("riga 2, campo luogo: Comune non in elenco");
    // Split by comma or by tab, the first row has 5 fields either way, so neither is chosen and
    // with ';' it is a single field.
    QTest::newRow("tab and comma both fit: semicolon stays")
        << QByteArray("a,b,c,d,e\tb\tc\td\te\n") << QByteArray("a,b,c,d,e\tb\tc\td\te;\n") << 1
        << QByteArray("riga 1, attesi 5 campi separati da \";\", trovati 1\n");
    // With commas chosen, the appended field uses a comma and the field-count error names ",".
    QTest::newRow("comma, wrong field count named with it")
        << QByteArray("Lo,Ida,1/3/1984,F,Roma\nLo,Ida,1/3/1984,F\n")
        << QByteArray("Lo,Ida,1/3/1984,F,Roma,LOXDIA84C41H501N\nLo,Ida,1/3/1984,F,\n") << 1
        << QByteArray("riga 2, attesi 5 campi separati da \",\", trovati 4\n");
    // With a byte-order mark the file is UTF-8, and a row holding an encoded surrogate is refused
    // alone, copied unchanged with an empty code.
    QTest::newRow("encoded surrogate refused with its row")
        << QByteArray("\xEF\xBB\xBFLo;Ida;1/3/1984;F;Roma\nLo\xED\xA0\x80;Ida;1/3/1984;F;Roma\n")
        << QByteArray("\xEF\xBB\xBFLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n"
                      "Lo\xED\xA0\x80;Ida;1/3/1984;F;Roma;\n")
        << 1 << QByteArray("riga 2: il file non è UTF-8 valido\n");
    // Without a byte-order mark, the row with an overlong form is refused alone, and the message
    // names both encodings.
    QTest::newRow("overlong form refused with its row")
        << QByteArray("Nicolò;Ida;1/3/1984;F;Roma\nLo\xC0\xAF;Ida;1/3/1984;F;Roma\n")
        << QByteArray(
               "Nicolò;Ida;1/3/1984;F;Roma;NCLDIA84C41H501W\nLo\xC0\xAF;Ida;1/3/1984;F;Roma;\n")
        << 1 << QByteArray("riga 2: il file non è UTF-8 né Windows-1252\n");
    // Four bytes of UTF-8, two units of UTF-16: read into the entries and echoed on err whole.
    QTest::newRow("a character beyond 16 bits, in its message")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma\xF0\x9F\x98\x80\nNicol\xC3\xB2;Ida;1/3/"
                      "1984;F;Forl\xC3\xAC\n")
        << QByteArray("Lo;Ida;1/3/1984;F;Roma\xF0\x9F\x98\x80;\n"
                      "Nicol\xC3\xB2;Ida;1/3/1984;F;Forl\xC3\xAC;NCLDIA84C41D704F\n")
        << 1
        << QByteArray("riga 1, campo luogo: Comune non in elenco (\"Roma\xF0\x9F\x98\x80\")\n");
    // Rows of ASCII, then the row that tells the encoding, then one the encoding refuses.
    QTest::newRow("Windows-1252 told by a later row, a later row refused")
        << QByteArray("cognome;nome;data;sesso;luogo\nLo;Ida;1/3/1984;F;Roma\n"
                      "Nicol\xF2;Ida;1/3/1984;F;Forl\xEC\r\nLo\x81;Ida;1/3/1984;F;Roma\n\n"
                      "Lo;Ida;1/3/1984;F;Roma")
        << QByteArray("cognome;nome;data;sesso;luogo;codice\nLo;Ida;1/3/1984;F;Roma;"
                      "LOXDIA84C41H501N\nNicol\xF2;Ida;1/3/1984;F;Forl\xEC;NCLDIA84C41D704F\r\n"
                      "Lo\x81;Ida;1/3/1984;F;Roma;\n\nLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\n")
        << 1
        << QByteArray("riga 4: il file non è UTF-8 né Windows-1252\n1 righe su 4 non elaborate\n");
    // UTF-16 LE as Excel's "Unicode text": a lone surrogate refuses its row, a pair is read
    // whole, a unit with a byte 0x0A or 0x22 (U+0A0A, U+0122) is neither a line end nor a quote.
    const auto utf16 = [](const QString &text) {
        // The little-endian byte-order mark comes first.
        QByteArray bytes("\xFF\xFE", 2);
        // Each UTF-16 unit becomes two bytes, low byte first. U+0A0A gives 0A 0A and U+0122 gives
        // 22 01, so the bytes of a line end and of a quote appear inside units.
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    };
    QTest::newRow("UTF-16 rows refused, read whole and not cut")
        << utf16(u"Lo;Ida;1/3/1984;F;Roma\r\nLo"_qs + QChar(0xD800) +
                 u";Ida;1/3/1984;F;Roma\r\nLo;Ida;1/3/1984;F;Roma\U0001F600\r\n"
                 u"Lo;Ida;1/3/1984;F;Ro\u0A0Ama\r\n\u0122irts;Ida;1/3/1984;F;Roma\r\n"_qs)
        << utf16(u"Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\r\nLo"_qs + QChar(0xD800) +
                 u";Ida;1/3/1984;F;Roma;\r\nLo;Ida;1/3/1984;F;Roma\U0001F600;\r\n"
                 u"Lo;Ida;1/3/1984;F;Ro\u0A0Ama;\r\n\u0122irts;Ida;1/3/1984;F;Roma;"
                 u"GRTDIA84C41H501Q\r\n"_qs)
        << 3
        << QByteArray("riga 2: il file non è UTF-16 valido\n"
                      "riga 3, campo luogo: Comune non in elenco (\"Roma\xF0\x9F\x98\x80\")\n"
                      "riga 4, campo luogo: Comune non in elenco (\"Ro\xE0\xA8\x8Ama\")\n");
    // With no header and no mark, the bytes F2 and EC fit Windows-1252; the row is written back in
    // those same bytes, not as UTF-8.
    QTest::newRow("Windows-1252 read, written back unchanged")
        << QByteArray("Nicol\xF2;Ida;1/3/1984;F;Forl\xEC\n")
        << QByteArray("Nicol\xF2;Ida;1/3/1984;F;Forl\xEC;NCLDIA84C41D704F\n") << 0 << QByteArray();
}

void TestCliCore::batch() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(int, failed);
    QFETCH(QByteArray, errors);
    const BatchRun run = runBatch(input, list_);
    QCOMPARE(run.out, output);
    QCOMPARE(run.result.failed, failed);
    // Only the start of err is compared, so a row may give just the start of its message; an empty
    // expectation requires err to stay empty.
    QVERIFY2(errors.isEmpty() ? run.err.isEmpty() : run.err.startsWith(errors),
             run.err.constData());
    // Whatever the rows hold, the files themselves must never fail to read or write.
    QVERIFY(!run.result.readError && !run.result.writeError);
}

// NUL bytes without a byte-order mark are not text: the file is refused whole, nothing written,
// whether it fits the reader or not.
void TestCliCore::batchNulInputRefusedWhole_data() {
    QTest::addColumn<int>("size");
    // The second size passes 3 MiB, the length batchLongLineIsCopiedThrough uses for a line longer
    // than the reader holds.
    QTest::newRow("small") << 100;
    QTest::newRow("longer than a row may be") << 3 * 1024 * 1024 + 17;
}

void TestCliCore::batchNulInputRefusedWhole() {
    QFETCH(int, size);
    // All-zero bytes are refused as a whole: nothing reaches out, and the reason in unreadable
    // names UTF-16.
    const BatchRun run = runBatch(QByteArray(size, '\0'), list_);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.result.unreadable.contains(u"UTF-16"_qs), qPrintable(run.result.unreadable));
}

// Titles in another order than the batch reads: each row would be another person's code.
void TestCliCore::batchHeaderInOtherOrderRefused() {
    // The titles are recognized but Nome comes before Cognome, so the file is refused with nothing
    // written rather than coding "Lo" as a first name.
    const BatchRun run = runBatch(
        "Nome;Cognome;Data di nascita;Sesso;Luogo di nascita\nIda;Lo;1/3/1984;F;Roma\n", list_);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.result.unreadable.contains(u"in un altro ordine"_qs),
             qPrintable(run.result.unreadable));
}

void TestCliCore::batchLongLineIsCopiedThrough() {
    // Longer than the reader holds: copied byte for byte, reported, and the rest goes on.
    const QByteArray huge(3 * 1024 * 1024 + 17, 'A');
    const QByteArray input = "Lo;Ida;1/3/1984;F;Roma\r\n" + huge + "\r\nLo;Ida;1/3/1984;F;Roma\r\n";
    const BatchRun run = runBatch(input, list_);
    // The long line is written through unchanged with ";" before its CRLF, and the rows on both
    // sides are still coded.
    QCOMPARE(run.out, "Lo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\r\n" + huge +
                          ";\r\nLo;Ida;1/3/1984;F;Roma;LOXDIA84C41H501N\r\n");
    QCOMPARE(run.result.rows, 3);
    QCOMPARE(run.result.failed, 1);
    QVERIFY2(run.err.startsWith("riga 2, riga più lunga di"), run.err.constData());
}

// Rows coded on several threads come out as one thread writes them: in the input's order, each
// with its own line end and quotes, the errors in order too, and the same counts.
void TestCliCore::batchOnWorkersAsOnOneThread_data() {
    QTest::addColumn<int>("workers");
    QTest::addColumn<bool>("answerEachRow");
    QTest::addColumn<int>("chunk");
    // The chunk column is passed as options.chunk; 4096 and 1000 make rows, quoted line ends
    // included, fall across reads.
    QTest::newRow("one thread, lines framed whole") << 0 << false << (1 << 20);
    QTest::newRow("two workers, a file") << 2 << false << (1 << 20);
    QTest::newRow("three workers, small reads") << 3 << false << 4096;
    // A pipe's reads: each read's rows are written before the next read.
    QTest::newRow("two workers, rows answered per read") << 2 << true << 1000;
}

void TestCliCore::batchOnWorkersAsOnOneThread() {
    QFETCH(int, workers);
    QFETCH(bool, answerEachRow);
    QFETCH(int, chunk);
    // Fourteen kinds of row: coded, failed, blank, all-empty, notice, homonym and quoted line end.
    // Drawn at random, they put each case beside the others.
    const char *const rows[] = {
        "Pavoretti;Gianfranco;07/09/1975;M;Roma\n",
        "Lo;Ida;1/3/1984;F;h501\r\n",
        "\"Rossi\";\"Nicol\xC3\xB2\";\"15/03/1980\";\"M\";\"Forl\xC3\xAC\"\n",
        "Rossi;Mario;31/02/1980;M;Roma\n",        // a bad date
        "Rossi;Mario;15/03/1980;M;Xyz\n",         // no such place
        "Rossi;Mario;15/03/1980;M\n",             // four fields
        "\n",                                     // blank
        ";;;;\n",                                 // a row of empty cells
        "Rossi;Mario;15/03/1880;M;Castro (LE)\n", // refused: no Castro in Lecce then
        "Bianchi;Anna;15/03/1980;F;Castro\n",     // homonyms
        "Bianchi;Anna;15/03/1920;F;Bozen\n",
        "Verdi;Luca;1/1/20;M;Valsamoggia\n",
        "Verdi;Luca;1/1/1910;M;Roma\n",                   // a code and a notice
        "\"Ver\"\"di\";Luca;1/1/1990;M;\"Roma\nnord\"\n", // quoted line end
    };
    QByteArray input = "cognome;nome;data;sesso;luogo\n";
    // A fixed seed and a linear congruential step give the same 40000 rows on every run; the
    // higher bits of state pick each row.
    std::uint32_t state = 12345;
    for (int i = 0; i < 40000; ++i) {
        state = state * 1103515245u + 12345u;
        input += rows[(state >> 16) % std::size(rows)];
    }
    // The reading thread alone, framing each row itself.
    cli::BatchOptions one;
    // The baseline: no workers, with the reading thread framing each row itself.
    one.workers = 0;
    one.linesToWorkers = false;
    const BatchRun alone = runBatch(input, list_, one);
    // The header, empty lines and rows of empty cells are not rows, so each "\n\n" and ";;;;\n" is
    // taken from the 40000 drawn.
    QCOMPARE(alone.result.rows, 40000 - input.count("\n\n") - input.count(";;;;\n"));

    cli::BatchOptions options;
    options.workers = workers;
    options.answerEachRow = answerEachRow;
    options.chunk = std::size_t(chunk);
    // Same input with this row's workers, read size and per-read answering; every count and both
    // files must match the baseline byte for byte.
    const BatchRun run = runBatch(input, list_, options);
    QCOMPARE(run.result.rows, alone.result.rows);
    QCOMPARE(run.result.failed, alone.result.failed);
    QCOMPARE(run.result.notices, alone.result.notices);
    QVERIFY(run.out == alone.out);
    QVERIFY(run.err == alone.err);
    // And that is the input's order: each row as it came, with something appended.
    const QList<QByteArray> in = input.split('\n'), out = run.out.split('\n');
    QCOMPARE(out.size(), in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // The input's CR is dropped before comparing, because the appended field is written before
        // it.
        const QByteArray row = in[i].endsWith('\r') ? in[i].chopped(1) : in[i];
        QVERIFY2(out[i].startsWith(row), qPrintable(QString::number(i)));
    }
}

QTEST_GUILESS_MAIN(TestCliCore)
#include "test_cli_core.moc"
