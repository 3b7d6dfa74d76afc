/*
 * Tests the person-list layer, which reads CSV, xlsx and ods lists, finds the title row and the
 * column of each role, judges every row's fiscal code against the one it computes, and saves the
 * list back with a code column and an outcome column added. Each check follows the same order of
 * calls: `open` or `openData`, then `computeAll` with the shared municipality register `list_` and
 * the fixed day `kToday`, then the per-row verdicts, `setCell` edits, and `save` or `saveData`.
 * `roundTrip` and `officeFiles` save into the temporary folder `dir_` and record in `saved_` the
 * grid each file must hold. `readBackWithOpenpyxl` and `readBackWithLibreOffice` then open those
 * files with openpyxl and LibreOffice and compare. `savedFiles` recreates any missing entries, so
 * the two reader checks also work when run alone. The last checks compare `XmlScanner` token by
 * token with `QXmlStreamReader`.
 */
#include "engine/fiscal_code.h"
#include "fixture_register.h"
#include "lists/person_list.h"
#include "lists/sheet_files.h"
#include "lists/xml_scanner.h"
#include "sheet_fixtures.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace lists;
using fixtures::Cell;
using fixtures::Rows;

namespace {

// Every check passes this fixed day where the code asks for today, so results that depend on it do
// not change with the day the tests run. These include the century of a two-digit year, current
// provinces and which of a place's codes is current.
const QDate kToday(2026, 12, 12);
// The code the verdict rows expect for Pavoretti Gianfranco, male, born 07/09/1975 in Roma. "right
// code" must be judged correct, and every outcome that names the computed code names this one.
const QString kRight = u"PVRGFR75P07H501A"_qs;

// Appends `engine::checkLetter` to the first fifteen characters. Test codes built this way differ
// from `kRight` only in the part meant, never in an accidental check letter.
QString withCheck(const QString &first15) {
    return first15 + engine::checkLetter(first15);
}
// The same person with the last digit of the place written as a letter: an omocode.
const QString kOmocode = withCheck(u"PVRGFR75P07H50M"_qs);
// Born in Milan by the code: the place part differs, the check letter is right.
const QString kOtherPlace = withCheck(u"PVRGFR75P07F205"_qs);

// The fixture register holds Oratino with its periods: part of Campobasso from 1928 to 1947, so
// that a birth in 1931 gets the agency's code with a notice.
const QString kOratino = u"MSTTLI31L49G086S"_qs;
// The exact notice text. Outcomes put it after "calcolato, con avviso: " or "corretto, con avviso:
// ", or after "; avviso: " when the code differs.
const QString kOratinoNotice =
    u"ORATINO (CB) non era un comune il 09/07/1931 (lo fu fino al 12/05/1928 e di nuovo dal "
    "22/05/1947): il codice usa G086, come l'Agenzia delle Entrate lo attribuisce a chi ha "
    "ORATINO nell'atto di nascita. Se l'atto indica un altro comune, usare quello."_qs;

using Grid = std::vector<QStringList>;

// A grid's rows without their trailing empty cells, for comparing with readers that drop them.
Grid trimmed(Grid grid) {
    // Trailing empty cells go first, so a row of only empty cells becomes empty and, when at the
    // end, the second loop drops it. Empty rows between others stay as empty lists:
    // {{"a",""},{},{"b"},{""}} becomes {{"a"},{},{"b"}}.
    for (QStringList &row : grid) {
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
    }
    while (!grid.empty() && grid.back().isEmpty())
        grid.pop_back();
    return grid;
}

// Reads each row up to its own cell count, as text, and then trims. Grids from the list compare
// with grids from readers that leave out trailing empties.
Grid gridOf(const PersonList &list) {
    Grid grid;
    for (int row = 0; row < list.cells().rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.cells().cellCount(row); ++column)
            cells << list.cells().cell(row, column).toString();
        grid.push_back(cells);
    }
    return trimmed(grid);
}

// Used only in failure messages: one line per row, cells joined by " | ".
QString show(const Grid &grid) {
    QString s;
    for (const QStringList &row : grid)
        s += row.join(u" | "_qs) + u'\n';
    return s;
}

// Fields of a CSV written with ";" and double quotes, as LibreOffice writes it.
Grid parseCsv(const QString &text) {
    // A small state machine over the characters. Inside quotes every character is kept, including
    // ";", line ends and CR. Outside quotes ";" ends a field, LF ends the field and the row, and
    // CR is dropped.
    Grid grid;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes is one quote. For example, the text a;"b;""c"""
            // followed by CRLF gives the row {a, b;"c"}.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            field.clear();
            grid.push_back(row);
            row.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // A last line without LF is still added. Text that ends with LF leaves both field and row
    // empty, so no extra row appears.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        grid.push_back(row);
    }
    return trimmed(grid);
}

// Each candidate runs `-c "import openpyxl"`. The first that exits normally with code 0 within 60
// s is returned. The empty string means none works, and callers then skip, or fail when CI is
// "true".
QString python() {
    // Debian's interpreter, where python3-openpyxl installs.
    for (const QString &candidate : {u"/usr/bin/python3"_qs, u"python3"_qs}) {
        QProcess p;
        p.start(candidate, {u"-c"_qs, u"import openpyxl"_qs});
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return {};
}

// The shared register, a chief town that it lacks (a province named in words) and a place
// that got a new code in 2017 (a code of another period).
municipality::MunicipalityList testList() {
    // Adds three entries to the shared fixture sources before building the register. LECCE lets
    // "Lecce" be read as a province name. MONTALCINO gets two periods that meet without a gap,
    // F402 up to 2016-12-31 and M378 from 2017-01-01, so any birth date picks one code. The
    // verdict rows "the other century" and "a code of the place in another period" depend on them.
    testing::FixtureSources sources = testing::fixtureSources();
    sources.archive.push_back(testing::place("LECCE", "LE", "E506"));
    sources.archive.push_back(
        testing::place("MONTALCINO", "SI", "F402", "1861-03-17", "2016-12-31"));
    sources.archive.push_back(testing::place("MONTALCINO", "SI", "M378", "2017-01-01"));
    return testing::fixtureList(sources);
}

// Fixture files live in the folder the build passes as `QUENDRA_LIST_FIXTURES`.
QString fixturePath(const QString &name) {
    return QStringLiteral(QUENDRA_LIST_FIXTURES) + u'/' + name;
}

} // namespace

namespace {
// Declared here so the private `saveOfficeFile` can take an `OfficeCase` before the full type
// appears next to `officeCases`.
struct OfficeCase;
}

// QtTest calls each `X_data` slot to fill a table, then runs `X` once per row. Slots without a
// `_data` run once. All slots share the register `list_`, the folder `dir_` and the map `saved_`,
// and their order matters only through `saved_`, which `savedFiles` fills when it is empty.
class TestLists : public QObject {
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void numbers_data();
    void numbers();
    void verdict_data();
    void verdict();
    void roundTrip_data();
    void roundTrip();
    void titles_data();
    void titles();
    void sexWords_data();
    void sexWords();
    void provinceNames_data();
    void provinceNames();
    void officeFiles_data();
    void officeFiles();
    void explainedRows_data();
    void explainedRows();
    void secondSaveRewritesInPlace_data();
    void secondSaveRewritesInPlace();
    // The two checks with programs outside Qt. They skip when the program is absent and fail
    // instead when the environment variable CI is "true".
    void readBackWithOpenpyxl();
    void readBackWithLibreOffice();
    void csvKeepsEncodingSeparatorAndLineEnds();
    void editedCellIsWritten_data();
    void editedCellIsWritten();
    void sheetAfterSave_data();
    void sheetAfterSave();
    void onlyTheFirstOdsTable();
    void sheetNames_data();
    void sheetNames();
    void otherSheet_data();
    void otherSheet();
    void missingSheet_data();
    void missingSheet();
    void unreadableFiles_data();
    void unreadableFiles();
    void failedWriteLeavesNoFile();
    void problemsOnly();
    void cellTableKeepsEveryText();
    void xlsxRowsPatchedWhereTheyAre_data();
    void xlsxRowsPatchedWhereTheyAre();
    void manyRows_data();
    void manyRows();
    void formulasStayText_data();
    void formulasStayText();
    void scannerReadsAsQt_data();
    void scannerReadsAsQt();
    void scannerRefuses_data();
    void scannerRefuses();

private:
    // These hold the bodies of `roundTrip` and `officeFiles`, so that `savedFiles` can run them
    // outside a data-driven slot.
    void saveRoundTrip(const QString &format, const QString &language, bool textDates);
    void saveOfficeFile(const OfficeCase &c);
    bool savedFiles();

    // Built once per test object from `testList`. It is const, so no check can change the register
    // another check reads.
    const municipality::MunicipalityList list_{testList()};
    // Holds every saved file, LibreOffice's output folder and its profile. `QTemporaryDir` removes
    // the folder when the object is destroyed.
    QTemporaryDir dir_;
    // Filled by `saveRoundTrip` and `saveOfficeFile`, read by the two reader checks. `std::map`
    // keeps the names sorted, so files are visited in name order.
    std::map<QString, Grid> saved_; // file name -> the grid it must hold
};

void TestLists::header_data() {
    // The titles of the first row, whether the list must take them as titles, and the column
    // expected for each role. Roles come in the order surname, name, date, sex, place, province,
    // code. The "Italian" row names them in that order, so it expects 0 to 6.
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<bool>("isHeader");
    QTest::addColumn<QList<int>>("columns"); // by role; -1 none
    QTest::newRow("Italian") << QStringList{u"Cognome"_qs,           u"Nome"_qs,
                                            u"Data di nascita"_qs,   u"Sesso"_qs,
                                            u"Comune di nascita"_qs, u"Prov."_qs,
                                            u"Codice Fiscale"_qs}
                             << true << QList<int>{0, 1, 2, 3, 4, 5, 6};
    // Vorname sits in column 0 and Nachname in column 1, so the surname role maps to 1 and the
    // name role to 0. Without a province title, the province gets -1 and the code keeps column 5.
    QTest::newRow("German, other order")
        << QStringList{u"Vorname"_qs,      u"Nachname"_qs,   u"Geschlecht"_qs,
                       u"Geburtsdatum"_qs, u"Geburtsort"_qs, u"Steuernummer"_qs}
        << true << QList<int>{1, 0, 3, 2, 4, -1, 5};
    // Titles are matched after the blanks around them are dropped and without regard to case.
    QTest::newRow("English, blanks and case")
        << QStringList{u"  SURNAME "_qs, u"First name"_qs,     u"Date of birth"_qs,
                       u"Gender"_qs,     u"Place of birth"_qs, u"Tax code"_qs}
        << true << QList<int>{0, 1, 2, 3, 4, -1, 5};
    // "Nato il" is still a date title, while "Classe" names no role, so place, province and code
    // find no column.
    QTest::newRow("a column missing")
        << QStringList{u"Cognome"_qs, u"Nome"_qs, u"Nato il"_qs, u"Sesso"_qs, u"Classe"_qs} << true
        << QList<int>{0, 1, 2, 3, -1, -1, -1};
    // A first row without known titles is taken as a person. The first five columns are then given
    // the roles surname to place in order, with no province or code.
    QTest::newRow("no header: the five in order")
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"M"_qs, u"Roma"_qs} << false
        << QList<int>{0, 1, 2, 3, 4, -1, -1};
}

void TestLists::header() {
    QFETCH(QStringList, header);
    QFETCH(bool, isHeader);
    QFETCH(QList<int>, columns);
    PersonList list;
    QString error;
    // The CSV is built in memory: the given titles joined by ";", then one person. `hasHeader`
    // must tell the first row apart by its content alone.
    QVERIFY(list.openData((header.join(u';') + u"\nRossi;Mario;01/01/1980;M;Roma\n"_qs).toUtf8(),
                          Format::Csv, error));
    QCOMPARE(list.hasHeader(), isHeader);
    // Compares by role index, so each expected list must follow the order of the `Role`
    // enumeration.
    for (int role = 0; role < kRoleCount; ++role)
        QCOMPARE(list.columns()[Role(role)], columns[role]);
}

