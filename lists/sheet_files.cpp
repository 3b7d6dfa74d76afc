#include "lists/sheet_files.h"

#include "lists/person_list.h"
#include "lists/zip_package.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace lists {

QString serialDateText(double serial, bool system1904) {
    const qint64 days = qint64(std::floor(serial));
    if (!system1904 && days == 60)
        return u"29/02/1900"_qs;
    QDate base = system1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
    // The 1900 system counts a 29 February that never was: later serials are one day ahead.
    const QDate date = base.addDays(!system1904 && days > 60 ? days - 1 : days);
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_qs) : numberText(serial);
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text == u"-0")
        text = u"0"_qs;
    return text;
}

int columnIndex(QStringView letters) {
    int index = 0;
    int count = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        index = index * 26 + (u - u'A' + 1);
        if (++count > 3)
            return -1;
    }
    return count == 0 ? -1 : index - 1;
}

QString missingSheet(int sheet) {
    return QCoreApplication::translate("lists", "Il file non ha un foglio %1.").arg(sheet + 1);
}

QString columnLetters(int index) {
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

namespace {

QStringView localName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString prefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

QString escaped(const QString &text) {
    QString out = text.toHtmlEscaped();
    out.replace(u'\n', u"&#10;"_qs);
    out.replace(u'\r', u"&#13;"_qs);
    out.replace(u'\t', u"&#9;"_qs);
    return out;
}

QString unreadable() {
    return QCoreApplication::translate("lists", "Il file non è un foglio di calcolo leggibile.");
}

// Start of the tag a token ended at (attribute values hold no raw "<").
qsizetype tagStart(const QString &xml, qint64 offset) {
    return xml.lastIndexOf(u'<', qsizetype(offset) - 1);
}

// --- .xlsx ------------------------------------------------------------------------------------

struct Workbook {
    QStringList sheetNames; // in the workbook's order
    QString sheetPath;      // the chosen sheet's part; empty past the last sheet
    bool system1904 = false;
};

QString resolvedTarget(const QString &target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = u"xl/"_qs + target;
    // "../" in a target climbs out of xl/
    while (path.contains(u"/../"_qs)) {
        const qsizetype up = path.indexOf(u"/../"_qs);
        const qsizetype before = path.lastIndexOf(u'/', up - 1);
        path = path.left(before + 1) + path.mid(up + 4);
    }
    return path;
}

// The sheets' names, and the part of sheet number sheet (0 the first; -1 none) through the
// relationships.
bool readWorkbook(const std::vector<ZipEntry> &entries, int sheet, Workbook &book) {
    const ZipEntry *workbook = findEntry(entries, u"xl/workbook.xml"_qs);
    const ZipEntry *rels = findEntry(entries, u"xl/_rels/workbook.xml.rels"_qs);
    if (!workbook || !rels)
        return false;
    QStringList ids;
    QXmlStreamReader xml(workbook->data);
    xml.setNamespaceProcessing(false);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const QStringView name = localName(xml.qualifiedName());
        if (name == u"workbookPr") {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            book.system1904 = v == u"1" || v == u"true";
        } else if (name == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (localName(a.qualifiedName()) == u"id")
                    id = a.value().toString();
            }
            ids << id;
            book.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
        }
    }
    if (ids.isEmpty())
        return false;
    if (sheet < 0 || sheet >= ids.size())
        return true; // the names only, or a sheet the caller reports missing
    const QString &id = ids[sheet];
    if (id.isEmpty())
        return false;
    QXmlStreamReader r(rels->data);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship" &&
            r.attributes().value(QLatin1String("Id")) == id) {
            book.sheetPath =
                resolvedTarget(r.attributes().value(QLatin1String("Target")).toString());
            return findEntry(entries, book.sheetPath) != nullptr;
        }
    }
    return false;
}

// The text of the <t> of an <si> or <is>, runs joined, phonetic hints left out.
QString stringItem(QXmlStreamReader &xml) {
    QString text;
    const int depth = 1;
    int level = depth;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (localName(xml.qualifiedName()) == u"rPh" ||
                localName(xml.qualifiedName()) == u"phoneticPr") {
                xml.skipCurrentElement();
            } else if (localName(xml.qualifiedName()) == u"t") {
                text += xml.readElementText();
            } else {
                ++level;
            }
            break;
        case QXmlStreamReader::EndElement:
            --level;
            break;
        default:
            break;
        }
    }
    return text;
}

