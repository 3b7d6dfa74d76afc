/*
 * Checks the engine's pure functions: the fiscal code and its check letter, the reading of typed
 * dates, the day-count arithmetic, the transliteration of names, the keys that place names are
 * compared by, and the analysis of an entered code with the birth date taken from it. Most tests
 * are table-driven: each _data slot adds named rows that Qt Test passes one at a time to the slot
 * of the same name. Several tests set a fast path against the general one over many generated
 * inputs. Dates are read against kToday, so two-digit years and refusals of future dates never
 * depend on the real clock; the birthDate rows bring their own today.
 */
#include "run_tests.h"

#include "engine/code_reader.h"
#include "engine/date_reader.h"
#include "engine/day_count.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"

#include <QTest>

// Qt Test runs each private slot as a test function; a slot whose name ends in _data adds the rows
// that QFETCH hands, one row at a time, to the slot without that suffix.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void fiscalCode_data();
    void fiscalCode();
    void surnameLetters_data();
    void surnameLetters();
    void givenNameLetters_data();
    void givenNameLetters();
    void dayAndSex_data();
    void dayAndSex();
    void municipalityCode_data();
    void municipalityCode();
    void checkLetterRule();
    void veryLongNames();

    void acceptedDates_data();
    void acceptedDates();
    void rejectedDates_data();
    void rejectedDates();
    void numericDatesAsTheGeneralReading();
    void dayCountAsTheCalendar();
    void readingIgnoresLocale();
    void monthNamesOfTheLanguage_data();
    void monthNamesOfTheLanguage();

    void transliteratedNames_data();
    void transliteratedNames();
    void lettersWithoutLatinForm_data();
    void lettersWithoutLatinForm();
    void foldedPlaceNames_data();
    void foldedPlaceNames();
    void placeNameWords_data();
    void placeNameWords();
    void placeNameKeys_data();
    void placeNameKeys();
    void stackPlaceNameKeysAsTheGeneral();

    void analyse_data();
    void analyse();
    void birthDate_data();
    void birthDate();
};

namespace {
// Takes day, month and year in the order the rows are written, and passes them to QDate, which
// wants the year first.
QDate d(int day, int month, int year) {
    return QDate(year, month, day);
}
// Dates are read against a fixed today.
const QDate kToday(2026, 12, 12);
} // namespace

void TestEngine::fiscalCode_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("expected");

    // Traced: Pavoretti's consonants give P V R. Gianfranco has six consonants, of which the 1st,
    // 3rd and 4th give G F R. 1975 gives 75, September gives P, and a man's 7th gives 07. Then
    // come H501 and the check letter A.
    QTest::newRow("Pavoretti") << u"Pavoretti"_qs << u"Gianfranco"_qs << d(7, 9, 1975) << u"M"_qs
                               << u"H501"_qs << u"PVRGFR75P07H501A"_qs;
    QTest::newRow("Lo Ida") << u"Lo"_qs << u"Ida"_qs << d(1, 3, 1984) << u"F"_qs << u"H501"_qs
                            << u"LOXDIA84C41H501N"_qs;
    QTest::newRow("D'Avenzo") << u"D'Avenzo"_qs << u"Anna Maria"_qs << d(31, 12, 2001) << u"f"_qs
                              << u"F205"_qs << u"DVNNMR01T71F205M"_qs;
    QTest::newRow("Ai Io") << u"Ai"_qs << u"Io"_qs << d(15, 1, 1999) << u"M"_qs << u"A001"_qs
                           << u"AIXIOX99A15A001S"_qs;
    // A surname of blanks alone gives XXX, and an empty sex counts as male, so the day stays 01.
    QTest::newRow("blanks O'") << u"   "_qs << u"O'"_qs << d(1, 3, 1984) << QString() << u"H501"_qs
                               << u"XXXOXX84C01H501B"_qs;
    QTest::newRow("Lo Marta") << u"Lo"_qs << u"Marta"_qs << d(1, 3, 1984) << u"M"_qs << u"H501"_qs
                              << u"LOXMRT84C01H501A"_qs;
    QTest::newRow("Lo Cristina") << u"Lo"_qs << u"Cristina"_qs << d(1, 3, 1984) << u"F"_qs
                                 << u"H501"_qs << u"LOXCST84C41H501Y"_qs;
    // ò is not counted as a vowel, so Nicolò gives the consonants N C L for both surname and name.
    QTest::newRow("Nicolò") << u"Nicolò"_qs << u"Nicolò"_qs << d(1, 3, 1984) << u"M"_qs
                            << u"H501"_qs << u"NCLNCL84C01H501Z"_qs;
}

void TestEngine::fiscalCode() {
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QDate, date);
    QFETCH(QString, sesso);
    QFETCH(QString, provincia);
    QFETCH(QString, expected);
    QCOMPARE(CalcoloCodFis(cognome, nome, date, sesso, provincia), expected);
}

void TestEngine::surnameLetters_data() {
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("letters");
    QTest::newRow("three consonants") << u"Rossi"_qs << u"RSS"_qs;
    // The walk stops at the third consonant, so later vowels never count.
    QTest::newRow("early stop") << u"Bianchi"_qs << u"BNC"_qs;
    QTest::newRow("consonants then vowels") << u"Fo"_qs << u"FOX"_qs;
    QTest::newRow("vowels in order") << u"Aeo"_qs << u"AEO"_qs;
    // Consonant B first, then the vowels U and A in the order they appear.
    QTest::newRow("two consonants one vowel") << u"Bua"_qs << u"BUA"_qs;
    QTest::newRow("one vowel") << u"E"_qs << u"EXX"_qs;
    QTest::newRow("empty") << QString() << u"XXX"_qs;
    QTest::newRow("digits and signs") << u"12-.'"_qs << u"XXX"_qs;
    QTest::newRow("lower case") << u"de luca"_qs << u"DLC"_qs;
    QTest::newRow("J K W X Y are consonants") << u"Kwy"_qs << u"KWY"_qs;
    // Grave-accented vowels are neither vowels nor consonants to the calculator, so the three
    // letters are XXX; in transliteratedNames such letters are turned into plain ones first.
    QTest::newRow("accented vowels skipped") << u"Àèò"_qs << u"XXX"_qs;
}

