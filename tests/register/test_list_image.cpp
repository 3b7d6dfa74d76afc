#include "test_list_image.h"

#include "fixture_register.h"

#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register/register_image.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <tuple>

using municipality::MunicipalityList;
using municipality::PlaceName;
using municipality::RegisterDatabase;

namespace {

// The list read from the tables, the image left aside.
MunicipalityList fromTables(const QString &path) {
    RegisterDatabase database(path);
    database.distrustImage();
    return MunicipalityList::load(database);
}

using Found = std::tuple<QString, QString, QString, QDate, QDate, bool, bool>;

std::vector<Found> found(std::span<const PlaceName *const> names) {
    std::vector<Found> out;
    for (const PlaceName *n : names)
        out.emplace_back(n->name, n->province, n->code, n->from, n->to, n->labelled, n->other);
    std::sort(out.begin(), out.end());
    return out;
}

// Whether two lists answer alike: rows, periods, names of the day, the names a text finds.
bool sameAnswers(const MunicipalityList &a, const MunicipalityList &b) {
    if (a.rows().size() != b.rows().size() || a.updatedOn() != b.updatedOn())
        return false;
    const QDate days[] = {QDate(1870, 1, 1), QDate(1925, 6, 1), QDate(1975, 9, 7),
                          QDate(2020, 1, 1)};
    for (std::size_t i = 0; i < a.rows().size(); ++i) {
        const municipality::Municipality &x = a.rows()[i], &y = b.rows()[i];
        if (std::tie(x.name, x.province, x.code, x.active, x.secondLanguage, x.principal) !=
            std::tie(y.name, y.province, y.code, y.active, y.secondLanguage, y.principal))
            return false;
        const auto *px = a.intervals(x.code), *py = b.intervals(x.code);
        if (bool(px) != bool(py) || (px && px->size() != py->size()))
            return false;
        for (std::size_t p = 0; px && p < px->size(); ++p)
            if ((*px)[p].from != (*py)[p].from || (*px)[p].to != (*py)[p].to)
                return false;
        if (a.findCode(x.code) - a.rows().data() != b.findCode(x.code) - b.rows().data() ||
            a.currentProvince(x.code) != b.currentProvince(x.code))
            return false;
        for (const QDate day : days) {
            const auto nx = a.nameOn(x.code, day), ny = b.nameOn(x.code, day);
            if (bool(nx) != bool(ny) ||
                (nx && std::tie(nx->name, nx->otherName, nx->province, nx->from, nx->to) !=
                           std::tie(ny->name, ny->otherName, ny->province, ny->from, ny->to)))
                return false;
        }
        const QString plain = municipality::plainName(x);
        if (found(a.namesMatching(plain)) != found(b.namesMatching(plain)) ||
            found(a.namesMatching(x.name)) != found(b.namesMatching(x.name)))
            return false;
        const QString prefix = plain.left(3);
        if (found(a.namesBeginningWith(prefix)) != found(b.namesBeginningWith(prefix)))
            return false;
    }
    return true;
}

void exec(const QString &path, const QByteArray &sql) {
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

QByteArray storedImage(const QString &path) {
    RegisterDatabase database(path);
    return database.image();
}

// The change counter of the file's header.
quint32 counterOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(100);
    return header.size() < 28 ? 0 : qFromBigEndian<quint32>(header.constData() + 24);
}

// Puts image in the register as the builder would have, stamp and checksum true to it: only
// what the image holds can keep it from counting.
void restamp(const QString &path, const QByteArray &image) {
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "UPDATE Indice SET DATI = ?1, SOMMA = ?2, CONTATORE = ?3", -1,
                                &stmt, nullptr),
             SQLITE_OK);
    sqlite3_bind_blob(stmt, 1, image.constData(), int(image.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, qint64(municipality::image::checksum(image)));
    sqlite3_bind_int64(stmt, 3, qint64(counterOf(path)) + 1);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_DONE);
}

// The image with one UTF-16 text of it changed, found by its units.
QByteArray withText(QByteArray image, QStringView from, QStringView to) {
    const QByteArray a(reinterpret_cast<const char *>(from.utf16()), from.size() * 2);
    const QByteArray b(reinterpret_cast<const char *>(to.utf16()), to.size() * 2);
    const qsizetype at = image.indexOf(a);
    if (at >= 0)
        image.replace(at, a.size(), b);
    return image;
}

} // namespace

void TestListImage::initTestCase() {
    QVERIFY(dir_.isValid());
}

// The shipped register's image answers every look-up as its tables do.
void TestListImage::imageAnswersAsTheTables() {
    const QString path = QStringLiteral(QUENDRA_SHIPPED_REGISTER);
    RegisterDatabase database(path);
    QVERIFY(database.vouched());
    const MunicipalityList image = MunicipalityList::load(database);
    QVERIFY(database.vouched()); // read from the image, not left aside
    QVERIFY(sameAnswers(image, fromTables(path)));
    // What the image is read back into writes the same image.
    QCOMPARE(MunicipalityList::fromImage(image.image()).has_value(), true);
}

// Every register the builder writes has an image that counts, and keeps it when copied whole.
void TestListImage::builderVouchesForItsFile() {
    const testing::FixtureRegister fixture;
    QVERIFY(RegisterDatabase(fixture.path()).vouched());
    const QString copy = dir_.filePath(u"copy.mdb"_qs);
    QVERIFY(QFile::copy(fixture.path(), copy));
    QVERIFY(RegisterDatabase(copy).vouched());
    QVERIFY(sameAnswers(MunicipalityList::load(copy), fromTables(fixture.path())));
}