std::vector<QString> sharedStrings(const std::vector<ZipEntry> &entries) {
    std::vector<QString> strings;
    const ZipEntry *part = findEntry(entries, u"xl/sharedStrings.xml"_qs);
    if (!part)
        return strings;
    QXmlStreamReader xml(part->data);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            localName(xml.qualifiedName()) == u"si")
            strings.push_back(stringItem(xml));
    }
    return strings;
}

bool isDateFormatCode(QString code) {
    static const QRegularExpression quoted(u"\"[^\"]*\"|\\[[^\\]]*\\]|\\\\."_qs);
    code.remove(quoted);
    code = code.toLower();
    return code.contains(u'd') || code.contains(u'y');
}

// Of each cell style, whether it shows a date.
std::vector<bool> dateStyles(const std::vector<ZipEntry> &entries) {
    std::vector<bool> styles;
    const ZipEntry *part = findEntry(entries, u"xl/styles.xml"_qs);
    if (!part)
        return styles;
    QHash<int, bool> customDate;
    QXmlStreamReader xml(part->data);
    xml.setNamespaceProcessing(false);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const QStringView name = localName(xml.qualifiedName());
        if (token == QXmlStreamReader::StartElement) {
            if (name == u"numFmt") {
                customDate.insert(
                    xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                    isDateFormatCode(
                        xml.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (name == u"cellXfs") {
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                const bool builtInDate = (id >= 14 && id <= 17) || id == 22 ||
                                         (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
                styles.push_back(customDate.contains(id) ? customDate.value(id) : builtInDate);
            }
        } else if (token == QXmlStreamReader::EndElement && name == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return styles;
}

} // namespace

bool readXlsx(PersonList &list, QString &error, Progress *progress) {
    std::vector<ZipEntry> entries;
    Workbook book;
    if (!readZip(list.original_, entries) || !readWorkbook(entries, list.sheet_, book)) {
        error = unreadable();
        return false;
    }
    list.sheetNames_ = book.sheetNames;
    if (book.sheetPath.isEmpty()) {
        error = missingSheet(list.sheet_);
        return false;
    }
    list.sheetPath_ = book.sheetPath;
    const std::vector<QString> strings = sharedStrings(entries);
    const std::vector<bool> dates = dateStyles(entries);
    const QByteArray &sheet = findEntry(entries, book.sheetPath)->data;
    if (progress) {
        progress->total = sheet.size();
        progress->done = 0;
    }

    QXmlStreamReader xml(sheet);
    xml.setNamespaceProcessing(false);
    CellTable &cells = list.cells_;
    std::vector<QString> row;
    int nextRow = 0;
    int nextColumn = 0;
    const auto addRow = [&](int index) {
        // Rows the sheet leaves out are empty rows.
        while (cells.rowCount() < index)
            cells.endRow();
        for (const QString &cell : row)
            cells.addCell(cell);
        cells.endRow();
    };
    int rowIndex = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = localName(xml.qualifiedName());
        if (name == u"row") {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            rowIndex = r.isEmpty() ? nextRow : r.toInt() - 1;
            if (rowIndex < nextRow)
                rowIndex = nextRow; // out of order: kept after the rows read
            row.clear();
            nextColumn = 0;
            // The row's cells.
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
                if (xml.isEndElement() && localName(xml.qualifiedName()) == u"row")
                    break;
                if (!xml.isStartElement() || localName(xml.qualifiedName()) != u"c")
                    continue;
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView ref = attributes.value(QLatin1String("r"));
                int column = ref.isEmpty() ? nextColumn : columnIndex(ref);
                if (column < nextColumn)
                    column = nextColumn;
                nextColumn = column + 1;
                const QString type = attributes.value(QLatin1String("t")).toString();
                const int style = attributes.value(QLatin1String("s")).toInt();
                QString value;
                QString inlineText;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && localName(xml.qualifiedName()) == u"c")
                        break;
                    if (!xml.isStartElement())
                        continue;
                    const QStringView child = localName(xml.qualifiedName());
                    if (child == u"v")
                        value = xml.readElementText();
                    else if (child == u"is")
                        inlineText = stringItem(xml);
                    else
                        xml.skipCurrentElement();
                }
                QString text;
                if (type == u"s") {
                    bool ok = false;
                    const qulonglong index = value.toULongLong(&ok);
                    if (ok && index < strings.size())
                        text = strings[index];
                } else if (type == u"inlineStr") {
                    text = inlineText;
                } else if (type == u"str" || type == u"e") {
                    text = value;
                } else if (type == u"b") {
                    text = value == u"1" ? u"TRUE"_qs : u"FALSE"_qs;
                } else if (type == u"d") {
                    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
                    text = date.isValid() ? date.toString(u"dd/MM/yyyy"_qs) : value;
                } else if (!value.isEmpty()) {
                    bool ok = false;
                    const double number = value.toDouble(&ok);
                    if (!ok)
                        text = value;
                    else if (style >= 0 && std::size_t(style) < dates.size() &&
                             dates[std::size_t(style)])
                        text = serialDateText(number, book.system1904);
                    else
                        text = numberText(number);
                }
                if (column >= 16384)
                    continue;
                if (row.size() <= std::size_t(column))
                    row.resize(std::size_t(column) + 1);
                row[std::size_t(column)] = text;
            }
            addRow(rowIndex);
            nextRow = rowIndex + 1;
            if (progress && (rowIndex & 0x3ff) == 0) {
                progress->done = xml.characterOffset();
                if (progress->cancelled()) {
                    error = QCoreApplication::translate("lists", "Annullato.");
                    return false;
                }
            }
        }
    }
    if (xml.hasError()) {
        error = unreadable();
        return false;
    }
    return true;
}