void TestEngine::surnameLetters() {
    QFETCH(QString, cognome);
    QFETCH(QString, letters);
    // Every row runs with the same name, date, sex and code, so only the first three characters,
    // the surname's, vary.
    QCOMPARE(CalcoloCodFis(cognome, u"Marta"_qs, d(1, 3, 1984), u"M"_qs, u"H501"_qs).left(3),
             letters);
}

void TestEngine::givenNameLetters_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("letters");
    // Gianfranco's consonants are G N F R N C; with four or more, the 1st, 3rd and 4th are taken,
    // so the first N is skipped: GFR.
    QTest::newRow("four consonants: 1st 3rd 4th") << u"Gianfranco"_qs << u"GFR"_qs;
    QTest::newRow("five consonants") << u"Cristina"_qs << u"CST"_qs;
    QTest::newRow("two names") << u"Anna Maria"_qs << u"NMR"_qs;
    QTest::newRow("exactly three") << u"Marta"_qs << u"MRT"_qs;
    // Alberto has exactly four consonants, L B R T, and the same rule drops the second: LRT.
    QTest::newRow("exactly four") << u"Alberto"_qs << u"LRT"_qs;
    QTest::newRow("fewer, with vowels") << u"Ida"_qs << u"DIA"_qs;
    QTest::newRow("vowels only") << u"Io"_qs << u"IOX"_qs;
    QTest::newRow("one vowel") << u"O'"_qs << u"OXX"_qs;
    QTest::newRow("empty") << QString() << u"XXX"_qs;
    QTest::newRow("accent skipped") << u"Nicolò"_qs << u"NCL"_qs;
}

void TestEngine::givenNameLetters() {
    QFETCH(QString, nome);
    QFETCH(QString, letters);
    // mid(3, 3) takes characters 4 to 6, the given name's letters.
    QCOMPARE(CalcoloCodFis(u"Rossi"_qs, nome, d(1, 3, 1984), u"M"_qs, u"H501"_qs).mid(3, 3),
             letters);
}

void TestEngine::dayAndSex_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QString>("yearMonthDay");
    QTest::newRow("man 1st") << d(1, 1, 1975) << u"M"_qs << u"75A01"_qs;
    QTest::newRow("man 31st") << d(31, 12, 1975) << u"M"_qs << u"75T31"_qs;
    // A woman's day is the day plus 40: 1 June reads H41, and 31 July reads L71.
    QTest::newRow("woman 1st") << d(1, 6, 1975) << u"F"_qs << u"75H41"_qs;
    QTest::newRow("woman 31st") << d(31, 7, 1975) << u"F"_qs << u"75L71"_qs;
    QTest::newRow("lower-case f") << d(10, 8, 1975) << u"f"_qs << u"75M50"_qs;
    QTest::newRow("empty sex is male") << d(10, 9, 1975) << QString() << u"75P10"_qs;
    // The sex is female only when the text is F or f as it stands; a leading blank makes it male,
    // so the day stays 10 rather than 50.
    QTest::newRow("F with a blank is male") << d(10, 10, 1975) << u" F"_qs << u"75R10"_qs;
    // Only the last two digits of the year are kept: 1900 gives 00, 1005 gives 05.
    QTest::newRow("year 1900") << d(10, 11, 1900) << u"M"_qs << u"00S10"_qs;
    QTest::newRow("year 2001") << d(10, 5, 2001) << u"M"_qs << u"01E10"_qs;
    QTest::newRow("year 1005") << d(10, 4, 1005) << u"M"_qs << u"05D10"_qs;
}

void TestEngine::dayAndSex() {
    QFETCH(QDate, date);
    QFETCH(QString, sesso);
    QFETCH(QString, yearMonthDay);
    // mid(6, 5) takes the year, the month letter and the day: characters 7 to 11.
    QCOMPARE(CalcoloCodFis(u"Rossi"_qs, u"Mario"_qs, date, sesso, u"H501"_qs).mid(6, 5),
             yearMonthDay);
}

void TestEngine::municipalityCode_data() {
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("expected");
    // With no code, the result is the 11 computed characters plus the check letter.
    QTest::newRow("length 0") << QString() << u"LOXDIA84C41T"_qs;
    // Its last letter W matches checkLetterRule, where one unknown character adds 3 to T.
    QTest::newRow("length 1") << u"?"_qs << u"LOXDIA84C41?W"_qs;
    QTest::newRow("length 6") << u"H501XY"_qs << u"LOXDIA84C41H501XYN"_qs;
    QTest::newRow("lower case kept") << u"h501"_qs << u"LOXDIA84C41h501J"_qs;
    // Blanks are appended as they stand; trimming is the caller's business.
    QTest::newRow("blanks kept") << u" H501"_qs << u"LOXDIA84C41 H501T"_qs;
}

void TestEngine::municipalityCode() {
    QFETCH(QString, provincia);
    QFETCH(QString, expected);
    const QString code = CalcoloCodFis(u"Lo"_qs, u"Ida"_qs, d(1, 3, 1984), u"F"_qs, provincia);
    // The length is 11 computed characters, the code as given, and one check letter: 12 for an
    // empty code, 18 for H501XY.
    QCOMPARE(code.size(), 12 + provincia.size());
    QCOMPARE(code, expected);
    // Even after a lower-case code, the check letter comes out upper case.
    QVERIFY(code.back().isUpper());
}

void TestEngine::checkLetterRule() {
    // Empty positions count 0; a character the tables lack counts 16383, 3 modulo 26;
    // only the first 15 characters count.
    const QChar base = engine::checkLetter(u"LOXDIA84C41");
    // The 11 characters of Lo Ida, born on 1 March 1984, with no code, give T, the check letter of
    // the length 0 row.
    QCOMPARE(base, QChar(u'T'));
    // T is 19 counted from A as 0; adding 3 gives 22, W.
    QCOMPARE(engine::checkLetter(u"LOXDIA84C41?"), QChar(u'T' + 3));
    // Characters past the 15th change nothing, so ZZZZ after H501 leaves the letter as it is.
    QCOMPARE(engine::checkLetter(u"LOXDIA84C41H501"), engine::checkLetter(u"LOXDIA84C41H501ZZZZ"));
    // A character beyond ASCII is missing from the tables, whatever its low bits ("Á" is 0xC1).
    QCOMPARE(engine::checkLetter(u"LOXDIA84C41H50\u00C1"), engine::checkLetter(u"LOXDIA84C41H50?"));
    // Á counted as A would give the same letter as the plain A; the test requires a different one.
    QVERIFY(engine::checkLetter(u"LOXDIA84C41H50\u00C1") !=
            engine::checkLetter(u"LOXDIA84C41H50A"));
    // The first worked row: 74 + 56 = 130, 130 mod 26 = 0.
    QCOMPARE(engine::checkLetter(u"PVRGFR75P07H501"), QChar(u'A'));
}

