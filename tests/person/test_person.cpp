/*
 * Tests the person rules on a register made of the fixture's rows alone, and main runs these tests
 * together with TestBirthDatePlace. place resolves birthplaces with no date, personErrors checks
 * the code and the lines cli::describe writes for each field, veryOld checks the notice for dates
 * over 110 years back, and reusedOutcome checks that computing into one reused Outcome matches a
 * fresh one row after row. Every test measures dates against the fixed kToday.
 */
#include "fixture_register.h"
#include "run_tests.h"
#include "test_birth_date_place.h"

#include "cli/person_code.h"
#include "person/person_rules.h"

#include <QTest>

using municipality::MunicipalityList;

namespace {
// Two-digit years and future dates are read against a fixed today.
const QDate kToday(2026, 12, 12);
} // namespace

// The person rules on a register without dates, as an older program's: the fixture's rows
// alone.
class TestPersonRules : public QObject {
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void personErrors_data();
    void personErrors();
    void veryOld_data();
    void veryOld();
    void reusedOutcome();

private:
    // A copy of the fixture's rows owned by this object; every test reads it without changing it.
    const MunicipalityList list_{
        std::vector<municipality::Municipality>(testing::fixtureList().rows())};
};

void TestPersonRules::place_data() {
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("name") << u"Roma"_qs << u"H501"_qs << QString();
    // Surrounding blanks are trimmed and case is ignored.
    QTest::newRow("blanks and case") << u"  rOMa "_qs << u"H501"_qs << QString();
    QTest::newRow("accent typed") << u"Forlì"_qs << u"D704"_qs << QString();
    QTest::newRow("accent capital") << u"CANTÙ"_qs << u"B639"_qs << QString();
    QTest::newRow("accent inside") << u"San Donà di Piave"_qs << u"H823"_qs << QString();
    QTest::newRow("homonym with province") << u"Castro (LE)"_qs << u"M261"_qs << QString();
    QTest::newRow("name with its province") << u"Roma (rm)"_qs << u"H501"_qs << QString();
    QTest::newRow("name with its province, no blank")
        << u"milano(MI)"_qs << u"F205"_qs << QString();
    // Inside the brackets the province and the code are separated by blanks, and the code must be
    // the place's own: C338 here resolves, M261 on the next row does not.
    QTest::newRow("name with province and code")
        << u"Castro ( rm  c338 )"_qs << u"C338"_qs << QString();
    QTest::newRow("name with province and another code")
        << u"Castro (RM M261)"_qs << QString() << u"Comune non in elenco"_qs;
    // Only two letters are taken as a province; three, an open bracket or brackets without a name
    // fail.
    QTest::newRow("three letters in brackets")
        << u"Roma (RMA)"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("bracket left open") << u"Roma (RM"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("code without a blank")
        << u"Castro (RMC338)"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("brackets alone") << u"(RM)"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("name with another province")
        << u"Roma (MI)"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("inactive homonym") << u"castro (rm)"_qs << u"C338"_qs << QString();
    // A bare homonym gives a question listing every form with its province, in order.
    QTest::newRow("bare homonym")
        << u"Castro"_qs << QString()
        << u"Comune non univoco, indicare la provincia: CASTRO (BG), CASTRO (LE), CASTRO (RM)"_qs;
    QTest::newRow("bare name beside its homonym") << u"Forlì"_qs << u"D704"_qs << QString();
    QTest::newRow("renamed municipality") << u"Abano Bagni"_qs << u"A001"_qs << QString();
    QTest::newRow("foreign state") << u"Romania"_qs << u"Z129"_qs << QString();
    QTest::newRow("prefix is no match") << u"Rom"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("unknown") << u"Atlantide"_qs << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("empty") << u"  "_qs << QString() << u"Immettere il luogo di nascita."_qs;
    // A code is accepted in any case; the five-character "H5011" further down is no code.
    QTest::newRow("cadastral code") << u"h501"_qs << u"H501"_qs << QString();
    QTest::newRow("code of a renamed municipality") << u" a001"_qs << u"A001"_qs << QString();
    QTest::newRow("code not in the register")
        << u"A000"_qs << QString() << u"Comune non in elenco"_qs;
    // A tab, a double blank and a backtick for the accent still reach H823.
    QTest::newRow("tab and backtick, bytes path")
        << u"\tsan  dona` di piave"_qs << u"H823"_qs << QString();
    QTest::newRow("not a code shape") << u"H5011"_qs << QString() << u"Comune non in elenco"_qs;
}

