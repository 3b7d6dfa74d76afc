/*
 * Tests how the register builder reads its sources and what it builds from the shipped ones. The
 * CSV line splitter is checked on good and bad lines, and the ISO country-code reader with its
 * German catalogue on well-formed and damaged inputs. The shipped register is compared row by row
 * with expected CSV files and checked for its other names. A local helper writes a GNU message
 * catalogue in memory so damaged catalogues can be made by changing its bytes. The main runs this
 * class with the builder's rule, update and writer test classes.
 */
#include "run_tests.h"
#include "test_rules.h"
#include "test_update.h"
#include "test_writer.h"

#include "register_builder/register_csv.h"
#include "register_builder/source_readers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

// The builder's reading of its sources and the register it makes of the shipped ones.
class TestRegisterSources : public QObject {
    Q_OBJECT

private slots:
    void csvLine_data();
    void csvLine();
    void shippedRegisterIsTheExpectedOne_data();
    void shippedRegisterIsTheExpectedOne();
    void isoCodes_data();
    void isoCodes();
    void shippedOtherNames_data();
    void shippedOtherNames();
};

namespace {

// A GNU message catalogue of these translations, little-endian, as msgfmt writes one.
QByteArray catalogue(const QList<std::pair<QByteArray, QByteArray>> &translations) {
    const auto count = quint32(translations.size());
    QByteArray out;
    // Appends a 32-bit value as four little-endian bytes.
    const auto word = [&](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    // The header is seven words, 28 bytes, and each table entry is two words, length then offset;
    // with three translations the originals' table starts at 28, the translations' at 52 and the
    // strings at 76.
    const quint32 originals = 28, translated = originals + 8 * count;
    quint32 at = translated + 8 * count;
    // The format's magic number, then revision 0, the count and the two table offsets.
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translated);
    // Hash table size and offset are both 0: the catalogue has no hash table.
    word(0);
    word(0);
    QByteArray strings;
    // All originals' entries come first, then all translations', matching the two tables; each
    // offset counts from the file's start, and each string ends with a NUL its length leaves out.
    for (const bool second : {false, true})
        for (const auto &pair : translations) {
            const QByteArray &text = second ? pair.second : pair.first;
            word(quint32(text.size()));
            word(at + quint32(strings.size()));
            strings += text + '\0';
        }
    return out + strings;
}

// Two countries, one with an official name besides its usual one, so both names are read and
// translated.
const QByteArray kIsoJson = R"({"3166-1": [
    {"alpha_2": "DE", "alpha_3": "DEU", "name": "Germany",
     "official_name": "Federal Republic of Germany"},
    {"alpha_2": "CH", "alpha_3": "CHE", "name": "Switzerland"}]})";

} // namespace

void TestRegisterSources::csvLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("fields"); // empty: refused
    QTest::addColumn<QByteArray>("why");
    // why is a fragment the refusal reason must contain; an empty field list means the line must
    // be refused.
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
    // Two separators give three fields: the empty ones at both ends count.
    QTest::newRow("empty fields") << QByteArray(",,") << ','
                                  << QStringList{QString(), QString(), QString()} << QByteArray();
    QTest::newRow("accented UTF-8")
        << QByteArray("LA THUILE;AOSTE;\xC3\x80") << ';'
        << QStringList{u"LA THUILE"_qs, u"AOSTE"_qs, u"\u00C0"_qs} << QByteArray();
    // The expected reasons are Italian words.
    QTest::newRow("unterminated quote")
        << QByteArray(R"("ROMA,RM)") << ',' << QStringList() << QByteArray("virgolette");
    QTest::newRow("text after closing quote")
        << QByteArray(R"("ROMA"X,RM)") << ',' << QStringList() << QByteArray("dopo");
    QTest::newRow("quote inside a bare field")
        << QByteArray(R"(RO"MA,RM)") << ',' << QStringList() << QByteArray("dentro");
    QTest::newRow("bad UTF-8") << QByteArray("ROM\xC3;RM") << ';' << QStringList()
                               << QByteArray("UTF-8");
    // An overlong form is refused like a cut-short sequence rather than decoded.
    QTest::newRow("overlong UTF-8")
        << QByteArray("RO\xC0\xAF;RM") << ';' << QStringList() << QByteArray("UTF-8");
    // Quotes do not shelter control characters: a tab inside a quoted field is still refused.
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
    // Each row pairs an expected CSV with a query whose columns, joined by ';', must equal that
    // file's lines in order.
    QTest::newRow("Comuni") << u"comuni.csv"_qs
                            << QByteArray("SELECT COMU_DESCR, COMU_PROV, COMU_COD, COMU_ATTIVO,"
                                          " COMU_ALTRA_LINGUA FROM Comuni ORDER BY rowid");
    // ifnull makes a period without an end read as an empty field.
    QTest::newRow("Validita") << u"validita.csv"_qs
                              << QByteArray("SELECT COMU_COD, VALIDO_DAL, ifnull(VALIDO_AL, '')"
                                            " FROM Validita ORDER BY rowid");
}

