// bench_lists [rows-csv [rows-xlsx]]: a CSV of 1,000,000 rows and an .xlsx of 100,000 rows,
// each opened, computed and saved on a worker thread while the main thread runs an event loop
// with a 5 ms timer. Prints wall time, rows per second, the peak resident memory and the
// longest gap between two timer ticks (the longest the event loop could not answer).
//
// bench_lists --run FILE: one list of the caller's, its rows not counted.
// bench_lists --make FOLDER ROWS: writes lista.csv, lista.xlsx (shared strings and a date style,
// as Excel writes) and lista.ods (typed cells, as LibreOffice writes) of ROWS people: surnames,
// names, birth dates and places drawn at random from real ones, a class column, and Quendra's
// code for each, one in fifty altered. bench/lists-vs-libreoffice times quendra-cf on them
// beside LibreOffice.
#include "lists/person_list.h"
#include "lists/sheet_files.h"
#include "lists/zip_package.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Four rows that csv() and xlsx() repeat in turn. The second and fourth have no code, and the
// fourth has a date that does not exist, 31 February.
const char *const kPeople[] = {
    "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A",
    "Bianchi;Anna;12/03/2011;F;Milano;",
    "Esposito;Luca;30/11/2010;M;Napoli;SPSLCU10S30F839U",
    "Rossi;Giulia;31/02/2011;F;Torino;",
};

// Row i is kPeople[i % 4], so 1,000,000 rows hold each of the four 250,000 times. Every line ends
// with CRLF.
QByteArray csv(int rows) {
    QByteArray data = "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Codice fiscale\r\n";
    for (int i = 0; i < rows; ++i)
        data += QByteArray(kPeople[i % 4]) + "\r\n";
    return data;
}

// Every cell is an inline string, and the date is text. The package holds only the workbook, its
// relationships and the one sheet that rId1 names: no shared strings, styles or content types.
QByteArray xlsx(int rows) {
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\""
                       "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // Appends row r. Its cells carry no r attribute, so each cell's column is its position in the
    // row.
    const auto row = [&](int r, const QList<QByteArray> &cells) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const QByteArray &cell : cells)
            sheet += "<c t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
        sheet += "</row>";
    };
    row(1, {"Cognome", "Nome", "Data di nascita", "Sesso", "Luogo di nascita", "Codice fiscale"});
    // Data rows start at 2, after the header at 1. split(';') turns each kPeople line into six
    // cells, and an empty code gives an empty last cell.
    for (int i = 0; i < rows; ++i)
        row(i + 2, QByteArray(kPeople[i % 4]).split(';'));
    sheet += "</sheetData></worksheet>";
    return lists::writeZip(
        {{u"xl/workbook.xml"_qs,
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
          false},
         {u"xl/_rels/workbook.xml.rels"_qs,
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>",
          false},
         {u"xl/worksheets/sheet1.xml"_qs, sheet, false}});
}

// --- real-looking lists -----------------------------------------------------------------------

const char *const kSurnames[] = {
    "Rossi",      "Russo",   "Ferrari",   "Esposito",   "Bianchi",    "Romano",     "Colombo",
    "Ricci",      "Marino",  "Greco",     "Bruno",      "Gallo",      "Conti",      "De Luca",
    "Mancini",    "Costa",   "Giordano",  "Rizzo",      "Lombardi",   "Moretti",    "Barbieri",
    "Fontana",    "Santoro", "Mariani",   "Rinaldi",    "Caruso",     "Ferrara",    "Galli",
    "Martini",    "Leone",   "Longo",     "Gentile",    "Martinelli", "Vitale",     "Lombardo",
    "Serra",      "Coppola", "De Santis", "D'Angelo",   "Marchetti",  "Parisi",     "Villa",
    "Conte",      "Ferraro", "Ferri",     "Fabbri",     "Bianco",     "Marini",     "Grasso",
    "Valentini",  "Messina", "Sala",      "De Angelis", "Gatti",      "Pellegrini", "Palumbo",
    "Sanna",      "Farina",  "Rizzi",     "Monti",      "Cattaneo",   "Morelli",    "Amato",
    "Silvestri",  "Mazza",   "Testa",     "Grassi",     "Pellegrino", "Carbone",    "Giuliani",
    "Benedetti",  "Barone",  "Rossetti",  "Caputo",     "Montanari",  "Guerra",     "Palmieri",
    "Bernardi",   "Martino", "Fiore",     "De Rosa",    "Ferretti",   "Bellini",    "Basile",
    "Riva",       "Donati",  "Piras",     "Vitali",     "Battaglia",  "Sartori",    "Neri",
    "Costantini", "Milani",  "Pagano",    "Ruggiero",   "Sorrentino", "D'Amico",    "Orlando",
    "Damico",     "Negri",   "Noè",       "Müller",     "Hofer",      "Pichler",    "Forlì"};
