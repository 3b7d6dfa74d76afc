/*
 * Builds spreadsheet packages in memory for the tests, xlsx or ods, from rows of typed cells, with
 * one or two sheets. The xlsx path writes each sheet through xlsxSheet, which fills a
 * shared-string list that xlsx then turns into its own part. The ods path turns the rows into
 * table XML in odsRows, and ods wraps that in content.xml. Hostile variants start from a good
 * package: readZip opens it, one part is edited, added, duplicated or removed, and writeZip packs
 * it again.
 */
#pragma once

// Small spreadsheets written the way Excel and LibreOffice write them: shared strings, a date
// style, a column width and a bold header in .xlsx; typed cells, repeated empty cells and rows in
// .ods.

#include "lists/zip_package.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace fixtures {

// Only the field that matches kind is read by the writers; the others keep their defaults.
struct Cell {
    enum class Kind { Text, Number, Date } kind = Kind::Text;
    QString text;      // Text
    double number = 0; // Number
    QDate date;        // Date
};
using Rows = std::vector<std::vector<Cell>>;

// Shorthands that set the kind and its one field, leaving the others empty or zero.
inline Cell text(const QString &t) {
    return {Cell::Kind::Text, t, 0, {}};
}
inline Cell number(double n) {
    return {Cell::Kind::Number, {}, n, {}};
}
inline Cell date(QDate d) {
    return {Cell::Kind::Date, {}, 0, d};
}

// Turns a 0-based index into spreadsheet column letters. Examples: 0 gives A, 25 gives Z, 26 gives
// AA.
inline QString columnName(int index) {
    QString letters;
    // Letters count from 1, with no zero digit, hence n - 1 at each step. For index 26, n = 27
    // adds A, then n = 1 adds another A, giving AA.
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (n - 1) % 26)));
    return letters;
}

// One worksheet part; its texts join strings.
inline QString xlsxSheet(const Rows &rows, QStringList &strings) {
    // The dimension reads rows.front(), so rows must not be empty; its width comes from the first
    // row. Five cells and three rows give A1:E3.
    QString sheet =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"A1:"_qs +
        columnName(int(rows.front().size()) - 1) + QString::number(rows.size()) +
        u"\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/>"
        "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></cols><sheetData>"_qs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows are numbered from 1, as cell references need.
        const QString number = QString::number(r + 1);
        sheet += u"<row r=\""_qs + number + u"\" spans=\"1:"_qs + QString::number(rows[r].size()) +
                 u"\">"_qs;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Cell &cell = rows[r][c];
            const QString ref = columnName(int(c)) + number;
            // Header cells get style 2, the third xf, which uses the bold font; only text cells
            // apply it.
            const QString style = r == 0 ? u" s=\"2\""_qs : QString();
            switch (cell.kind) {
            case Cell::Kind::Text:
                // An empty text writes no cell at all, as blank cells are left out.
                if (cell.text.isEmpty())
                    break;
                // The index is the list's size before appending. One list serves both sheets, so
                // the second sheet's indexes continue after the first's. Equal texts are not
                // merged, so count and uniqueCount are always equal.
                sheet += u"<c r=\""_qs + ref + u"\""_qs + style + u" t=\"s\"><v>"_qs +
                         QString::number(strings.size()) + u"</v></c>"_qs;
                strings << cell.text;
                break;
            case Cell::Kind::Number:
                // 17 significant digits let any double be read back unchanged.
                sheet += u"<c r=\""_qs + ref + u"\"><v>"_qs +
                         QString::number(cell.number, 'g', 17) + u"</v></c>"_qs;
                break;
            case Cell::Kind::Date:
                // Style 1 applies the dd/mm/yyyy format. The value is days since 1899-12-30, so
                // 1900-01-01 is 2.
                sheet += u"<c r=\""_qs + ref + u"\" s=\"1\"><v>"_qs +
                         QString::number(QDate(1899, 12, 30).daysTo(cell.date)) + u"</v></c>"_qs;
                break;
            }
        }
        sheet += u"</row>"_qs;
    }
    sheet += u"</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
             "header=\"0.3\" footer=\"0.3\"/></worksheet>"_qs;
    return sheet;
}

