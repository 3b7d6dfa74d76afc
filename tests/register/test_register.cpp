#include "run_tests.h"
#include "test_completion.h"

#include "register/municipality_store.h"
#include "register/register_csv.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using municipality::RegisterDatabase;
using municipality::RegisterRecordset;
using municipality::StoreError;
namespace error = municipality::error;

namespace {

const QString kTable = u"Comuni"_qs;
const QString kIndex = u"COMU_DESCR"_qs;

void exec(const QString &path, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    QCOMPARE_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

const QByteArray kGoodSchema =
    "CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT, COMU_COD TEXT,"
    " COMU_ATTIVO TEXT);"
    "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);";

const QByteArray kRows = "INSERT INTO Comuni VALUES"
                         " ('ABANO TERME','PD','A001','1'), ('CASTRO (BG)','BG','C337','1'),"
                         " ('CASTRO (LE)','LE','M261','1'), ('FORLI''','FC','D704','1'),"
                         " ('ROMA','RM','H501','1'), ('ZUNGRI','VV','M204','1');";

// The number of the StoreError a call throws; 0 when it throws none.
template <class Call> int failure(Call call) {
    try {
        call();
        return 0;
    } catch (const StoreError &e) {
        return e.number;
    }
}

// Opens the register the way the window does; the number of its failure, 0 for none.
int openAll(const QString &path) {
    return failure([&] {
        RegisterDatabase db(path);
        RegisterRecordset rs(db, kTable);
        rs.setIndex(kIndex);
    });
}

} // namespace

class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void lockPassesWithTheWriter();

    void seek_data();
    void seek();
    void seekPastEveryName();
    void fieldWithoutRecord();
    void closedDatabase();
    void seekUsesTheIndex();

    void csvRow_data();
    void csvRow();
    void builderStopsOnBadRow_data();
    void builderStopsOnBadRow();
    void shippedRegister();

private:
    QString fixture(const QString &name, const QByteArray &sql) {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        exec(path, sql);
        return path;
    }
    QString good() { return fixture(u"good.mdb"_qs, kGoodSchema + kRows); }

    QTemporaryDir dir;
};

// What a broken file does to both programs is the hardening matrix's; here, that a lock held by
// another program fails the opening only while it lasts.
void TestRegister::lockPassesWithTheWriter() {
    const QString path = good();
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
    QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE Comuni SET COMU_PROV = COMU_PROV;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const int whileLocked = openAll(path);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(whileLocked, error::Locked);
    QCOMPARE(openAll(path), 0);
}

void TestRegister::seek_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("prov");
    QTest::addColumn<QString>("cod");
    QTest::newRow("first name") << u"A"_qs << u"ABANO TERME"_qs << u"PD"_qs << u"A001"_qs;
    QTest::newRow("case ignored") << u"roma"_qs << u"ROMA"_qs << u"RM"_qs << u"H501"_qs;
    QTest::newRow("between names") << u"D"_qs << u"FORLI'"_qs << u"FC"_qs << u"D704"_qs;
    QTest::newRow("homonym first") << u"castro"_qs << u"CASTRO (BG)"_qs << u"BG"_qs << u"C337"_qs;
    QTest::newRow("homonym by province")
        << u"Castro (L"_qs << u"CASTRO (LE)"_qs << u"LE"_qs << u"M261"_qs;
    QTest::newRow("apostrophe") << u"forli'"_qs << u"FORLI'"_qs << u"FC"_qs << u"D704"_qs;
    QTest::newRow("quote is data")
        << u"' OR 1=1 --"_qs << u"ABANO TERME"_qs << u"PD"_qs << u"A001"_qs;
}

void TestRegister::seek() {
    QFETCH(QString, key);
    QFETCH(QString, descr);
    QFETCH(QString, prov);
    QFETCH(QString, cod);
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(key);
    QVERIFY(!rs.noMatch());
    QVERIFY(!rs.eof());
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), descr);
    QCOMPARE(rs.field(u"COMU_PROV"_qs), prov);
    QCOMPARE(rs.field(u"COMU_COD"_qs), cod);
}

void TestRegister::seekPastEveryName() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(u"ZZZ"_qs);
    QVERIFY(rs.noMatch());
    QVERIFY(rs.eof());
    rs.seekGreaterOrEqual(u"z"_qs); // a later hit replaces the miss
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), u"ZUNGRI"_qs);
}

void TestRegister::fieldWithoutRecord() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    rs.seekGreaterOrEqual(u"ZZZ"_qs);
    QCOMPARE(failure([&] { rs.field(u"COMU_COD"_qs); }), error::NoCurrentRecord);
    rs.seekGreaterOrEqual(u"ROMA"_qs);
    QCOMPARE(failure([&] { rs.field(u"COMU_NOME"_qs); }), error::FieldNotFound);
}

void TestRegister::closedDatabase() {
    RegisterDatabase db(good());
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    db.close();
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::NotOpen);
    rs.close();
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::NotOpen);
}

void TestRegister::seekUsesTheIndex() {
    // Forcing the index: a table whose index is missing never falls back to a scan.
    const QString path = fixture(u"scan.mdb"_qs, kGoodSchema + kRows);
    RegisterDatabase db(path);
    RegisterRecordset rs(db, kTable);
    QCOMPARE(failure([&] { rs.setIndex(u"NOME_ALTRO"_qs); }), error::IndexNotFound);
    QCOMPARE(failure([&] { rs.seekGreaterOrEqual(u"ROMA"_qs); }), error::IndexNotFound);
}