// `numberText` writes plain decimals with no exponent, so 1.2345678901234e15 becomes
// "1234567890123400" and 1.5e-7 becomes "0.00000015". `serialDateText` turns spreadsheet day
// numbers into dd/MM/yyyy.
void TestLists::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QString>("text");
    QTest::newRow("large integer") << 120000.0 << false << u"120000"_qs;
    QTest::newRow("very large") << 1.2345678901234e15 << false << u"1234567890123400"_qs;
    QTest::newRow("fraction") << 0.5 << false << u"0.5"_qs;
    QTest::newRow("small") << 1.5e-7 << false << u"0.00000015"_qs;
    // Day 27644 is 07/09/1975. The ".75" of a day in the next row is dropped, so the date stays
    // the same.
    QTest::newRow("serial date") << 27644.0 << true << u"07/09/1975"_qs;
    QTest::newRow("serial with time") << 27644.75 << true << u"07/09/1975"_qs;
    // Spreadsheet day numbers count a 29 February 1900 as day 60, a day that never was. Day 59
    // must be 28/02/1900 and day 61 01/03/1900, one on each side of it.
    QTest::newRow("before the missing leap day") << 59.0 << true << u"28/02/1900"_qs;
    QTest::newRow("after it") << 61.0 << true << u"01/03/1900"_qs;
}

void TestLists::numbers() {
    QFETCH(double, value);
    QFETCH(bool, isDate);
    QFETCH(QString, text);
    QCOMPARE(isDate ? serialDateText(value, false) : numberText(value), text);
}

void TestLists::verdict_data() {
    // Each row holds seven cells in role order. The verdict and the parts are the int values of
    // `Verdict` and of the part flags. An empty outcome means the text is not compared.
    QTest::addColumn<QStringList>("row"); // cognome, nome, data, sesso, luogo, provincia, codice
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("outcome");
    // Pavoretti with no province and only the code varying, so each case changes one thing against
    // `kRight`.
    const auto person = [](const QString &code) {
        return QStringList{u"Pavoretti"_qs,
                           u"Gianfranco"_qs,
                           u"07/09/1975"_qs,
                           u"M"_qs,
                           u"Roma"_qs,
                           QString(),
                           code};
    };
    QTest::newRow("no code: computed")
        << person({}) << int(Verdict::Computed) << 0 << u"calcolato"_qs;
    QTest::newRow("right code") << person(kRight) << int(Verdict::Correct) << 0 << u"corretto"_qs;
    // Blanks inside the code and lower case do not matter when the given code is read.
    QTest::newRow("right, lower case and blanks")
        << person(u" pvrgfr 75p07 h501a "_qs) << int(Verdict::Correct) << 0 << u"corretto"_qs;
    // The omocode variant gets its own verdict, not plain `Correct`, and its own outcome text.
    QTest::newRow("omocode") << person(kOmocode) << int(Verdict::CorrectOmocode) << 0
                             << u"corretto (omocodia)"_qs;
    // `parts` holds one flag for each part of the code that differs. The outcome names those parts
    // in words and ends with the computed code.
    QTest::newRow("other place")
        << person(kOtherPlace) << int(Verdict::Different) << int(kPlacePart)
        << u"DA CONTROLLARE: diverso in luogo; Quendra calcola PVRGFR75P07H501A"_qs;
    // Only the last letter differs from `kRight`, so only the check part is flagged.
    QTest::newRow("check letter") << person(u"PVRGFR75P07H501B"_qs) << int(Verdict::Different)
                                  << int(kCheckPart)
                                  << u"DA CONTROLLARE: diverso in carattere di controllo; "
                                     "Quendra calcola PVRGFR75P07H501A"_qs;
    // The name letters and the place agree with `kRight`, while surname, date/sex and check letter
    // differ. The flags are OR'd, and the outcome names the parts in the order surname, date/sex,
    // check.
    QTest::newRow("surname, date and check")
        << person(u"RSSGFR80A01H501X"_qs) << int(Verdict::Different)
        << int(kSurnamePart | kDateSexPart | kCheckPart)
        << u"DA CONTROLLARE: diverso in lettere del cognome, data/sesso, carattere di "
           "controllo; Quendra calcola PVRGFR75P07H501A"_qs;
    // Five characters cannot be split into parts, so no part flag is set beside `kUnreadable`.
    QTest::newRow("not a code") << person(u"12345"_qs) << int(Verdict::Different)
                                << int(kUnreadable)
                                << u"DA CONTROLLARE: il codice non è leggibile; "
                                   "Quendra calcola PVRGFR75P07H501A"_qs;
    // The agency's numeric code of 11 digits: what it is, and the person's code beside it.
    QTest::newRow("numeric code") << person(u"12345678903"_qs) << int(Verdict::Different)
                                  << int(kNumeric)
                                  << u"DA CONTROLLARE: codice numerico di 11 cifre, provvisorio "
                                     "o di un'organizzazione; Quendra calcola PVRGFR75P07H501A"_qs;
    // The same eleven digits as the row above except the last: 3 passes the digit check, and 1
    // fails it, which adds `kCheckPart` to `kNumeric`.
    QTest::newRow("numeric code, check digit wrong")
        << person(u"12345678901"_qs) << int(Verdict::Different) << int(kNumeric | kCheckPart)
        << u"DA CONTROLLARE: codice numerico di 11 cifre con cifra di controllo errata; "
           "Quendra calcola PVRGFR75P07H501A"_qs;
    // Eleven characters with a letter among them are neither a numeric code nor a personal one, so
    // the code is unreadable.
    QTest::newRow("eleven signs, not digits")
        << person(u"1234567890X"_qs) << int(Verdict::Different) << int(kUnreadable)
        << u"DA CONTROLLARE: il codice non è leggibile; Quendra calcola PVRGFR75P07H501A"_qs;
    // Every fault of the row is given in one outcome, joined by "; ": the impossible date 31/02
    // and the sex X. A refused row flags no parts.
    QTest::newRow("refused, every fault")
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"31/02/1980"_qs, u"X"_qs, u"Roma"_qs, {}, {}}
        << int(Verdict::Refused) << 0
        << u"DA CONTROLLARE: Data di nascita non valida.; Sesso non valido: indicare M o F."_qs;
    // "Castro" names more than one place. The province "le", lower case, picks one, so the code is
    // computed.
    QTest::newRow("province column")
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"M"_qs, u"Castro"_qs,
                       u"le"_qs,    {}}
        << int(Verdict::Computed) << 0 << u"calcolato"_qs;
    // Without a province the same place cannot be resolved, so the row is refused. Only the
    // verdict is checked.
    QTest::newRow("homonym without province")
        << QStringList{u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"M"_qs, u"Castro"_qs, {}, {}}
        << int(Verdict::Refused) << 0 << QString();
    // A cadastral code in the place cell, lower case, is accepted as the place itself.
    QTest::newRow("cadastral code as place")
        << QStringList{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs, u"h501"_qs, {},
                       kRight}
        << int(Verdict::Correct) << 0 << u"corretto"_qs;
    // The agency's code for a place that was no municipality that day: a code, and a row to
    // check all the same.
    const auto oratino = [](const QString &code) {
        // A woman born in Oratino in 1931, when the register says it was no municipality. Only her
        // code varies.
        return QStringList{u"Mastro"_qs, u"Italia"_qs, u"09/07/1931"_qs, u"F"_qs, u"Oratino"_qs,
                           QString(),    code};
    };
    // Even a computed code is a row to check when a notice comes with it.
    QTest::newRow("notice, computed")
        << oratino({}) << int(Verdict::Computed) << 0
        << u"DA CONTROLLARE: calcolato, con avviso: "_qs + kOratinoNotice;
    QTest::newRow("notice, code verified")
        << oratino(kOratino) << int(Verdict::Correct) << 0
        << u"DA CONTROLLARE: corretto, con avviso: "_qs + kOratinoNotice;
    // With the place part different, the computed code is followed by the notice after "; avviso:
    // ".
    QTest::newRow("notice, code of another place")
        << oratino(withCheck(u"MSTTLI31L49B519"_qs)) << int(Verdict::Different) << int(kPlacePart)
        << u"DA CONTROLLARE: diverso in luogo; Quendra calcola MSTTLI31L49G086S; avviso: "_qs +
               kOratinoNotice;
    // A row of empty or blank cells is skipped, not refused.
    QTest::newRow("blank row") << QStringList{{}, u" "_qs, {}, {}, {}, {}, {}}
                               << int(Verdict::Skipped) << 0 << QString();
    // A single word under the surnames, with nothing else in the row, is skipped as no person's
    // row.
    QTest::newRow("a total under the surnames") << QStringList{u"Totale"_qs, {}, {}, {}, {}, {}, {}}
                                                << int(Verdict::Skipped) << 0 << QString();
    // A code with no surname, name or date belongs to no person and is skipped.
    QTest::newRow("a note with a code, nobody's")
        << QStringList{{}, {}, {}, {}, {}, {}, kRight} << int(Verdict::Skipped) << 0 << QString();
    // A surname and a code without name and date is a person's row, half filled: to check.
    QTest::newRow("surname and code only")
        << QStringList{u"Pavoretti"_qs, {}, {}, {}, {}, {}, kRight} << int(Verdict::Refused) << 0
        << QString();
    // Sex words are read with blanks trimmed, and " Maschio " counts as M.
    QTest::newRow("sex in words")
        << QStringList{u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs,
                       u" Maschio "_qs, u"Roma"_qs,       {},
                       kRight}
        << int(Verdict::Correct) << 0 << u"corretto"_qs;
    // "Lecce" as a province name resolves Castro. LECCE is the chief town `testList` adds.
    QTest::newRow("province by name")
        << QStringList{u"Rizzo"_qs,  u"Lucia"_qs, u"10/10/1990"_qs,      u"Donna"_qs,
                       u"Castro"_qs, u"Lecce"_qs, u"RZZLCU90R50M261U"_qs}
        << int(Verdict::Correct) << 0 << u"corretto"_qs;
    // The likely cause of a difference.
    const auto rossi = [](const QString &date, const QString &place, const QString &code) {
        // Rossi Mario, male, with no province. Date, place and code vary to show each likely
        // cause.
        return QStringList{u"Rossi"_qs, u"Mario"_qs, date, u"M"_qs, place, {}, code};
    };
    // The letter groups of name and surname are swapped, and the check letter suits the swapped
    // code. So only those two parts differ, and the cause is named.
    QTest::newRow("names swapped")
        << rossi(u"01/01/1980"_qs, u"Roma"_qs, u"MRARSS80A01H501T"_qs) << int(Verdict::Different)
        << int(kSurnamePart | kNamePart)
        << u"DA CONTROLLARE: diverso in lettere del cognome, lettere del nome; Quendra calcola "
           "RSSMRA80A01H501U; probabile causa: cognome e nome scambiati"_qs;
    // Counting from 1, the eleventh character of PVRGFR75P07H501A is 7, and here it is 8. The
    // letter C suits the changed code, so only date/sex is flagged, and the outcome names the
    // position and both digits.
    QTest::newRow("one wrong character")
        << person(u"PVRGFR75P08H501C"_qs) << int(Verdict::Different) << int(kDateSexPart)
        << u"DA CONTROLLARE: diverso in data/sesso; Quendra calcola PVRGFR75P07H501A; probabile "
           "causa: un carattere errato: il 11° è 8 invece di 7"_qs;
    // The omocode's letters with the plain code's check letter A. Only the check part differs, and
    // the outcome gives S, the letter the variant would need.
    QTest::newRow("omocode with the plain code's check letter")
        << person(u"PVRGFR75P07H50MA"_qs) << int(Verdict::Different) << int(kCheckPart)
        << u"DA CONTROLLARE: diverso in carattere di controllo; Quendra calcola "
           "PVRGFR75P07H501A; probabile causa: variante per omocodia con il carattere di "
           "controllo errato (S)"_qs;
    // "20" is 2020, when Montalcino's code was M378; the code is of one born in 1920.
    QTest::newRow("the other century")
        << rossi(u"01/01/20"_qs, u"Montalcino"_qs, withCheck(u"RSSMRA20A01F402"_qs))
        << int(Verdict::Different) << int(kPlacePart)
        << u"DA CONTROLLARE: diverso in luogo; Quendra calcola "_qs +
               withCheck(u"RSSMRA20A01M378"_qs) +
               u"; probabile causa: la data nell'altro secolo: il codice è di chi è nato il "
               "01/01/1920"_qs;
    // A code that holds for the place in another period is accepted as correct, with a notice that
    // makes the row one to check.
    QTest::newRow("a code of the place in another period")
        << rossi(u"01/01/1980"_qs, u"Montalcino"_qs, withCheck(u"RSSMRA80A01M378"_qs))
        << int(Verdict::Correct) << 0
        << u"DA CONTROLLARE: corretto, con avviso: il codice usa M378, il codice di MONTALCINO "
           "dal 01/01/2017; alla data di nascita il comune aveva F402, che Quendra usa. Un "
           "codice fiscale già attribuito resta valido: controllare che sia quello del "
           "tesserino."_qs;
    // Two digits differ and the check letter does not suit the changed code, so no single cause is
    // named.
    QTest::newRow("two differences, no cause")
        << person(u"PVRGFR76P08H501A"_qs) << int(Verdict::Different)
        << int(kDateSexPart | kCheckPart)
        << u"DA CONTROLLARE: diverso in data/sesso, carattere di controllo; Quendra calcola "
           "PVRGFR75P07H501A"_qs;
    // A province name that matches no province refuses the row rather than being ignored.
    QTest::newRow("province name of no place")
        << QStringList{u"Rizzo"_qs,   u"Lucia"_qs, u"10/10/1990"_qs, u"F"_qs, u"Castro"_qs,
                       u"Salento"_qs, {}}
        << int(Verdict::Refused) << 0 << QString();
}

