// Excel's .xlsx: the chosen worksheet read row by row, and patched the same way with the two new
// columns; the other parts are copied as they are stored.

#include "lists/person_list.h"
#include "lists/sheet_files.h"
#include "lists/sheet_xml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <map>

namespace lists {

namespace {

struct Workbook {
    QStringList sheetNames; // in the workbook's order
    QString sheetPath;      // the chosen sheet's part; empty past the last sheet
    QString sharedStrings;  // parts the workbook names, empty when it names none
    QString styles;
    bool system1904 = false;
};

const QString kWorkbook = u"xl/workbook.xml"_qs;
const QString kWorkbookRels = u"xl/_rels/workbook.xml.rels"_qs;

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

// The sheets' names, the parts the workbook relates to, and the part of sheet number sheet
// (0 the first; -1 none). A part named and missing is an error.
bool readWorkbook(ZipReader &zip, int sheet, Workbook &book, QString &error) {
    QStringList ids;
    const bool read = readPart(zip, kWorkbook, error, [&](QXmlStreamReader &xml, QString &) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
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
        return true;
    });
    if (!read)
        return false;
    if (ids.isEmpty()) {
        error = damagedPart(kWorkbook);
        return false;
    }
    QHash<QString, QString> targets;
    const bool rels = readPart(zip, kWorkbookRels, error, [&](QXmlStreamReader &xml, QString &) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                localName(xml.qualifiedName()) != u"Relationship")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) == u"External")
                continue;
            const QString target = resolvedTarget(a.value(QLatin1String("Target")).toString());
            const QStringView type = a.value(QLatin1String("Type"));
            targets.insert(a.value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(u"/sharedStrings"))
                book.sharedStrings = target;
            else if (type.endsWith(u"/styles"))
                book.styles = target;
        }
        return true;
    });
    if (!rels)
        return false;
    for (const QString *part : {&book.sharedStrings, &book.styles}) {
        if (!part->isEmpty() && !zip.contains(*part)) {
            error = missingPart(*part);
            return false;
        }
    }
    if (sheet < 0 || sheet >= ids.size())
        return true; // the names only, or a sheet the caller reports missing
    const auto target = targets.constFind(ids[sheet]);
    if (ids[sheet].isEmpty() || target == targets.cend()) {
        error = damagedPart(kWorkbookRels);
        return false;
    }
    book.sheetPath = *target;
    if (!zip.contains(book.sheetPath)) {
        error = missingPart(book.sheetPath);
        return false;
    }
    return true;
}

// The text of the <t> of an <si> or <is>, runs joined, phonetic hints left out.
QString stringItem(QXmlStreamReader &xml) {
    QString text;
    int level = 1;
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

// The shared strings kept in the list's cells, for the cells that show them to share.
bool readSharedStrings(ZipReader &zip, const QString &part, CellTable &strings, QString &error) {
    return readPart(zip, part, error, [&](QXmlStreamReader &xml, QString &e) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                localName(xml.qualifiedName()) != u"si")
                continue;
            const QString text = stringItem(xml);
            if (text.size() > kMaxCellText) {
                e = longCell(part);
                return false;
            }
            if (strings.sharedCount() >= kMaxCells) {
                e = tooManyCells();
                return false;
            }
            strings.addShared(text);
        }
        return true;
    });
}

bool isDateFormatCode(QString code) {
    static const QRegularExpression quoted(u"\"[^\"]*\"|\\[[^\\]]*\\]|\\\\."_qs);
    code.remove(quoted);
    code = code.toLower();
    return code.contains(u'd') || code.contains(u'y');
}

// Of each cell style, whether it shows a date.
bool readDateStyles(ZipReader &zip, const QString &part, std::vector<bool> &styles,
                    QString &error) {
    return readPart(zip, part, error, [&](QXmlStreamReader &xml, QString &) {
        QHash<int, bool> customDate;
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
                } else if (name == u"xf" && inCellXfs && styles.size() < std::size_t(1) << 20) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    const bool builtInDate = (id >= 14 && id <= 17) || id == 22 ||
                                             (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
                    styles.push_back(customDate.contains(id) ? customDate.value(id) : builtInDate);
                }
            } else if (token == QXmlStreamReader::EndElement && name == u"cellXfs") {
                inCellXfs = false;
            }
        }
        return true;
    });
}