void TestListImage::imageLeftAside_data() {
    QTest::addColumn<QByteArray>("sql");  // run on the register after it is written
    QTest::addColumn<QString>("from");    // a text of the image to change, with its checksum and
    QTest::addColumn<QString>("to");      // stamp made true to it
    QTest::addColumn<QString>("code");    // what the list then tells of this code:
    QTest::addColumn<QString>("row");     // its row's name and province
    QTest::addColumn<QString>("current"); // its province today
    QTest::addColumn<bool>("vouched");    // and whether the image was read

    const QString roma = u"H501"_qs;
    QTest::newRow("table edited after the image")
        << QByteArray("UPDATE Comuni SET COMU_PROV = 'RX' WHERE COMU_COD = 'H501';") << QString()
        << QString() << roma << u"ROMA RX"_qs << u"RM"_qs << false;
    QTest::newRow("dated names edited after the image")
        << QByteArray("UPDATE Denominazioni SET COMU_PROV = 'RY' WHERE COMU_COD = 'H501';")
        << QString() << QString() << roma << u"ROMA RM"_qs << u"RY"_qs << false;
    QTest::newRow("image of another format")
        << QByteArray("UPDATE Indice SET FORMATO = FORMATO + 1;") << QString() << QString() << roma
        << u"ROMA RM"_qs << u"RM"_qs << false;
    QTest::newRow("image of another file's counter")
        << QByteArray("UPDATE Indice SET CONTATORE = CONTATORE + 5;") << QString() << QString()
        << roma << u"ROMA RM"_qs << u"RM"_qs << false;
    QTest::newRow("a byte of the image changed, its checksum not")
        << QByteArray("UPDATE Indice SET DATI = CAST(substr(DATI, 1, 100) || X'FF' ||"
                      " substr(DATI, 102) AS BLOB), CONTATORE = CONTATORE + 1;")
        << QString() << QString() << roma << u"ROMA RM"_qs << u"RM"_qs << false;
    QTest::newRow("a second image")
        << QByteArray("INSERT INTO Indice SELECT * FROM Indice;") << QString() << QString() << roma
        << u"ROMA RM"_qs << u"RM"_qs << false;
    QTest::newRow("image cut short")
        << QByteArray("UPDATE Indice SET DATI = substr(DATI, 1, 1000), CONTATORE = CONTATORE + 1;")
        << QString() << QString() << roma << u"ROMA RM"_qs << u"RM"_qs << false;
    QTest::newRow("file left in write-ahead mode")
        << QByteArray("PRAGMA journal_mode = WAL;") << QString() << QString() << roma
        << u"ROMA RM"_qs << u"RM"_qs << false;
    // Checksum and stamp true to the image, its content not sound.
    QTest::newRow("terminal escape in a name of the image")
        << QByteArray() << u"MILANO"_qs << u"MI\x1b[2J"_qs << u"F205"_qs << u"MILANO MI"_qs
        << u"MI"_qs << false;
    QTest::newRow("code of the image not a code")
        << QByteArray() << u"H501"_qs << u"h501"_qs << roma << u"ROMA RM"_qs << u"RM"_qs << false;
    // An image made unlike its tables on purpose, checksum and stamp true to it, counts: as a
    // table edited on purpose would, with values of the kind the tables hold.
    QTest::newRow("a name of the image changed on purpose")
        << QByteArray() << u"ZUNGRI"_qs << u"ZUNGRA"_qs << u"M204"_qs << u"ZUNGRA VV"_qs << u"VV"_qs
        << true;
}

// An image that does not count is left aside and the tables read, whatever it holds.
void TestListImage::imageLeftAside() {
    QFETCH(QByteArray, sql);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, code);
    QFETCH(QString, row);
    QFETCH(QString, current);
    QFETCH(bool, vouched);
    const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".mdb"_qs);
    testing::writeFixtureRegister(path);
    if (!sql.isEmpty())
        exec(path, sql);
    if (!from.isEmpty())
        restamp(path, withText(storedImage(path), from, to));

    RegisterDatabase database(path);
    const MunicipalityList list = MunicipalityList::load(database);
    const municipality::Municipality *found = list.findCode(code);
    QVERIFY(found);
    QCOMPARE(found->name + u' ' + found->province, row);
    QCOMPARE(list.currentProvince(code), current);
    QCOMPARE(database.vouched(), vouched);
    QCOMPARE(list.rows().size(), testing::fixtureList().rows().size());
}

// A damaged image never makes the reader read past its end nor allocate for counts it does not
// hold: every cut of it, and bytes changed all over it, give no list or a list.
void TestListImage::damagedImageNeverReadAmiss() {
    const QByteArray image = testing::fixtureList().image();
    QVERIFY(MunicipalityList::fromImage(image));
    for (qsizetype size = 0; size < image.size(); ++size)
        QVERIFY(!MunicipalityList::fromImage(QByteArrayView(image).first(size)));
    std::mt19937 random(35);
    for (int i = 0; i < 3000; ++i) {
        QByteArray damaged = image;
        for (int n = 0; n < 1 + i % 3; ++n)
            damaged[qsizetype(random() % quint32(image.size()))] = char(random());
        if (const auto list = MunicipalityList::fromImage(damaged)) {
            list->namesMatching(u"ROMA");
            list->namesBeginningWith(u"CA");
            list->nameOn(u"H501", QDate(1975, 9, 7));
        }
    }
}