void TestEngine::veryLongNames() {
    // Past 32,767 characters: the fourth consonant sits at the very end.
    const QString nome = QString(40000, u'A') + u"BCDF"_qs;
    // The surname's only consonant is Z, followed by its first two vowels: ZEE. The name's four
    // consonants B C D F give the 1st, 3rd and 4th: BDF.
    const QString cognome = QString(70000, u'E') + u"Z"_qs;
    const QString code = CalcoloCodFis(cognome, nome, d(1, 3, 1984), u"M"_qs, u"H501"_qs);
    QCOMPARE(code.left(6), u"ZEEBDF"_qs);
    QCOMPARE(code.size(), 16);
}

void TestEngine::acceptedDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Day first, then month, then year, joined by one kind of separator: slashes, dashes, dots or
    // blanks.
    QTest::newRow("slashes") << u"05/03/1980"_qs << d(5, 3, 1980);
    QTest::newRow("dashes one digit") << u"5-3-1980"_qs << d(5, 3, 1980);
    QTest::newRow("dots two-digit year") << u"5.3.80"_qs << d(5, 3, 1980);
    QTest::newRow("blanks") << u"5 3 1980"_qs << d(5, 3, 1980);
    QTest::newRow("several blanks") << u"5   3  1980"_qs << d(5, 3, 1980);
    QTest::newRow("blanks around") << u"  05/03/1980 \t"_qs << d(5, 3, 1980);
    QTest::newRow("blanks around separators") << u"05 / 03 / 1980"_qs << d(5, 3, 1980);
    // Two-digit years are read against kToday, 12 December 2026: 00 to 26 fall in this century, 27
    // and above in the last.
    QTest::newRow("year 26 is this year") << u"1/1/26"_qs << d(1, 1, 2026);
    QTest::newRow("year 27 is last century") << u"1/1/27"_qs << d(1, 1, 1927);
    QTest::newRow("year 29 is 1929") << u"1/1/29"_qs << d(1, 1, 1929);
    // 2000 is a leap year, so 29 February of year 00 exists; 29/02/1900 is refused below.
    QTest::newRow("year 00 is 2000") << u"29/02/00"_qs << d(29, 2, 2000);
    QTest::newRow("full month name") << u"5 marzo 1980"_qs << d(5, 3, 1980);
    QTest::newRow("short month dashes") << u"05-mar-1980"_qs << d(5, 3, 1980);
    QTest::newRow("short month capital") << u"5 Dic 80"_qs << d(5, 12, 1980);
    QTest::newRow("month upper case") << u"1 SETTEMBRE 1975"_qs << d(1, 9, 1975);
    QTest::newRow("iso") << u"1980-03-05"_qs << d(5, 3, 1980);
    QTest::newRow("leap day") << u"29/02/1984"_qs << d(29, 2, 1984);
    QTest::newRow("year 1000") << u"1/1/1000"_qs << d(1, 1, 1000);
    QTest::newRow("today") << u"12/12/2026"_qs << kToday;
    QTest::newRow("abbreviation with a dot") << u"15 ott. 1930"_qs << d(15, 10, 1930);
    QTest::newRow("abbreviation with a dot, no blank") << u"15 ott.1930"_qs << d(15, 10, 1930);
    QTest::newRow("four-letter abbreviation") << u"9 sett. 1975"_qs << d(9, 9, 1975);
    QTest::newRow("first of the month") << u"1° maggio 1930"_qs << d(1, 5, 1930);
    QTest::newRow("first, ordinal sign, no blank") << u"1ºmaggio 1930"_qs << d(1, 5, 1930);
    // A midnight time after the date, as spreadsheets write it, is ignored.
    QTest::newRow("spreadsheet date-time") << u"15/03/1980 00:00"_qs << d(15, 3, 1980);
    QTest::newRow("date-time with seconds") << u"15/03/1980 0:00:00"_qs << d(15, 3, 1980);
    QTest::newRow("ISO date-time") << u"1980-03-15T00:00:00"_qs << d(15, 3, 1980);
    QTest::newRow("ISO date-time, blank") << u"1980-03-15 00:00:00.000"_qs << d(15, 3, 1980);
    QTest::newRow("ISO date-time, fraction") << u"1980-03-15T0:00:00.0"_qs << d(15, 3, 1980);
    QTest::newRow("date-time, blanks before midnight")
        << u"15/03/1980 \t 00:00"_qs << d(15, 3, 1980);
    QTest::newRow("first, ordinal sign, two digits") << u"01° maggio 1930"_qs << d(1, 5, 1930);
    // Eight digits with no separator are read as a two-digit day, a two-digit month and a
    // four-digit year.
    QTest::newRow("eight digits") << u"15031980"_qs << d(15, 3, 1980);
    QTest::newRow("eight digits, blanks around") << u" 01012000 "_qs << d(1, 1, 2000);
}

void TestEngine::acceptedDates() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // kToday settles two-digit years and marks the dates that lie in the future.
    const auto read = engine::readDate(text, kToday);
    QVERIFY(read.has_value());
    QCOMPARE(*read, date);
}