struct XlsxCell {
    int column = 0;
    qint64 startTagEnd = 0, end = 0; // offsets in the part's text
    int style = 0;
    QString type, value, inlineText;
};

struct XlsxRow {
    qint64 index = 0; // 0 the first row
    qint64 startTagEnd = 0, end = 0;
    std::vector<XlsxCell> cells;
};

// The rows of a worksheet in their order, for the reader and the patch alike: next() reads a
// whole row, its cells by their references. A row or cell out of order, or past the last row or
// column a sheet can have, stops the walk with the reason. The elements outside the rows go to
// outside, with their depth (the worksheet 1).
class XlsxRows {
public:
    XlsxRows(QXmlStreamReader &xml, const QString &part) : xml_(xml), part_(part) {}
    std::function<void(QXmlStreamReader::TokenType, int)> outside;

    bool next(QString &error) {
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth_;
                const QStringView name = localName(xml_.qualifiedName());
                if (sheetDataDepth_ > 0 && depth_ == sheetDataDepth_ + 1 && name == u"row")
                    return readRow(error);
                if (sheetDataDepth_ == 0 && name == u"sheetData")
                    sheetDataDepth_ = depth_;
                if (outside)
                    outside(token, depth_);
            } else if (token == QXmlStreamReader::EndElement) {
                if (outside)
                    outside(token, depth_);
                if (depth_ == sheetDataDepth_)
                    sheetDataDepth_ = -1; // one sheetData, as the format has it
                --depth_;
            }
        }
        return false;
    }
    const XlsxRow &row() const { return row_; }

private:
    bool readRow(QString &error) {
        row_.startTagEnd = xml_.characterOffset();
        row_.cells.clear();
        const QStringView r = xml_.attributes().value(QLatin1String("r"));
        qint64 index = nextRow_;
        if (!r.isEmpty()) {
            bool ok = false;
            const qint64 number = r.toLongLong(&ok);
            if (!ok || number < 1) {
                error = damagedPart(part_);
                return false;
            }
            index = number - 1;
        }
        if (index >= kMaxRows) {
            error = tooManyRows();
            return false;
        }
        if (index < nextRow_) {
            error = outOfOrder(part_, index + 1);
            return false;
        }
        row_.index = index;
        nextRow_ = index + 1;
        int nextColumn = 0;
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement)
                break; // the row's own: its other children are skipped whole
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (localName(xml_.qualifiedName()) != u"c") {
                xml_.skipCurrentElement();
                continue;
            }
            XlsxCell cell;
            cell.startTagEnd = xml_.characterOffset();
            const QXmlStreamAttributes attributes = xml_.attributes();
            const QStringView ref = attributes.value(QLatin1String("r"));
            cell.column = nextColumn;
            if (!ref.isEmpty()) {
                qsizetype letters = 0;
                while (letters < ref.size() && ref[letters].isLetter())
                    ++letters;
                const QStringView digits = ref.mid(letters);
                cell.column = columnIndex(ref.left(letters));
                if (letters > 3 || (cell.column < 0 && letters > 0)) {
                    error = tooManyColumns();
                    return false;
                }
                bool ok = false;
                if (cell.column < 0 || (!digits.isEmpty() && digits.toLongLong(&ok) != index + 1) ||
                    (!digits.isEmpty() && !ok)) {
                    error = outOfOrder(part_, index + 1);
                    return false;
                }
            }
            if (cell.column >= kMaxColumns) {
                error = tooManyColumns();
                return false;
            }
            if (cell.column < nextColumn) {
                error = outOfOrder(part_, index + 1);
                return false;
            }
            nextColumn = cell.column + 1;
            cell.type = attributes.value(QLatin1String("t")).toString();
            cell.style = attributes.value(QLatin1String("s")).toInt();
            while (!xml_.atEnd()) {
                xml_.readNext();
                if (xml_.isEndElement())
                    break; // the cell's
                if (!xml_.isStartElement())
                    continue;
                const QStringView child = localName(xml_.qualifiedName());
                if (child == u"v")
                    cell.value = xml_.readElementText();
                else if (child == u"is")
                    cell.inlineText = stringItem(xml_);
                else
                    xml_.skipCurrentElement();
            }
            cell.end = xml_.characterOffset();
            row_.cells.push_back(std::move(cell));
        }
        row_.end = xml_.characterOffset();
        --depth_;
        return !xml_.hasError();
    }

    QXmlStreamReader &xml_;
    const QString part_;
    int depth_ = 0;
    int sheetDataDepth_ = 0;
    qint64 nextRow_ = 0;
    XlsxRow row_;
};