namespace {

struct Child {
    qsizetype start, end; // in the row's text
    int column;
};

// Patches one row element of a sheet: the cells of edits replace or join the row's cells,
// in column order. The row keeps its attributes except the span hint.
QString patchXlsxRow(const QString &rowXml, const QString &prefix, int rowNumber,
                     const std::vector<Child> &children, const std::map<int, QString> &edits,
                     const std::vector<int> &styles) {
    static const QRegularExpression spans(u"\\s+spans=\"[^\"]*\""_qs);
    const auto cellXml = [&](int column, const QString &text, int style) {
        QString s = u"<"_qs + prefix + u"c r=\""_qs + columnLetters(column) +
                    QString::number(rowNumber) + u'"';
        if (style > 0)
            s += u" s=\""_qs + QString::number(style) + u'"';
        s += u" t=\"inlineStr\"><"_qs + prefix + u"is><"_qs + prefix +
             u"t xml:space=\"preserve\">"_qs + escaped(text) + u"</"_qs + prefix + u"t></"_qs +
             prefix + u"is></"_qs + prefix + u"c>"_qs;
        return s;
    };
    const bool selfClosing = children.empty() && rowXml.endsWith(u"/>"_qs);
    QString startTag;
    QString body;
    QString endTag;
    if (selfClosing) {
        startTag = rowXml.left(rowXml.size() - 2) + u'>';
        endTag = u"</"_qs + prefix + u"row>"_qs;
    } else {
        const qsizetype startEnd = rowXml.indexOf(u'>') + 1;
        startTag = rowXml.left(startEnd);
        const qsizetype endStart = rowXml.lastIndexOf(u'<');
        endTag = rowXml.mid(endStart);
        body = rowXml.mid(startEnd, endStart - startEnd);
    }
    startTag.remove(spans);
    QString out = startTag;
    auto edit = edits.begin();
    qsizetype copied = 0;
    const qsizetype bodyStart = selfClosing ? 0 : rowXml.indexOf(u'>') + 1;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child &child = children[i];
        while (edit != edits.end() && edit->first < child.column) {
            out += body.mid(copied, child.start - bodyStart - copied);
            copied = child.start - bodyStart;
            out += cellXml(edit->first, edit->second, 0);
            ++edit;
        }
        if (edit != edits.end() && edit->first == child.column) {
            out += body.mid(copied, child.start - bodyStart - copied);
            out += cellXml(edit->first, edit->second, styles[i]);
            copied = child.end - bodyStart;
            ++edit;
        }
    }
    out += body.mid(copied);
    for (; edit != edits.end(); ++edit)
        out += cellXml(edit->first, edit->second, 0);
    return out + endTag;
}

