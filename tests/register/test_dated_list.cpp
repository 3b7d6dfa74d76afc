/*
 * Tests how MunicipalityList gives the name a code had on a given day. The first set of rows looks
 * up the shipped register, which is loaded once and shared. The second set looks up a small list
 * built in the test with no history of names. Each result is turned into one string: name, then "
 * / " and the other name when there is one, then the province in parentheses. That string is
 * compared with the expected text, and a code with no name gives an empty string.
 */
#include "test_dated_list.h"

#include "register/municipality_list.h"

#include <QTest>

using municipality::MunicipalityList;

namespace {

// A function-local static, loaded on first use and then shared by every row.
const MunicipalityList &shipped() {
    static const MunicipalityList list =
        MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    return list;
}

} // namespace

void TestDatedList::nameOnDay_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name"); // name / other name (province)
    QTest::newRow("Abano before it became Abano Terme")
        << u"A001"_qs << QDate(1920, 1, 1) << u"ABANO (PD)"_qs;
    QTest::newRow("Abano Terme") << u"A001"_qs << QDate(1980, 1, 1) << u"ABANO TERME (PD)"_qs;
    QTest::newRow("province of the day, Milan")
        << u"A004"_qs << QDate(1980, 1, 1) << u"ABBADIA CERRETO (MI)"_qs;
    QTest::newRow("province of the day, Lodi")
        << u"A004"_qs << QDate(2000, 1, 1) << u"ABBADIA CERRETO (LO)"_qs;
    QTest::newRow("second language")
        << u"A952"_qs << QDate(1980, 1, 1) << u"BOLZANO / BOZEN (BZ)"_qs;
    QTest::newRow("no homonym label")
        << u"H172"_qs << QDate(1900, 1, 1) << u"RANCIO DI LECCO (CO)"_qs;
    QTest::newRow("homonym: the name alone")
        << u"M261"_qs << QDate(2000, 1, 1) << u"CASTRO (LE)"_qs;
    QTest::newRow("foreign state") << u"Z110"_qs << QDate(1980, 1, 1) << u"FRANCIA (EE)"_qs;
    // No result leaves text empty, which equals the expected empty QString.
    QTest::newRow("unknown code") << u"Z999"_qs << QDate(1980, 1, 1) << QString();
}

void TestDatedList::nameOnDay() {
    QFETCH(QString, code);
    QFETCH(QDate, day);
    QFETCH(QString, name);
    const auto got = shipped().nameOn(code, day);
    QString text;
    if (got)
        text = got->name + (got->otherName.isEmpty() ? QString() : u" / "_qs + got->otherName) +
               u" ("_qs + got->province + u')';
    QCOMPARE(text, name);
}

// A register without the history of names: the code's row, without its label.
void TestDatedList::nameWithoutHistory_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("province label") << u"M261"_qs << u"CASTRO"_qs;
    QTest::newRow("province and code label") << u"H754"_qs << u"SAMONE"_qs;
    QTest::newRow("parenthesis of the name itself") << u"Z717"_qs << u"NUOVE EBRIDI (ISOLE)"_qs;
    QTest::newRow("second language") << u"A952"_qs << u"BOLZANO / BOZEN"_qs;
    QTest::newRow("second language of the same activity") << u"A953"_qs << u"ALTO / HOCH"_qs;
}

void TestDatedList::nameWithoutHistory() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    // The expected names show the parenthesised label removed when it names the province, or the
    // province and a code, and kept when it is part of the name. For A953, HOCH ALT, whose fourth
    // field is false, is left out of the result.
    const MunicipalityList list({{u"CASTRO (LE)"_qs, u"LE"_qs, u"M261"_qs, true},
                                 {u"SAMONE (TN H754)"_qs, u"TN"_qs, u"H754"_qs, true},
                                 {u"NUOVE EBRIDI (ISOLE)"_qs, u"EE"_qs, u"Z717"_qs, true},
                                 {u"BOLZANO"_qs, u"BZ"_qs, u"A952"_qs, true},
                                 {u"BOZEN"_qs, u"BZ"_qs, u"A952"_qs, true, true},
                                 {u"ALTO"_qs, u"BZ"_qs, u"A953"_qs, true},
                                 {u"HOCH ALT"_qs, u"BZ"_qs, u"A953"_qs, false, true},
                                 {u"HOCH"_qs, u"BZ"_qs, u"A953"_qs, true, true}});
    // Any day will do here, since these rows carry no dates.
    const auto got = list.nameOn(code, QDate(1980, 1, 1));
    QVERIFY(got);
    // The province is left out of this comparison.
    QCOMPARE(got->name + (got->otherName.isEmpty() ? QString() : u" / "_qs + got->otherName), name);
}
