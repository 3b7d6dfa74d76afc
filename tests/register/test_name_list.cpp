/*
 * Checks the name list's lookups by code. The fixture register's list is loaded once and answers
 * which row a code finds when active and inactive rows share that code. Small lists built by hand
 * check that a code of any shape reaches its row, validity periods, dated names and current
 * province alike. An empty list finds nothing, and a list moved into another still answers.
 */
#include "test_name_list.h"

#include "fixture_register.h"

#include <QTest>

void TestNameList::initTestCase() {
    // Loaded once for every slot of the class; each row of the table below reads this same list.
    list_ = testing::fixtureList();
}

void TestNameList::codeLookupPrefersActiveRow_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // Each row is named for how the fixture holds the code; the expected name is that of the row
    // the lookup must return, the active one where there is one.
    QTest::newRow("active after inactive") << u"A001"_qs << u"ABANO TERME"_qs;
    QTest::newRow("inactive homonym first") << u"C338"_qs << u"CASTRO DEI VOLSCI"_qs;
    QTest::newRow("D703") << u"D703"_qs << u"FORLI' DEL SANNIO"_qs;
    QTest::newRow("only inactive") << u"A726"_qs << u"BAZZANO"_qs;
    // An empty QString marks a code that must find no row.
    QTest::newRow("missing") << u"Z999"_qs << QString();
    // Codes match exactly as stored, so the lower-case form of a fixture code finds nothing.
    QTest::newRow("lower case is no code") << u"a001"_qs << QString();
}

void TestNameList::codeLookupPrefersActiveRow() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    const municipality::Municipality *row = list_.findCode(code);
    // Mapping a null row to an empty string lets one comparison cover found and missing codes.
    QCOMPARE(row ? row->name : QString(), name);
}

// Codes looked up by their form (a capital and three digits) and codes a damaged register holds in
// another form answer alike: row, periods, dated names.
void TestNameList::codesOfAnyForm_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("cadastral") << u"H501"_qs;
    QTest::newRow("first code") << u"A000"_qs;
    QTest::newRow("last code") << u"Z999"_qs;
    QTest::newRow("five characters") << u"H5011"_qs;
    QTest::newRow("lower case") << u"h501"_qs;
    QTest::newRow("letter among digits") << u"H5X1"_qs;
    QTest::newRow("non-ASCII digit") << u"H50\u0661"_qs;
}

void TestNameList::codesOfAnyForm() {
    QFETCH(QString, code);
    const QDate from(1990, 1, 1);
    municipality::ValidityTable validity;
    // One open period for the code, starting on the same day the first dated name begins.
    validity.insert(code, {{from, {}}});
    municipality::NameHistory names;
    // Two dated names for one code, the second without an end, so a day inside the first period
    // must resolve to PRIMO while the row itself carries SECONDO.
    names.insert(code, {{u"PRIMO"_qs, {}, u"AA"_qs, from, QDate(1999, 12, 31)},
                        {u"SECONDO"_qs, {}, u"BB"_qs, QDate(2000, 1, 1), {}}});
    const municipality::MunicipalityList list(
        {{u"SECONDO"_qs, u"BB"_qs, code, true}, {u"ALTRO"_qs, u"CC"_qs, u"B001"_qs, true}},
        validity, std::nullopt, names);
    const municipality::Municipality *row = list.findCode(code);
    QVERIFY(row);
    QCOMPARE(row->name, u"SECONDO"_qs);
    QVERIFY(list.intervals(code));
    QCOMPARE(list.intervals(code)->front().from, from);
    QCOMPARE(list.nameOn(code, QDate(1995, 6, 1))->name, u"PRIMO"_qs);
    QCOMPARE(list.currentProvince(code), u"BB"_qs);
    QCOMPARE(list.findCode(u"B001")->name, u"ALTRO"_qs);
    // B001 has a row but no validity entry, so intervals gives nothing for it rather than another
    // code's periods.
    QVERIFY(!list.intervals(u"B001"));
    QVERIFY(!list.findCode(u"B002"));
}

void TestNameList::emptyListFindsNothing() {
    const municipality::MunicipalityList empty;
    QVERIFY(!empty.findCode(u"H501"));
    QVERIFY(!empty.intervals(u"H501"));
    QVERIFY(!empty.nameOn(u"H501", QDate(2000, 1, 1)));
    QVERIFY(empty.namesMatching(u"ROMA").empty());
    municipality::MunicipalityList moved({{u"ROMA"_qs, u"RM"_qs, u"H501"_qs, true}}, {},
                                         std::nullopt, {});
    // The moved-to list must still answer both by code and by name.
    const municipality::MunicipalityList taken(std::move(moved));
    QCOMPARE(taken.findCode(u"H501")->name, u"ROMA"_qs);
    // namesMatching ignores case here: lower-case roma finds the upper-case row.
    QCOMPARE(taken.namesMatching(u"roma").size(), std::size_t(1));
}