void TestLists::verdict() {
    QFETCH(QStringList, row);
    QFETCH(int, verdict);
    QFETCH(int, parts);
    QFETCH(QString, outcome);
    // `checkRow` takes the seven cells in role order, the register and the day used as today.
    const RowVerdict v =
        checkRow({row[0], row[1], row[2], row[3], row[4], row[5], row[6]}, list_, kToday);
    QCOMPARE(int(v.verdict), verdict);
    QCOMPARE(int(v.parts), parts);
    if (!outcome.isEmpty())
        QCOMPARE(outcomeText(v), outcome);
    // A row is to be checked exactly when its outcome starts with "DA CONTROLLARE" or the row is
    // refused. This includes refused rows whose outcome the table leaves unchecked.
    QCOMPARE(v.toCheck(),
             outcome.startsWith(u"DA CONTROLLARE"_qs) || v.verdict == Verdict::Refused);
}

namespace {

// A list saved by roundTrip: its format, the language of its header ("none": no header), and
// whether its dates are text rather than date cells.
struct RoundTripCase {
    // A format extension: "csv", "xlsx" or "ods".
    QString format;
    QString language;
    bool textDates = false;
    // A unique QtTest row name, such as "csv it" or "xlsx text dates".
    QString tag() const {
        return textDates ? format + u" text dates"_qs : format + u' ' + language;
    }
    // The saved file's name, such as "it-serial-csv.csv", "de-serial.xlsx" or "it-text.xlsx".
    // `formatOf` reads the format from the extension, and `saved_` uses the name as its key.
    QString fileName() const {
        return u"%1-%2%3.%4"_qs.arg(language, textDates ? u"text"_qs : u"serial"_qs,
                                    format == u"csv" ? u"-csv"_qs : QString(), format);
    }
};

// Three formats times four languages make twelve cases, plus two with text dates, fourteen in all.
// `roundTrip_data` and `savedFiles` both use this list, so both see the same file names.
std::vector<RoundTripCase> roundTripCases() {
    std::vector<RoundTripCase> cases;
    for (const char *format : {"csv", "xlsx", "ods"}) {
        for (const char *language : {"it", "de", "en", "none"})
            cases.push_back({QString::fromLatin1(format), QString::fromLatin1(language)});
    }
    // Text dates are tested only where dates can be cells, in xlsx and ods. CSV dates are text
    // anyway.
    cases.push_back({u"xlsx"_qs, u"it"_qs, true});
    cases.push_back({u"ods"_qs, u"en"_qs, true});
    return cases;
}

} // namespace

void TestLists::roundTrip_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("textDates");
    for (const RoundTripCase &c : roundTripCases())
        QTest::newRow(qPrintable(c.tag())) << c.format << c.language << c.textDates;
}

void TestLists::roundTrip() {
    QFETCH(QString, format);
    QFETCH(QString, language);
    QFETCH(bool, textDates);
    saveRoundTrip(format, language, textDates);
}

// Opens a fixture, checks each row's verdict, saves it, and reads the saved file back: the
// original cells, then Quendra's code and the outcome. The grid is kept for the readers of
// other programs.
void TestLists::saveRoundTrip(const QString &format, const QString &language, bool textDates) {
    // A list without titles also has no code and ID columns, so its person rows have five cells.
    const bool header = language != u"none";
    const QDate born(1975, 9, 7);
    // CSV always gets text dates. xlsx and ods get date cells unless `textDates` is set.
    const auto dateCell = [&](QDate d) {
        return textDates || format == u"csv" ? fixtures::text(d.toString(u"dd/MM/yyyy"_qs))
                                             : fixtures::date(d);
    };
    // Each titled list has a seventh ID column, whose title names no role.
    Rows rows;
    if (language == u"it")
        rows.push_back({fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
                        fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
                        fixtures::text(u"Luogo di nascita"_qs),
                        fixtures::text(u"Codice fiscale"_qs), fixtures::text(u"Matricola"_qs)});
    else if (language == u"de")
        rows.push_back({fixtures::text(u"Nachname"_qs), fixtures::text(u"Vorname"_qs),
                        fixtures::text(u"Geburtsdatum"_qs), fixtures::text(u"Geschlecht"_qs),
                        fixtures::text(u"Geburtsort"_qs), fixtures::text(u"Steuernummer"_qs),
                        fixtures::text(u"Matrikel"_qs)});
    else if (language == u"en")
        rows.push_back({fixtures::text(u"Surname"_qs), fixtures::text(u"First name"_qs),
                        fixtures::text(u"Date of birth"_qs), fixtures::text(u"Sex"_qs),
                        fixtures::text(u"Place of birth"_qs), fixtures::text(u"Fiscal code"_qs),
                        fixtures::text(u"ID"_qs)});
    // Without titles the code is left out, so all four Pavoretti rows become computed rows.
    const auto person = [&](const QString &code, double id) {
        std::vector<Cell> row = {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
                                 dateCell(born), fixtures::text(u"M"_qs),
                                 fixtures::text(u"Roma"_qs)};
        if (header) {
            row.push_back(fixtures::text(code));
            row.push_back(fixtures::number(id));
        }
        return row;
    };
    // The four Pavoretti rows give no code, the right code, the omocode and a code of another
    // place. The IDs 120000 to 120003 are numbers that must be read back as "120000" and so on.
    rows.push_back(person({}, 120000));
    rows.push_back(person(kRight, 120001));
    rows.push_back(person(kOmocode, 120002));
    rows.push_back(person(kOtherPlace, 120003));
    // Rossi's date is impossible text in every format, so the row is refused.
    rows.push_back({fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs),
                    fixtures::text(u"31/02/1980"_qs), fixtures::text(u"M"_qs),
                    fixtures::text(u"Roma"_qs)});
    // The accented name and place must survive the save and the read-back unchanged.
    rows.push_back({fixtures::text(u"Bianchi"_qs), fixtures::text(u"Noè"_qs),
                    dateCell(QDate(1990, 1, 1)), fixtures::text(u"F"_qs),
                    fixtures::text(u"Forlì"_qs)});
    // Verdicts of the six person rows in order. Without titles the codes are absent, so only the
    // refusal differs from "computed".
    const std::vector<Verdict> expected =
        header ? std::vector<Verdict>{Verdict::Computed,  Verdict::Correct, Verdict::CorrectOmocode,
                                      Verdict::Different, Verdict::Refused, Verdict::Computed}
               : std::vector<Verdict>{Verdict::Computed, Verdict::Computed, Verdict::Computed,
                                      Verdict::Computed, Verdict::Refused,  Verdict::Computed};

    QByteArray data;
    Grid original;
    // The text each written cell must read back as: numbers through `numberText` and dates as
    // dd/MM/yyyy.
    for (const auto &row : rows) {
        QStringList cells;
        for (const Cell &cell : row) {
            cells << (cell.kind == Cell::Kind::Text     ? cell.text
                      : cell.kind == Cell::Kind::Number ? numberText(cell.number)
                                                        : cell.date.toString(u"dd/MM/yyyy"_qs));
        }
        original.push_back(cells);
    }
    // The CSV is written with ";" and CRLF line ends.
    if (format == u"csv") {
        QString text;
        for (const QStringList &row : original)
            text += row.join(u';') + u"\r\n"_qs;
        data = text.toUtf8();
    } else {
        data = format == u"xlsx" ? fixtures::xlsx(rows) : fixtures::ods(rows);
    }
    PersonList list;
    QString error;
    Format f;
    // The format comes from the same file name used for saving.
    const QString name = RoundTripCase{format, language, textDates}.fileName();
    QVERIFY(PersonList::formatOf(name, f));
    QVERIFY2(list.openData(data, f, error), qPrintable(error));
    QCOMPARE(list.hasHeader(), header);
    // Before any computing, the cells read must equal the cells written, apart from trailing
    // empties.
    QCOMPARE(gridOf(list), trimmed(original));
    QVERIFY(list.computeAll(list_, kToday));
    for (std::size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(int(list.verdictKind(list.firstPersonRow() + int(i))), int(expected[i]));
    // Six person rows; the title row is not counted.
    QCOMPARE(list.counts().rows, 6);
    // Two to check with titles (the other place and the refusal), one without (the refusal).
    QCOMPARE(list.counts().toCheck(), header ? 2 : 1);

    Grid result = original;
    // The width of the first row: seven with titles, five without, where the first row is a
    // person.
    const int used = int(original.front().size());
    for (int row = 0; row < int(result.size()); ++row) {
        // Shorter rows, such as Rossi and Bianchi with five cells, are padded to that width. The
        // added columns then line up.
        while (result[std::size_t(row)].size() < used)
            result[std::size_t(row)] << QString();
        // The title row gets the two column titles, and every other row gets its computed code and
        // outcome by row index.
        if (header && row == 0)
            result[0] << u"Codice fiscale (Quendra)"_qs << u"Esito (Quendra)"_qs;
        else
            result[std::size_t(row)] << list.codeText(row) << list.outcome(row);
    }
    // Trimming drops empty trailing cells, but a refused row keeps its empty code cell because an
    // outcome follows it.
    result = trimmed(result);
    const QString path = dir_.filePath(name);
    QVERIFY2(list.save(path, error), qPrintable(error));
    PersonList back;
    QVERIFY2(back.open(path, error), qPrintable(error));
    QCOMPARE(gridOf(back), result);
    // Kept for the reader checks, which compare the same file's grid as other programs read it.
    saved_[name] = result;
}

void TestLists::titles_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("role"); // -1: no role
    QTest::addColumn<bool>("exact");
    // The title doubles as the row name. `exact` defaults to true.
    const auto row = [](const char *title, int role, bool exact = true) {
        QTest::newRow(title) << QString::fromUtf8(title) << role << exact;
    };
    const int surname = int(Role::Surname), name = int(Role::Name), date = int(Role::Date),
              sex = int(Role::Sex), place = int(Role::Place), province = int(Role::Province),
              code = int(Role::Code);
    row("CodiceFiscale", code);
    row("Cod. Fisc.", code);
    row("CODFISC", code);
    row("C.F.", code);
    row("cf", code);
    // A longer title that starts with a role's title matches without being exact.
    row("Codice fiscale dipendente", code, false);
    row("CodiceFiscaleDipendente", code, false);
    row("Steuernummer", code);
    row("Tax code", code);
    row("COGNOME", surname);
    row("Cognome dipendente", surname, false);
    row("Nachname", surname);
    row("Last name", surname);
    row("Nome", name);
    row("Vorname", name);
    row("Nato/a il", date);
    row("DataNascita", date);
    row("Data di nascita (gg/mm/aaaa)", date, false);
    row("Geburtsdatum", date);
    row("M/F", sex);
    row("Sesso", sex);
    row("Geschlecht", sex);
    row("Luogo nascita", place);
    row("Comune di nascita", place);
    row("Geburtsort", place);
    row("Prov.", province);
    row("Provincia di nascita", province);
    // Titles of other things, though they start like one.
    row("Data assunzione", -1);
    row("Cognome e nome", -1);
    row("Codice dipendente", -1);
    row("Provincia di residenza", -1);
    row("Comune di residenza", -1);
    row("CF azienda", -1);
    // The title the save gives its own code column matches as a code title, though not exactly.
    // Opening a saved list still keeps the file's own code column, as `secondSaveRewritesInPlace`
    // and `saveOfficeFile` check.
    row("Codice fiscale (Quendra)", code, false); // the list's own reading skips it: see below
    row("", -1);
}

void TestLists::titles() {
    QFETCH(QString, title);
    QFETCH(int, role);
    QFETCH(bool, exact);
    // `found` has a value before the call and is read only when the match is not `None`.
    Role found = Role::Surname;
    const TitleMatch match = matchTitle(title, found);
    QCOMPARE(match == TitleMatch::None ? -1 : int(found), role);
    // Exactness matters only for titles that match a role.
    if (role >= 0)
        QCOMPARE(match == TitleMatch::Exact, exact);
}