const char *const kMen[] = {
    "Francesco", "Alessandro", "Lorenzo",  "Andrea",     "Leonardo", "Mattia",  "Gabriele",
    "Riccardo",  "Tommaso",    "Edoardo",  "Matteo",     "Giuseppe", "Antonio", "Marco",
    "Giovanni",  "Luca",       "Paolo",    "Roberto",    "Stefano",  "Davide",  "Nicolò",
    "Pietro",    "Salvatore",  "Vincenzo", "Gianfranco", "Mario",    "Luigi",   "Carlo"};
const char *const kWomen[] = {"Sofia",     "Giulia",  "Aurora",   "Alice", "Ginevra", "Emma",
                              "Giorgia",   "Greta",   "Beatrice", "Anna",  "Martina", "Chiara",
                              "Francesca", "Sara",    "Maria",    "Elena", "Laura",   "Valentina",
                              "Federica",  "Alessia", "Silvia",   "Paola", "Roberta", "Rosa",
                              "Giovanna",  "Lucia",   "Noemi",    "Marta"};

// klass is the class column, such as 3C. born is written in each file's own date form.
struct Person {
    QString surname, name, sex, place, code, klass;
    QDate born;
};

// N is the array's size, so bounded(N) gives an index from 0 to N-1 and every entry can be drawn.
template <std::size_t N> QString pick(const char *const (&from)[N], QRandomGenerator &random) {
    return QString::fromUtf8(from[random.bounded(int(N))]);
}

// People with their codes as Quendra computes them; one in fifty with a check letter changed.
std::vector<Person> people(int rows, const municipality::MunicipalityList &places) {
    // Only active register rows are drawn as birthplaces.
    std::vector<QString> towns;
    for (const municipality::Municipality &m : places.rows()) {
        if (m.active)
            towns.push_back(m.name);
    }
    // A fixed seed, so the same ROWS and register give the same people, and two runs of --make can
    // be compared.
    QRandomGenerator random(20261212);
    auto list = std::vector<Person>(std::size_t(rows));
    QString text = u"Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\n"_qs;
    for (Person &p : list) {
        const bool man = random.bounded(2) == 0;
        p.surname = pick(kSurnames, random);
        p.name = man ? pick(kMen, random) : pick(kWomen, random);
        p.sex = man ? u"M"_qs : u"F"_qs;
        // Most people born where the big towns are, the rest anywhere.
        p.place = random.bounded(3) == 0
                      ? towns[std::size_t(random.bounded(int(towns.size())))]
                      : QString::fromLatin1(std::array{"ROMA", "MILANO", "NAPOLI", "TORINO",
                                                       "PALERMO", "GENOVA", "BOLOGNA", "FIRENZE",
                                                       "BARI", "CATANIA"}[random.bounded(10)]);
        // Up to 24,999 days after the start day, about 68 years.
        p.born = QDate(1940, 1, 1).addDays(random.bounded(25000));
        // A digit from 1 to 5 and a letter from A to F, such as 3C.
        p.klass = QString::number(1 + random.bounded(5)) + QChar(u'A' + random.bounded(6));
        // The same people as semicolon text, so PersonList computes their codes just as it would
        // for a file.
        text += p.surname + u';' + p.name + u';' + p.born.toString(u"dd/MM/yyyy"_qs) + u';' +
                p.sex + u';' + p.place + u'\n';
    }
    lists::PersonList coded;
    QString error;
    coded.openData(text.toUtf8(), lists::Format::Csv, error);
    // The codes come from the program's own computation against a fixed today, so each file holds
    // what Quendra gives.
    coded.computeAll(places, QDate(2026, 12, 12));
    for (int i = 0; i < rows; ++i) {
        // i + 1 skips row 0 of the parsed text, which is its header line.
        QString code = coded.codeText(i + 1);
        // Only rows with a code can be altered, about one in fifty. Character 15 is the sixteenth:
        // A becomes B and anything else becomes A, so an altered code always differs from the
        // computed one.
        if (!code.isEmpty() && random.bounded(50) == 0)
            code[15] = code[15] == u'A' ? u'B' : u'A';
        list[std::size_t(i)].code = code;
    }
    return list;
}