QString sharedStringMissing(const QString &cell, const QString &part) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: la cella %1 rimanda a un "
                        "testo condiviso che %2 non ha.")
        .arg(cell, part.isEmpty() ? u"xl/sharedStrings.xml"_qs : part);
}

// The number of a shared string cell's text; false when the workbook has no such text.
bool sharedIndex(const XlsxCell &cell, qint64 row, const CellTable &strings, const Workbook &book,
                 qint64 &index, QString &error) {
    bool ok = false;
    index = cell.value.toLongLong(&ok);
    if (!ok || index < 0 || index >= strings.sharedCount()) {
        error = sharedStringMissing(columnLetters(cell.column) + QString::number(row + 1),
                                    book.sharedStrings);
        return false;
    }
    return true;
}

// A cell's text as a person reads it, but for a shared string's.
bool cellText(const XlsxCell &cell, qint64 row, const std::vector<bool> &dates,
              const Workbook &book, QString &text, QString &error) {
    const QString &type = cell.type;
    const QString &value = cell.value;
    text.clear();
    if (type == u"inlineStr") {
        text = cell.inlineText;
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
        else if (cell.style >= 0 && std::size_t(cell.style) < dates.size() &&
                 dates[std::size_t(cell.style)])
            text = serialDateText(number, book.system1904);
        else
            text = numberText(number);
    }
    if (text.size() > kMaxCellText) {
        error = longCell(columnLetters(cell.column) + QString::number(row + 1));
        return false;
    }
    return true;
}

} // namespace

bool readXlsx(PersonList &list, QString &error, Progress *progress) {
    ZipReader zip(list.original_);
    if (!openContainer(zip, error))
        return false;
    Workbook book;
    if (!readWorkbook(zip, list.sheet_, book, error))
        return false;
    list.sheetNames_ = book.sheetNames;
    if (book.sheetPath.isEmpty()) {
        error = missingSheet(list.sheet_);
        return false;
    }
    list.sheetPath_ = book.sheetPath;
    CellTable &cells = list.cells_;
    if (!book.sharedStrings.isEmpty() && !readSharedStrings(zip, book.sharedStrings, cells, error))
        return false;
    std::vector<bool> dates;
    if (!book.styles.isEmpty() && !readDateStyles(zip, book.styles, dates, error))
        return false;
    if (progress) {
        progress->total = zip.sizeOf(book.sheetPath);
        progress->done = 0;
    }
    bool patchable = true; // nothing after the rows that a save changes
    const bool read = readPart(zip, book.sheetPath, error, [&](QXmlStreamReader &xml, QString &e) {
        XlsxRows rows(xml, book.sheetPath);
        rows.outside = [&](QXmlStreamReader::TokenType token, int) {
            if (token == QXmlStreamReader::StartElement && !list.sheetRows_.empty() &&
                localName(xml.qualifiedName()) == u"cols")
                patchable = false;
        };
        QString text;
        while (rows.next(e)) {
            const XlsxRow &row = rows.row();
            if (row.end - row.startTagEnd > std::numeric_limits<std::uint32_t>::max())
                patchable = false;
            list.sheetRows_.push_back({row.startTagEnd, std::uint32_t(row.end - row.startTagEnd),
                                       std::int32_t(row.index)});
            if (!row.cells.empty())
                list.widestRow_ = std::max(list.widestRow_, row.cells.back().column + 1);
            // Rows the sheet leaves out are empty rows.
            while (cells.rowCount() < row.index)
                cells.endRow();
            int next = 0;
            for (const XlsxCell &cell : row.cells) {
                qint64 shared = -1;
                if (cell.type == u"s" ? !sharedIndex(cell, row.index, cells, book, shared, e)
                                      : !cellText(cell, row.index, dates, book, text, e))
                    return false;
                for (; next < cell.column; ++next)
                    cells.addCell({});
                if (shared >= 0)
                    cells.addSharedCell(shared);
                else
                    cells.addCell(text);
                ++next;
            }
            cells.endRow();
            if (cells.totalCells() > kMaxCells) {
                e = tooManyCells();
                return false;
            }
            if (progress && (row.index & 0x3ff) == 0) {
                progress->done = xml.characterOffset();
                if (progress->cancelled()) {
                    e = cancelled();
                    return false;
                }
            }
        }
        return e.isEmpty();
    });
    if (!patchable)
        list.sheetRows_ = {};
    return read;
}