void TestLists::sexWords_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("letter");
    // Case and a trailing dot are ignored, and a German word with an umlaut or its "ae" spelling
    // counts the same.
    for (const char *male :
         {"M", "m.", "Maschio", "MASCHILE", "Uomo", "männlich", "maennlich", "male", "Man"})
        QTest::newRow(male) << QString::fromUtf8(male) << u"M"_qs;
    for (const char *female :
         {"F", "F.", "Femmina", "femminile", "Donna", "weiblich", "W", "female", "Woman"})
        QTest::newRow(female) << QString::fromUtf8(female) << u"F"_qs;
    // A word that names neither sex comes back as written, including "M/F".
    QTest::newRow("unknown word as written") << u"X"_qs << u"X"_qs;
    QTest::newRow("both") << u"M/F"_qs << u"M/F"_qs;
}

void TestLists::sexWords() {
    QFETCH(QString, written);
    QFETCH(QString, letter);
    QCOMPARE(sexLetter(written), letter);
}

void TestLists::provinceNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QStringList>("provinces");
    const QDate born(1980, 1, 1);
    // A two-letter province is read trimmed and upper-cased.
    QTest::newRow("two letters") << u" le "_qs << born << QStringList{u"LE"_qs};
    QTest::newRow("Milano") << u"Milano"_qs << born << QStringList{u"MI"_qs};
    QTest::newRow("Lecce") << u"lecce"_qs << born << QStringList{u"LE"_qs};
    QTest::newRow("Bolzano") << u"Bolzano"_qs << born << QStringList{u"BZ"_qs};
    // Bozen is the other name of Bolzano, so it gives the same province.
    QTest::newRow("its second name") << u"Bozen"_qs << born << QStringList{u"BZ"_qs};
    QTest::newRow("two towns") << u"Forlì-Cesena"_qs << born << QStringList{u"FC"_qs};
    // "e" between two town names counts like the hyphen, whatever its case.
    QTest::newRow("two towns, the word e") << u"FORLÌ E Cesena"_qs << born << QStringList{u"FC"_qs};
    QTest::newRow("two names, a slash") << u"Bolzano / Bozen"_qs << born << QStringList{u"BZ"_qs};
    // An "e" that ends a word is part of that word, so "Forlìe Cesena" names no province.
    QTest::newRow("an e ending a word") << u"Forlìe Cesena"_qs << born << QStringList();
    // Of the birth day as well as today's: Forlì del Sannio was in Campobasso's until 1970.
    QTest::newRow("province of the birth day")
        << u"Forlì del Sannio"_qs << QDate(1960, 1, 1) << QStringList{u"IS"_qs, u"CB"_qs};
    // A name shared by several places, or one that names no place, gives an empty list.
    QTest::newRow("a name of several places") << u"Castro"_qs << born << QStringList();
    QTest::newRow("no place") << u"Salento"_qs << born << QStringList();
}

void TestLists::provinceNames() {
    QFETCH(QString, text);
    QFETCH(QDate, born);
    QFETCH(QStringList, provinces);
    // The result lists province abbreviations.
    QCOMPARE(provincesNamed(text, list_, born, kToday), provinces);
}

namespace {

// A file as LibreOffice or openpyxl writes it: the row of its titles (-1 none), the column of
// the codes found (-1 none), each row's verdict after the titles.
struct OfficeCase {
    QString file;
    // The index of the title row, counted from 0, or -1 when the file has none.
    int headerRow;
    int codeColumn;
    // Verdicts as int values, for the rows from the first person row on.
    QList<int> verdicts;
};

// Eight fixture names in each of three formats make 24 cases. The lambda captures `format` by
// reference, so each call uses the current extension.
std::vector<OfficeCase> officeCases() {
    const int correct = int(Verdict::Correct), different = int(Verdict::Different),
              computed = int(Verdict::Computed), skipped = int(Verdict::Skipped),
              blank = int(Verdict::Blank);
    std::vector<OfficeCase> cases;
    for (const char *format : {"xlsx", "ods", "csv"}) {
        const auto add = [&](const char *name, int header, int column, QList<int> verdicts) {
            const QString file = QString::fromLatin1(name) + u'.' + QString::fromLatin1(format);
            cases.push_back({file, header, column, verdicts});
        };
        // The titles are in the third row, index 2, and the codes in column 6. The last three rows
        // are skipped.
        add("intestazione-riga-3", 2, 6, {correct, different, computed, skipped, skipped, skipped});
        add("titoli", 0, 5, {correct, different});
        add("senza-intestazione", -1, 5, {correct, different});
        add("titolo-imprevisto", 0, 5, {correct, different});
        // Codes in a column no title names: nothing is computed, nothing called "calcolato".
        add("codici-non-indicati", 0, -1, {blank, blank, blank});
        add("sesso-provincia", 0, 6, {correct, correct, correct, correct, computed});
        add("differenze", 0, 5, {different, different, different});
        // Repeated people: the fourth and fifth rows repeat the second and third, one with an
        // omocode of the same code.
        add("doppi", 0, 5, {correct, computed, int(Verdict::CorrectOmocode), correct, computed});
    }
    return cases;
}

} // namespace

void TestLists::officeFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("headerRow");
    QTest::addColumn<int>("codeColumn");
    QTest::addColumn<QList<int>>("verdicts"); // of the rows after the header
    for (const OfficeCase &c : officeCases())
        QTest::newRow(qPrintable(c.file)) << c.file << c.headerRow << c.codeColumn << c.verdicts;
}

void TestLists::officeFiles() {
    QFETCH(QString, file);
    QFETCH(int, headerRow);
    QFETCH(int, codeColumn);
    QFETCH(QList<int>, verdicts);
    saveOfficeFile({file, headerRow, codeColumn, verdicts});
}

// Files as LibreOffice and openpyxl write them: each row's verdict, then the saved file read
// back here and, below, by LibreOffice and openpyxl.
void TestLists::saveOfficeFile(const OfficeCase &c) {
    // Local names for the case fields, so the body reads like the other data-driven checks.
    const QString &file = c.file;
    const int headerRow = c.headerRow;
    const int codeColumn = c.codeColumn;
    const QList<int> &verdicts = c.verdicts;
    PersonList list;
    QString error;
    // Opened from the fixture folder by file name, unlike the generated lists.
    QVERIFY2(list.open(fixturePath(file), error), qPrintable(error));
    QCOMPARE(list.headerRow(), headerRow);
    QCOMPARE(list.columns()[Role::Code], codeColumn);
    // The list is ready to compute exactly when a code column is mapped.
    QCOMPARE(list.ready(), codeColumn >= 0);
    if (codeColumn < 0)
        QCOMPARE(list.unmappedCodeColumn(), 5);
    QVERIFY(list.computeAll(list_, kToday));
    const int first = list.firstPersonRow();
    QList<int> found;
    for (int row = first; row < list.cells().rowCount(); ++row)
        found << int(list.verdictKind(row));
    // Only skipped rows past the expected count are dropped, so a wrong verdict inside the list
    // still fails.
    while (found.size() > verdicts.size() && found.back() == int(Verdict::Skipped))
        found.removeLast(); // blank rows a program leaves at the end
    QCOMPARE(found, verdicts);
    // No row whose code cell looks like a code may be reported as merely computed. With no code
    // column mapped, the loop reads column 0.
    for (int row = first; row < list.cells().rowCount(); ++row) {
        const QString cell = list.cells().cell(row, std::max(codeColumn, 0)).toString();
        if (looksLikeCode(cell))
            QVERIFY2(!list.outcome(row).startsWith(u"calcolato"_qs), qPrintable(cell));
    }
    // Lists without a code column are not saved, and `savedFiles` leaves them out too.
    if (codeColumn < 0)
        return;

    const QString name = u"ufficio-"_qs + file;
    const QString path = dir_.filePath(name);
    QVERIFY2(list.save(path, error), qPrintable(error));
    PersonList back;
    QVERIFY2(back.open(path, error), qPrintable(error));
    const Grid grid = gridOf(back);
    // Starts from the cells as read. The title row gets the two titles, and person rows not
    // skipped get code and outcome after padding to `usedColumns`. Rows above the first person row
    // and skipped rows stay as they were.
    Grid expected = gridOf(list);
    const int used = list.usedColumns();
    for (int row = 0; row < int(expected.size()); ++row) {
        QStringList &cells = expected[std::size_t(row)];
        QString code, outcome;
        if (row == headerRow) {
            code = u"Codice fiscale (Quendra)"_qs;
            outcome = u"Esito (Quendra)"_qs;
        } else if (row >= first && list.verdictKind(row) != Verdict::Skipped) {
            code = list.codeText(row);
            outcome = list.outcome(row);
        } else {
            continue;
        }
        while (cells.size() < used)
            cells << QString();
        cells << code << outcome;
    }
    expected = trimmed(expected);
    QCOMPARE(grid, expected);
    // The header found again, and Quendra's columns taken for none of the file's.
    QCOMPARE(back.headerRow(), headerRow);
    QCOMPARE(back.columns()[Role::Code], codeColumn);
    // Without titles, the two added columns read back as used columns. With titles they are known
    // by name and left out of the count.
    if (headerRow >= 0) // without titles Quendra's columns are like any other
        QCOMPARE(back.usedColumns(), used);
    saved_[name] = expected;
}

void TestLists::explainedRows_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("outcomes"); // of the rows after the header
    QTest::addColumn<int>("duplicates");
    // Outcomes of the three "differenze" rows: each cause, and for the third row also the earlier
    // row it repeats.
    const QStringList causes = {
        u"DA CONTROLLARE: diverso in lettere del cognome, lettere del nome; Quendra calcola "
        "RSSMRA80A01H501U; probabile causa: cognome e nome scambiati"_qs,
        u"DA CONTROLLARE: diverso in data/sesso; Quendra calcola PVRGFR75P07H501A; probabile "
        "causa: un carattere errato: il 11° è 8 invece di 7"_qs,
        u"DA CONTROLLARE: diverso in carattere di controllo; Quendra calcola PVRGFR75P07H501A; "
        "probabile causa: variante per omocodia con il carattere di controllo errato (S); "
        "stessa persona della riga 3"_qs};
    // Rows 4 and 5 repeat rows 2 and 3: once with an omocode of the same code, once with the
    // code Quendra computed for the row above.
    const QStringList twice = {u"corretto"_qs, u"calcolato"_qs,
                               u"corretto (omocodia); stessa persona della riga 2"_qs,
                               u"corretto; stessa persona della riga 3"_qs, u"calcolato"_qs};
    // The same two fixtures in each format, with the same outcomes and repeat counts.
    for (const char *format : {"xlsx", "ods", "csv"}) {
        const QString suffix = u'.' + QString::fromLatin1(format);
        QTest::newRow(qPrintable(u"differenze"_qs + suffix))
            << u"differenze"_qs + suffix << causes << 1;
        QTest::newRow(qPrintable(u"doppi"_qs + suffix)) << u"doppi"_qs + suffix << twice << 2;
    }
}

// Each difference with its likely cause and each repeated person, as the window and the saved
// file show them.
void TestLists::explainedRows() {
    QFETCH(QString, file);
    QFETCH(QStringList, outcomes);
    QFETCH(int, duplicates);
    PersonList list;
    QString error;
    QVERIFY2(list.open(fixturePath(file), error), qPrintable(error));
    QVERIFY(list.computeAll(list_, kToday));
    QStringList found;
    for (int row = list.firstPersonRow(); row < list.cells().rowCount(); ++row)
        found << list.outcome(row);
    // The outcomes are compared as whole texts, including the cause and the "stessa persona della
    // riga" suffix.
    QCOMPARE(found, outcomes);
    QCOMPARE(list.counts().duplicates, duplicates);
    // A repeat mended into another person: the count follows.
    int last = list.cells().rowCount() - 1;
    // Walks up from the last row to the last one that repeats another person, stopping at row 0.
    while (list.verdict(last).sameAs == 0 && last > 0)
        --last;
    // Column 5 is the code column of both fixtures. With its code cleared and its surname changed,
    // the row repeats no one, and the count must follow at once, with no new `computeAll`.
    list.setCell(last, 5, QString(), list_, kToday);
    list.setCell(last, 0, u"Bianchi"_qs, list_, kToday);
    QCOMPARE(list.counts().duplicates, duplicates - 1);
}