// Escapes the characters that would break XML element text, such as & and <.
QString xmlText(const QString &text) {
    return text.toHtmlEscaped();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString &path, const QByteArray &data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Seven columns, with the class before the code. Lines end with CRLF and dates are dd/MM/yyyy
// text.
void makeCsv(const std::vector<Person> &list, const QString &path) {
    QString text =
        u"Cognome;Nome;Data di nascita;Sesso;Luogo di nascita;Classe;Codice fiscale\r\n"_qs;
    for (const Person &p : list)
        text += p.surname + u';' + p.name + u';' + p.born.toString(u"dd/MM/yyyy"_qs) + u';' +
                p.sex + u';' + p.place + u';' + p.klass + u';' + p.code + u"\r\n"_qs;
    writeAll(path, text.toUtf8());
}

// Every text cell points into one shared-strings table. The birth date alone is a number, shown
// through date style 1.
void makeXlsx(const std::vector<Person> &list, const QString &path) {
    QHash<QString, int> index;
    QString strings;
    int count = 0;
    // count grows with every cell, but index grows only with strings not seen before, which are
    // numbered from 0 in the order they first appear. With 1000 people, the 7 headers plus 6 text
    // cells a row give count 6007, while repeated surnames and names keep uniqueCount far smaller.
    const auto shared = [&](const QString &s) {
        ++count;
        auto it = index.constFind(s);
        if (it == index.cend()) {
            it = index.insert(s, int(index.size()));
            strings += u"<si><t>"_qs + xmlText(s) + u"</t></si>"_qs;
        }
        return QString::number(*it);
    };
    // The dimension runs from A to G over the header plus one row per person, for example A1:G1001
    // for 1000 people.
    QString sheet =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
        "http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1:G"_qs +
        QString::number(list.size() + 1) +
        u"\"/><cols><col min=\"1\" max=\"2\" width=\"18\" customWidth=\"1\"/></cols><sheetData>"_qs;
    const char *const titles[] = {"Cognome",          "Nome",   "Data di nascita", "Sesso",
                                  "Luogo di nascita", "Classe", "Codice fiscale"};
    // Header cells use s="2", the third cellXfs entry in styles.xml, which applies the bold font.
    sheet += u"<row r=\"1\" spans=\"1:7\">"_qs;
    // QChar('A' + c) names the columns A to G.
    for (int c = 0; c < 7; ++c)
        sheet += u"<c r=\""_qs + QChar(u'A' + c) + u"1\" s=\"2\" t=\"s\"><v>"_qs +
                 shared(QString::fromLatin1(titles[c])) + u"</v></c>"_qs;
    sheet += u"</row>"_qs;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Person &p = list[i];
        const QString r = QString::number(i + 2);
        // A shared-string cell in the given column of row r.
        const auto text = [&](char column, const QString &value) {
            return u"<c r=\""_qs + QLatin1Char(column) + r + u"\" t=\"s\"><v>"_qs + shared(value) +
                   u"</v></c>"_qs;
        };
        // Column C holds the birth date as a count of days from the base day passed to daysTo: the
        // base day itself would be 0 and the next day 1. s="1" selects the cellXfs entry with
        // numFmt 164, dd/mm/yyyy, so the number shows as a date.
        sheet += u"<row r=\""_qs + r + u"\" spans=\"1:7\">"_qs + text('A', p.surname) +
                 text('B', p.name) + u"<c r=\"C"_qs + r + u"\" s=\"1\"><v>"_qs +
                 QString::number(QDate(1899, 12, 30).daysTo(p.born)) + u"</v></c>"_qs +
                 text('D', p.sex) + text('E', p.place) + text('F', p.klass) + text('G', p.code) +
                 u"</row>"_qs;
    }
    sheet += u"</sheetData></worksheet>"_qs;
    // uniqueCount is read after every cell has been added, so it equals the number of si entries
    // in strings.
    const QString sst = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "count=\""_qs +
                        QString::number(count) + u"\" uniqueCount=\""_qs +
                        QString::number(index.size()) + u"\">"_qs + strings + u"</sst>"_qs;
    // Seven parts. rId2 and rId3 tie styles and shared strings to the workbook, and the sheet's s
    // attributes index the cellXfs of styles.xml: 0 plain, 1 date, 2 bold.
    writeAll(
        path,
        lists::writeZip(
            {{u"[Content_Types].xml"_qs,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types xmlns=\""
              "http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
              "Extension=\"rels\" ContentType=\"application/"
              "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
              "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
              "PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
              "PartName=\"/xl/styles.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override "
              "PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>",
              false},
             {u"_rels/.rels"_qs,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "</Relationships>",
              false},
             {u"xl/workbook.xml"_qs,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook "
              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<sheets><sheet name=\"Iscritti\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
              "</workbook>",
              false},
             {u"xl/_rels/workbook.xml.rels"_qs,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
              "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
              "</Relationships>",
              false},
             {u"xl/styles.xml"_qs,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet "
              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts "
              "count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
              "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font><b/>"
              "<sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"2\"><fill>"
              "<patternFill patternType=\"none\"/></fill><fill><patternFill "
              "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/>"
              "<right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\">"
              "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
              "xfId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
              "xfId=\"0\" applyNumberFormat=\"1\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" "
              "borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs></styleSheet>",
              false},
             {u"xl/worksheets/sheet1.xml"_qs, sheet.toUtf8(), false},
             {u"xl/sharedStrings.xml"_qs, sst.toUtf8(), false}}));
}