// Widths for the two new columns (1-based in the sheet), those the sheet does not give yet.
QString newColumnWidths(const QString &prefix, int codeColumn, int covered) {
    QString out;
    const int widths[] = {20, 60};
    for (int i = 0; i < 2; ++i) {
        const int number = codeColumn + 1 + i;
        if (number <= covered)
            continue;
        out += u"<"_qs + prefix + u"col min=\""_qs + QString::number(number) + u"\" max=\""_qs +
               QString::number(number) + u"\" width=\""_qs + QString::number(widths[i]) +
               u"\" customWidth=\"1\"/>"_qs;
    }
    return out;
}

} // namespace

QByteArray PersonList::saveXlsx(QString &error, bool) const {
    std::vector<ZipEntry> entries;
    ZipEntry *sheetEntry = nullptr;
    if (!readZip(original_, entries) || !(sheetEntry = findEntry(entries, sheetPath_))) {
        error = unreadable();
        return {};
    }
    const QString xml = QString::fromUtf8(sheetEntry->data);
    QString out;
    out.reserve(xml.size() + xml.size() / 4);
    const int codeColumn = usedColumns_;

    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    qsizetype copied = 0;
    qsizetype rowStart = -1;
    int rowNumber = 0;
    int nextRow = 1;
    QString prefix;
    std::vector<Child> children;
    std::vector<int> styles;
    int nextColumn = 0;
    int depth = 0;
    bool sheetDataSeen = false;
    bool colsSeen = false;
    int colsCovered = 0; // the last column the widths reach
    const auto rowEdits = [&](int rowIndex) {
        std::map<int, QString> edits;
        if (cells_.edited(rowIndex)) {
            for (int column = 0; column < cells_.columnCount(); ++column) {
                if (cells_.isEditedCell(rowIndex, column))
                    edits[column] = cells_.cell(rowIndex, column).toString();
            }
        }
        QString code, outcome;
        if (newCells(rowIndex, code, outcome)) {
            edits[codeColumn] = code;
            edits[codeColumn + 1] = outcome;
        }
        return edits;
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = localName(reader.qualifiedName());
            if (name == u"row") {
                rowStart = tagStart(xml, reader.characterOffset());
                prefix = prefixOf(reader.qualifiedName());
                const QStringView r = reader.attributes().value(QLatin1String("r"));
                rowNumber = r.isEmpty() ? nextRow : std::max(r.toInt(), nextRow);
                nextRow = rowNumber + 1;
                children.clear();
                styles.clear();
                nextColumn = 0;
                if (xml.mid(qsizetype(reader.characterOffset()) - 2, 2) == u"/>") {
                    --depth;
                    const qsizetype end = qsizetype(reader.characterOffset());
                    const auto edits = rowEdits(rowNumber - 1);
                    if (!edits.empty()) {
                        out += QStringView(xml).mid(copied, rowStart - copied);
                        out += patchXlsxRow(xml.mid(rowStart, end - rowStart), prefix, rowNumber,
                                            children, edits, styles);
                        copied = end;
                    }
                    reader.readNext(); // its end
                    rowStart = -1;
                }
            } else if (name == u"c" && rowStart >= 0 && depth == 4) {
                const QStringView ref = reader.attributes().value(QLatin1String("r"));
                int column = ref.isEmpty() ? nextColumn : columnIndex(ref);
                column = std::max(column, nextColumn);
                nextColumn = column + 1;
                children.push_back({tagStart(xml, reader.characterOffset()) - rowStart, 0, column});
                styles.push_back(reader.attributes().value(QLatin1String("s")).toInt());
                if (xml.mid(qsizetype(reader.characterOffset()) - 2, 2) == u"/>")
                    children.back().end = qsizetype(reader.characterOffset()) - rowStart;
            } else if (name == u"dimension" && !sheetDataSeen) {
                // The used range, widened to the new columns.
                const qsizetype start = tagStart(xml, reader.characterOffset());
                const QString ref = reader.attributes().value(QLatin1String("ref")).toString();
                const qsizetype colon = ref.indexOf(u':');
                const QString first = colon < 0 ? ref : ref.left(colon);
                QString last = colon < 0 ? ref : ref.mid(colon + 1);
                qsizetype digits = 0;
                while (digits < last.size() && last[digits].isLetter())
                    ++digits;
                const int lastColumn = std::max(columnIndex(last), codeColumn + 1);
                const QString widened = first + u':' + columnLetters(lastColumn) + last.mid(digits);
                out += QStringView(xml).mid(copied, start - copied);
                out += u"<"_qs + reader.qualifiedName().toString() + u" ref=\""_qs + widened +
                       u"\"/>"_qs;
                copied = qsizetype(reader.characterOffset());
                reader.skipCurrentElement();
                --depth;
                copied = std::max(copied, qsizetype(reader.characterOffset()));
            } else if (name == u"cols") {
                colsSeen = true;
            } else if (name == u"sheetData") {
                sheetDataSeen = true;
                if (!colsSeen) {
                    // Widths for the new columns, so that the codes and outcomes show whole.
                    const QString p = prefixOf(reader.qualifiedName());
                    const qsizetype start = tagStart(xml, reader.characterOffset());
                    out += QStringView(xml).mid(copied, start - copied);
                    out += u"<"_qs + p + u"cols>"_qs + newColumnWidths(p, codeColumn, 0) +
                           u"</"_qs + p + u"cols>"_qs;
                    copied = start;
                }
            } else if (name == u"col" && colsSeen && !sheetDataSeen) {
                colsCovered =
                    std::max(colsCovered, reader.attributes().value(QLatin1String("max")).toInt());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            const QStringView name = localName(reader.qualifiedName());
            if (name == u"cols" && colsCovered < codeColumn + 2) {
                const QString p = prefixOf(reader.qualifiedName());
                const qsizetype start = tagStart(xml, reader.characterOffset());
                out += QStringView(xml).mid(copied, start - copied);
                out += newColumnWidths(p, codeColumn, colsCovered);
                copied = start;
            }
            if (name == u"c" && rowStart >= 0 && depth == 3 && !children.empty() &&
                children.back().end == 0) {
                children.back().end = qsizetype(reader.characterOffset()) - rowStart;
            } else if (name == u"row" && rowStart >= 0) {
                const qsizetype end = qsizetype(reader.characterOffset());
                const auto edits = rowEdits(rowNumber - 1);
                if (!edits.empty()) {
                    out += QStringView(xml).mid(copied, rowStart - copied);
                    out += patchXlsxRow(xml.mid(rowStart, end - rowStart), prefix, rowNumber,
                                        children, edits, styles);
                    copied = end;
                }
                rowStart = -1;
            }
        }
    }
    if (reader.hasError()) {
        error = unreadable();
        return {};
    }
    out += QStringView(xml).mid(copied);
    sheetEntry->data = out.toUtf8();
    // Formulas are computed again on opening, the new cells included.
    QByteArray data = writeZip(entries);
    if (data.isEmpty())
        error = QCoreApplication::translate("lists", "Impossibile comporre il file.");
    return data;
}