void TestLists::secondSaveRewritesInPlace_data() {
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"intestazione-riga-3.xlsx", "intestazione-riga-3.ods", "intestazione-riga-3.csv"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// A saved list saved again: Quendra's two columns rewritten where they are, with what the
// rows say now, and never a second pair.
void TestLists::secondSaveRewritesInPlace() {
    QFETCH(QString, file);
    PersonList list;
    QString error;
    QVERIFY2(list.open(fixturePath(file), error), qPrintable(error));
    // The first save adds the two columns after the fixture's seven. Column 6 is the file's code
    // column.
    QVERIFY(list.computeAll(list_, kToday));
    const QString once = dir_.filePath(u"una-volta-"_qs + file);
    QVERIFY2(list.save(once, error), qPrintable(error));

    PersonList saved;
    QVERIFY2(saved.open(once, error), qPrintable(error));
    QVERIFY(saved.computeAll(list_, kToday));
    // The wrong code mended: its row's outcome changes in place.
    const int wrong = saved.firstPersonRow() + 1;
    // The code computed for the row's person, so the outcome becomes "corretto".
    saved.setCell(wrong, 6, u"RSSMRA80A01H501U"_qs, list_, kToday);
    const QString twice = dir_.filePath(u"due-volte-"_qs + file);
    QVERIFY2(saved.save(twice, error), qPrintable(error));
    PersonList back;
    QVERIFY2(back.open(twice, error), qPrintable(error));
    // `gridOf(saved)` still holds the outcome written by the first save, since only column 6 was
    // edited. So column 8 of the edited row is set to what the second save must write.
    Grid expected = gridOf(saved);
    expected[std::size_t(wrong)][8] = u"corretto"_qs;
    QCOMPARE(gridOf(back), expected);
    // Nine columns: the seven of the fixture and a single pair of added columns.
    QCOMPARE(back.cells().columnCount(), 9);
}

// The files of every roundTrip and officeFiles case, saved by this run: a reader of other
// programs runs alone as well as after them.
bool TestLists::savedFiles() {
    // Recreates each roundTrip file `saved_` lacks. A slot that ran earlier in the same process
    // has already filled it.
    for (const RoundTripCase &c : roundTripCases()) {
        if (!saved_.contains(c.fileName()))
            saveRoundTrip(c.format, c.language, c.textDates);
        // Stops at the first failure, so no reader check runs on a partial set. Callers return,
        // and the failure is already recorded.
        if (QTest::currentTestFailed())
            return false;
    }
    for (const OfficeCase &c : officeCases()) {
        // Office cases without a code column are never saved, so they are not expected here
        // either.
        if (c.codeColumn >= 0 && !saved_.contains(u"ufficio-"_qs + c.file))
            saveOfficeFile(c);
        if (QTest::currentTestFailed())
            return false;
    }
    return true;
}

void TestLists::readBackWithOpenpyxl() {
    const QString interpreter = python();
    if (interpreter.isEmpty()) {
        // Under CI a missing tool is a failure, so the check cannot pass by being skipped.
        if (qEnvironmentVariable("CI") == u"true")
            QFAIL("python3-openpyxl is missing: scripts/setup installs it");
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    }
    if (!savedFiles())
        return;
    QStringList files;
    // Only xlsx files go to openpyxl. Names come from the keys of `saved_`, and paths from `dir_`.
    for (const auto &[name, grid] : saved_) {
        if (name.endsWith(u".xlsx"))
            files << dir_.filePath(name);
    }
    QVERIFY(!files.isEmpty());
    // Runs once for all files and reads the first sheet of each. Empty cells become "", dates
    // become dd/mm/yyyy like the lists' own text, and integral floats lose their ".0" as in
    // `numberText`. It also reports the bold of A1 and the widths of column A and the last used
    // column.
    const QString script = uR"(
import json, sys, datetime, openpyxl
out = {}
for path in sys.argv[1:]:
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows(values_only=True):
        cells = []
        for v in row:
            if v is None: v = ''
            elif isinstance(v, datetime.datetime): v = v.strftime('%d/%m/%Y')
            elif isinstance(v, float) and v.is_integer(): v = str(int(v))
            else: v = str(v)
            cells.append(v)
        rows.append(cells)
    last = openpyxl.utils.get_column_letter(sheet.max_column)
    out[path] = {'rows': rows, 'bold': bool(sheet['A1'].font.b),
                 'widthA': sheet.column_dimensions['A'].width,
                 'widthLast': sheet.column_dimensions[last].width}
print(json.dumps(out))
)"_qs;
    QProcess p;
    // With `-c` the script comes first, and the file paths follow as `sys.argv[1:]`.
    p.start(interpreter, QStringList{u"-c"_qs, script} + files);
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // The JSON object is keyed by the full path as it was passed.
    const QJsonObject all = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QString &file : files) {
        const QJsonObject sheet = all.value(file).toObject();
        Grid grid;
        for (const QJsonValue &row : sheet.value(u"rows").toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            grid.push_back(cells);
        }
        // `saved_` is keyed by file name alone, so the path is cut down to it.
        const Grid &expected = saved_[QFileInfo(file).fileName()];
        QVERIFY2(trimmed(grid) == expected, qPrintable(file + u"\n"_qs + show(trimmed(grid)) +
                                                       u"expected\n"_qs + show(expected)));
        // The header's bold and the first column's width are the file's own still; the outcome
        // column has a width of its own.
        if (!QFileInfo(file).fileName().startsWith(u"none"))
            QVERIFY(sheet.value(u"bold").toBool());
        // Column A keeps a width of 30, and the last column, the outcome, must be wider.
        QCOMPARE(sheet.value(u"widthA").toDouble(), 30.0);
        QVERIFY(sheet.value(u"widthLast").toDouble() > 30.0);
    }
}

void TestLists::readBackWithLibreOffice() {
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_qs);
    if (soffice.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true")
            QFAIL("LibreOffice is missing: scripts/setup installs libreoffice-calc-nogui");
        QSKIP("LibreOffice is not installed (scripts/setup installs libreoffice-calc-nogui)");
    }
    if (!savedFiles())
        return;
    QStringList files;
    for (const auto &[name, grid] : saved_) {
        // Every saved xlsx and ods file goes to LibreOffice, and the CSV files are left out.
        if (!name.endsWith(u".csv"))
            files << dir_.filePath(name);
    }
    QVERIFY(!files.isEmpty());
    const QString out = dir_.filePath(u"libreoffice"_qs);
    QDir().mkpath(out);
    // Every file in one run; a profile of its own, so a LibreOffice already open is left alone.
    QProcess p;
    // A profile inside `dir_` keeps an open LibreOffice session out of the way. The CSV filter
    // options ask for ";" between fields and double quotes, which `parseCsv` reads. Each output is
    // named after its input's base name with ".csv", in `out`.
    p.start(soffice,
            QStringList{u"-env:UserInstallation=file://"_qs + dir_.filePath(u"profile"_qs),
                        u"--headless"_qs, u"--norestore"_qs, u"--convert-to"_qs,
                        u"csv:Text - txt - csv (StarCalc):59,34,76,1"_qs, u"--outdir"_qs, out} +
                files);
    // All files convert in one run, so the wait is longer than for a single file.
    QVERIFY(p.waitForFinished(300000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    for (const QString &file : files) {
        const QFileInfo info(file);
        QFile csv(QDir(out).filePath(info.completeBaseName() + u".csv"_qs));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
        // Compared without `trimmed`, since `parseCsv` trims already.
        const Grid grid = parseCsv(QString::fromUtf8(csv.readAll()));
        const Grid &expected = saved_[info.fileName()];
        QVERIFY2(grid == expected,
                 qPrintable(file + u"\n"_qs + show(grid) + u"expected\n"_qs + show(expected)));
    }
}

void TestLists::csvKeepsEncodingSeparatorAndLineEnds() {
    // Windows-1252, commas, quoted fields, CRLF, no line end at the close.
    const QByteArray in = "cognome,nome,data,sesso,luogo\r\n"
                          "Bianchi,\"No\xE8\",01/01/1990,F,\"Forl\xEC\"\r\n"
                          "Pavoretti,Gianfranco,07/09/1975,M,Roma";
    PersonList list;
    QString error;
    QVERIFY(list.openData(in, Format::Csv, error));
    QVERIFY(list.computeAll(list_, kToday));
    // `saveData` returns the saved file's bytes without writing a file.
    const QByteArray out = list.saveData(error);
    // The computed code is ASCII, so Latin-1 gives its bytes exactly.
    const QByteArray noe = list.codeText(1).toLatin1();
    // The separator stays a comma, quoted fields stay quoted with their bytes unchanged, and each
    // row ends in CRLF. The last row has no line end, as in the input.
    QCOMPARE(out, "cognome,nome,data,sesso,luogo,Codice fiscale (Quendra),Esito (Quendra)\r\n"
                  "Bianchi,\"No\xE8\",01/01/1990,F,\"Forl\xEC\"," +
                      noe +
                      ",calcolato\r\n"
                      "Pavoretti,Gianfranco,07/09/1975,M,Roma,PVRGFR75P07H501A,calcolato");

    // UTF-16 with its mark stays UTF-16; a refusal's text with the separator is quoted.
    const QString text = u"Rossi;Mario;31/02/1980;M;Roma\n"_qs;
    // The mark FF FE comes first. The text is copied as the QString's UTF-16 units in host byte
    // order, which on a little-endian machine matches the mark.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The same `PersonList` is opened again with the new data.
    QVERIFY(list.openData(utf16, Format::Csv, error));
    QVERIFY(list.computeAll(list_, kToday));
    const QByteArray saved = list.saveData(error);
    QVERIFY(saved.startsWith("\xFF\xFE"));
    // Decoded from after the two mark bytes, half the rest as units.
    const QString back = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(saved.constData() + 2), (saved.size() - 2) / 2);
    // One row and no titles, so no title row is added. The refused row gets an empty code cell
    // before its outcome.
    QCOMPARE(back,
             u"Rossi;Mario;31/02/1980;M;Roma;;DA CONTROLLARE: Data di nascita non valida.\n"_qs);
}

void TestLists::editedCellIsWritten_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << u"csv"_qs;
    QTest::newRow("xlsx") << u"xlsx"_qs;
    QTest::newRow("ods") << u"ods"_qs;
}

// A refused row mended by hand: the new text is saved in its cell and the row computed again.
void TestLists::editedCellIsWritten() {
    QFETCH(QString, format);
    const Rows rows = {
        {fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs), fixtures::text(u"Data"_qs),
         fixtures::text(u"Sesso"_qs), fixtures::text(u"Luogo"_qs)},
        {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
         fixtures::text(u"07/09/1975"_qs), fixtures::text(u"X"_qs), fixtures::text(u"Roma"_qs)}};
    QByteArray data = format == u"xlsx"  ? fixtures::xlsx(rows)
                      : format == u"ods" ? fixtures::ods(rows)
                                         : QByteArray("Cognome;Nome;Data;Sesso;Luogo\n"
                                                      "Pavoretti;Gianfranco;07/09/1975;X;Roma\n");
    PersonList list;
    QString error;
    Format f;
    // `formatOf` needs only the extension, so "x." stands before it.
    QVERIFY(PersonList::formatOf(u"x."_qs + format, f));
    QVERIFY(list.openData(data, f, error));
    QVERIFY(list.computeAll(list_, kToday));
    // Row 0 holds the titles. Row 1's sex X refuses it.
    QCOMPARE(list.verdictKind(1), Verdict::Refused);
    // `setCell` writes the cell and judges the row again, and the counts change with it.
    list.setCell(1, 3, u"M"_qs, list_, kToday);
    QCOMPARE(list.verdictKind(1), Verdict::Computed);
    QCOMPARE(list.counts().refused, 0);
    QCOMPARE(list.counts().computed, 1);
    const QByteArray saved = list.saveData(error);
    QVERIFY2(!saved.isEmpty(), qPrintable(error));
    PersonList back;
    QVERIFY(back.openData(saved, f, error));
    // The edited cell reads back as M, and the row as saved holds the code computed after the
    // edit.
    QCOMPARE(gridOf(back), (Grid{{u"Cognome"_qs, u"Nome"_qs, u"Data"_qs, u"Sesso"_qs, u"Luogo"_qs,
                                  u"Codice fiscale (Quendra)"_qs, u"Esito (Quendra)"_qs},
                                 {u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs,
                                  u"Roma"_qs, kRight, u"calcolato"_qs}}));
}