// Every cell of a person is typed: strings as string cells, and the birth date as a date cell.
void makeOds(const std::vector<Person> &list, const QString &path) {
    QString table;
    const auto text = [](const QString &value) {
        return u"<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">"
               "<text:p>"_qs +
               xmlText(value) + u"</text:p></table:table-cell>"_qs;
    };
    table += u"<table:table-row table:style-name=\"ro1\">"_qs;
    for (const char *title : {"Cognome", "Nome", "Data di nascita", "Sesso", "Luogo di nascita",
                              "Classe", "Codice fiscale"})
        table += text(QString::fromLatin1(title));
    // Seven cells plus 16377 repeated ones make 16384, the column count the table declares. Each
    // data row ends the same way.
    table += u"<table:table-cell table:number-columns-repeated=\"16377\"/></table:table-row>"_qs;
    for (const Person &p : list) {
        // The date cell carries both the ISO value and the dd/MM/yyyy text shown. Its style ce1
        // points to N37, a day/month/year date style.
        table += u"<table:table-row table:style-name=\"ro1\">"_qs + text(p.surname) + text(p.name) +
                 u"<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" "
                 "office:date-value=\""_qs +
                 p.born.toString(Qt::ISODate) + u"\" calcext:value-type=\"date\"><text:p>"_qs +
                 p.born.toString(u"dd/MM/yyyy"_qs) + u"</text:p></table:table-cell>"_qs +
                 text(p.sex) + text(p.place) + text(p.klass) + text(p.code) +
                 u"<table:table-cell table:number-columns-repeated=\"16377\"/>"
                 "</table:table-row>"_qs;
    }
    // The rows after the list are one empty row repeated to fill the table to 1,048,576 rows. For
    // 1000 people that is 1048576 - 1000 - 1 = 1,047,575, the 1 being the header.
    const QString content =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:automatic-styles><style:style style:name=\"ro1\" "
        "style:family=\"table-row\"><style:table-row-properties "
        "style:use-optimal-row-height=\"true\"/></style:style><number:date-style "
        "style:name=\"N37\"><number:day number:style=\"long\"/><number:text>/</number:text>"
        "<number:month number:style=\"long\"/><number:text>/</number:text><number:year "
        "number:style=\"long\"/></number:date-style><style:style style:name=\"ce1\" "
        "style:family=\"table-cell\" style:parent-style-name=\"Default\" "
        "style:data-style-name=\"N37\"/></office:automatic-styles><office:body>"
        "<office:spreadsheet><table:table table:name=\"Iscritti\"><table:table-column "
        "table:number-columns-repeated=\"16384\" table:default-cell-style-name=\"Default\"/>"_qs +
        table + u"<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\""_qs +
        QString::number(1048576 - qsizetype(list.size()) - 1) +
        u"\"><table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>"_qs;
    // mimetype is the first entry and the only one passed true. The manifest and content.xml
    // follow it.
    writeAll(path, lists::writeZip(
                       {{u"mimetype"_qs, "application/vnd.oasis.opendocument.spreadsheet", true},
                        {u"META-INF/manifest.xml"_qs,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                         "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
                         "manifest:version=\"1.3\" "
                         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                         "<manifest:file-entry manifest:full-path=\"content.xml\" "
                         "manifest:media-type=\"text/xml\"/></manifest:manifest>",
                         false},
                        {u"content.xml"_qs, content.toUtf8(), false}}));
}