void TestRegister::csvRow_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("good") << QByteArray("ROMA;RM;H501;1") << true << QByteArray();
    QTest::newRow("apostrophe and blanks")
        << QByteArray("FORLI' DEL SANNIO;IS;D703;1") << true << QByteArray();
    QTest::newRow("foreign state") << QByteArray("FRANCIA;EE;Z110;1") << true << QByteArray();
    QTest::newRow("three fields") << QByteArray("ROMA;RM;H501") << false << QByteArray("mancanti");
    QTest::newRow("five fields") << QByteArray("ROMA;RM;H501;1;x") << false << QByteArray("troppi");
    QTest::newRow("empty name") << QByteArray(";RM;H501;1") << false << QByteArray("COMU_DESCR");
    QTest::newRow("blank after name")
        << QByteArray("ROMA ;RM;H501;1") << false << QByteArray("COMU_DESCR");
    QTest::newRow("province of 3")
        << QByteArray("ROMA;RMA;H501;1") << false << QByteArray("COMU_PROV");
    QTest::newRow("lower-case code")
        << QByteArray("ROMA;RM;h501;1") << false << QByteArray("COMU_COD");
    QTest::newRow("code of 5") << QByteArray("ROMA;RM;H5011;1") << false << QByteArray("COMU_COD");
    QTest::newRow("active 2") << QByteArray("ROMA;RM;H501;2") << false << QByteArray("COMU_ATTIVO");
    QTest::newRow("bad UTF-8") << QByteArray("ROM\xC3;RM;H501;1") << false << QByteArray("UTF-8");
    QTest::newRow("overlong UTF-8")
        << QByteArray("RO\xC0\xAF;RM;H501;1") << false << QByteArray("UTF-8");
    QTest::newRow("control character")
        << QByteArray("RO\tMA;RM;H501;1") << false << QByteArray("controllo");
    QTest::newRow("empty line") << QByteArray("") << false << QByteArray("mancanti");
}

void TestRegister::csvRow() {
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(QByteArray, why);
    std::string reason;
    const auto row =
        municipality::parseCsvRow(std::string_view(line.constData(), line.size()), reason);
    QCOMPARE(row.has_value(), ok);
    if (!ok)
        QVERIFY2(QByteArray::fromStdString(reason).contains(why), reason.c_str());
}

void TestRegister::builderStopsOnBadRow_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bad code on line 3")
        << QByteArray(
               "COMU_DESCR;COMU_PROV;COMU_COD;COMU_ATTIVO\nROMA;RM;H501;1\nMILANO;MI;F2O5;1\n")
        << u":3: errore: COMU_COD"_qs;
    QTest::newRow("repeated name, other case")
        << QByteArray(
               "COMU_DESCR;COMU_PROV;COMU_COD;COMU_ATTIVO\r\nROMA;RM;H501;1\r\nRoma;RM;H501;0\r\n")
        << u":3: errore: nome ripetuto"_qs;
    QTest::newRow("wrong header") << QByteArray("NOME;PROV;COD\nROMA;RM;H501;1\n")
                                  << u":1: errore: intestazione"_qs;
    QTest::newRow("no rows") << QByteArray("COMU_DESCR;COMU_PROV;COMU_COD;COMU_ATTIVO\n")
                             << u"nessun comune"_qs;
}

void TestRegister::builderStopsOnBadRow() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, expected);
    const QString csvPath = dir.filePath(u"bad.csv"_qs);
    const QString dbPath = dir.filePath(u"bad.mdb"_qs);
    QFile file(csvPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(csv);
    file.close();
    QProcess builder;
    builder.start(QStringLiteral(QUENDRA_REGISTER_BUILDER), {csvPath, dbPath});
    QVERIFY(builder.waitForFinished(30000));
    QCOMPARE(builder.exitCode(), 1);
    const QString err = QString::fromUtf8(builder.readAllStandardError());
    QVERIFY2(err.contains(expected), qPrintable(err));
    QVERIFY(!QFile::exists(dbPath));
    QVERIFY(!QFile::exists(dbPath + u".tmp"_qs));
}

void TestRegister::shippedRegister() {
    RegisterDatabase db(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    RegisterRecordset rs(db, kTable);
    rs.setIndex(kIndex);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT count(*) FROM Comuni", -1, &stmt, nullptr);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(stmt, 0), 13425);
    sqlite3_finalize(stmt);
    rs.seekGreaterOrEqual(u"roma"_qs);
    QCOMPARE(rs.field(u"COMU_COD"_qs), u"H501"_qs);
    rs.seekGreaterOrEqual(u"castro (l"_qs);
    QCOMPARE(rs.field(u"COMU_DESCR"_qs), u"CASTRO (LE)"_qs);
}

// A small register for the completion: homonyms, an apostrophe, a name over 40 characters.
void TestCompletion::makeFixture(const QString &path) {
    exec(path, kGoodSchema + "INSERT INTO Comuni VALUES ('ABANO TERME','PD','A001','1'),"
                             " ('CASTRO (BG)','BG','C337','1'), ('CASTRO (LE)','LE','M261','1'),"
                             " ('FORLI''','FC','D704','1'), ('FORLI'' (CB)','CB','D703','0'),"
                             " ('NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-INGLESE)','EE','Z717','1'),"
                             " ('RAPALLO','GE','H183','1'), ('ROMA','RM','H501','1'),"
                             " ('ZUNGRI','VV','M204','1');");
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return testing::runTests<TestRegister, TestCompletion>(argc, argv);
}

#include "test_register.moc"