void TestLists::sheetAfterSave_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("column"); // of the person's cell edited; -1 none
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts"); // of the saved sheet's XML
    // The used range reaches the two new columns, or a reader may leave them out.
    const QString range = u"<dimension ref=\"A1:G2\"/>"_qs;
    // Saving without an edit must still widen the used range from five columns to seven.
    QTest::newRow("xlsx saved unedited: the used range widened")
        << Format::Xlsx << -1 << QString() << QStringList{range};
    // The edited sex cell is written as an inline string without a style attribute.
    QTest::newRow("xlsx: an edited cell without a style")
        << Format::Xlsx << 3 << u"M"_qs << QStringList{range, u"<c r=\"D2\" t=\"inlineStr\">"_qs};
    // The date cell C2 keeps its style s="1" while its content becomes a string.
    QTest::newRow("xlsx: an edited date cell keeps its style")
        << Format::Xlsx << 2 << u"08/09/1975"_qs
        << QStringList{range, u"<c r=\"C2\" s=\"1\" t=\"inlineStr\">"_qs};
    QTest::newRow("ods: an edited cell without a style")
        << Format::Ods << 3 << u"M"_qs
        << QStringList{u"<table:table-cell office:value-type=\"string\"><text:p>M</text:p>"_qs};
    // In ods the edited date cell likewise keeps its style name, with the new text as a string.
    QTest::newRow("ods: an edited date cell keeps its style")
        << Format::Ods << 2 << u"08/09/1975"_qs
        << QStringList{u"<table:table-cell table:style-name=\"ce1\" "
                       "office:value-type=\"string\"><text:p>08/09/1975</text:p>"_qs};
}

// What the saved sheet itself holds, beyond the cells read back: the styles of the cells edited,
// the used range.
void TestLists::sheetAfterSave() {
    QFETCH(Format, format);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    const Rows rows = {
        {fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs), fixtures::text(u"Data"_qs),
         fixtures::text(u"Sesso"_qs), fixtures::text(u"Luogo"_qs)},
        {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
         fixtures::date(QDate(1975, 9, 7)), fixtures::text(u"X"_qs), fixtures::text(u"Roma"_qs)}};
    PersonList list;
    QString error;
    const bool xlsx = format == Format::Xlsx;
    QVERIFY(list.openData(xlsx ? fixtures::xlsx(rows) : fixtures::ods(rows), format, error));
    QVERIFY(list.computeAll(list_, kToday));
    if (column >= 0)
        list.setCell(1, column, text, list_, kToday);
    const QByteArray saved = list.saveData(error);
    QVERIFY2(!saved.isEmpty(), qPrintable(error));
    std::vector<ZipEntry> entries;
    // The saved bytes are opened as a zip to read the sheet's XML itself.
    QVERIFY(readZip(saved, entries));
    // xlsx keeps the first sheet in its own part, and ods keeps every table in content.xml.
    const QString partName = xlsx ? u"xl/worksheets/sheet1.xml"_qs : u"content.xml"_qs;
    const auto sheet = std::find_if(entries.begin(), entries.end(),
                                    [&](const ZipEntry &e) { return e.name == partName; });
    QVERIFY(sheet != entries.end());
    const QString xml = QString::fromUtf8(sheet->data);
    for (const QString &part : parts)
        QVERIFY2(xml.contains(part), qPrintable(part + u" not in\n"_qs + xml));
}

// The people are on the first sheet: a second one is neither read nor touched by the save.
void TestLists::onlyTheFirstOdsTable() {
    const Rows first = {{fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
                         fixtures::text(u"07/09/1975"_qs), fixtures::text(u"M"_qs),
                         fixtures::text(u"Roma"_qs)}};
    const Rows second = {{fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs),
                          fixtures::text(u"01/01/1980"_qs), fixtures::text(u"M"_qs),
                          fixtures::text(u"Milano"_qs)}};
    PersonList list;
    QString error;
    Format format;
    QVERIFY(PersonList::formatOf(u"due-fogli.ods"_qs, format));
    QVERIFY2(list.openData(fixtures::ods(first, second), format, error), qPrintable(error));
    QVERIFY(list.computeAll(list_, kToday));
    // Only the first table is read: one person, with no title row.
    QCOMPARE(list.counts().rows, 1);
    const QString path = dir_.filePath(u"due-fogli.ods"_qs);
    QVERIFY2(list.save(path, error), qPrintable(error));

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    std::vector<lists::ZipEntry> entries;
    QVERIFY(lists::readZip(saved.readAll(), entries));
    const auto content = std::find_if(entries.begin(), entries.end(),
                                      [](const auto &e) { return e.name == u"content.xml"; });
    QVERIFY(content != entries.end());
    const QString xml = QString::fromUtf8(content->data);
    // After the first table, content.xml must end with the second table exactly as the fixture
    // wrote it, followed by the closing tags.
    QVERIFY(xml.endsWith(fixtures::odsSecondTable(second) +
                         u"</office:spreadsheet></office:body></office:document-content>"_qs));
    // The computed code was written into the first table.
    QVERIFY(xml.contains(kRight));
}

namespace {

// A first sheet with no person columns, and the people on the second.
const Rows kNotes = {{fixtures::text(u"Aula"_qs), fixtures::text(u"Piano"_qs)},
                     {fixtures::text(u"3B"_qs), fixtures::number(2)}};
const Rows kPeople = {{fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
                       fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
                       fixtures::text(u"Luogo di nascita"_qs)},
                      {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
                       fixtures::date(QDate(1975, 9, 7)), fixtures::text(u"M"_qs),
                       fixtures::text(u"Roma"_qs)}};

// The notes come first, so the people are on sheet index 1.
QByteArray twoSheets(const QString &format) {
    return format == u"xlsx" ? fixtures::xlsx(kNotes, kPeople) : fixtures::ods(kNotes, kPeople);
}

// Returns an empty array when the data is no zip or has no entry of that name.
QByteArray entryOf(const QByteArray &zip, const QString &name) {
    std::vector<lists::ZipEntry> entries;
    if (!lists::readZip(zip, entries))
        return {};
    const lists::ZipEntry *entry = lists::findEntry(entries, name);
    return entry ? entry->data : QByteArray();
}

} // namespace

void TestLists::sheetNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("names");
    const QStringList two{u"Classe"_qs, u"Altro"_qs};
    QTest::newRow("xlsx, two") << u"a.xlsx"_qs << twoSheets(u"xlsx"_qs) << two;
    QTest::newRow("ods, two") << u"a.ods"_qs << twoSheets(u"ods"_qs) << two;
    QTest::newRow("xlsx, one") << u"b.xlsx"_qs << fixtures::xlsx(kNotes)
                               << QStringList{u"Classe"_qs};
    QTest::newRow("ods, one") << u"b.ods"_qs << fixtures::ods(kNotes) << QStringList{u"Classe"_qs};
    // A CSV has one sheet, and its name is empty.
    QTest::newRow("csv") << u"a.csv"_qs << QByteArray("Rossi;Mario\n") << QStringList{QString()};
}

// The names from the file alone, and those of the list opened on either sheet, in order.
void TestLists::sheetNames() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, names);
    // `sheetNamesOf` and `open` read from a path, so the data is written to a file first.
    const QString path = dir_.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QStringList found;
    QString error;
    QVERIFY2(PersonList::sheetNamesOf(path, found, error), qPrintable(error));
    QCOMPARE(found, names);
    for (int sheet = 0; sheet < names.size(); ++sheet) {
        PersonList list;
        // The last argument picks the sheet by index, counted from 0.
        QVERIFY2(list.open(path, error, nullptr, sheet), qPrintable(error));
        QCOMPARE(list.sheetNames(), names);
        QCOMPARE(list.sheet(), sheet);
    }
}

void TestLists::otherSheet_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("xlsx") << u"xlsx"_qs;
    QTest::newRow("ods") << u"ods"_qs;
}

// The people on the second sheet: read, computed and saved there; the first sheet left as it was,
// to the byte.
void TestLists::otherSheet() {
    QFETCH(QString, format);
    const QByteArray data = twoSheets(format);
    Format f;
    QVERIFY(PersonList::formatOf(u"x."_qs + format, f));
    PersonList list;
    QString error;
    // Opens the list on the second sheet, index 1.
    QVERIFY2(list.openData(data, f, error, nullptr, 1), qPrintable(error));
    QVERIFY(list.hasHeader());
    // Every role column must be found on the people's sheet.
    QVERIFY(list.columns().complete());
    QVERIFY(list.computeAll(list_, kToday));
    QCOMPARE(list.counts().rows, 1);
    QCOMPARE(list.codeText(1), kRight);
    const QString path = dir_.filePath(u"altro-foglio."_qs + format);
    QVERIFY2(list.save(path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();

    const Grid people{{u"Cognome"_qs, u"Nome"_qs, u"Data di nascita"_qs, u"Sesso"_qs,
                       u"Luogo di nascita"_qs, u"Codice fiscale (Quendra)"_qs,
                       u"Esito (Quendra)"_qs},
                      {u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs, u"Roma"_qs,
                       kRight, u"calcolato"_qs}};
    // The first sheet as read back, with its number cell as "2".
    const Grid notes{{u"Aula"_qs, u"Piano"_qs}, {u"3B"_qs, u"2"_qs}};
    PersonList back;
    QVERIFY2(back.openData(saved, f, error, nullptr, 1), qPrintable(error));
    QCOMPARE(gridOf(back), people);
    QVERIFY2(back.openData(saved, f, error, nullptr, 0), qPrintable(error));
    QCOMPARE(gridOf(back), notes);
    // The first sheet's own part must be unchanged to the byte.
    if (format == u"xlsx") {
        const QString part = u"xl/worksheets/sheet1.xml"_qs;
        QCOMPARE(entryOf(saved, part), entryOf(data, part));
    } else {
        // Both tables share content.xml. The bytes up to the first table's end must be the same,
        // and that end must fall at the same offset.
        const QByteArray before = entryOf(data, u"content.xml"_qs);
        const QByteArray after = entryOf(saved, u"content.xml"_qs);
        const qsizetype firstEnd = before.indexOf("</table:table>");
        QVERIFY(firstEnd > 0);
        QCOMPARE(after.left(firstEnd), before.left(firstEnd));
        QCOMPARE(after.indexOf("</table:table>"), firstEnd);
        return;
    }

    const QString interpreter = python();
    if (interpreter.isEmpty()) {
        if (qEnvironmentVariable("CI") == u"true")
            QFAIL("python3-openpyxl is missing: scripts/setup installs it");
        QSKIP("python3-openpyxl is not installed (scripts/setup installs it)");
    }
    // Reads every sheet and its title. Integral ints and floats both lose any ".0".
    const QString script = uR"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(values_only=True):
        cells = []
        for v in row:
            if v is None: v = ''
            elif isinstance(v, datetime.datetime): v = v.strftime('%d/%m/%Y')
            elif isinstance(v, (int, float)) and float(v).is_integer(): v = str(int(v))
            else: v = str(v)
            cells.append(v)
        rows.append(cells)
    out.append({'name': sheet.title, 'rows': rows})
print(json.dumps(out))
)"_qs;
    QProcess p;
    p.start(interpreter, {u"-c"_qs, script, path});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QJsonArray sheets = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    // Two sheets, notes first, and the second keeps its name.
    QCOMPARE(sheets.size(), 2);
    const Grid expected[] = {notes, people};
    for (int i = 0; i < 2; ++i) {
        Grid grid;
        for (const QJsonValue &row : sheets[i].toObject().value(u"rows").toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            grid.push_back(cells);
        }
        QVERIFY2(trimmed(grid) == expected[i], qPrintable(show(trimmed(grid))));
    }
    QCOMPARE(sheets[1].toObject().value(u"name").toString(), u"Altro"_qs);
}

void TestLists::missingSheet_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("sheet");
    QTest::newRow("xlsx, third") << u"xlsx"_qs << 2;
    QTest::newRow("ods, third") << u"ods"_qs << 2;
    QTest::newRow("csv, second") << u"csv"_qs << 1;
    // A negative index is refused the same way as one past the last sheet.
    QTest::newRow("negative") << u"xlsx"_qs << -1;
}

// A sheet past the last is refused with its number, not read as an empty list.
void TestLists::missingSheet() {
    QFETCH(QString, format);
    QFETCH(int, sheet);
    Format f;
    QVERIFY(PersonList::formatOf(u"x."_qs + format, f));
    const QByteArray data = format == u"csv" ? QByteArray("Rossi;Mario\n") : twoSheets(format);
    PersonList list;
    QString error;
    QVERIFY(!list.openData(data, f, error, nullptr, sheet));
    // The error is exactly the message `lists::missingSheet` gives for that index.
    QCOMPARE(error, lists::missingSheet(sheet));
}