void TestRegisterSources::shippedRegisterIsTheExpectedOne() {
    QFETCH(QString, expected);
    QFETCH(QByteArray, query);
    QFile file(QStringLiteral(QUENDRA_EXPECTED_REGISTER) + u'/' + expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting on line ends leaves an empty last piece when the file ends with one.
    QList<QByteArray> want = file.readAll().split('\n');
    QCOMPARE(want.takeLast(), QByteArray()); // the file ends with a line end
    want.removeFirst();                      // the header

    sqlite3 *db = nullptr;
    // Opened read-only, so the test cannot change the shipped file.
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

    // Sizes compared first, so the loop below never indexes past either list.
    QCOMPARE(got.size(), want.size());
    // Row numbers in the message count from 1, after the header.
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(u"row %1: %2 instead of %3"_qs.arg(i + 1).arg(
                                        QString::fromUtf8(got[i]), QString::fromUtf8(want[i]))));
}

// iso-codes' names and their German translation; a file that is not what it should be is the
// builder's error, never a crash or a read past its end.
void TestRegisterSources::isoCodes_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("mo");
    QTest::addColumn<QStringList>("names"); // "ISO3|name|language"; empty: refused
    const QByteArray good =
        catalogue({{"Germany", "Deutschland"},
                   {"Federal Republic of Germany", "Bundesrepublik Deutschland"},
                   {"Switzerland", "Schweiz"}});
    QTest::newRow("names and their translations")
        << kIsoJson << good
        << QStringList{u"CHE|Switzerland|en"_qs,
                       u"CHE|Schweiz|de"_qs,
                       u"DEU|Germany|en"_qs,
                       u"DEU|Deutschland|de"_qs,
                       u"DEU|Federal Republic of Germany|en"_qs,
                       u"DEU|Bundesrepublik Deutschland|de"_qs};
    // Without a catalogue only the English names are read, and that is no error.
    QTest::newRow("no German catalogue")
        << kIsoJson << QByteArray()
        << QStringList{u"CHE|Switzerland|en"_qs, u"DEU|Germany|en"_qs,
                       u"DEU|Federal Republic of Germany|en"_qs};
    // Twelve bytes keep the magic, revision and count but lose the table offsets.
    QTest::newRow("catalogue cut short") << kIsoJson << good.left(12) << QStringList();
    QTest::newRow("catalogue cut in its strings")
        << kIsoJson << good.left(good.size() - 10) << QStringList();
    QByteArray far = good;
    // Byte 28 is where the originals' table begins, and 4 more skips the first entry's length
    // word.
    qToLittleEndian(quint32(0x7fffffff), far.data() + 28 + 4); // the first text's offset
    QTest::newRow("an offset past the end") << kIsoJson << far << QStringList();
    QByteArray many = good;
    // Byte 8 is the header's third word.
    qToLittleEndian(quint32(0xffffffff), many.data() + 8); // the count
    QTest::newRow("a count past the end") << kIsoJson << many << QStringList();
    // 64 bytes are enough for a header but lack the magic number.
    QTest::newRow("not a catalogue") << kIsoJson << QByteArray(64, 'x') << QStringList();
    QTest::newRow("not JSON") << QByteArray("{\"3166-1\": [") << good << QStringList();
    // Valid JSON without the 3166-1 list.
    QTest::newRow("JSON of something else")
        << QByteArray("{\"639-2\": [{}]}") << good << QStringList();
}