// --- .ods -------------------------------------------------------------------------------------

namespace {

// The text of a cell's paragraphs, the note left out.
QString odsCellText(QXmlStreamReader &xml) {
    QString text;
    int paragraphs = 0;
    int level = 1;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = localName(xml.qualifiedName());
            if (name == u"annotation") {
                xml.skipCurrentElement();
                break;
            }
            ++level;
            if (name == u"p" || name == u"h") {
                if (paragraphs++ > 0)
                    text += u'\n';
            } else if (name == u"s") {
                const int count =
                    std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt());
                text += QString(std::min(count, 1000), u' ');
            } else if (name == u"tab") {
                text += u'\t';
            } else if (name == u"line-break") {
                text += u'\n';
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --level;
            break;
        case QXmlStreamReader::Characters:
            if (level >= 2)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

QString odsValue(const QXmlStreamAttributes &a, QXmlStreamReader &xml, bool selfClosing) {
    const QStringView type = a.value(QLatin1String("office:value-type"));
    QString text = selfClosing ? QString() : odsCellText(xml);
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool ok = false;
        const double value = a.value(QLatin1String("office:value")).toDouble(&ok);
        return ok ? numberText(value) : text;
    }
    if (type == u"date") {
        const QDate date = QDate::fromString(
            a.value(QLatin1String("office:date-value")).left(10).toString(), Qt::ISODate);
        return date.isValid() ? date.toString(u"dd/MM/yyyy"_qs) : text;
    }
    return text;
}

bool isTableRowName(QStringView name) {
    return name == u"table-row";
}

bool isCellName(QStringView name) {
    return name == u"table-cell" || name == u"covered-table-cell";
}

constexpr int kMaxRepeat = 1 << 20;

// The rows of one of a document's tables (0 the first), for the reader and the writer alike:
// next() stops on the start of each row (the caller reads the row through its end) and is false
// once that table or the document ends. The tables before it are skipped, their names kept.
class TableRows {
public:
    TableRows(QXmlStreamReader &xml, int table) : xml_(xml), table_(table) {}

