#include "test_writer.h"

#include "app/file_path.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register_builder/register_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using municipality::MunicipalityList;
using municipality::StoreError;
using municipality::sources::Content;
using municipality::sources::SourceError;

namespace {

// Two places, each with its period and its name through time: every table has a second row,
// so that a message naming the row is seen to name the right one.
Content goodContent() {
    Content content;
    content.rows = {{"MILANO", "MI", "F205", true}, {"ROMA", "RM", "H501", true}};
    content.validity = {{"F205", "1861-03-17", ""}, {"H501", "1871-01-01", ""}};
    content.names = {{"F205", "MILANO", "", "MI", "1861-03-17", ""},
                     {"H501", "ROMA", "", "RM", "1871-01-01", ""}};
    content.updatedTo = "2026-08-17";
    return content;
}

// The field of content that a table's column holds, row counted from 1.
std::string &field(Content &content, const QString &table, int row, const QString &column) {
    const auto i = std::size_t(row - 1);
    if (table == u"Comuni") {
        auto &r = content.rows.at(i);
        return column == u"COMU_DESCR" ? r.name : column == u"COMU_PROV" ? r.province : r.code;
    }
    if (table == u"Validita") {
        auto &v = content.validity.at(i);
        return column == u"COMU_COD" ? v.code : column == u"VALIDO_DAL" ? v.from : v.to;
    }
    if (table == u"Denominazioni") {
        auto &n = content.names.at(i);
        return column == u"COMU_COD"           ? n.code
               : column == u"COMU_DESCR"       ? n.name
               : column == u"COMU_ALTRA_DESCR" ? n.otherName
               : column == u"COMU_PROV"        ? n.province
               : column == u"VALIDO_DAL"       ? n.from
                                               : n.to;
    }
    return content.updatedTo;
}

// Writes value into a register the writer made, as a damaged or hand-edited file would hold it.
bool patch(const QString &path, const QString &table, int row, const QString &column,
           const QString &value) {
    sqlite3 *db = nullptr;
    const QByteArray sql =
        "UPDATE " + table.toUtf8() + " SET " + column.toUtf8() + " = ?1 WHERE rowid = ?2";
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = value.toUtf8();
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
                    sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK &&
                    sqlite3_bind_int(stmt, 2, row) == SQLITE_OK &&
                    sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace

void TestRegisterWriter::initTestCase() {
    QVERIFY(dir_.isValid());
}

void TestRegisterWriter::damagedValue_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fault"); // what both messages say of the value

    const QString code = u"un codice catastale che non è una lettera e tre cifre"_qs;
    const QString control = u"un nome con caratteri di controllo"_qs;
    const QString date = u"una data che non è nella forma AAAA-MM-GG"_qs;
    const QString order = u"un periodo che finisce prima di cominciare"_qs;
    QTest::newRow("code of a letter and two digits")
        << u"Comuni"_qs << 2 << u"COMU_COD"_qs << u"H50"_qs << code;
    QTest::newRow("code in lower case")
        << u"Comuni"_qs << 2 << u"COMU_COD"_qs << u"h501"_qs << code;
    QTest::newRow("code with a letter O for a zero")
        << u"Comuni"_qs << 1 << u"COMU_COD"_qs << u"F2O5"_qs << code;
    QTest::newRow("name missing") << u"Comuni"_qs << 2 << u"COMU_DESCR"_qs << QString()
                                  << u"un valore mancante o non di testo in COMU_DESCR"_qs;
    QTest::newRow("terminal escape in a name")
        << u"Comuni"_qs << 2 << u"COMU_DESCR"_qs << u"ROMA\x1b[2J"_qs << control;
    QTest::newRow("right-to-left override in a name")
        << u"Comuni"_qs << 1 << u"COMU_DESCR"_qs << u"MILANO\u202e"_qs << control;
    QTest::newRow("line separator in a name")
        << u"Comuni"_qs << 2 << u"COMU_DESCR"_qs << u"RO\u2028MA"_qs << control;
    QTest::newRow("line end in a province") << u"Comuni"_qs << 2 << u"COMU_PROV"_qs << u"R\nM"_qs
                                            << u"una provincia con caratteri di controllo"_qs;
    QTest::newRow("validity code of five characters")
        << u"Validita"_qs << 2 << u"COMU_COD"_qs << u"H5011"_qs << code;
    QTest::newRow("no such day") << u"Validita"_qs << 2 << u"VALIDO_DAL"_qs << u"1871-02-30"_qs
                                 << date;
    QTest::newRow("date the Italian way")
        << u"Validita"_qs << 1 << u"VALIDO_DAL"_qs << u"17/03/1861"_qs << date;
    QTest::newRow("validity ends before it starts")
        << u"Validita"_qs << 2 << u"VALIDO_AL"_qs << u"1870-12-31"_qs << order;
    QTest::newRow("control character in a second-language name")
        << u"Denominazioni"_qs << 2 << u"COMU_ALTRA_DESCR"_qs << u"ROM\u0007"_qs << control;
    QTest::newRow("name through time with a bad code")
        << u"Denominazioni"_qs << 1 << u"COMU_COD"_qs << u"F20"_qs << code;
    QTest::newRow("name through time ending before it starts")
        << u"Denominazioni"_qs << 2 << u"VALIDO_AL"_qs << u"1800-01-01"_qs << order;
    QTest::newRow("month thirteen in a name through time")
        << u"Denominazioni"_qs << 1 << u"VALIDO_DAL"_qs << u"1861-13-17"_qs << date;
    QTest::newRow("update date of no leap year")
        << u"Registro"_qs << 1 << u"AGGIORNATO_AL"_qs << u"2026-02-29"_qs << date;
    // A flag that is neither 0 nor 1 cannot be written (the writer's flags are bools); the store's
    // side of it is in tests/hardening.
}

// The writer refuses the value, names it and its row and touches no file; the programs refuse
// the same value where a register holds it, with the same words.
void TestRegisterWriter::damagedValue() {
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, fault);
    const QString where = u"%1 nella tabella '%2', riga %3"_qs.arg(fault, table).arg(row);