// A second sheet, when given, follows the first ("Classe") as sheet "Altro", in a part whose
// relationship is listed before the first's.
inline QByteArray xlsx(const Rows &rows, const Rows &secondSheet = {}) {
    // Filled by the first sheet, then by the second.
    QStringList strings;
    const QString sheet = xlsxSheet(rows, strings);
    const bool two = !secondSheet.empty();
    const QString second = two ? xlsxSheet(secondSheet, strings) : QString();
    QString shared = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "count=\""_qs +
                     QString::number(strings.size()) + u"\" uniqueCount=\""_qs +
                     QString::number(strings.size()) + u"\">"_qs;
    for (const QString &s : strings)
        shared += u"<si><t xml:space=\"preserve\">"_qs + s.toHtmlEscaped() + u"</t></si>"_qs;
    shared += u"</sst>"_qs;
    const std::vector<lists::ZipEntry> entries = {
        {u"[Content_Types].xml"_qs,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>",
         false},
        {u"_rels/.rels"_qs,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>",
         false},
        {u"xl/workbook.xml"_qs,
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships\">"
                    "<sheets><sheet name=\"Classe\" sheetId=\"1\" r:id=\"rId1\"/>") +
             (two ? "<sheet name=\"Altro\" sheetId=\"2\" r:id=\"rId4\"/>" : "") +
             "</sheets></workbook>",
         false},
        {u"xl/_rels/workbook.xml.rels"_qs,
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships "
                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
             (two ? "<Relationship Id=\"rId4\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                  : "") +
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "worksheet\" "
             "Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
             "Target=\"styles.xml\"/>"
             "<Relationship Id=\"rId3\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "sharedStrings\" "
             "Target=\"sharedStrings.xml\"/></Relationships>",
         false},
        {u"xl/styles.xml"_qs,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
         "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "</cellStyleXfs><cellXfs count=\"3\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
         "applyNumberFormat=\"1\"/>"
         "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
         "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
         "</cellStyles></styleSheet>",
         false},
        {u"xl/worksheets/sheet1.xml"_qs, sheet.toUtf8(), false},
        {u"xl/sharedStrings.xml"_qs, shared.toUtf8(), false},
    };
    // A single sheet needs no sheet2 part and no extra content type.
    if (!two)
        return lists::writeZip(entries);
    // entries is const, so the two-sheet package is built from a copy.
    std::vector<lists::ZipEntry> withSecond = entries;
    withSecond.push_back({u"xl/worksheets/sheet2.xml"_qs, second.toUtf8(), false});
    // Entry 0 is [Content_Types].xml; the worksheet type for sheet2 goes in before its end tag.
    withSecond[0].data.replace(
        "</Types>", "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
                    "ContentType=\"application/"
                    "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
    return lists::writeZip(withSecond);
}

// The rows of one table of content.xml, each padded to 1024 columns, and the empty rows after
// them as LibreOffice writes them.
inline QString odsRows(const Rows &rows) {
    // Each row opens with the row style ro1 and writes its cells in order; an empty text becomes
    // an empty cell.
    QString table;
    for (const auto &row : rows) {
        table += u"<table:table-row table:style-name=\"ro1\">"_qs;
        for (const Cell &cell : row) {
            switch (cell.kind) {
            case Cell::Kind::Text:
                if (cell.text.isEmpty())
                    table += u"<table:table-cell/>"_qs;
                else
                    table += u"<table:table-cell office:value-type=\"string\" "
                             "calcext:value-type=\"string\"><text:p>"_qs +
                             cell.text.toHtmlEscaped() + u"</text:p></table:table-cell>"_qs;
                break;
            case Cell::Kind::Number:
                // The same 17-digit form serves as the typed value and the shown text.
                table += u"<table:table-cell office:value-type=\"float\" office:value=\""_qs +
                         QString::number(cell.number, 'g', 17) +
                         u"\" calcext:value-type=\"float\"><text:p>"_qs +
                         QString::number(cell.number, 'g', 17) + u"</text:p></table:table-cell>"_qs;
                break;
            case Cell::Kind::Date:
                // The typed value is an ISO date and the shown text is dd/MM/yyyy, matching the
                // N37 style that ce1 points to.
                table += u"<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" "
                         "office:date-value=\""_qs +
                         cell.date.toString(Qt::ISODate) +
                         u"\" calcext:value-type=\"date\"><text:p>"_qs +
                         cell.date.toString(u"dd/MM/yyyy"_qs) + u"</text:p></table:table-cell>"_qs;
                break;
            }
        }
        // One empty cell repeated fills the row to 1024 columns; a five-cell row gets 1019
        // repeats.
        table += u"<table:table-cell table:number-columns-repeated=\""_qs +
                 QString::number(1024 - row.size()) + u"\"/></table:table-row>"_qs;
    }
    // One element stands for 1,048,560 empty rows. A reader that built every repeated row would
    // create that many.
    table += u"<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"1048560\">"
             "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"_qs;
    return table;
}

// A second table, when given, follows the first ("Classe") as sheet "Altro".
inline QString odsSecondTable(const Rows &rows) {
    // The second table has no column declarations, unlike the first.
    return u"<table:table table:name=\"Altro\">"_qs + odsRows(rows) + u"</table:table>"_qs;
}

inline QByteArray ods(const Rows &rows, const Rows &secondTable = {}) {
    const QString table = odsRows(rows);
    // One column with style co1 plus 1023 repeated ones, 1024 in all, matching the padding in
    // odsRows.
    const QString content =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:automatic-styles>"
        "<style:style style:name=\"co1\" style:family=\"table-column\">"
        "<style:table-column-properties style:column-width=\"2.5in\"/></style:style>"
        "<style:style style:name=\"ro1\" style:family=\"table-row\">"
        "<style:table-row-properties style:use-optimal-row-height=\"true\"/></style:style>"
        "<number:date-style style:name=\"N37\"><number:day number:style=\"long\"/>"
        "<number:text>/</number:text><number:month number:style=\"long\"/>"
        "<number:text>/</number:text><number:year number:style=\"long\"/></number:date-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" "
        "style:parent-style-name=\"Default\" style:data-style-name=\"N37\"/>"
        "</office:automatic-styles><office:body><office:spreadsheet>"
        "<table:table table:name=\"Classe\">"
        "<table:table-column table:style-name=\"co1\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:number-columns-repeated=\"1023\" "
        "table:default-cell-style-name=\"Default\"/>"_qs +
        table + u"</table:table>"_qs +
        (secondTable.empty() ? QString() : odsSecondTable(secondTable)) +
        u"</office:spreadsheet></office:body></office:document-content>"_qs;
    const std::vector<lists::ZipEntry> entries = {
        {u"mimetype"_qs, "application/vnd.oasis.opendocument.spreadsheet", true},
        {u"META-INF/manifest.xml"_qs,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
         "manifest:version=\"1.3\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>",
         false},
        {u"content.xml"_qs, content.toUtf8(), false},
    };
    return lists::writeZip(entries);
}

// --- Hostile containers: a good fixture with one part changed, added or left out. -----------

// The container with the part name's data changed by edit (the part added when it is missing).
template <typename Edit>
QByteArray withPart(const QByteArray &zip, const QString &name, Edit edit) {
    std::vector<lists::ZipEntry> entries;
    // A package that cannot be read gives an empty array.
    if (!lists::readZip(zip, entries))
        return {};
    // Only the first part with the name is edited, and the package is written at once.
    for (lists::ZipEntry &entry : entries) {
        if (entry.name == name) {
            edit(entry.data);
            return lists::writeZip(entries);
        }
    }
    // A missing part is created by running edit on empty data. An edit that only replaces text
    // therefore adds an empty part.
    QByteArray data;
    edit(data);
    entries.push_back({name, data, false});
    return lists::writeZip(entries);
}

inline QByteArray replaced(const QByteArray &zip, const QString &name, const QByteArray &from,
                           const QByteArray &to) {
    // QByteArray::replace changes every occurrence in the part, not just the first.
    return withPart(zip, name, [&](QByteArray &data) { data.replace(from, to); });
}

inline QByteArray withoutPart(const QByteArray &zip, const QString &name) {
    std::vector<lists::ZipEntry> entries;
    // The read result is not checked here; an unreadable package gives whatever entries were
    // filled.
    lists::readZip(zip, entries);
    // Every part with that name is removed.
    std::erase_if(entries, [&](const lists::ZipEntry &e) { return e.name == name; });
    return lists::writeZip(entries);
}

// A second part of a name the container has, with other data.
inline QByteArray withSecondPart(const QByteArray &zip, const QString &name,
                                 const QByteArray &data) {
    std::vector<lists::ZipEntry> entries;
    lists::readZip(zip, entries);
    // Appended after the original, so two entries share the name.
    entries.push_back({name, data, false});
    return lists::writeZip(entries);
}

// Two elements of the part swapped: the first at from and the next at to, each through end.
inline QByteArray swapped(const QByteArray &zip, const QString &name, const QByteArray &first,
                          const QByteArray &second, const QByteArray &end) {
    // Example: first "<a", second "<b", end "/>" on "<a/>-<b/>" give a = 0, aEnd = 4, b = 5, bEnd
    // = 9. The result is "<b/>-<a/>", with the text between the two kept in place.
    return withPart(zip, name, [&](QByteArray &data) {
        const qsizetype a = data.indexOf(first);
        const qsizetype aEnd = data.indexOf(end, a) + end.size();
        const qsizetype b = data.indexOf(second, aEnd);
        const qsizetype bEnd = data.indexOf(end, b) + end.size();
        data = data.left(a) + data.mid(b, bEnd - b) + data.mid(aEnd, b - aEnd) +
               data.mid(a, aEnd - a) + data.mid(bEnd);
    });
}

// A thousand entities each ten times the one before.
inline QByteArray entityBomb() {
    // Entity a0 is ten characters long.
    QByteArray dtd = "<!DOCTYPE sst [<!ENTITY a0 \"aaaaaaaaaa\">";
    // Each of a1 to a8 holds ten references to the one before, so an has 10^(n+1) characters. a8,
    // the reference the entity-bomb data row puts in Pavoretti's place, is 10^9 characters.
    for (int i = 1; i < 9; ++i) {
        dtd += "<!ENTITY a" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&a" + QByteArray::number(i - 1) + ";";
        dtd += "\">";
    }
    // Only the DTD is returned; the caller places it before the root element it names.
    return dtd + "]>";
}

} // namespace fixtures