    bool next() {
        while (!done_ && !xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (depth_ == tableDepth_ && localName(xml_.qualifiedName()) == u"table")
                    done_ = true;
                --depth_;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = localName(xml_.qualifiedName());
            if (tableDepth_ != 0 && isTableRowName(name))
                return true; // not counted: the caller reads past its end
            if (name == u"table" && tableDepth_ == 0) {
                names_ << tableName();
                if (names_.size() - 1 != table_) {
                    xml_.skipCurrentElement();
                    continue;
                }
                tableDepth_ = depth_ + 1;
            }
            ++depth_;
        }
        return false;
    }
    // How many rows the current row element stands for.
    int repeat() const {
        return std::clamp(
            xml_.attributes().value(QLatin1String("table:number-rows-repeated")).toInt(), 1,
            kMaxRepeat);
    }
    // A document that broke off, or one without that table.
    bool failed() const { return xml_.hasError() || tableDepth_ == 0; }
    bool missing() const { return !xml_.hasError() && tableDepth_ == 0; }

    // Walks the rest of the document for the names of the tables after the one read.
    const QStringList &allNames() {
        while (!xml_.atEnd()) {
            if (xml_.readNext() == QXmlStreamReader::StartElement &&
                localName(xml_.qualifiedName()) == u"table") {
                names_ << tableName();
                xml_.skipCurrentElement();
            }
        }
        return names_;
    }

private:
    QString tableName() const {
        return xml_.attributes().value(QLatin1String("table:name")).toString();
    }

    QXmlStreamReader &xml_;
    const int table_;
    int depth_ = 0;
    int tableDepth_ = 0; // inside the chosen table
    bool done_ = false;
    QStringList names_;
};

} // namespace