    Content content = goodContent();
    field(content, table, row, column) = value.toStdString();
    const QString refused = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()));
    try {
        municipality::sources::writeDatabase(content, refused);
        QFAIL("the writer wrote it");
    } catch (const SourceError &e) {
        QCOMPARE(e.where, refused);
        // The row's code names the sources' record, unless the code is what is wrong.
        const QString record = column == u"COMU_COD" || table == u"Registro" ? QString()
                               : row == 1                                    ? u" (F205)"_qs
                                                                             : u" (H501)"_qs;
        QCOMPARE(e.what, where + record);
    }
    QVERIFY(!QFileInfo::exists(refused));

    const QString written = refused + u".mdb"_qs;
    municipality::sources::writeDatabase(goodContent(), written);
    QVERIFY(patch(written, table, row, column, value));
    try {
        MunicipalityList::load(written);
        QFAIL("the programs read it");
    } catch (const StoreError &e) {
        QCOMPARE(e.number, municipality::error::Corrupt);
        QVERIFY2(e.description.contains(where), qPrintable(e.description));
    }
}

void TestRegisterWriter::nothingToWrite() {
    Content content = goodContent();
    content.rows.clear();
    const QString path = dir_.filePath(u"empty.mdb"_qs);
    QVERIFY_THROWS_EXCEPTION(SourceError, municipality::sources::writeDatabase(content, path));
    QVERIFY(!QFileInfo::exists(path));
}

// A folder whose name is no UTF-8 (Latin-1 "è"): the register goes where it was asked to, and
// the programs read it back there.
void TestRegisterWriter::nonUtf8FileName() {
    const QByteArray folder = QFile::encodeName(dir_.path()) + "/fonti-\xe8";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    // QTemporaryDir cannot remove what it cannot name.
    struct Remove {
        QByteArray folder;
        ~Remove() {
            ::unlink((folder + "/Comuni.mdb").constData());
            ::rmdir(folder.constData());
        }
    } const remove{folder};
    const QString path = files::decodeKeepingBytes(folder + "/Comuni.mdb");
    try {
        municipality::sources::writeDatabase(goodContent(), path);
    } catch (const SourceError &e) {
        QFAIL(qPrintable(e.where + u": "_qs + e.what));
    }
    QCOMPARE(::access((folder + "/Comuni.mdb").constData(), R_OK), 0);
    QCOMPARE(MunicipalityList::load(path).rows().size(), goodContent().rows.size());
}
