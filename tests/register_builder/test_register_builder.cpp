#include "run_tests.h"
#include "test_rules.h"
#include "test_update.h"
#include "test_writer.h"

#include "register_builder/register_csv.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

// The builder's reading of its sources and the register it makes of the shipped ones.
class TestRegisterSources : public QObject {
    Q_OBJECT

private slots:
    void csvLine_data();
    void csvLine();
    void shippedRegisterIsTheExpectedOne_data();
    void shippedRegisterIsTheExpectedOne();
};

void TestRegisterSources::csvLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("fields"); // empty: refused
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("archive row") << QByteArray(
                                        R"(1,"1924-11-14","9999-12-31","A001","ABANO TERME","")")
                                 << ','
                                 << QStringList{u"1"_qs,    u"1924-11-14"_qs,  u"9999-12-31"_qs,
                                                u"A001"_qs, u"ABANO TERME"_qs, QString()}
                                 << QByteArray();
    QTest::newRow("separator inside quotes")
        << QByteArray(R"("BOLZANO, BOZEN",BZ)") << ','
        << QStringList{u"BOLZANO, BOZEN"_qs, u"BZ"_qs} << QByteArray();
    QTest::newRow("doubled quote") << QByteArray(R"("A ""B""",C)") << ','
                                   << QStringList{u"A \"B\""_qs, u"C"_qs} << QByteArray();
    QTest::newRow("semicolons, no quotes")
        << QByteArray("FORLI' DEL SANNIO;IS;D703") << ';'
        << QStringList{u"FORLI' DEL SANNIO"_qs, u"IS"_qs, u"D703"_qs} << QByteArray();
    QTest::newRow("empty fields") << QByteArray(",,") << ','
                                  << QStringList{QString(), QString(), QString()} << QByteArray();
    QTest::newRow("accented UTF-8")
        << QByteArray("LA THUILE;AOSTE;\xC3\x80") << ';'
        << QStringList{u"LA THUILE"_qs, u"AOSTE"_qs, u"\u00C0"_qs} << QByteArray();
    QTest::newRow("unterminated quote")
        << QByteArray(R"("ROMA,RM)") << ',' << QStringList() << QByteArray("virgolette");
    QTest::newRow("text after closing quote")
        << QByteArray(R"("ROMA"X,RM)") << ',' << QStringList() << QByteArray("dopo");
    QTest::newRow("quote inside a bare field")
        << QByteArray(R"(RO"MA,RM)") << ',' << QStringList() << QByteArray("dentro");
    QTest::newRow("bad UTF-8") << QByteArray("ROM\xC3;RM") << ';' << QStringList()
                               << QByteArray("UTF-8");
    QTest::newRow("overlong UTF-8")
        << QByteArray("RO\xC0\xAF;RM") << ';' << QStringList() << QByteArray("UTF-8");
    QTest::newRow("control character in quotes")
        << QByteArray("\"RO\tMA\",RM") << ',' << QStringList() << QByteArray("controllo");
}

void TestRegisterSources::csvLine() {
    QFETCH(QByteArray, line);
    QFETCH(char, separator);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, why);
    std::vector<std::string> got;
    std::string reason;
    const bool ok = municipality::sources::splitCsvLine(
        std::string_view(line.constData(), line.size()), separator, got, reason);
    QCOMPARE(ok, !fields.isEmpty());
    if (!ok) {
        QVERIFY2(QByteArray::fromStdString(reason).contains(why), reason.c_str());
        return;
    }
    QStringList gotFields;
    for (const std::string &f : got)
        gotFields << QString::fromStdString(f);
    QCOMPARE(gotFields, fields);
}

// The register built from the shipped sources is, row for row, the one the rules give.
void TestRegisterSources::shippedRegisterIsTheExpectedOne_data() {
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("Comuni") << u"comuni.csv"_qs
                            << QByteArray("SELECT COMU_DESCR, COMU_PROV, COMU_COD, COMU_ATTIVO,"
                                          " COMU_ALTRA_LINGUA FROM Comuni ORDER BY rowid");
    QTest::newRow("Validita") << u"validita.csv"_qs
                              << QByteArray("SELECT COMU_COD, VALIDO_DAL, ifnull(VALIDO_AL, '')"
                                            " FROM Validita ORDER BY rowid");
}

void TestRegisterSources::shippedRegisterIsTheExpectedOne() {
    QFETCH(QString, expected);
    QFETCH(QByteArray, query);
    QFile file(QStringLiteral(QUENDRA_EXPECTED_REGISTER) + u'/' + expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<QByteArray> want = file.readAll().split('\n');
    QCOMPARE(want.takeLast(), QByteArray()); // the file ends with a line end
    want.removeFirst();                      // the header

    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QUENDRA_SHIPPED_REGISTER, &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, query.constData(), -1, &stmt, nullptr), SQLITE_OK);
    QList<QByteArray> got;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QByteArrayList fields;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            fields << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        got << fields.join(';');
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(u"row %1: %2 instead of %3"_qs.arg(i + 1).arg(
                                        QString::fromUtf8(got[i]), QString::fromUtf8(want[i]))));
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return testing::runTests<TestRegisterSources, TestRegisterRules, TestRegisterUpdate,
                             TestRegisterWriter>(argc, argv);
}

#include "test_register_builder.moc"