bool readOds(PersonList &list, QString &error, Progress *progress) {
    std::vector<ZipEntry> entries;
    const ZipEntry *content = nullptr;
    if (!readZip(list.original_, entries) || !(content = findEntry(entries, u"content.xml"_qs))) {
        error = unreadable();
        return false;
    }
    if (progress) {
        progress->total = content->data.size();
        progress->done = 0;
    }
    QXmlStreamReader xml(content->data);
    xml.setNamespaceProcessing(false);
    CellTable &cells = list.cells_;
    int pendingEmptyRows = 0;
    std::vector<QString> row;
    TableRows rows(xml, list.sheet_);
    while (rows.next()) {
        const int rowsRepeated = rows.repeat();
        row.clear();
        int pendingEmptyCells = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && isTableRowName(localName(xml.qualifiedName())))
                break;
            if (!xml.isStartElement())
                continue;
            if (!isCellName(localName(xml.qualifiedName()))) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const int repeated = std::clamp(
                a.value(QLatin1String("table:number-columns-repeated")).toInt(), 1, 16384);
            const QString text = odsValue(a, xml, false);
            if (text.isEmpty()) {
                pendingEmptyCells += repeated;
                continue;
            }
            if (row.size() + std::size_t(pendingEmptyCells + repeated) > 16384)
                continue;
            row.resize(row.size() + std::size_t(pendingEmptyCells));
            pendingEmptyCells = 0;
            for (int i = 0; i < repeated; ++i)
                row.push_back(text);
        }
        if (row.empty()) {
            pendingEmptyRows += rowsRepeated; // kept only when a row follows
            continue;
        }
        for (; pendingEmptyRows > 0; --pendingEmptyRows)
            cells.endRow();
        for (int i = 0; i < rowsRepeated; ++i) {
            for (const QString &cell : row)
                cells.addCell(cell);
            cells.endRow();
        }
        if (progress && (cells.rowCount() & 0x3ff) == 0) {
            progress->done = xml.characterOffset();
            if (progress->cancelled()) {
                error = QCoreApplication::translate("lists", "Annullato.");
                return false;
            }
        }
    }
    if (rows.missing()) {
        list.sheetNames_ = rows.allNames();
        error = missingSheet(list.sheet_);
        return false;
    }
    if (rows.failed()) {
        error = unreadable();
        return false;
    }
    // A document that breaks off after the table read keeps the names found before it.
    list.sheetNames_ = rows.allNames();
    return true;
}

bool readSheetNames(const QByteArray &data, Format format, QStringList &names, QString &error) {
    names = QStringList{QString()};
    if (format == Format::Csv)
        return true;
    std::vector<ZipEntry> entries;
    if (!readZip(data, entries)) {
        error = unreadable();
        return false;
    }
    if (format == Format::Xlsx) {
        Workbook book;
        if (!readWorkbook(entries, -1, book)) {
            error = unreadable();
            return false;
        }
        names = book.sheetNames;
        return true;
    }
    const ZipEntry *content = findEntry(entries, u"content.xml"_qs);
    if (!content) {
        error = unreadable();
        return false;
    }
    QXmlStreamReader xml(content->data);
    xml.setNamespaceProcessing(false);
    TableRows tables(xml, -1);
    tables.next();
    if (xml.hasError() || tables.allNames().isEmpty()) {
        error = unreadable();
        return false;
    }
    names = tables.allNames();
    return true;
}

namespace {

struct OdsPiece {
    QString xml; // the cell element as written
    int repeat;
};

QString withColumnRepeat(QString cell, int repeat) {
    static const QRegularExpression attribute(u"\\s+table:number-columns-repeated=\"[^\"]*\""_qs);
    cell.remove(attribute);
    if (repeat > 1) {
        const qsizetype nameEnd = cell.indexOf(QRegularExpression(u"[\\s/>]"_qs), 1);
        cell.insert(nameEnd,
                    u" table:number-columns-repeated=\""_qs + QString::number(repeat) + u'"');
    }
    return cell;
}

QString odsStringCell(const QString &text) {
    QString paragraphs;
    for (const QString &line : text.split(u'\n'))
        paragraphs += u"<text:p>"_qs + line.toHtmlEscaped() + u"</text:p>"_qs;
    return u"<table:table-cell office:value-type=\"string\">"_qs + paragraphs +
           u"</table:table-cell>"_qs;
}

// The row with the cells of edits in place of the ones at their columns; repeated cells are
// split around them, and the row grows with empty cells to reach a new column.
QString patchOdsRow(const QString &startTag, const QString &endTag, std::vector<OdsPiece> pieces,
                    const std::map<int, QString> &edits) {
    for (const auto &[column, text] : edits) {
        int start = 0;
        std::size_t i = 0;
        while (i < pieces.size() && start + pieces[i].repeat <= column)
            start += pieces[i++].repeat;
        if (i == pieces.size()) {
            if (column > start)
                pieces.push_back({u"<table:table-cell/>"_qs, column - start});
            pieces.push_back({odsStringCell(text), 1});
            continue;
        }
        OdsPiece piece = pieces[i];
        std::vector<OdsPiece> split;
        if (column > start)
            split.push_back({piece.xml, column - start});
        split.push_back({odsStringCell(text), 1});
        if (start + piece.repeat > column + 1)
            split.push_back({piece.xml, start + piece.repeat - column - 1});
        pieces.erase(pieces.begin() + qsizetype(i));
        pieces.insert(pieces.begin() + qsizetype(i), split.begin(), split.end());
    }
    QString out = startTag;
    for (const OdsPiece &piece : pieces)
        out += withColumnRepeat(piece.xml, piece.repeat);
    return out + endTag;
}

} // namespace