bool readXlsxSheetNames(const QByteArray &data, QStringList &names, QString &error) {
    ZipReader zip(data);
    Workbook book;
    if (!openContainer(zip, error) || !readWorkbook(zip, -1, book, error))
        return false;
    names = book.sheetNames;
    return true;
}

namespace {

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

// One row element patched: the cells of edits replace or join the row's cells, in column order.
// The row keeps its attributes except the span hint.
QString patchXlsxRow(const PartPatch &patch, const XlsxRow &row,
                     const std::map<int, QString> &edits) {
    static const QRegularExpression spans(u"\\s+spans=\"[^\"]*\""_qs);
    const qint64 rowStart = patch.tagStart(row.startTagEnd);
    QString startTag = patch.text(rowStart, row.startTagEnd).toString();
    static const QRegularExpression nameEnd(u"[\\s/>]"_qs);
    const QString prefix = prefixOf(QStringView(startTag).mid(1, startTag.indexOf(nameEnd, 1) - 1));
    const auto cellXml = [&](int column, const QString &text, int style) {
        QString s = u"<"_qs + prefix + u"c r=\""_qs + columnLetters(column) +
                    QString::number(row.index + 1) + u'"';
        if (style > 0)
            s += u" s=\""_qs + QString::number(style) + u'"';
        s += u" t=\"inlineStr\"><"_qs + prefix + u"is><"_qs + prefix +
             u"t xml:space=\"preserve\">"_qs + escaped(text) + u"</"_qs + prefix + u"t></"_qs +
             prefix + u"is></"_qs + prefix + u"c>"_qs;
        return s;
    };
    const bool selfClosing = row.end == row.startTagEnd;
    QString endTag;
    qint64 bodyEnd = row.startTagEnd;
    if (selfClosing) {
        startTag = startTag.left(startTag.size() - 2) + u'>';
        endTag = u"</"_qs + prefix + u"row>"_qs;
    } else {
        bodyEnd = patch.tagStart(row.end);
        endTag = patch.text(bodyEnd, row.end).toString();
    }
    startTag.remove(spans);
    QString out = startTag;
    auto edit = edits.begin();
    qint64 copied = row.startTagEnd;
    for (const XlsxCell &cell : row.cells) {
        const qint64 cellStart = patch.tagStart(cell.startTagEnd);
        for (; edit != edits.end() && edit->first < cell.column; ++edit) {
            out += patch.text(copied, cellStart);
            copied = cellStart;
            out += cellXml(edit->first, edit->second, 0);
        }
        if (edit != edits.end() && edit->first == cell.column) {
            out += patch.text(copied, cellStart);
            out += cellXml(edit->first, edit->second, cell.style);
            copied = cell.end;
            ++edit;
        }
    }
    out += patch.text(copied, bodyEnd);
    for (; edit != edits.end(); ++edit)
        out += cellXml(edit->first, edit->second, 0);
    return out + endTag;
}

} // namespace