void TestEngine::rejectedDates_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << u"   "_qs;
    QTest::newRow("letters") << u"abc"_qs;
    QTest::newRow("31 April") << u"31/04/1980"_qs;
    // 1900 is not a leap year: it divides by 100 but not by 400.
    QTest::newRow("29 Feb 1900") << u"29/02/1900"_qs;
    QTest::newRow("day 0") << u"0/3/1980"_qs;
    QTest::newRow("month 0") << u"5/0/1980"_qs;
    QTest::newRow("month 13") << u"5/13/1980"_qs;
    QTest::newRow("no year") << u"05/03"_qs;
    // Years run from 1000; 0999 and the three-digit 980 are both refused.
    QTest::newRow("year before 1000") << u"05/03/0999"_qs;
    QTest::newRow("five-digit year") << u"05/03/10000"_qs;
    QTest::newRow("three-digit year") << u"05/03/980"_qs;
    QTest::newRow("trailing text") << u"05/03/1980 x"_qs;
    QTest::newRow("time") << u"05/03/1980 10:30"_qs;
    QTest::newRow("mixed separators") << u"05/03-1980"_qs;
    QTest::newRow("unknown month") << u"5 mrz 1980"_qs;
    QTest::newRow("english month") << u"5 march 1980"_qs;
    QTest::newRow("three-digit day") << u"005/03/1980"_qs;
    // A four-digit first part is read as ISO only with dashes; with slashes it is refused.
    QTest::newRow("iso with slashes") << u"1980/03/05"_qs;
    QTest::newRow("double separator") << u"05//03/1980"_qs;
    QTest::newRow("leading sign") << u"-5/3/1980"_qs;
    // Only ASCII digits count; Arabic-Indic digits are refused.
    QTest::newRow("arabic-indic digits") << u"٠٥/٠٣/١٩٨٠"_qs;
    // Month 31 does not exist, so a US-style, month-first date is never read.
    QTest::newRow("month first US style impossible") << u"12/31/1980"_qs;
    QTest::newRow("tomorrow") << u"13/12/2026"_qs;
    // 26 reads as 2026, and 31 December 2026 is after kToday, so the date is refused rather than
    // moved back to 1926.
    QTest::newRow("later this year, two digits") << u"31/12/26"_qs;
    QTest::newRow("year 9999") << u"31/12/9999"_qs;
    QTest::newRow("dot after the day, Italian") << u"15. ott 1930"_qs;
    QTest::newRow("ordinal sign with numbers") << u"1°/5/1930"_qs;
    // Only a midnight time is allowed, so 00:01 is refused like 10:30.
    QTest::newRow("time not midnight") << u"15/03/1980 00:01"_qs;
    QTest::newRow("midnight alone") << u"00:00"_qs;
    QTest::newRow("fraction without seconds") << u"15/03/1980 00:00.000"_qs;
    QTest::newRow("midnight after a blank and T") << u"15/03/1980 T00:00"_qs;
    QTest::newRow("three-digit hour") << u"15/03/1980 000:00"_qs;
    QTest::newRow("midnight, no separator") << u"15/03/198000:00"_qs;
    QTest::newRow("ordinal of three digits") << u"100° maggio 1930"_qs;
    QTest::newRow("ordinal sign before a digit") << u"1° 5 1930"_qs;
    QTest::newRow("eight digits, no such day") << u"31021980"_qs;
    // Read day first, 19800315 would be day 19 of month 80.
    QTest::newRow("eight digits, year first") << u"19800315"_qs;
    QTest::newRow("eight digits in the future") << u"13122026"_qs;
    QTest::newRow("seven digits") << u"1531980"_qs;
    QTest::newRow("nine digits") << u"150319800"_qs;
}

void TestEngine::rejectedDates() {
    QFETCH(QString, text);
    QVERIFY(!engine::readDate(text, kToday).has_value());
}

// Digits between two "/", "-" or "." take a shorter way than the other forms; with blanks
// around the separators the same digits go the general way, and must read the same.
// The arithmetic that reads and writes a row's date gives QDate's own days, months and leap
// years: every day of the years 1-9999, and nothing beyond them.
void TestEngine::dayCountAsTheCalendar() {
    // The lengths of all 119,988 months of the years 1 to 9999 must match QDate's.
    for (int year = 1; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month)
            QCOMPARE(engine::daysInMonth(year, month), QDate(year, month, 1).daysInMonth());
    // The Julian day numbers of 1 January of year 1 and of 31 December 9999 bound the walk.
    const qint64 first = QDate(1, 1, 1).toJulianDay();
    const qint64 last = QDate(9999, 12, 31).toJulianDay();
    // Each of about 3.65 million days must split into QDate's year, month and day, and join back
    // into the same Julian day.
    for (qint64 julian = first; julian <= last; ++julian) {
        const QDate date = QDate::fromJulianDay(julian);
        int year = 0, month = 0, day = 0;
        if (!engine::dateParts(julian, year, month, day) ||
            engine::julianDay(year, month, day) != julian || year != date.year() ||
            month != date.month() || day != date.day())
            QFAIL(qPrintable(date.toString(Qt::ISODate)));
    }
    // Written as QDate writes it, within the years of four digits and outside them.
    for (qint64 julian = first; julian <= last; julian += 7) {
        // dayText is checked on every seventh day only, some 522,000 dates, each against QDate's
        // dd/MM/yyyy.
        const QDate date = QDate::fromJulianDay(julian);
        if (engine::dayText(date) != date.toString(u"dd/MM/yyyy"_qs))
            QFAIL(qPrintable(date.toString(Qt::ISODate)));
    }
    // The edges: year 999, the last of three digits, then 1000 and 9999, and a null QDate.
    for (const QDate date : {QDate(999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate()})
        QCOMPARE(engine::dayText(date), date.toString(u"dd/MM/yyyy"_qs));
    int year = 0, month = 0, day = 0;
    // One day before year 1, one day after 9999, and the Julian day of a null QDate must all be
    // refused.
    QVERIFY(!engine::dateParts(first - 1, year, month, day));
    QVERIFY(!engine::dateParts(last + 1, year, month, day));
    QVERIFY(!engine::dateParts(QDate().toJulianDay(), year, month, day));
}

void TestEngine::numericDatesAsTheGeneralReading() {
    // Years from one to five digits, including ones the reader refuses, so the two paths are
    // compared on refusals too.
    const QStringList years = {u"0"_qs,    u"00"_qs,   u"26"_qs,   u"27"_qs,   u"99"_qs,
                               u"980"_qs,  u"0999"_qs, u"1000"_qs, u"1900"_qs, u"1984"_qs,
                               u"2000"_qs, u"2026"_qs, u"9999"_qs, u"10000"_qs};
    int read = 0;
    // 33 days times 14 months times 14 years times 3 separators times 3 widths: 58,212 pairs of
    // texts.
    for (int day = 0; day <= 32; ++day) {
        for (int month = 0; month <= 13; ++month) {
            for (const QString &year : years) {
                for (const QChar separator : {u'/', u'-', u'.'}) {
                    for (const int width : {1, 2, 3}) {
                        // Zero-padded to the width: day 5 with width 3 gives 005, which the reader
                        // refuses as a three-digit day.
                        const QString dd = u"%1"_qs.arg(day, width, 10, QChar(u'0'));
                        const QString mm = u"%1"_qs.arg(month, width, 10, QChar(u'0'));
                        const QString fast = dd + separator + mm + separator + year;
                        // The same parts with a blank on each side of every separator, as in 05 /
                        // 03 / 1980.
                        const QString general =
                            dd + u' ' + separator + u' ' + mm + u' ' + separator + u' ' + year;
                        const auto a = engine::readDate(fast, kToday);
                        // The two results must agree, whether a date or a refusal.
                        QVERIFY2(a == engine::readDate(general, kToday), qPrintable(fast));
                        read += a.has_value();
                    }
                }
            }
        }
    }
    // Without this check, two readings that refused everything would still pass.
    QVERIFY(read > 0);
}

void TestEngine::readingIgnoresLocale() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto read = engine::readDate(u"05/03/1980", kToday);
    // The default locale is restored before the checks, since a failed QVERIFY leaves the function
    // at once and would leave English in place for the tests that follow.
    QLocale::setDefault(saved);
    QVERIFY(read.has_value());
    QCOMPARE(*read, d(5, 3, 1980));
}

