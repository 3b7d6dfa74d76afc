/*
 * Tests the person rules against the shipped municipal register: a table of whole cases through
 * compute, resolution without a date, the candidates offered for typed text, a sweep of every
 * archive record, and a round trip of every ambiguity question's forms. Every test reads the one
 * register from shipped() and measures days against the fixed kToday, so results that depend on
 * today stay the same from run to run. cases switches the message language for each row, and a
 * scope guard puts Italian back afterwards so later tests compare Italian texts.
 */
#include "test_birth_date_place.h"

#include "person_cases.h"

#include "app/language.h"
#include "person/person_rules.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace {

// Built once on first call as a function-local static and shared by every test; the file path
// comes from the build definition QUENDRA_SHIPPED_REGISTER.
const municipality::MunicipalityList &shipped() {
    static const municipality::MunicipalityList list =
        municipality::MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    return list;
}

// Fixed today: passed to compute and used as the upper bound of every day the sweeps probe.
const QDate kToday(2026, 12, 12);

// Maps the row's language code to a QLocale language: "de" gives German, "en" gives English, and
// any other code, empty included, gives Italian.
QLocale::Language languageOf(const QString &code) {
    return code == u"de" ? QLocale::German : code == u"en" ? QLocale::English : QLocale::Italian;
}

} // namespace

void TestBirthDatePlace::cases_data() {
    testing::addPersonCases();
}

void TestBirthDatePlace::cases() {
    QFETCH(QStringList, entries);
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, notice);
    QFETCH(QString, message);
    // The messages and notices in the language the row speaks.
    QVERIFY(app::useLanguage(*app::languageFromCode(language)));
    // Runs when the function exits, also when a failed QCOMPARE returns early, so no row or later
    // test inherits the row's language.
    const auto italianAgain = qScopeGuard([] { app::useLanguage(app::Language::Italian); });
    // The five entries travel with the locale language of the row, and the check stops at the
    // first problem.
    const person::Outcome outcome = person::compute(
        {entries[0], entries[1], entries[2], entries[3], entries[4], languageOf(language)},
        shipped(), kToday, person::Checks::StopAtFirst);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.notices().join(u'\n'), notice);
    // Only the first problem's message is compared; a row without problems expects an empty
    // message.
    QCOMPARE(outcome.problems.empty() ? QString() : outcome.problems.front().message, message);
    // The birthplace sits at characters 11 to 14 of the code, e.g. "PVRGFR75P07H501A".mid(11, 4)
    // gives "H501", so it must match the resolved birthplace.
    if (!code.isEmpty())
        QCOMPARE(outcome.birthplace.code, code.mid(11, 4));
}

// Without a birth date (it could not be read) the name is today's place; the date's own
// message is the one reported.
void TestBirthDatePlace::withoutDate() {
    const person::Birthplace place =
        person::resolveBirthplace(u"montalcino"_qs, std::nullopt, shipped());
    QCOMPARE(place.code, u"M378"_qs);
    // "31/02/1980" is no date; even with ReportAll, the bad date must be the only problem
    // reported.
    const person::Outcome outcome =
        person::compute({u"Rossi"_qs, u"Mario"_qs, u"31/02/1980"_qs, u"M"_qs, u"Valsamoggia"_qs},
                        shipped(), kToday, person::Checks::ReportAll);
    QCOMPARE(outcome.problems.size(), std::size_t(1));
    QCOMPARE(outcome.problems.front().message, person::kBadDate);
}