void TestRegisterSources::isoCodes() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, mo);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString jsonPath = dir.filePath(u"iso_3166-1.json"_qs);
    // An empty catalogue means no catalogue file: its path stays empty and nothing is written for
    // it.
    const QString moPath = mo.isEmpty() ? QString() : dir.filePath(u"iso_3166-1.de.mo"_qs);
    for (const auto &[path, bytes] : {std::pair(jsonPath, json), std::pair(moPath, mo)}) {
        if (path.isEmpty())
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file closes at the end of each pass, so the reader sees it whole.
        file.write(bytes);
    }
    try {
        const municipality::sources::IsoNames read =
            municipality::sources::readIsoCodes(jsonPath, moPath);
        QStringList got;
        for (const auto &[iso3, list] : read)
            for (const auto &name : list)
                got << iso3 + u'|' + name.name + u'|' + name.language;
        // Reaching here on a row that expects refusal fails, showing what was read.
        QVERIFY2(!names.isEmpty(), qPrintable(got.join(u", "_qs)));
        QCOMPARE(got, names);
    } catch (const municipality::sources::SourceError &e) {
        QVERIFY2(names.isEmpty(), qPrintable(e.what));
        // The error names one of the two input files.
        QVERIFY(e.where == jsonPath || e.where == moPath);
    }
}

// The shipped register: the states' names in English and German, the everyday names, each of
// one code, none of them a name of the register itself.
void TestRegisterSources::shippedOtherNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("language");
    // Name, the one code it must lead to and its language; an empty code means the name must have
    // no row at all.
    QTest::newRow("Reggio Emilia") << u"REGGIO EMILIA"_qs << u"H223"_qs << u"it"_qs;
    QTest::newRow("USA") << u"USA"_qs << u"Z404"_qs << u"it"_qs;
    QTest::newRow("Germany") << u"Germany"_qs << u"Z112"_qs << u"en"_qs;
    QTest::newRow("Deutschland") << u"Deutschland"_qs << u"Z112"_qs << u"de"_qs;
    QTest::newRow("United Kingdom") << u"United Kingdom"_qs << u"Z114"_qs << u"en"_qs;
    QTest::newRow("Schweiz") << u"Schweiz"_qs << u"Z133"_qs << u"de"_qs;
    QTest::newRow("Albania is the register's own") << u"Albania"_qs << QString() << QString();
    // Every everyday name of the list: a code the register does not have would drop it.
    QFile list(QStringLiteral(QUENDRA_SOURCES_DIR "/nomi_in_uso.csv"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skips the header.
    list.readLine(); // the header
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (!line.isEmpty())
            QTest::newRow(qPrintable(u"everyday: "_qs + line))
                << line.section(u';', 0, 0) << line.section(u';', 1) << u"it"_qs;
    }
}

void TestRegisterSources::shippedOtherNames() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, language);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(QUENDRA_SHIPPED_REGISTER, &db, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT COMU_COD, LINGUA FROM AltriNomi WHERE NOME = ?1", -1,
                                &stmt, nullptr),
             SQLITE_OK);
    const QByteArray utf8 = name.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    QStringList found;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        found << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) +
                     u'|' +
                     QString::fromUtf8(
                         reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Exactly one row: a second code or language for the name would add an entry and fail the
    // comparison.
    QCOMPARE(found, code.isEmpty() ? QStringList() : QStringList{code + u'|' + language});
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return testing::runTests<TestRegisterSources, TestRegisterRules, TestRegisterUpdate,
                             TestRegisterWriter>(argc, argv);
}

#include "test_register_builder.moc"