// German and English month names are read where the program speaks those languages; the
// Italian reading stays as it is in every language.
void TestEngine::monthNamesOfTheLanguage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("language");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    // A default QDate is invalid; it marks the rows whose text must be refused.
    const QDate none;
    const int it = QLocale::Italian, de = QLocale::German, en = QLocale::English;
    QTest::newRow("de: day with a dot") << u"15. März 1980"_qs << de << d(15, 3, 1980);
    QTest::newRow("de: capitals") << u"1 MAI 1990"_qs << de << d(1, 5, 1990);
    QTest::newRow("de: abbreviated with dots, short year")
        << u"15. Okt. 80"_qs << de << d(15, 10, 1980);
    QTest::newRow("de: South Tyrol's January") << u"3 Jänner 1980"_qs << de << d(3, 1, 1980);
    QTest::newRow("de: März without umlaut") << u"15. Maerz 1980"_qs << de << d(15, 3, 1980);
    QTest::newRow("de: Mrz") << u"15 Mrz 1980"_qs << de << d(15, 3, 1980);
    QTest::newRow("de: Dez") << u"24.Dez.1999"_qs << de << d(24, 12, 1999);
    QTest::newRow("de: Italian names still read") << u"15. marzo 1980"_qs << de << d(15, 3, 1980);
    QTest::newRow("de: English names not") << u"15 March 1980"_qs << de << none;
    QTest::newRow("de: in the future") << u"1. Januar 2027"_qs << de << none;
    // In German a dot after the day is allowed, but numbers still need one separator throughout,
    // so 15. 3 1980 is refused.
    QTest::newRow("de: numbers keep one separator") << u"15. 3 1980"_qs << de << none;
    QTest::newRow("en: day month year") << u"15 March 1980"_qs << en << d(15, 3, 1980);
    QTest::newRow("en: abbreviation with a dot") << u"15 Oct. 1980"_qs << en << d(15, 10, 1980);
    QTest::newRow("en: Sept") << u"9 Sept 1975"_qs << en << d(9, 9, 1975);
    QTest::newRow("en: dashes") << u"1-may-90"_qs << en << d(1, 5, 1990);
    QTest::newRow("en: German names not") << u"15 März 1980"_qs << en << none;
    QTest::newRow("it: German name not read") << u"15. März 1980"_qs << it << none;
    QTest::newRow("it: English name not read") << u"15 March 1980"_qs << it << none;
    // The dot after the day belongs to German; in Italian it is refused, even with an Italian
    // month.
    QTest::newRow("it: no dot after the day") << u"5. marzo 1980"_qs << it << none;
    QTest::newRow("it: mar is March") << u"15 mar 1980"_qs << it << d(15, 3, 1980);
    // The Italian forms in every language.
    QTest::newRow("de: Italian abbreviation with a dot")
        << u"15 ott. 1930"_qs << de << d(15, 10, 1930);
    QTest::newRow("en: Italian abbreviation with a dot")
        << u"15 ott. 1930"_qs << en << d(15, 10, 1930);
    QTest::newRow("de: first of May") << u"1° maggio 1930"_qs << de << d(1, 5, 1930);
    QTest::newRow("en: first of May") << u"1° May 1930"_qs << en << d(1, 5, 1930);
    QTest::newRow("de: date-time") << u"15.03.1980 00:00"_qs << de << d(15, 3, 1980);
    QTest::newRow("en: date-time") << u"15/03/1980 00:00"_qs << en << d(15, 3, 1980);
    QTest::newRow("de: eight digits") << u"15031980"_qs << de << d(15, 3, 1980);
    QTest::newRow("en: eight digits") << u"15031980"_qs << en << d(15, 3, 1980);
}
void TestEngine::monthNamesOfTheLanguage() {
    QFETCH(QString, text);
    QFETCH(int, language);
    QFETCH(QDate, date);
    const auto read = engine::readDate(text, kToday, QLocale::Language(language));
    // value_or turns a refusal into the invalid QDate of the none rows, so one comparison covers
    // both kinds of row.
    QCOMPARE(read.value_or(QDate()), date);
}