void TestBirthDatePlace::candidates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");       // empty: today's names
    QTest::addColumn<QStringList>("places"); // "text=code" of each candidate, in order

    // In 1980 two places are named CASTRO, so each carries its province; the next row, in 1970,
    // shows a single CASTRO written bare.
    QTest::newRow("homonyms and a longer name")
        << u"castro"_qs << u"1980-03-15"_qs
        << QStringList{u"CASTRO (BG)=C337"_qs, u"CASTRO (LE)=M261"_qs,
                       u"CASTRO DEI VOLSCI=C338"_qs};
    QTest::newRow("before the second place of that name")
        << u"castro"_qs << u"1970-03-15"_qs
        << QStringList{u"CASTRO=C337"_qs, u"CASTRO DEI VOLSCI=C338"_qs};
    QTest::newRow("the whole start of two names")
        << u"Castel San Pietro"_qs << u"1980-03-15"_qs
        << QStringList{u"CASTEL SAN PIETRO ROMANO=C266"_qs, u"CASTEL SAN PIETRO TERME=C265"_qs};
    QTest::newRow("the names of that day") << u"castel san pietro"_qs << u"1920-03-15"_qs
                                           << QStringList{u"CASTEL SAN PIETRO DELL'EMILIA=C265"_qs,
                                                          u"CASTEL SAN PIETRO MONFERRATO=C264"_qs,
                                                          u"CASTEL SAN PIETRO ROMANO=C266"_qs};
    QTest::newRow("one Samone in 1944")
        << u"samone"_qs << u"1944-05-24"_qs << QStringList{u"SAMONE=H753"_qs};
    // The same code G416 is written with PS on this day and with PU in today's names on the next
    // row: the province shown follows the day.
    QTest::newRow("province of the day")
        << u"peglio"_qs << u"1980-03-15"_qs
        << QStringList{u"PEGLIO (CO)=G415"_qs, u"PEGLIO (PS)=G416"_qs};
    QTest::newRow("today's names without a date")
        << u"peglio"_qs << QString() << QStringList{u"PEGLIO (CO)=G415"_qs, u"PEGLIO (PU)=G416"_qs};
    QTest::newRow("an open bracket") << u"livo ("_qs << u"1980-03-15"_qs
                                     << QStringList{u"LIVO (CO)=E623"_qs, u"LIVO (TN)=E624"_qs};
    QTest::newRow("the start of a province")
        << u"livo (t"_qs << u"1980-03-15"_qs << QStringList{u"LIVO (TN)=E624"_qs};
    // Matching needs whole words, so "pie" cut short finds nothing.
    QTest::newRow("a word cut short is no whole start")
        << u"castel san pie"_qs << u"1980-03-15"_qs << QStringList{};
    QTest::newRow("a final accent left out") << u"san dona di piave"_qs << u"1980-03-15"_qs
                                             << QStringList{u"SAN DONA' DI PIAVE=H823"_qs};
    // A cadastral code is no candidate, though resolveBirthplace accepts codes.
    QTest::newRow("a cadastral code") << u"h501"_qs << u"1980-03-15"_qs << QStringList{};
    QTest::newRow("blanks") << u"  "_qs << u"1980-03-15"_qs << QStringList{};
}

// Every place offered is named alone by the text the list would write.
void TestBirthDatePlace::candidates() {
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(QStringList, places);
    // An empty date column becomes nullopt, meaning today's names; any other value is read as an
    // ISO date.
    const std::optional<QDate> day =
        date.isEmpty() ? std::nullopt : std::optional(QDate::fromString(date, Qt::ISODate));
    QStringList found;
    for (const person::Candidate &c : person::birthplaceCandidates(typed, day, shipped())) {
        found << c.text + u'=' + c.code;
        // Each candidate's text, typed back on the same day, must resolve to that same code, so
        // choosing a candidate never raises a question or picks another place.
        QCOMPARE(person::resolveBirthplace(c.text, day, shipped()).code, c.code);
    }
    QCOMPARE(found, places);
}