void TestLists::unreadableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("not a zip") << u"a.xlsx"_qs << QByteArray("cognome;nome");
    // A zip whose only entry is not part of a workbook.
    QTest::newRow("zip without a workbook")
        << u"a.xlsx"_qs << lists::writeZip({{u"x.xml"_qs, "<x/>", false}});
    QTest::newRow("ods without content")
        << u"a.ods"_qs << lists::writeZip({{u"mimetype"_qs, "x", true}});
    QTest::newRow("broken sheet XML")
        << u"a.ods"_qs << lists::writeZip({{u"content.xml"_qs, "<a><table:table><b></a>", false}});
    // The 14 bytes spell "Rossi;" and a line end in little-endian UTF-16 with no mark.
    QTest::newRow("UTF-16 without mark") << u"a.csv"_qs << QByteArray("R\0o\0s\0s\0i\0;\0\n\0", 14);
    // Line ends made of CR alone are refused.
    QTest::newRow("lone CR line ends") << u"a.csv"_qs << QByteArray("a;b\rc;d\r");
    // An extension no format matches.
    QTest::newRow("other format") << u"a.docx"_qs << QByteArray("x");
}

void TestLists::unreadableFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    // Written to a file, so `open` chooses the format from the extension.
    const QString path = dir_.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    PersonList list;
    QString error;
    QVERIFY(!list.open(path, error));
    QVERIFY(!error.isEmpty());
}

void TestLists::failedWriteLeavesNoFile() {
    PersonList list;
    QString error;
    QVERIFY(list.openData(fixtures::xlsx({{fixtures::text(u"Rossi"_qs)}}), Format::Xlsx, error));
    const QString folder = dir_.filePath(u"gone"_qs);
    // The folder does not exist, so the save must fail.
    QVERIFY(!list.save(folder + u"/out.xlsx"_qs, error));
    // The error names the file it could not write.
    QVERIFY(error.contains(u"out.xlsx"_qs));
    // The failed save did not create the folder.
    QVERIFY(!QFileInfo::exists(folder));
}

// Texts kept once for many cells: a column of texts all different (more than the table of
// repeated texts holds), one of a few texts, shared strings, long texts, repeated cells and rows.
void TestLists::cellTableKeepsEveryText() {
    lists::CellTable table;
    const auto unique = [](int row) { return u"codice"_qs + QString::number(row); };
    const auto few = [](int row) { return u"Comune "_qs + QString::number(row % 7); };
    // 70 to 72 copies of one letter, the letter cycling from a to z with the row.
    const auto long_ = [](int row) { return QString(70 + row % 3, QChar(u'a' + row % 26)); };
    const auto shared = [](int index) { return u"condiviso "_qs + QString::number(index); };
    // Five shared texts are added first, and `addSharedCell` refers to them by index.
    for (int i = 0; i < 5; ++i)
        table.addShared(shared(i));
    constexpr int kRows = 70000;
    // 70000 rows of seven cells: unique text, one of 7 texts, shared text, long text, empty, one
    // of 7 texts again, and a repeat of the cell before it.
    for (int row = 0; row < kRows; ++row) {
        table.addCell(unique(row));
        table.addCell(few(row));
        table.addSharedCell(row % 5);
        table.addCell(long_(row));
        table.addCell({});
        table.addCell(few(row + 1));
        table.repeatCell();
        table.endRow();
    }
    // Repeats the last row once more, so the table has 70001 rows and the last equals row 69999.
    table.repeatRow();
    // Called after the last row is added and before the table is read.
    table.finishReading();
    QCOMPARE(table.rowCount(), kRows + 1);
    QCOMPARE(table.columnCount(), 7);
    for (int row = 0; row <= kRows; ++row) {
        // The repeated last row takes its expected texts from row 69999.
        const int from = row == kRows ? kRows - 1 : row;
        QCOMPARE(table.cellCount(row), 7);
        QCOMPARE(table.cell(row, 0), unique(from));
        QCOMPARE(table.cell(row, 1), few(from));
        QCOMPARE(table.cell(row, 2), shared(from % 5));
        QCOMPARE(table.cell(row, 3), long_(from));
        QVERIFY(table.cell(row, 4).isEmpty());
        QCOMPARE(table.cell(row, 5), few(from + 1));
        QCOMPARE(table.cell(row, 6), few(from + 1));
    }
}

void TestLists::xlsxRowsPatchedWhereTheyAre_data() {
    QTest::addColumn<QByteArray>("data");
    const Rows rows = {
        {fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
         fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
         fixtures::text(u"Luogo di nascita"_qs)},
        {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
         fixtures::date(QDate(1975, 9, 7)), fixtures::text(u"M"_qs), fixtures::text(u"Roma"_qs)},
        {fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs), fixtures::text(u"31/02/1980"_qs),
         fixtures::text(u"M"_qs), fixtures::text(u"Roma"_qs)},
        {fixtures::text(u"Verdi"_qs), fixtures::text(u"Anna"_qs), fixtures::date(QDate(1980, 1, 1)),
         fixtures::text(u"F"_qs), fixtures::text(u"Roma"_qs)}};
    const QByteArray xlsx = fixtures::xlsx(rows);
    const QString sheet = u"xl/worksheets/sheet1.xml"_qs;
    QTest::newRow("as written") << xlsx;
    QTest::newRow("byte-order mark, line breaks, wide characters before the rows")
        << fixtures::withPart(xlsx, sheet, [](QByteArray &data) {
               // CRLF and indentation before every row, a comment of characters the row name calls
               // wide before `sheetFormatPr`, and a UTF-8 mark at the start. Every row then sits
               // at a byte offset other than in the plain file.
               data.replace("<row ", "\r\n  <row ");
               data.replace("<sheetFormatPr",
                            "<!-- \xf0\x9d\x94\x98 \xc3\xa0\xe2\x82\xac --><sheetFormatPr");
               data.prepend("\xef\xbb\xbf");
           });
    QTest::newRow("every element with a prefix")
        << fixtures::withPart(xlsx, sheet, [](QByteArray &data) {
               QString text = QString::fromUtf8(data);
               // Prefixes every tag with "x:" unless "?" or "!" follows the "<". So "<row" becomes
               // "<x:row" and "</row" becomes "</x:row", while the declaration and comments stay.
               text.replace(QRegularExpression(u"<(/?)(?![?!])"_qs), u"<\\1x:"_qs);
               // The default namespace becomes the x prefix's namespace, so the prefixed names
               // mean what they did before.
               text.replace(u"xmlns=\""_qs, u"xmlns:x=\""_qs);
               data = text.toUtf8();
           });
    QTest::newRow("widths after the rows, saved by parsing again")
        << fixtures::withPart(xlsx, sheet, [](QByteArray &data) {
               // Cuts out the `<cols>` element, where 7 is the length of "</cols>", and puts it
               // after `</sheetData>`. The test's header says this order makes the save parse the
               // rows again.
               const qsizetype from = data.indexOf("<cols>");
               const qsizetype to = data.indexOf("</cols>") + 7;
               const QByteArray cols = data.mid(from, to - from);
               data.remove(from, to - from);
               data.replace("</sheetData>", "</sheetData>" + cols);
           });
}

// The new cells join the rows they belong to, whatever the text around the rows: the save that
// copies the rows from where reading found them, and the one that parses them again.
void TestLists::xlsxRowsPatchedWhereTheyAre() {
    QFETCH(QByteArray, data);
    PersonList list;
    QString error;
    QVERIFY2(list.openData(data, Format::Xlsx, error), qPrintable(error));
    QVERIFY(list.computeAll(list_, kToday));
    const QByteArray saved = list.saveData(error);
    QVERIFY2(!saved.isEmpty(), qPrintable(error));
    PersonList back;
    QVERIFY2(back.openData(saved, Format::Xlsx, error), qPrintable(error));
    // Four rows read back, each with seven cells and the new cells beside their own row.
    QCOMPARE(back.cells().rowCount(), 4);
    const QStringList expected[] = {
        {u"Cognome"_qs, u"Luogo di nascita"_qs, u"Codice fiscale (Quendra)"_qs,
         u"Esito (Quendra)"_qs},
        {u"Pavoretti"_qs, u"Roma"_qs, u"PVRGFR75P07H501A"_qs, list.outcome(1)},
        {u"Rossi"_qs, u"Roma"_qs, QString(), list.outcome(2)},
        {u"Verdi"_qs, u"Roma"_qs, list.codeText(3), list.outcome(3)}};
    for (int row = 0; row < 4; ++row) {
        const QStringList &want = expected[row];
        QCOMPARE(back.cells().cellCount(row), 7);
        QCOMPARE(back.cells().cell(row, 0), want[0]);
        QCOMPARE(back.cells().cell(row, 4), want[1]);
        QCOMPARE(back.cells().cell(row, 5), want[2]);
        QCOMPARE(back.cells().cell(row, 6), want[3]);
    }
    QVERIFY(list.outcome(2).startsWith(u"DA CONTROLLARE"_qs));
    // Verdi is a woman born on day 01, written 41 as the fiscal code adds 40 to a woman's day.
    // Only the first fifteen characters are checked.
    QVERIFY(list.codeText(3).startsWith(u"VRDNNA80A41H501"_qs));
}

void TestLists::problemsOnly() {
    PersonList list;
    QString error;
    // A correct row, a refused row (sex X), a row with a wrong check letter, and Oratino's code
    // with its notice.
    QVERIFY(list.openData("Cognome;Nome;Data;Sesso;Luogo;CF\n"
                          "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\n"
                          "Rossi;Mario;01/01/1980;X;Roma;\n"
                          "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501B\n"
                          "Mastro;Italia;09/07/1931;F;Oratino;MSTTLI31L49G086S\n",
                          Format::Csv, error));
    QVERIFY(list.computeAll(list_, kToday));
    // Only Oratino has a notice.
    QCOMPARE(list.counts().notices, 1);
    QCOMPARE(list.counts().correct, 1);
    // Three to check: the refusal, the wrong letter and the notice.
    QCOMPARE(list.counts().toCheck(), 3);
    QVERIFY(list.toCheck(4) && list.hasNotice(4) && !list.hasNotice(2));
    const QString problems = QString::fromUtf8(list.problemsData());
    // The title row and the three rows to check, each ended by a line end.
    QCOMPARE(problems.count(u'\n'), 4);
    QVERIFY(problems.contains(u"G086S;DA CONTROLLARE: corretto, con avviso: ORATINO"_qs));
    QVERIFY(problems.startsWith(u"Cognome;"_qs));
    QVERIFY(problems.contains(u"Rossi;"_qs));
    QVERIFY(problems.contains(u"H501B"_qs));
    // The correct Pavoretti row is left out of the export.
    QVERIFY(!problems.contains(u"H501A;corretto"_qs));
}

void TestLists::formulasStayText_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << u"csv"_qs;
    QTest::newRow("xlsx") << u"xlsx"_qs;
    QTest::newRow("ods") << u"ods"_qs;
}

// Cells a spreadsheet would run as formulas: the problems export writes them as text behind an
// apostrophe; the list written back keeps them as the text they were.
void TestLists::formulasStayText() {
    QFETCH(QString, format);
    // Each note starts with one of "=", "+", "-" or "@".
    const QStringList notes{u"=HYPERLINK(\"http://x.invalid/?\"&B2,\"clic\")"_qs, u"+39 06 1"_qs,
                            u"-1"_qs, u"@SUM(A1:A9)"_qs};
    Rows rows{{fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
               fixtures::text(u"Data"_qs), fixtures::text(u"Sesso"_qs), fixtures::text(u"Luogo"_qs),
               fixtures::text(u"Note"_qs)}};
    QString csv = u"Cognome;Nome;Data;Sesso;Luogo;Note\r\n"_qs;
    for (const QString &note : notes) {
        // Sex X: every row is one to check.
        rows.push_back({fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs),
                        fixtures::text(u"01/01/1980"_qs), fixtures::text(u"X"_qs),
                        fixtures::text(u"Roma"_qs), fixtures::text(note)});
        // Each note is quoted in the CSV, with its quotes doubled.
        csv += u"Rossi;Mario;01/01/1980;X;Roma;\""_qs +
               QString(note).replace(u"\""_qs, u"\"\""_qs) + u"\"\r\n"_qs;
    }
    const QByteArray data = format == u"xlsx"  ? fixtures::xlsx(rows)
                            : format == u"ods" ? fixtures::ods(rows)
                                               : csv.toUtf8();
    Format f;
    QVERIFY(PersonList::formatOf(u"x."_qs + format, f));
    PersonList list;
    QString error;
    QVERIFY2(list.openData(data, f, error), qPrintable(error));
    QVERIFY(list.computeAll(list_, kToday));
    // Sex X refuses every row, so all four are in the export.
    QCOMPARE(list.counts().refused, int(notes.size()));

    QString exported = QString::fromUtf8(list.problemsData());
    // A leading byte-order mark is dropped before parsing.
    if (exported.startsWith(QChar(0xFEFF)))
        exported.remove(0, 1);
    const Grid problems = parseCsv(exported);
    QCOMPARE(problems.size(), std::size_t(notes.size() + 1));
    for (qsizetype i = 0; i < notes.size(); ++i)
        QCOMPARE(problems[std::size_t(i + 1)][5], u'\'' + notes[i]);

    PersonList back;
    QVERIFY2(back.openData(list.saveData(error), f, error), qPrintable(error));
    for (qsizetype i = 0; i < notes.size(); ++i)
        QCOMPARE(back.cells().cell(int(i + 1), 5), notes[i]);
}

