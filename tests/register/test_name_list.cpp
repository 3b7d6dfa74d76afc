#include "test_name_list.h"

#include "fixture_register.h"

#include <QTest>

void TestNameList::initTestCase() {
    list_ = testing::fixtureList();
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