bool PersonList::saveXlsx(QIODevice &device, QString &error) const {
    const int codeColumn = usedColumns_;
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
    const auto patchSheet = [&](PartPatch &patch) {
        const QString &name = sheetPath_;
        QXmlStreamReader &reader = patch.xml();
        XlsxRows rows(reader, name);
        bool sheetDataSeen = false;
        bool colsSeen = false;
        int colsCovered = 0; // the last column the widths reach
        qint64 dimensionStart = -1;
        QString dimension;
        rows.outside = [&](QXmlStreamReader::TokenType token, int) {
            const QStringView local = localName(reader.qualifiedName());
            const qint64 offset = reader.characterOffset();
            if (token == QXmlStreamReader::StartElement) {
                if (local == u"cols") {
                    colsSeen = true;
                } else if (local == u"sheetData") {
                    sheetDataSeen = true;
                    if (!colsSeen) {
                        // Widths for the new columns, so that the codes and outcomes show whole.
                        const QString p = prefixOf(reader.qualifiedName());
                        patch.copyTo(patch.tagStart(offset));
                        patch.put(u"<"_qs + p + u"cols>"_qs + newColumnWidths(p, codeColumn, 0) +
                                  u"</"_qs + p + u"cols>"_qs);
                    }
                } else if (local == u"col" && colsSeen && !sheetDataSeen) {
                    colsCovered = std::max(colsCovered,
                                           reader.attributes().value(QLatin1String("max")).toInt());
                } else if (local == u"dimension" && !sheetDataSeen) {
                    // The used range, widened to the new columns.
                    const QString ref = reader.attributes().value(QLatin1String("ref")).toString();
                    const qsizetype colon = ref.indexOf(u':');
                    const QString first = colon < 0 ? ref : ref.left(colon);
                    const QString last = colon < 0 ? ref : ref.mid(colon + 1);
                    qsizetype digits = 0;
                    while (digits < last.size() && last[digits].isLetter())
                        ++digits;
                    const int lastColumn = std::max(columnIndex(last), codeColumn + 1);
                    dimensionStart = patch.tagStart(offset);
                    dimension = u"<"_qs + reader.qualifiedName().toString() + u" ref=\""_qs +
                                first + u':' + columnLetters(lastColumn) + last.mid(digits) +
                                u"\"/>"_qs;
                }
            } else if (token == QXmlStreamReader::EndElement && local == u"dimension" &&
                       dimensionStart >= 0) {
                patch.copyTo(dimensionStart);
                patch.put(dimension);
                patch.skipTo(offset);
                dimensionStart = -1;
            } else if (token == QXmlStreamReader::EndElement && local == u"cols" &&
                       colsCovered < codeColumn + 2) {
                patch.copyTo(patch.tagStart(offset));
                patch.put(
                    newColumnWidths(prefixOf(reader.qualifiedName()), codeColumn, colsCovered));
            }
        };
        const auto patchRow = [&](const XlsxRow &row) {
            const auto edits = rowEdits(int(row.index));
            if (!edits.empty()) {
                patch.copyTo(patch.tagStart(row.startTagEnd));
                patch.put(patchXlsxRow(patch, row, edits));
                patch.skipTo(row.end);
            }
            if (!patch.flush()) {
                error = cannotCompose();
                return false;
            }
            return true;
        };
        // The rows where reading found them, when the new cells only join the rows' ends: the
        // part was checked then, and parsing it again is most of a save's time.
        const bool atTheirEnds =
            !sheetRows_.empty() && !cells_.anyEdited() && widestRow_ <= codeColumn;
        while (rows.next(error)) {
            if (!patchRow(rows.row()))
                return false;
            if (!atTheirEnds)
                continue;
            XlsxRow row;
            for (std::size_t i = 1; i < sheetRows_.size(); ++i) {
                const SheetRow &at = sheetRows_[i];
                row.index = at.index;
                row.startTagEnd = at.startTagEnd;
                row.end = at.startTagEnd + at.length;
                if (!patch.readTo(row.end, error) || !patchRow(row))
                    return false;
            }
            break;
        }
        return error.isEmpty() && patch.finish(error);
    };
    // Formulas are computed again on opening, the new cells included.
    return patchContainer(original_, device, sheetPath_, error, patchSheet);
}

} // namespace lists