// Linux gives ru_maxrss in kilobytes, so /1024 gives MB. It is the process's peak so far, so each
// later print is at least as large as the one before.
long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Opens, computes and saves one list on a worker thread while this thread's event loop runs a 5 ms
// timer. rows only feeds the rows-a-second figure, so a rows of 0 prints 0 rows/s.
void run(const char *name, const QString &path, const QString &out, int rows,
         const municipality::MunicipalityList &places) {
    QElapsedTimer wall;
    wall.start();
    bool ok = false;
    QString error;
    // The worker writes ok and error through references. They are read only after the loop has
    // ended on the worker's finished signal.
    QThread *worker = QThread::create([&] {
        lists::PersonList list;
        // && stops at the first step that fails, so a failed open neither computes nor saves.
        // error is filled only by open and save.
        ok = list.open(path, error) && list.computeAll(places, QDate(2026, 12, 12)) &&
             list.save(out, error);
    });
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer timer;
    timer.setInterval(5);
    // Each tick records the time since the previous tick. On an idle loop that is about 5 ms, so
    // anything larger is time the main thread could not serve events.
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { longest = std::max(longest, tick.restart()); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // tick starts together with the timer, so the first gap is measured from the start of the run.
    tick.start();
    timer.start();
    worker->start();
    loop.exec();
    timer.stop();
    delete worker;
    // The wall time covers the thread's start and end, but not the making of the input files.
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf(
        "%s: %d rows, %s, %.2f s, %.0f rows/s, peak RSS %ld MB, longest stall %lld ms%s%s\n", name,
        rows, ok ? "ok" : "FAILED", seconds, rows / seconds, peakRssMb(), longest,
        error.isEmpty() ? "" : ": ", qPrintable(error));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // The register is loaded once and shared by every mode, so its load counts in the before peak.
    const auto places =
        municipality::MunicipalityList::load(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    // --make FOLDER ROWS. atoi gives 0 for a non-number, which makes files with a header and no
    // people.
    if (argc == 4 && qstrcmp(argv[1], "--make") == 0) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        const std::vector<Person> list = people(std::atoi(argv[3]), places);
        makeCsv(list, folder.filePath(u"lista.csv"_qs));
        makeXlsx(list, folder.filePath(u"lista.xlsx"_qs));
        makeOds(list, folder.filePath(u"lista.ods"_qs));
        return 0;
    }
    // --run FILE: that list opened, computed and saved beside it as the window does, e.g. a
    // sheet made by --make, for its time, its peak memory and the longest stall.
    if (argc == 3 && qstrcmp(argv[1], "--run") == 0) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        // The output goes to the path PersonList suggests beside the input. rows is 0 because the
        // caller's file has an unknown size.
        run("file", path, lists::PersonList::suggestedOutputPath(path), 0, places);
        return 0;
    }
    // atoi of a non-number gives 0 rows.
    const int csvRows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int xlsxRows = argc > 2 ? std::atoi(argv[2]) : 100000;
    // Removed, with every file in it, when main returns.
    QTemporaryDir dir;
    {
        // This block closes both files before run opens them, so their data is already written
        // out.
        QFile file(dir.filePath(u"big.csv"_qs));
        file.open(QIODevice::WriteOnly);
        file.write(csv(csvRows));
        QFile sheet(dir.filePath(u"big.xlsx"_qs));
        sheet.open(QIODevice::WriteOnly);
        sheet.write(xlsx(xlsxRows));
    }
    // Peak memory before either run, to read the two runs' figures against.
    std::printf("before: peak RSS %ld MB (register and the files made)\n", peakRssMb());
    // CSV first, then xlsx, in the same process, so the xlsx peak cannot be lower than the CSV
    // one.
    run("csv", dir.filePath(u"big.csv"_qs), dir.filePath(u"big-codici.csv"_qs), csvRows, places);
    run("xlsx", dir.filePath(u"big.xlsx"_qs), dir.filePath(u"big-codici.xlsx"_qs), xlsxRows,
        places);
    return 0;
}
