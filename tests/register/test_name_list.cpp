#include "test_name_list.h"

#include "fixture_register.h"

#include <QTest>

void TestNameList::initTestCase() {
    list_ = testing::fixtureList();
}

void TestNameList::nameKey_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::newRow("grave") << u"Forlì"_qs << u"FORLI'"_qs;
    QTest::newRow("capital grave") << u"CANTÙ"_qs << u"CANTU'"_qs;
    QTest::newRow("acute: the plain vowel") << u"perché"_qs << u"PERCHE"_qs;
    QTest::newRow("umlaut") << u"Sankt Löwen"_qs << u"SANKT LOEWEN"_qs;
    QTest::newRow("backtick") << u"Forli`"_qs << u"FORLI'"_qs;
    QTest::newRow("typographic apostrophe") << u"Sant’Angelo"_qs << u"SANT'ANGELO"_qs;
    QTest::newRow("combining accent") << u"Forli\u0300"_qs << u"FORLI'"_qs;
    QTest::newRow("blanks trimmed and collapsed")
        << u"  san \t donà   di piave "_qs << u"SAN DONA' DI PIAVE"_qs;
    QTest::newRow("register spelling unchanged") << u"FORLI' (CB)"_qs << u"FORLI' (CB)"_qs;
}

void TestNameList::nameKey() {
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QCOMPARE(municipality::nameKey(typed), key);
}

void TestNameList::codeLookupPrefersActiveRow_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("active after inactive") << u"A001"_qs << u"ABANO TERME"_qs;
    QTest::newRow("inactive homonym first") << u"C338"_qs << u"CASTRO DEI VOLSCI"_qs;
    QTest::newRow("D703") << u"D703"_qs << u"FORLI' DEL SANNIO"_qs;
    QTest::newRow("only inactive") << u"A726"_qs << u"BAZZANO"_qs;
    QTest::newRow("missing") << u"Z999"_qs << QString();
}

void TestNameList::codeLookupPrefersActiveRow() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    const municipality::Municipality *row = list_.findCode(code);
    QCOMPARE(row ? row->name : QString(), name);
}
