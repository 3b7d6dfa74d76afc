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

void TestDatedList::whyNoPlace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QDate>("date");
    using Kind = MunicipalityList::DatedPlace::Kind;
    QTest::newRow("Valsamoggia 1980: founded later")
        << u"valsamoggia"_qs << QDate(1980, 5, 1) << int(Kind::NotYetFounded) << u"VALSAMOGGIA"_qs
        << QDate(2014, 1, 1);
    QTest::newRow("Bazzano 2015: ceased before")
        << u"bazzano"_qs << QDate(2015, 5, 1) << int(Kind::Ceased) << u"BAZZANO"_qs
        << QDate(2013, 12, 31);
    QTest::newRow("Aieta 1930: in a gap")
        << u"aieta"_qs << QDate(1930, 3, 15) << int(Kind::Gap) << u"AIETA"_qs << QDate(1930, 3, 15);
    QTest::newRow("Montalcino 1860: before either code")
        << u"montalcino"_qs << QDate(1860, 1, 1) << int(Kind::NotYetFounded) << u"MONTALCINO"_qs
        << QDate(1861, 3, 17);
}

void TestDatedList::whyNoPlace() {
    QFETCH(QString, name);
    QFETCH(QDate, day);
    QFETCH(int, kind);
    QFETCH(QString, row);
    QFETCH(QDate, date);
    const auto dated = shipped().placeOnDay(shipped().findName(name), day);
    QCOMPARE(int(dated.kind), kind);
    QVERIFY(dated.place);
    QCOMPARE(dated.place->name, row);
    QCOMPARE(dated.date, date);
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
    // Every row of a name, whatever its code.
    QStringList codes;
    for (const municipality::Municipality *row : shipped().rowsNamed(u" montalcino "_qs))
        codes << row->code;
    QCOMPARE(codes, (QStringList{u"M378"_qs, u"F402"_qs}));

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
}

void TestDatedList::nameWithoutHistory() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    const MunicipalityList list({{u"CASTRO (LE)"_qs, u"LE"_qs, u"M261"_qs, true},
                                 {u"SAMONE (TN H754)"_qs, u"TN"_qs, u"H754"_qs, true},
                                 {u"NUOVE EBRIDI (ISOLE)"_qs, u"EE"_qs, u"Z717"_qs, true},
                                 {u"BOLZANO"_qs, u"BZ"_qs, u"A952"_qs, true},
                                 {u"BOZEN"_qs, u"BZ"_qs, u"A952"_qs, true, true}});
    const auto got = list.nameOn(code, QDate(1980, 1, 1));
    QVERIFY(got);
    QCOMPARE(got->name + (got->otherName.isEmpty() ? QString() : u" / "_qs + got->otherName), name);
}
