#include "test_birth_date_place.h"

#include "person/person_rules.h"

#include <QTest>

namespace {

const municipality::MunicipalityList &shipped() {
    static const municipality::MunicipalityList list =
        municipality::MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    return list;
}

} // namespace

void TestBirthDatePlace::resolution_data() {
    QTest::addColumn<QString>("luogo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("code");    // the birthplace's code; empty: refused
    QTest::addColumn<QString>("message"); // the refusal
    const QString none;
    QTest::newRow("Montalcino 1980") << u"Montalcino"_qs << u"15/03/1980"_qs << u"F402"_qs << none;
    QTest::newRow("Montalcino 2020") << u"Montalcino"_qs << u"15/03/2020"_qs << u"M378"_qs << none;
    QTest::newRow("Montalcino, last day of F402")
        << u"montalcino"_qs << u"31/12/2016"_qs << u"F402"_qs << none;
    QTest::newRow("Montalcino, first day of M378")
        << u"montalcino"_qs << u"01/01/2017"_qs << u"M378"_qs << none;
    QTest::newRow("Montalcino with its province, 1980")
        << u"Montalcino (SI)"_qs << u"15/03/1980"_qs << u"F402"_qs << none;
    QTest::newRow("Sovizzo 2023") << u"Sovizzo"_qs << u"15/03/2023"_qs << u"I879"_qs << none;
    QTest::newRow("Sovizzo 2025") << u"Sovizzo"_qs << u"15/03/2025"_qs << u"M436"_qs << none;
    QTest::newRow("Valsamoggia 1980")
        << u"Valsamoggia"_qs << u"15/03/1980"_qs << none
        << u"VALSAMOGGIA (BO) è stato istituito il 01/01/2014: indicare il comune di nascita di "
           u"allora."_qs;
    QTest::newRow("Valsamoggia, its first day")
        << u"Valsamoggia"_qs << u"01/01/2014"_qs << u"M320"_qs << none;
    QTest::newRow("Bazzano 2015")
        << u"Bazzano"_qs << u"15/03/2015"_qs << none
        << u"BAZZANO (BO) è cessato il 31/12/2013: indicare il comune di nascita di allora."_qs;
    QTest::newRow("Bazzano, its last day")
        << u"Bazzano"_qs << u"31/12/2013"_qs << u"A726"_qs << none;
    QTest::newRow("Aieta 1930") << u"Aieta"_qs << u"15/03/1930"_qs << none
                                << u"AIETA (CS) non esisteva il 15/03/1930."_qs;
    QTest::newRow("Abano Terme 1920")
        << u"Abano Terme"_qs << u"15/03/1920"_qs << u"A001"_qs << none;
    QTest::newRow("a foreign state, any day")
        << u"Francia"_qs << u"15/03/1930"_qs << u"Z110"_qs << none;
    QTest::newRow("a former foreign state today")
        << u"Arabia Meridionale Federazione"_qs << u"15/03/2020"_qs << u"Z201"_qs << none;
    QTest::newRow("homonym by province, dated")
        << u"Castro (LE)"_qs << u"15/03/1980"_qs << u"M261"_qs << none;
}

void TestBirthDatePlace::resolution() {
    QFETCH(QString, luogo);
    QFETCH(QString, data);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const person::Outcome outcome =
        person::compute({u"Rossi"_qs, u"Mario"_qs, data, u"M"_qs, luogo}, shipped(),
                        QDate(2026, 12, 12), person::Checks::ReportAll);
    QCOMPARE(outcome.birthplace.code, code);
    if (code.isEmpty()) {
        QCOMPARE(outcome.code, QString());
        QCOMPARE(outcome.problems.size(), std::size_t(1));
        QCOMPARE(int(outcome.problems.front().field), int(person::Field::Luogo));
        QCOMPARE(outcome.problems.front().message, message);
    } else {
        QVERIFY(outcome.problems.empty());
        QCOMPARE(outcome.code.mid(11, 4), code);
    }
}

// Without a birth date (it could not be read) the name is today's place; the date's own
// message is the one reported.
void TestBirthDatePlace::withoutDate() {
    const person::Birthplace place = person::resolveBirthplace(u"montalcino"_qs, std::nullopt, shipped());
    QCOMPARE(place.code, u"M378"_qs);
    const person::Outcome outcome =
        person::compute({u"Rossi"_qs, u"Mario"_qs, u"31/02/1980"_qs, u"M"_qs, u"Valsamoggia"_qs},
                        shipped(), QDate(2026, 12, 12), person::Checks::ReportAll);
    QCOMPARE(outcome.problems.size(), std::size_t(1));
    QCOMPARE(outcome.problems.front().message, person::kBadDate);
}