void TestPersonRules::place() {
    QFETCH(QString, luogo);
    QFETCH(QString, code);
    QFETCH(QString, error);
    // No date: today's names are resolved, and errors come in Italian.
    const person::Birthplace result = person::resolveBirthplace(luogo, std::nullopt, list_);
    QCOMPARE(result.code, code);
    QCOMPARE(result.error, error);
}

void TestPersonRules::personErrors_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("errors");
    // Builds the five fields from UTF-16 literals in the order surname, given name, date, sex,
    // place.
    const auto row = [](const char16_t *a, const char16_t *b, const char16_t *c, const char16_t *d,
                        const char16_t *e) {
        return QStringList{QString::fromUtf16(a), QString::fromUtf16(b), QString::fromUtf16(c),
                           QString::fromUtf16(d), QString::fromUtf16(e)};
    };
    QTest::newRow("good") << row(u"Pavoretti", u"Gianfranco", u"07/09/1975", u"M", u"Roma")
                          << u"PVRGFR75P07H501A"_qs << QStringList();
    // A month name is read as a date, and a woman's day is raised by 40: 1 March gives C41; "Lo"
    // is padded to LOX.
    QTest::newRow("lower-case f, blanks around sex")
        << row(u"Lo", u"Ida", u"1 marzo 1984", u" f ", u"H501") << u"LOXDIA84C41H501N"_qs
        << QStringList();
    QTest::newRow("empty surname") << row(u"", u"Ida", u"1/3/1984", u"F", u"Roma") << QString()
                                   << QStringList{u"campo cognome: Cognome non valido."_qs};
    QTest::newRow("blank given name") << row(u"Lo", u"   ", u"1/3/1984", u"F", u"Roma") << QString()
                                      << QStringList{u"campo nome: Nome non valido."_qs};
    QTest::newRow("surname without letters")
        << row(u"123", u"Ida", u"1/3/1984", u"F", u"Roma") << QString()
        << QStringList{u"campo cognome: Cognome non valido."_qs};
    QTest::newRow("given name in another script")
        << row(u"Lo", u"王", u"1/3/1984", u"F", u"Roma") << QString()
        << QStringList{u"campo nome: Nome non valido."_qs};
    QTest::newRow("accents transliterated") << row(u"Müller", u"Noè", u"1/3/1984", u"M", u"forlì")
                                            << u"MLLNOE84C01D704O"_qs << QStringList();
    // One day after kToday, so refused as a date in the future.
    QTest::newRow("date after today")
        << row(u"Lo", u"Ida", u"13/12/2026", u"F", u"Roma") << QString()
        << QStringList{u"campo data: Data di nascita non valida. (\"13/12/2026\")"_qs};
    // "29" is read as 1929, since 2029 would lie after today; the code shows 29A41.
    QTest::newRow("two-digit year not in the future")
        << row(u"Lo", u"Ida", u"01/01/29", u"F", u"Roma") << u"LOXDIA29A41H501A"_qs
        << QStringList();
    QTest::newRow("bad date")
        << row(u"Lo", u"Ida", u"31/02/1984", u"F", u"Roma") << QString()
        << QStringList{u"campo data: Data di nascita non valida. (\"31/02/1984\")"_qs};
    QTest::newRow("bad sex") << row(u"Lo", u"Ida", u"1/3/1984", u"X", u"Roma") << QString()
                             << QStringList{u"campo sesso: Sesso non valido: indicare M o F. "
                                            u"(\"X\")"_qs};
    QTest::newRow("unknown place")
        << row(u"Lo", u"Ida", u"1/3/1984", u"F", u"Atlantide") << QString()
        << QStringList{u"campo luogo: Comune non in elenco (\"Atlantide\")"_qs};
    // Errors come in field order; the escape character is shown as "?", and an empty sex gets no
    // quoted value.
    QTest::newRow("every field wrong, control character shown harmless")
        << row(u"", u"", u"ieri", u"", u"Roma\x1b[2J") << QString()
        << QStringList{u"campo cognome: Cognome non valido."_qs, u"campo nome: Nome non valido."_qs,
                       u"campo data: Data di nascita non valida. (\"ieri\")"_qs,
                       u"campo sesso: Sesso non valido: indicare M o F."_qs,
                       u"campo luogo: Comune non in elenco (\"Roma?[2J\")"_qs};
}