QByteArray PersonList::saveOds(QString &error, bool) const {
    std::vector<ZipEntry> entries;
    ZipEntry *content = nullptr;
    if (!readZip(original_, entries) || !(content = findEntry(entries, u"content.xml"_qs))) {
        error = unreadable();
        return {};
    }
    const QString xml = QString::fromUtf8(content->data);
    QString out;
    out.reserve(xml.size() + xml.size() / 4);
    const int codeColumn = usedColumns_;
    static const QRegularExpression rowRepeat(u"\\s+table:number-rows-repeated=\"[^\"]*\""_qs);

    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    qsizetype copied = 0;
    int rowIndex = 0;
    TableRows rows(reader, sheet_);
    while (rows.next()) {
        const qsizetype rowStart = tagStart(xml, reader.characterOffset());
        const qsizetype startTagEnd = qsizetype(reader.characterOffset());
        const int repeat = rows.repeat();
        const bool selfClosing = xml.mid(startTagEnd - 2, 2) == u"/>";
        std::vector<OdsPiece> pieces;
        qsizetype bodyEnd = startTagEnd;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && isTableRowName(localName(reader.qualifiedName())))
                break;
            if (!reader.isStartElement())
                continue;
            const qsizetype cellStart = tagStart(xml, reader.characterOffset());
            const int repeated = std::clamp(
                reader.attributes().value(QLatin1String("table:number-columns-repeated")).toInt(),
                1, 16384);
            reader.skipCurrentElement();
            bodyEnd = qsizetype(reader.characterOffset());
            pieces.push_back({xml.mid(cellStart, bodyEnd - cellStart), repeated});
        }
        const qsizetype rowEnd = qsizetype(reader.characterOffset());
        // Each row the element stands for, with its own new cells.
        std::vector<std::map<int, QString>> editsOfRows;
        bool any = false;
        for (int i = 0; i < repeat && rowIndex + i < cells_.rowCount(); ++i) {
            std::map<int, QString> edits;
            const int r = rowIndex + i;
            if (cells_.edited(r)) {
                for (int column = 0; column < cells_.columnCount(); ++column) {
                    if (cells_.isEditedCell(r, column))
                        edits[column] = cells_.cell(r, column).toString();
                }
            }
            QString code, outcome;
            if (newCells(r, code, outcome)) {
                edits[codeColumn] = code;
                edits[codeColumn + 1] = outcome;
            }
            any = any || !edits.empty();
            editsOfRows.push_back(std::move(edits));
        }
        rowIndex += repeat;
        if (!any)
            continue;
        QString startTag = selfClosing ? xml.mid(rowStart, startTagEnd - rowStart - 2) + u'>'
                                       : xml.mid(rowStart, startTagEnd - rowStart);
        startTag.remove(rowRepeat);
        const QString endTag = u"</"_qs + reader.qualifiedName().toString() + u'>';
        out += QStringView(xml).mid(copied, rowStart - copied);
        for (int i = 0; i < repeat; ++i) {
            static const std::map<int, QString> none;
            out += patchOdsRow(startTag, endTag, pieces,
                               std::size_t(i) < editsOfRows.size() ? editsOfRows[std::size_t(i)]
                                                                   : none);
        }
        copied = rowEnd;
    }
    if (rows.failed()) { // never half a patched table
        error = unreadable();
        return {};
    }
    out += QStringView(xml).mid(copied);
    content->data = out.toUtf8();
    QByteArray data = writeZip(entries);
    if (data.isEmpty())
        error = QCoreApplication::translate("lists", "Impossibile comporre il file.");
    return data;
}

} // namespace lists