void TestEngine::transliteratedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("codeLetters"); // as surname, through CalcoloCodFis
    QTest::newRow("grave accent") << u"Noè"_qs << u"NOE"_qs << u"NOE"_qs;
    // Müller becomes MUELLER; as a surname, its consonants M L L give MLL.
    QTest::newRow("umlaut") << u"Müller"_qs << u"MUELLER"_qs << u"MLL"_qs;
    QTest::newRow("final accent") << u"Nicolò"_qs << u"NICOLO"_qs << u"NCL"_qs;
    QTest::newRow("diaeresis") << u"Zoë"_qs << u"ZOE"_qs << u"ZOE"_qs;
    QTest::newRow("sharp s") << u"Strauß"_qs << u"STRAUSS"_qs << u"STR"_qs;
    // Blanks are dropped and each ligature becomes two letters: Œ gives OE, Æ gives AE.
    QTest::newRow("ligatures") << u"Cœur Æsa"_qs << u"COEURAESA"_qs << u"CRS"_qs;
    QTest::newRow("caron and cedilla") << u"Čaşçić Žiško"_qs << u"CASCICZISKO"_qs << u"CSC"_qs;
    QTest::newRow("decomposition fallback") << u"Núñez Åse"_qs << u"NUNEZASE"_qs << u"NNZ"_qs;
    QTest::newRow("combining accent typed apart") << u"Noe\u0300"_qs << u"NOE"_qs << u"NOE"_qs;
    QTest::newRow("apostrophe and blanks dropped") << u"D'Avenzo "_qs << u"DAVENZO"_qs << u"DVN"_qs;
    // Beyond the 64 letters a name's letters are kept on the stack: the rest follows in order.
    QTest::newRow("longer than the room")
        << QString(63, u'a') + u"ÄbÆ"_qs << QString(63, u'A') + u"AEBAE"_qs << u"BAA"_qs;
    // Latin letters that no decomposition brings to A-Z.
    QTest::newRow("stroke: L") << u"Łukasz"_qs << u"LUKASZ"_qs << u"LKS"_qs;
    QTest::newRow("stroke: O") << u"Søren Ødegård"_qs << u"SORENODEGARD"_qs << u"SRN"_qs;
    QTest::newRow("stroke: D, and eth") << u"Đorđević Ðan"_qs << u"DORDEVICDAN"_qs << u"DRD"_qs;
    QTest::newRow("stroke: H") << u"Ħaġar"_qs << u"HAGAR"_qs << u"HGR"_qs;
    QTest::newRow("thorn") << u"Þórsdóttir"_qs << u"THORSDOTTIR"_qs << u"THR"_qs;
    QTest::newRow("dotless i") << u"Yıldız"_qs << u"YILDIZ"_qs << u"YLD"_qs;
    QTest::newRow("stroke T, eng, middle dot") << u"Ŧaŋa Ŀl"_qs << u"TANALL"_qs << u"TNL"_qs;
    QTest::newRow("ligatures ij, dz, fi") << u"Ĳsǆeﬁ"_qs << u"IJSDZEFI"_qs << u"JSD"_qs;
    // ĸ becomes K; with one consonant and one vowel, the surname letters are K, A, X.
    QTest::newRow("kra") << u"ĸa"_qs << u"KA"_qs << u"KAX"_qs;
    QTest::newRow("hooks of African alphabets") << u"Ɓaƙo Ɗiƴa"_qs << u"BAKODIYA"_qs << u"BKD"_qs;
    // Ǿ and ǽ give O and AE; the surname consonants L and R come first, then the first vowel O:
    // LRO.
    QTest::newRow("a table letter with an accent") << u"Ǿlǽr"_qs << u"OLAER"_qs << u"LRO"_qs;
    QTest::newRow("no letters: digits") << u"123"_qs << QString() << u"XXX"_qs;
    QTest::newRow("no letters: other script") << u"王"_qs << QString() << u"XXX"_qs;
    QTest::newRow("no letters: apostrophe") << u"'"_qs << QString() << u"XXX"_qs;
}

void TestEngine::transliteratedNames() {
    QFETCH(QString, typed);
    QFETCH(QString, letters);
    QFETCH(QString, codeLetters);
    const QString read = engine::transliterateName(typed);
    QCOMPARE(read, letters);
    // The transliterated text is used as a surname, and only its three letters are compared.
    QCOMPARE(CalcoloCodFis(read, u"A"_qs, d(1, 1, 1980), u"M"_qs, u"H501"_qs).left(3), codeLetters);
}

// A letter without an A-Z form is named, so that the name is refused rather than read without it.
void TestEngine::lettersWithoutLatinForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("letter"); // empty: every letter has a form
    QTest::newRow("Latin with accents and strokes") << u"Łukasz Müller-Noè"_qs << QString();
    // Apostrophes, commas, digits, dots and a combining accent are not letters, so none of them is
    // reported.
    QTest::newRow("signs and marks") << u"D'Avenzo, Noe\u0300 1."_qs << QString();
    QTest::newRow("Cyrillic") << u"Иван"_qs << u"И"_qs;
    QTest::newRow("Greek among Latin") << u"Nikos Σ"_qs << u"Σ"_qs;
    QTest::newRow("Chinese after Latin") << u"Marco 王"_qs << u"王"_qs;
    // Ə is a Latin letter but has no A-Z form here, so it is reported.
    QTest::newRow("Latin letter outside the table") << u"Əliyev"_qs << u"Ə"_qs;
}

void TestEngine::lettersWithoutLatinForm() {
    QFETCH(QString, typed);
    QFETCH(QString, letter);
    const std::optional<QChar> found = engine::letterWithoutLatinForm(typed);
    // When no such letter is found, the result compares as an empty string, which matches the rows
    // where every letter has a form.
    QCOMPARE(found ? QString(*found) : QString(), letter);
}

// The Italian grave accents and apostrophes are in the register's name-key table.
void TestEngine::foldedPlaceNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folded");
    QTest::newRow("acute and circumflex") << u"péâ"_qs << u"PEA"_qs;
    QTest::newRow("umlaut and sharp s") << u"Müßö"_qs << u"MUESSOE"_qs;
    QTest::newRow("caron cedilla") << u"ČçšŽ"_qs << u"CCSZ"_qs;
    // Unlike placeNameWords, folding keeps the blanks where they stand and only upper-cases the
    // letters around them.
    QTest::newRow("blanks kept") << u" a  b "_qs << u" A  B "_qs;
}

void TestEngine::foldedPlaceNames() {
    QFETCH(QString, typed);
    QFETCH(QString, folded);
    QCOMPARE(engine::foldPlaceName(typed), folded);
}

// The form under which the register's names are compared.
void TestEngine::placeNameWords_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    // A final vowel with a grave accent becomes the plain vowel followed by an apostrophe, the
    // register's spelling.
    QTest::newRow("grave") << u"Forlì"_qs << u"FORLI'"_qs;
    QTest::newRow("capital grave") << u"CANTÙ"_qs << u"CANTU'"_qs;
    // An acute accent just becomes the plain vowel, with no apostrophe.
    QTest::newRow("acute: the plain vowel") << u"perché"_qs << u"PERCHE"_qs;
    QTest::newRow("umlaut") << u"Sankt Löwen"_qs << u"SANKT LOEWEN"_qs;
    QTest::newRow("backtick") << u"Forli`"_qs << u"FORLI'"_qs;
    QTest::newRow("typographic apostrophe") << u"Sant’Angelo"_qs << u"SANT'ANGELO"_qs;
    QTest::newRow("combining accent") << u"Forli\u0300"_qs << u"FORLI'"_qs;
    QTest::newRow("blanks trimmed and collapsed")
        << u"  san \t donà   di piave "_qs << u"SAN DONA' DI PIAVE"_qs;
    // A name already in the register's form comes back unchanged.
    QTest::newRow("register spelling unchanged") << u"FORLI' (CB)"_qs << u"FORLI' (CB)"_qs;
}