void TestPersonRules::personErrors() {
    QFETCH(QStringList, fields);
    QFETCH(QString, code);
    QFETCH(QStringList, errors);
    const person::Entries entries{fields[0], fields[1], fields[2], fields[3], fields[4]};
    const person::Outcome outcome = person::compute(entries, list_, kToday);
    QCOMPARE(outcome.code, code);
    QStringList described;
    // Each line names its field after "campo" and quotes the value where one was given.
    for (const QString &line : cli::describe(outcome, entries))
        described << line;
    QCOMPARE(described, errors);
}

// More than 110 years before today a birth date gets a notice beside its code, never a refusal.
void TestPersonRules::veryOld_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("noticed");
    // 12/12/1916 is exactly 110 years before kToday and gets no notice; 11/12/1916, a day more,
    // gets one.
    QTest::newRow("110 years exactly") << u"12/12/1916"_qs << false;
    QTest::newRow("110 years and a day") << u"11/12/1916"_qs << true;
    QTest::newRow("a typo for 1980") << u"15/03/1880"_qs << true;
    // "27" is read as 1927, about 99 years back, so no notice.
    QTest::newRow("two-digit year is never that old") << u"15/03/27"_qs << false;
    QTest::newRow("a hundred years") << u"15/03/1926"_qs << false;
}

void TestPersonRules::veryOld() {
    QFETCH(QString, date);
    QFETCH(bool, noticed);
    const person::Outcome outcome =
        person::compute({u"Rossi"_qs, u"Mario"_qs, date, u"M"_qs, u"Milano"_qs}, list_, kToday);
    QVERIFY(outcome.problems.empty());
    // A noticed date still gives a full 16-character code.
    QCOMPARE(outcome.code.size(), 16);
    // Rebuilds the expected notice from the date with two-digit day and month and a four-digit
    // year.
    const QString notice = u"La data di nascita "_qs +
                           QDate::fromString(date, u"dd/MM/yyyy"_qs).toString(u"dd/MM/yyyy"_qs) +
                           u" è di oltre 110 anni fa: controllare l'anno."_qs;
    QCOMPARE(outcome.notices(), noticed ? QStringList{notice} : QStringList());
}

// A batch computes row after row into one outcome: nothing of a row may stay for the next.
void TestPersonRules::reusedOutcome() {
    const QList<person::Entries> rows = {
        {u"Pavoretti"_qs, u"Gianfranco"_qs, u"07/09/1975"_qs, u"M"_qs, u"Roma"_qs},
        {u"Rossi"_qs, u"Mario"_qs, u"15/03/1880"_qs, u"M"_qs, u"Milano"_qs}, // very old
        {u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Atlantide"_qs},     // no such place
        {u"Müller"_qs, u"Noè"_qs, u"1/3/1984"_qs, u"M"_qs, u"forlì"_qs},     // transliterated
        {u"D'Angelo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Castro"_qs},  // ambiguous
        {u""_qs, u""_qs, u"ieri"_qs, u""_qs, u""_qs},                        // every field
        {u"Lo"_qs, u"Ida"_qs, u"01/01/29"_qs, u"f"_qs, u"H501"_qs},
        {u"Lo"_qs, u"Ida"_qs, u"1/3/1984"_qs, u"F"_qs, u"Abano Bagni"_qs}, // renamed
    };
    // One Outcome across all rows and both passes, so the second pass starts from what the last
    // row left.
    person::Outcome reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (const person::Entries &entries : rows) {
            const person::Outcome fresh = person::compute(entries, list_, kToday);
            // Writes into reused instead of returning a new Outcome; every field compared below
            // must match fresh.
            person::compute(entries, list_, kToday, reused);
            // Surname and place label the row when the codes differ.
            const QString row = entries.cognome + u' ' + entries.luogo;
            QVERIFY2(reused.code == fresh.code, qPrintable(row));
            QCOMPARE(reused.problems.size(), fresh.problems.size());
            for (std::size_t i = 0; i < fresh.problems.size(); ++i) {
                QCOMPARE(reused.problems[i].field, fresh.problems[i].field);
                QCOMPARE(reused.problems[i].message, fresh.problems[i].message);
            }
            QCOMPARE(reused.birthplace.code, fresh.birthplace.code);
            QCOMPARE(reused.birthplace.province, fresh.birthplace.province);
            QCOMPARE(reused.birthplace.error, fresh.birthplace.error);
            QCOMPARE(reused.notices(), fresh.notices());
        }
    }
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Both test classes are handed to testing::runTests together with the command-line arguments.
    return testing::runTests<TestPersonRules, TestBirthDatePlace>(argc, argv);
}
#include "test_person.moc"