// Every record of the archive, by its name with and without its province of the time, on a day
// inside its period: that record's code, or a question; never another code.
void TestBirthDatePlace::archiveSweep() {
    QFile archive(QStringLiteral(QUENDRA_ARCHIVE));
    QVERIFY(archive.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(archive.readAll()).split(u'\n');
    int records = 0, asked = 0;
    QStringList wrong;
    // Starts at 1 to skip the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Every field of the archive is quoted, and no name holds a quote or a comma.
        const QStringList f = lines[i].trimmed().split(u',');
        // Lines with fewer than 15 fields, such as the empty one after a final newline, are
        // skipped.
        if (f.size() < 15)
            continue;
        // Drops the first and last character, the quotes: "\"ROMA\"" becomes "ROMA".
        const auto field = [&](int n) { return f[n].mid(1, f[n].size() - 2); };
        const QString code = field(4);
        if (code == u"ND")
            continue;
        const QDate from = QDate::fromString(field(1), Qt::ISODate);
        QDate to = QDate::fromString(field(2), Qt::ISODate);
        if (!from.isValid() || !to.isValid())
            continue;
        // Caps an end after today, so the probed day never lies beyond kToday.
        if (to > kToday)
            to = kToday;
        // Middle of the period: from 1980-01-01 to 1980-01-11 is 10 days, so the probe is
        // 1980-01-06.
        const QDate day = from.addDays(from.daysTo(to) / 2);
        const QString name = field(6);
        const QString province = field(14);
        ++records;
        // Two forms per record: the bare name and "NAME (PR)" with the province of the record.
        for (const QString &luogo : {name, name + u" ("_qs + province + u')'}) {
            const person::Birthplace place = person::resolveBirthplace(luogo, day, shipped());
            if (place.code == code)
                continue;
            // A question has no code and an error that starts with the ambiguity message filled
            // with an empty argument, i.e. its fixed prefix.
            if (place.code.isEmpty() &&
                place.error.startsWith(person::kAmbiguousBirthplace.arg(QString())))
                ++asked;
            else if (wrong.size() < 20)
                wrong << luogo + u' ' + day.toString(Qt::ISODate) + u": "_qs + code + u" -> "_qs +
                             (place.code.isEmpty() ? place.error : place.code);
            else
                wrong << QString();
        }
    }
    // The floor fails the test if the archive parsed into too few records.
    QVERIFY2(records > 19000, qPrintable(QString::number(records)));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString::number(wrong.size()) + u"\n"_qs + wrong.join(u'\n')));
    qInfo("%d records, %d forms asked which place", records, asked);
}

// Every name of the register, on the days its places began and ended (and a few others): where
// the answer is a question, each form it offers, typed back on that day, gives one place, and
// no two forms the same.
void TestBirthDatePlace::questionsRoundTrip() {
    const municipality::MunicipalityList &list = shipped();
    QSet<QString> typed;
    // A set, so a name shared by several rows is probed only once.
    for (const municipality::Municipality &row : list.rows())
        typed.insert(municipality::plainName(row));
    const QDate first(1861, 3, 17);
    const QString askPrefix = person::kAmbiguousBirthplace.arg(QString());
    int questions = 0;
    QStringList wrong;
    for (const QString &name : std::as_const(typed)) {
        // Fixed probe days, to which each matching place adds its first day, the day before, its
        // last day and the day after, where the places under a name change.
        QSet<QDate> days{first,
                         QDate(1900, 1, 1),
                         QDate(1910, 1, 1),
                         QDate(1925, 1, 1),
                         QDate(1950, 1, 1),
                         QDate(1980, 1, 1),
                         kToday};
        for (const municipality::PlaceName *place : list.namesMatching(name)) {
            // Places without a first day add no probe days.
            if (place->from.isNull())
                continue;
            days << place->from << place->from.addDays(-1);
            if (!place->to.isNull())
                days << place->to << place->to.addDays(1);
        }
        for (const QDate day : std::as_const(days)) {
            if (day < first || day > kToday)
                continue;
            const person::Birthplace asked = person::resolveBirthplace(name, day, list);
            // Only answers that are questions go on; found places and other errors are skipped.
            if (asked.found() || !asked.error.startsWith(askPrefix))
                continue;
            ++questions;
            // Forms end with ")" and names hold no ", ".
            const QStringList forms = asked.error.mid(askPrefix.size()).split(u", "_qs);
            QSet<QString> codes;
            for (const QString &form : forms) {
                const person::Birthplace answer = person::resolveBirthplace(form, day, list);
                // Each form must resolve, and to a code no earlier form of the same question gave.
                if (!answer.found() || codes.contains(answer.code))
                    wrong << name + u' ' + day.toString(Qt::ISODate) + u": "_qs + form +
                                 u" -> "_qs + (answer.found() ? answer.code : answer.error);
                // Inserted even after a fault, so a later duplicate is still caught.
                codes.insert(answer.code);
            }
        }
    }
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString::number(wrong.size()) + u"\n"_qs + wrong.mid(0, 20).join(u'\n')));
    // Fails the test if no probe raised any question, which would leave the round trip untested.
    QVERIFY(questions > 0);
    qInfo("%lld names, %d questions answered by their forms", qlonglong(typed.size()), questions);
}