namespace {

// What a reader makes of a document: elements with their attributes in order, and the text
// between them joined; nothing outside the document's element. Empty when it is refused.
QStringList qtTrace(const QByteArray &xml) {
    QXmlStreamReader reader(xml);
    // Names are compared as written, prefix included, as the scanner reports them.
    reader.setNamespaceProcessing(false);
    QStringList trace;
    QString text;
    // Counts the open elements, so text before the first element and after the last is left out.
    int depth = 0;
    // Adjacent text tokens (plain text, CDATA, references) join into one entry, so the two readers
    // may split text differently and still match.
    const auto endText = [&] {
        if (!text.isEmpty())
            trace << u"text "_qs + text;
        text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            endText();
            QString start = u"start "_qs + reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                start += u' ' + a.qualifiedName().toString() + u'=' + a.value().toString();
            trace << start;
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            endText();
            trace << u"end "_qs + reader.qualifiedName().toString();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0)
                text += reader.text();
            break;
        default:
            break;
        }
    }
    // A refused document gives an empty trace, whatever was read before the error.
    return reader.hasError() ? QStringList() : trace;
}

QStringList scannerTrace(const QByteArray &xml) {
    // `QBuffer` needs a pointer to a non-const array, so the data is copied.
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    XmlScanner reader(&buffer);
    QStringList trace;
    QString text;
    const auto endText = [&] {
        if (!text.isEmpty())
            trace << u"text "_qs + text;
        text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case XmlScanner::StartElement: {
            endText();
            QString start = u"start "_qs + QString::fromUtf8(reader.qualifiedName());
            for (int i = 0; i < reader.attributeCount(); ++i)
                start += u' ' + QString::fromUtf8(reader.attributeName(i)) + u'=' +
                         QString::fromUtf8(reader.attributeValue(i));
            trace << start;
            break;
        }
        case XmlScanner::EndElement:
            endText();
            trace << u"end "_qs + QString::fromUtf8(reader.qualifiedName());
            break;
        // Unlike `qtTrace`, this has no depth test. The traces match only if the scanner reports
        // no text outside the root element.
        case XmlScanner::Characters:
            text += QString::fromUtf8(reader.text());
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? QStringList() : trace;
}

} // namespace

void TestLists::scannerReadsAsQt_data() {
    QTest::addColumn<QByteArray>("xml");
    // In "]]]>" the first "]" is text and "]]>" ends the section. The empty CDATA adds nothing.
    QTest::newRow("declaration, CDATA")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
                      "<a><![CDATA[x<y>&amp;]]]>z<![CDATA[]]></a>");
    QTest::newRow("comments and processing instructions")
        << QByteArray("<!-- c --><?pi data?>\n<a><!-- in -->x<!---->y<?x y?>z</a><!-- c -->\n");
    // Values in single or double quotes, each holding the other kind, with blanks around "=".
    QTest::newRow("attributes in any order, either quote, white space around =")
        << QByteArray("<c t='s' r=\"A1\" s = '2' q='\"' d=\"'\"></c>");
    // Decimal and hexadecimal references, one beyond 16 bits, and the five predefined entities, in
    // text as in values.
    QTest::newRow("references in text and attributes")
        << QByteArray("<a v=\"&#10;x&#9;&lt;&#xE9;\">&#233;&#xE9;&#x1F600;&lt;&gt;&amp;&quot;&apos;"
                      "</a>");
    QTest::newRow("other prefixes")
        << QByteArray("<x:worksheet xmlns:x=\"urn:a\" xmlns:tb=\"urn:b\"><x:row r=\"1\" "
                      "tb:c=\"3\"><tb:c/></x:row></x:worksheet>");
    QTest::newRow("self-closing elements") << QByteArray("<a><b/><c x=\"1\"/><d x='2' /></a>");
    // Whatever Qt makes of CRLF, lone CR and tabs in text and values, the scanner must make the
    // same.
    QTest::newRow("white space, line ends in text and values")
        << QByteArray("\n <a  x = \"1\"\n\ty='a\tb\nc\r\nd' > one \r\n two\rthree </a  >\n");
    QTest::newRow("wide characters") << QByteArray("<\xc3\xa9 \xc3\xbc=\"\xc3\xb6\">"
                                                   "\xe2\x82\xac\xf0\x9d\x94\x98</\xc3\xa9>");
    QTest::newRow("brackets in text") << QByteArray("<a>x]]y]z]</a>");
    // 20000 elements and a text of 140004 characters, so tokens cross the boundaries of the pieces
    // the scanner reads.
    QByteArray many = "<r>";
    for (int i = 0; i < 20000; ++i)
        many += "<c a=\"" + QByteArray::number(i) + "\" b='&amp;'>v&amp;w&#233;</c>\r\n";
    many += "<t>" + QByteArray(70000, 'x') + "&lt;" + QByteArray(70000, 'y') + "</t></r>";
    QTest::newRow("tokens across the pieces read") << many;
}

// Documents with what an office program may write, read token by token as QXmlStreamReader
// reads them.
void TestLists::scannerReadsAsQt() {
    QFETCH(QByteArray, xml);
    const QStringList expected = qtTrace(xml);
    // Guards the table: Qt must accept each document, or an empty trace would match a refusal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(scannerTrace(xml), expected);
}

void TestLists::scannerRefuses_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("qtRefuses");
    QTest::newRow("tags that do not match") << QByteArray("<a><b></a></b>") << true;
    QTest::newRow("element left open") << QByteArray("<a><b></b>") << true;
    QTest::newRow("broken off in a tag") << QByteArray("<a><b x=\"1") << true;
    QTest::newRow("broken off in a comment") << QByteArray("<a><!-- x") << true;
    QTest::newRow("no element") << QByteArray("  ") << true;
    QTest::newRow("control character referenced") << QByteArray("<a>&#1;</a>") << true;
    QTest::newRow("control character") << QByteArray("<a>x\x01</a>") << true;
    QTest::newRow("surrogate referenced") << QByteArray("<a>&#xD800;</a>") << true;
    QTest::newRow("undeclared entity") << QByteArray("<a>&nbsp;</a>") << true;
    QTest::newRow("reference without its end") << QByteArray("<a>&amp</a>") << true;
    QTest::newRow("attribute twice") << QByteArray("<a x=\"1\" x=\"2\"/>") << true;
    QTest::newRow("< in a value") << QByteArray("<a x=\"<\"/>") << true;
    QTest::newRow("value without quotes") << QByteArray("<a x=1/>") << true;
    QTest::newRow("attributes without space") << QByteArray("<a x=\"1\"y=\"2\"/>") << true;
    QTest::newRow("two elements at the top") << QByteArray("<a/><b/>") << true;
    QTest::newRow("text after the element") << QByteArray("<a/>x") << true;
    QTest::newRow("]]> in text") << QByteArray("<a>]]></a>") << true;
    QTest::newRow("-- in a comment") << QByteArray("<a><!-- a -- b --></a>") << true;
    QTest::newRow("name starting with a digit") << QByteArray("<1a/>") << true;
    QTest::newRow("declaration not first") << QByteArray(" <?xml version=\"1.0\"?><a/>") << true;
    QTest::newRow("end tag first") << QByteArray("</a>") << true;
    // Refused here though QXmlStreamReader reads them: no office program writes them, a save
    // could not patch them, and a declared entity may expand without end.
    QTest::newRow("document type with an entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << false;
    // A declared encoding other than UTF-8.
    QTest::newRow("other encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>") << false;
    // UTF-16 without a mark.
    QTest::newRow("UTF-16") << QByteArray("<\0a\0/\0>\0", 8) << false;
}

void TestLists::scannerRefuses() {
    QFETCH(QByteArray, xml);
    QFETCH(bool, qtRefuses);
    // The flag must state truly whether Qt refuses, and the scanner must refuse every row.
    QCOMPARE(qtTrace(xml).isEmpty(), qtRefuses);
    QVERIFY(scannerTrace(xml).isEmpty());
}

void TestLists::manyRows_data() {
    QTest::addColumn<QString>("format");
    // The fault's name is also the text the error message must contain.
    QTest::addColumn<QByteArray>("fault"); // in the last rows; empty: none
    QTest::newRow("xlsx") << u"xlsx"_qs << QByteArray();
    QTest::newRow("ods") << u"ods"_qs << QByteArray();
    QTest::newRow("xlsx, a shared string past the last in row 4990")
        << u"xlsx"_qs << QByteArray("testo condiviso");
    QTest::newRow("xlsx, broken XML in row 4990") << u"xlsx"_qs << QByteArray("XML corretto");
}

// Rows enough to pass through the readers' and writers' threads in several pieces: each row
// read and written where it belongs, and a fault far down the sheet still refused.
void TestLists::manyRows() {
    QFETCH(QString, format);
    QFETCH(QByteArray, fault);
    // One title row and 4999 people.
    constexpr int kRows = 5000;
    Rows rows = {{fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
                  fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
                  fixtures::text(u"Luogo di nascita"_qs)}};
    // Each person's date moves by one day, and the place gets 0 to 6 trailing spaces, so rows
    // differ.
    for (int i = 1; i < kRows; ++i)
        rows.push_back({fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
                        fixtures::date(QDate(1975, 9, 7).addDays(i)), fixtures::text(u"M"_qs),
                        fixtures::text(u"Roma"_qs + QString(i % 7, u' '))});
    QByteArray data = format == u"xlsx" ? fixtures::xlsx(rows) : fixtures::ods(rows);
    const QString sheet = u"xl/worksheets/sheet1.xml"_qs;
    // In xlsx, either the first value in row 4990 becomes 999999, past the last shared text, or a
    // "<" is put into that row's tag.
    if (fault == "testo condiviso")
        data = fixtures::withPart(data, sheet, [](QByteArray &part) {
            // The bytes from "<v>" up to "</v>" are replaced, so the element becomes
            // `<v>999999</v>`.
            const qsizetype row = part.indexOf("<row r=\"4990\"");
            const qsizetype v = part.indexOf("<v>", row);
            part.replace(v, part.indexOf("</v>", v) - v, "<v>999999");
        });
    else if (!fault.isEmpty())
        data = fixtures::replaced(data, sheet, "<row r=\"4990\"", "<row r=\"4990\" <");
    const Format f = format == u"xlsx" ? Format::Xlsx : Format::Ods;
    PersonList list;
    QString error;
    if (!fault.isEmpty()) {
        // A fault near the end must still refuse the whole list and name the fault.
        QVERIFY(!list.openData(data, f, error));
        QVERIFY2(error.contains(QString::fromUtf8(fault)), qPrintable(error));
        return;
    }
    QVERIFY2(list.openData(data, f, error), qPrintable(error));
    QCOMPARE(list.cells().rowCount(), kRows);
    QVERIFY(list.computeAll(list_, kToday));
    PersonList back;
    QVERIFY2(back.openData(list.saveData(error), f, error), qPrintable(error));
    QCOMPARE(back.cells().rowCount(), kRows);
    // The first and last rows and those around 2048 and 4096, where the list is cut into pieces.
    for (const int row : {1, 2047, 2048, 2049, 4095, 4096, kRows - 1}) {
        // Each row's code is computed independently, with H501 as Roma's code and the row's
        // shifted date.
        const QString code = CalcoloCodFis(u"Pavoretti"_qs, u"Gianfranco"_qs,
                                           QDate(1975, 9, 7).addDays(row), u"M"_qs, u"H501"_qs);
        // The trailing spaces are trimmed before comparing.
        QCOMPARE(back.cells().cell(row, 4).trimmed(), u"Roma"_qs);
        QCOMPARE(back.cells().cell(row, 5), code);
        QCOMPARE(back.cells().cell(row, 5), list.codeText(row));
    }
}

// Runs `TestLists` under a `QCoreApplication`, with no GUI.
QTEST_GUILESS_MAIN(TestLists)
#include "test_lists.moc"