void TestEngine::placeNameWords() {
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(engine::placeNameWords(typed), key);
}

// The keys names are looked up by: built as a string, or in place (the batch's way), alike.
void TestEngine::placeNameKeys_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loose");
    // The loose key drops the apostrophe after a final accented vowel, so FORLI' becomes FORLI; an
    // elision apostrophe, as in SANT'ANGELO, stays.
    QTest::newRow("final grave") << u"forlì"_qs << u"FORLI'"_qs << u"FORLI"_qs;
    QTest::newRow("final accent typed") << u"Forli'"_qs << u"FORLI'"_qs << u"FORLI"_qs;
    QTest::newRow("accent inside a word") << u"Verrès"_qs << u"VERRES"_qs << u"VERRES"_qs;
    QTest::newRow("register accent inside a word") << u"VERRE'S"_qs << u"VERRES"_qs << u"VERRES"_qs;
    QTest::newRow("elision kept") << u"Sant'Angelo"_qs << u"SANT'ANGELO"_qs << u"SANT'ANGELO"_qs;
    QTest::newRow("backtick elision")
        << u"cortina d`ampezzo"_qs << u"CORTINA D'AMPEZZO"_qs << u"CORTINA D'AMPEZZO"_qs;
    QTest::newRow("blanks") << u" \tsan  dona'\t di piave "_qs << u"SAN DONA' DI PIAVE"_qs
                            << u"SAN DONA DI PIAVE"_qs;
    // Before a digit the apostrophe goes the way of a final accent: the key is E'1, the loose key
    // E1.
    QTest::newRow("accent before a digit") << u"e'1"_qs << u"E'1"_qs << u"E1"_qs;
    QTest::newRow("apostrophe alone") << u"'"_qs << u"'"_qs << u"'"_qs;
    QTest::newRow("slash") << u"Bolzano/Bozen"_qs << u"BOLZANO/BOZEN"_qs << u"BOLZANO/BOZEN"_qs;
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("umlaut") << u"Sankt Löwen"_qs << u"SANKT LOEWEN"_qs << u"SANKT LOEWEN"_qs;
    QTest::newRow("combining accent") << u"Forli\u0300"_qs << u"FORLI'"_qs << u"FORLI"_qs;
    QTest::newRow("non-breaking blank")
        << u"Forlì\u00A0del Sannio"_qs << u"FORLI' DEL SANNIO"_qs << u"FORLI DEL SANNIO"_qs;
    // Ł has no folded form here and stays as typed, while à becomes A'.
    QTest::newRow("letter kept as typed") << u"Łà"_qs << u"ŁA'"_qs << u"ŁA"_qs;
    const QString longName = QString(70, u'a') + u"'"_qs;
    // 70 letters and an apostrophe: both keys must come out whole at that length.
    QTest::newRow("longer than the buffer")
        << longName << QString(70, u'A') + u"'"_qs << QString(70, u'A');
}

void TestEngine::placeNameKeys() {
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, loose);
    QCOMPARE(engine::placeNameKey(typed), key);
    QCOMPARE(engine::loosePlaceNameKey(typed), loose);
    engine::PlaceKey inPlace;
    // Filling the key beforehand checks that placeNameKey replaces what was in it rather than
    // appending to it.
    inPlace.append(u'X'); // what a previous look-up left
    engine::placeNameKey(typed, inPlace);
    // Views the key's contents as a QString so that it can be compared.
    const auto text = [](const engine::PlaceKey &k) {
        return QString(reinterpret_cast<const QChar *>(k.constData()), k.size());
    };
    QCOMPARE(text(inPlace), key);
    // Loosened in place, the same key must equal the loose key built as a string.
    engine::loosenPlaceNameKey(inPlace);
    QCOMPARE(text(inPlace), loose);
}

// The key built on the stack for a name of ASCII or Latin-1 characters is the general one,
// whatever the character and whatever stands beside it (a vowel before, a letter after, blanks).
void TestEngine::stackPlaceNameKeysAsTheGeneral() {
    // The two typographic quotes plus every code from 0 to 255: 258 characters.
    std::vector<char16_t> characters = {u'\u2018', u'\u2019'};
    for (char16_t c = 0; c <= 0xFF; ++c)
        characters.push_back(c);
    const auto text = [](const engine::PlaceKey &k) {
        return QString(reinterpret_cast<const QChar *>(k.constData()), k.size());
    };
    for (const char16_t c : characters) {
        const QString one(QChar{c});
        // Each character in nine settings: alone, after a vowel, before a letter, between letters,
        // after a final accent, before 's, doubled, among blanks of both kinds, and inside
        // Forlì...del: 2,322 names in all.
        for (const QString &typed :
             {one, u"a"_qs + one, one + u"b"_qs, u"e"_qs + one + u"s"_qs, u"E'"_qs + one,
              one + u"'s"_qs, u"o"_qs + one + one + u"x"_qs, u" \u00A0"_qs + one + u" \t"_qs + one,
              u"Forl\u00EC"_qs + one + u"del"_qs}) {
            // A fresh key each time: built in place, then loosened in place, each compared with
            // its string form.
            engine::PlaceKey key;
            engine::placeNameKey(typed, key);
            QCOMPARE(text(key), engine::placeNameKey(typed));
            engine::loosenPlaceNameKey(key);
            QCOMPARE(text(key), engine::loosePlaceNameKey(typed));
        }
    }
}

