#include "test_dated_list.h"

#include "register/municipality_list.h"

#include <QTest>

using municipality::MunicipalityList;
using municipality::NameMatch;

namespace {

const MunicipalityList &shipped() {
    static const MunicipalityList list =
        MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    return list;
}

} // namespace

void TestDatedList::placeOnDay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("code"); // empty: no code of that name was valid on that day
    QTest::newRow("Montalcino 1980") << u"Montalcino"_qs << QDate(1980, 5, 1) << u"F402"_qs;
    QTest::newRow("Montalcino 2020") << u"MONTALCINO"_qs << QDate(2020, 5, 1) << u"M378"_qs;
    QTest::newRow("Montalcino, last day of F402")
        << u"Montalcino"_qs << QDate(2016, 12, 31) << u"F402"_qs;
    QTest::newRow("Montalcino, first day of M378")
        << u"Montalcino"_qs << QDate(2017, 1, 1) << u"M378"_qs;
    QTest::newRow("Sovizzo 2023") << u"Sovizzo"_qs << QDate(2023, 6, 1) << u"I879"_qs;
    QTest::newRow("Sovizzo 2025") << u"Sovizzo"_qs << QDate(2025, 6, 1) << u"M436"_qs;
    QTest::newRow("Valsamoggia 1980") << u"Valsamoggia"_qs << QDate(1980, 5, 1) << QString();
    QTest::newRow("Valsamoggia, first day") << u"Valsamoggia"_qs << QDate(2014, 1, 1) << u"M320"_qs;
    QTest::newRow("Bazzano 2015") << u"Bazzano"_qs << QDate(2015, 5, 1) << QString();
    QTest::newRow("Bazzano, last day") << u"Bazzano"_qs << QDate(2013, 12, 31) << u"A726"_qs;
    QTest::newRow("Aieta in its gap") << u"Aieta"_qs << QDate(1930, 3, 15) << QString();
    QTest::newRow("Aieta before the gap") << u"Aieta"_qs << QDate(1928, 5, 11) << u"A105"_qs;
    QTest::newRow("Aieta after the gap") << u"Aieta"_qs << QDate(1937, 7, 18) << u"A105"_qs;
    QTest::newRow("Abano Terme 1920") << u"Abano Terme"_qs << QDate(1920, 1, 1) << u"A001"_qs;
    QTest::newRow("a foreign state, any day") << u"Francia"_qs << QDate(1850, 1, 1) << u"Z110"_qs;
    QTest::newRow("a former foreign state")
        << u"Arabia Meridionale Federazione"_qs << QDate(2025, 1, 1) << u"Z201"_qs;
}

void TestDatedList::placeOnDay() {
    QFETCH(QString, name);
    QFETCH(QDate, day);
    QFETCH(QString, code);
    const NameMatch &match = shipped().findName(name);
    QCOMPARE(match.kind, NameMatch::Kind::Found);
    const municipality::Municipality *place = shipped().placeOn(match, day);
    QCOMPARE(place ? place->code : QString(), code);
}

void TestDatedList::withoutDate_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    const int found = int(NameMatch::Kind::Found), ambiguous = int(NameMatch::Kind::Ambiguous);
    // One name, one province, codes at different times: the current one.
    QTest::newRow("Montalcino") << u"montalcino"_qs << found << u"M378"_qs;
    QTest::newRow("Sovizzo") << u"sovizzo"_qs << found << u"M436"_qs;
    // Homonyms in different provinces still need their province.
    QTest::newRow("Castro") << u"castro"_qs << ambiguous << QString();
    QTest::newRow("Castro (LE)") << u"castro (le)"_qs << found << u"M261"_qs;
    // The plain name is the current municipality; the former one carries its province.
    QTest::newRow("Ampezzo") << u"ampezzo"_qs << found << u"A267"_qs;
    QTest::newRow("Ampezzo (BL)") << u"ampezzo (bl)"_qs << found << u"A266"_qs;
}

void TestDatedList::withoutDate() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, code);
    const NameMatch &match = shipped().findName(name);
    QCOMPARE(int(match.kind), kind);
    QCOMPARE(match.code(), code);
}

void TestDatedList::secondLanguage() {
    const auto &bozen = shipped().findName(u"bozen"_qs);
    QCOMPARE(bozen.code(), u"A952"_qs);
    QVERIFY(bozen.municipality->secondLanguage);
    QCOMPARE(bozen.municipality->province, u"BZ"_qs);
    // The code's own row is the Italian name.
    const municipality::Municipality *byCode = shipped().findCode(u"A952"_qs);
    QVERIFY(byCode);
    QCOMPARE(byCode->name, u"BOLZANO"_qs);
    QVERIFY(!byCode->secondLanguage);
}