void TestEngine::analyse_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QList<int>>("omocode");
    QTest::addColumn<QString>("base");
    const QStringList none;
    // A plain valid code has no problems, no omocode positions and no base code.
    QTest::newRow("valid") << u"PVRGFR75P07H501A"_qs << none << QList<int>() << QString();
    QTest::newRow("lower case, blanks around")
        << u" pvrgfr75p07h501a "_qs << none << QList<int>() << QString();
    QTest::newRow("woman") << u"LOXDIA84C41H501N"_qs << none << QList<int>() << QString();
    // With 15 characters, the only problem listed is the length.
    QTest::newRow("too short") << u"PVRGFR75P07H501"_qs
                               << QStringList{u"lunghezza 15 invece di 16 caratteri"_qs}
                               << QList<int>() << QString();
    QTest::newRow("wrong check letter")
        << u"PVRGFR75P07H501B"_qs
        << QStringList{u"carattere di controllo 'B' errato: dovrebbe essere 'A'"_qs} << QList<int>()
        << QString();
    // Positions count from 1: X is the 7th character, where the first digit of the year goes, and
    // X is not one of the letters that stand for digits.
    QTest::newRow("letter where a digit belongs")
        << u"RSSMRAX0A01H501A"_qs << QStringList{u"posizione 7: lettera 'X' dove va una cifra"_qs}
        << QList<int>() << QString();
    QTest::newRow("digit where a letter belongs")
        << u"RSSMR180A01H501V"_qs << QStringList{u"posizione 6: cifra '1' dove va una lettera"_qs}
        << QList<int>() << QString();
    QTest::newRow("month letter")
        << u"RSSMRA80F01F205J"_qs
        << QStringList{u"posizione 9: 'F' non è una lettera di mese (ABCDEHLMPRST)"_qs}
        << QList<int>() << QString();
    // A man's day runs from 01 to 31 and a woman's from 41 to 71; 32 and 00 fall in neither range.
    QTest::newRow("day 32")
        << u"RSSMRA80A32F205F"_qs
        << QStringList{u"posizioni 10-11: giorno 32 non valido (01-31 per un uomo, 41-71 per "
                       u"una donna)"_qs}
        << QList<int>() << QString();
    QTest::newRow("day 00")
        << u"RSSMRA80A00F205Y"_qs
        << QStringList{u"posizioni 10-11: giorno 00 non valido (01-31 per un uomo, 41-71 per "
                       u"una donna)"_qs}
        << QList<int>() << QString();
    QTest::newRow("31 April") << u"RSSMRA80D31F205G"_qs
                              << QStringList{u"posizioni 10-11: il giorno 31 aprile non esiste"_qs}
                              << QList<int>() << QString();
    QTest::newRow("29 February of a leap year")
        << u"RSSMRA76B29F205X"_qs << none << QList<int>() << QString();
    // A year ending in 00 is accepted with 29 February; birthDate below reads it as 2000.
    QTest::newRow("29 February of year 00")
        << u"RSSMRA00B29F205B"_qs << none << QList<int>() << QString();
    // No year ending in 75 is a leap year, so 29 February is refused.
    QTest::newRow("29 February of a common year")
        << u"RSSMRA75B29F205W"_qs
        << QStringList{u"posizioni 10-11: il giorno 29 febbraio non esiste in un anno che "
                       u"termina per 75"_qs}
        << QList<int>() << QString();
    QTest::newRow("stray character")
        << u"PVRGFR75P07H5#1A"_qs << QStringList{u"posizione 14: carattere '#' non ammesso"_qs}
        << QList<int>() << QString();
    // The last digit, 1, is written as M, and the check letter S is computed on the code as
    // written; the base restores H501 with its own letter A.
    QTest::newRow("omocode, last digit")
        << u"PVRGFR75P07H50MS"_qs << none << QList<int>{15} << u"PVRGFR75P07H501A"_qs;
    QTest::newRow("omocode, two digits")
        << u"PVRGFR75P07H5LMD"_qs << none << QList<int>{14, 15} << u"PVRGFR75P07H501A"_qs;
    // All seven digit positions, 7-8, 10-11 and 13-15, carry letters.
    QTest::newRow("omocode, every digit")
        << u"PVRGFRTRPLTHRLMP"_qs << none << QList<int>{7, 8, 10, 11, 13, 14, 15}
        << u"PVRGFR75P07H501A"_qs;
    // A substituted code must carry its own check letter; with the base's A it is refused, and no
    // base code is given.
    QTest::newRow("omocode with the base's check letter")
        << u"PVRGFR75P07H50MA"_qs
        << QStringList{u"carattere di controllo 'A' errato: dovrebbe essere 'S'"_qs}
        << QList<int>{15} << QString();
}

void TestEngine::analyse() {
    QFETCH(QString, code);
    QFETCH(QStringList, problems);
    QFETCH(QList<int>, omocode);
    QFETCH(QString, base);
    const engine::CodeAnalysis analysis = engine::analyseCode(code);
    QCOMPARE(analysis.problems, problems);
    // The positions are copied into a QList so that they compare with the row whatever container
    // the analysis keeps them in.
    QCOMPARE(QList<int>(analysis.omocodePositions.begin(), analysis.omocodePositions.end()),
             omocode);
    QCOMPARE(analysis.baseCode, base);
    // valid() must agree with the list of problems being empty.
    QCOMPARE(analysis.valid(), problems.isEmpty());
}

void TestEngine::birthDate_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("date");
    // Each row brings its own today, 15 June 2026, except the row that tests today itself.
    const QDate today(2026, 6, 15);
    QTest::newRow("last century") << u"PVRGFR75P07H501A"_qs << today << QDate(1975, 9, 7);
    QTest::newRow("this century, past") << u"RSSMRA26B01H501L"_qs << today << QDate(2026, 2, 1);
    // 26T01 is 1 December; 1 December 2026 would be after 15 June 2026, so the code is read as
    // 1926.
    QTest::newRow("this century would be future")
        << u"RSSMRA26T01H501Z"_qs << today << QDate(1926, 12, 1);
    // On 1 December 2026 the same code reads 2026: a birth on today's date is not in the future.
    QTest::newRow("today itself") << u"RSSMRA26T01H501Z"_qs << QDate(2026, 12, 1)
                                  << QDate(2026, 12, 1);
    QTest::newRow("woman") << u"LOXDIA84C41H501N"_qs << today << QDate(1984, 3, 1);
    QTest::newRow("29 February 2000") << u"RSSMRA00B29F205B"_qs << today << QDate(2000, 2, 29);
    // With every digit replaced by a letter, the code still gives the base code's date, 7
    // September 1975.
    QTest::newRow("all digits omocoded") << u"PVRGFRTRPLTHRLMP"_qs << today << QDate(1975, 9, 7);
}

void TestEngine::birthDate() {
    QFETCH(QString, code);
    QFETCH(QDate, today);
    QFETCH(QDate, date);
    QCOMPARE(engine::birthDate(engine::analyseCode(code), today), date);
}

int main(int argc, char **argv) {
    // The application object exists before any test class is built and stays for the whole run.
    QCoreApplication app(argc, argv);
    return testing::runTests<TestEngine>(argc, argv);
}
#include "test_engine.moc"
