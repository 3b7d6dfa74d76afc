// LibreOffice's .ods: one table of content.xml read row by row, and patched the same way with the
// two new columns; the other parts are copied as they are stored.

#include "lists/person_list.h"
#include "lists/sheet_files.h"
#include "lists/sheet_xml.h"

#include <QDate>

#include <map>

namespace lists {

namespace {

const QString kContent = u"content.xml"_qs;

// A cell's text may grow this far in bytes before it is sure to be past kMaxCellText characters.
constexpr qsizetype kMaxCellBytes = 3 * kMaxCellText + 4;

// The text of a cell's paragraphs, the note left out, added to text; a text past the longest a
// cell may hold stops growing there (the caller refuses it).
void odsCellText(XmlScanner &xml, std::string &text) {
    const std::size_t start = text.size();
    const auto room = [&] { return qsizetype(text.size() - start) <= kMaxCellBytes; };
    int paragraphs = 0;
    int level = 1;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case XmlScanner::StartElement: {
            const QByteArrayView name = xml.localName();
            if (name == "annotation") {
                xml.skipCurrentElement();
                break;
            }
            ++level;
            if (name == "p" || name == "h") {
                if (paragraphs++ > 0)
                    text += '\n';
            } else if (name == "s") {
                const qsizetype count =
                    std::clamp(xml.attribute("text:c").toLongLong(), 1LL, 1000LL);
                if (room())
                    text.append(std::size_t(count), ' ');
            } else if (name == "tab") {
                text += '\t';
            } else if (name == "line-break") {
                text += '\n';
            }
            break;
        }
        case XmlScanner::EndElement:
            --level;
            break;
        case XmlScanner::Characters:
            if (level >= 2 && room()) {
                const QByteArrayView piece = xml.text();
                text.append(piece.data(), std::size_t(piece.size()));
            }
            break;
        default:
            break;
        }
    }
}

bool isCellName(QByteArrayView name) {
    return name == "table-cell" || name == "covered-table-cell";
}

// A repeat count as written; one when it is none or not a number.
qint64 repeatCount(QByteArrayView value) {
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok && n > 1 ? n : 1;
}

struct OdsCell {
    qint64 startTagEnd = 0, end = 0; // offsets in the part
    qint64 repeat = 1;
    qsizetype textAt = 0, textLength = 0; // in the row's text, when the value is not the text
    QString value;                        // a number's or a date's
    bool typed = false;                   // value, not the text, is the cell's
};

struct OdsRow {
    qint64 startTagEnd = 0, end = 0;
    qint64 repeat = 1;
    std::vector<OdsCell> cells;
    std::string text; // the cells' texts one after another
    bool empty(const OdsCell &cell) const {
        return cell.typed ? cell.value.isEmpty() : cell.textLength == 0;
    }
    QStringView text16(const OdsCell &cell, std::u16string &scratch) const {
        if (cell.typed)
            return cell.value;
        return utf16(QByteArrayView(text.data() + cell.textAt, cell.textLength), scratch);
    }
};

// The rows of one of a document's tables (0 the first), for the reader and the patch alike:
// next() reads a whole row and is false once that table or the document ends, or a cell holds
// too long a text. The tables before it are skipped, their names kept.
class OdsRows {
public:
    // A patch needs the cells' places, not their texts.
    enum class Texts { Read, Skipped };
    OdsRows(XmlScanner &xml, int table, Texts texts = Texts::Read)
        : xml_(xml), table_(table), texts_(texts) {}

    bool next(QString &error) {
        while (!done_ && !xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == XmlScanner::EndElement) {
                if (depth_ == tableDepth_ && xml_.localName() == "table")
                    done_ = true;
                --depth_;
                continue;
            }
            if (token != XmlScanner::StartElement)
                continue;
            const QByteArrayView name = xml_.localName();
            if (tableDepth_ != 0 && name == "table-row")
                return readRow(error);
            if (name == "table" && tableDepth_ == 0) {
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
    const OdsRow &row() const { return row_; }
    // A document that broke off, or one without that table.
    bool failed() const { return xml_.hasError() || tableDepth_ == 0; }
    bool missing() const { return !xml_.hasError() && tableDepth_ == 0; }

    // Walks the rest of the document for the names of the tables after the one read.
    const QStringList &allNames() {
        while (!xml_.atEnd()) {
            if (xml_.readNext() == XmlScanner::StartElement && xml_.localName() == "table") {
                names_ << tableName();
                xml_.skipCurrentElement();
            }
        }
        return names_;
    }

private:
    bool readRow(QString &error) {
        row_.startTagEnd = xml_.offset();
        row_.repeat = repeatCount(xml_.attribute("table:number-rows-repeated"));
        row_.cells.clear();
        row_.text.clear();
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == XmlScanner::EndElement)
                break; // the row's own: its other children are skipped whole
            if (token != XmlScanner::StartElement)
                continue;
            if (!isCellName(xml_.localName())) {
                xml_.skipCurrentElement();
                continue;
            }
            OdsCell cell;
            cell.startTagEnd = xml_.offset();
            cell.repeat = repeatCount(xml_.attribute("table:number-columns-repeated"));
            if (texts_ == Texts::Skipped) {
                xml_.skipCurrentElement();
                cell.end = xml_.offset();
                row_.cells.push_back(std::move(cell));
                continue;
            }
            const QByteArrayView type = xml_.attribute("office:value-type");
            bool number = false;
            double value = 0;
            QDate date;
            if (type == "float" || type == "percentage" || type == "currency") {
                value = xml_.attribute("office:value").toDouble(&number);
            } else if (type == "date") {
                date = QDate::fromString(
                    QString::fromUtf8(xml_.attribute("office:date-value")
                                          .first(std::min<qsizetype>(
                                              10, xml_.attribute("office:date-value").size()))),
                    Qt::ISODate);
            }
            cell.textAt = qsizetype(row_.text.size());
            odsCellText(xml_, row_.text);
            cell.textLength = qsizetype(row_.text.size()) - cell.textAt;
            if (number) {
                cell.value = numberText(value);
                cell.typed = true;
            } else if (date.isValid()) {
                cell.value = dateText(date);
                cell.typed = true;
            }
            cell.end = xml_.offset();
            // Bytes are never fewer than the characters they make.
            if (!cell.typed && cell.textLength > kMaxCellText &&
                row_.text16(cell, scratch_).size() > kMaxCellText) {
                error = longCell(kContent);
                return false;
            }
            row_.cells.push_back(std::move(cell));
        }
        row_.end = xml_.offset();
        return !xml_.hasError();
    }

    QString tableName() const { return QString::fromUtf8(xml_.attribute("table:name")); }

    XmlScanner &xml_;
    const int table_;
    const Texts texts_;
    int depth_ = 0;
    int tableDepth_ = 0; // inside the chosen table
    bool done_ = false;
    OdsRow row_;
    QStringList names_;
    std::u16string scratch_;
};

} // namespace

bool readOds(PersonList &list, QString &error, Progress *progress) {
    ZipReader zip(list.original_);
    if (!openContainer(zip, error))
        return false;
    if (progress) {
        progress->total = zip.sizeOf(kContent);
        progress->done = 0;
    }
    CellTable &cells = list.cells_;
    bool missing = false;
    const bool ok = scanPart(zip, kContent, error, [&](XmlScanner &xml, QString &e) {
        qint64 pendingEmptyRows = 0;
        struct Run {
            qint64 column, repeat;
            const OdsCell *cell;
        };
        std::u16string scratch;
        std::vector<Run> runs;
        OdsRows rows(xml, list.sheet_);
        while (rows.next(e)) {
            const OdsRow &row = rows.row();
            runs.clear();
            qint64 column = 0;
            for (const OdsCell &cell : row.cells) {
                if (!row.empty(cell)) {
                    if (column + cell.repeat > kMaxColumns) {
                        e = tooManyColumns();
                        return false;
                    }
                    runs.push_back({column, cell.repeat, &cell});
                }
                column += cell.repeat;
            }
            if (runs.empty()) {
                pendingEmptyRows += row.repeat; // kept only when a row follows
                continue;
            }
            const qint64 width = runs.back().column + runs.back().repeat;
            if (cells.rowCount() + pendingEmptyRows + row.repeat > kMaxRows) {
                e = tooManyRows();
                return false;
            }
            if (cells.totalCells() + width * row.repeat > kMaxCells) {
                e = tooManyCells();
                return false;
            }
            for (; pendingEmptyRows > 0; --pendingEmptyRows)
                cells.endRow();
            qint64 next = 0;
            for (const Run &run : runs) {
                for (; next < run.column; ++next)
                    cells.addCell({});
                cells.addCell(row.text16(*run.cell, scratch));
                for (qint64 i = 1; i < run.repeat; ++i)
                    cells.repeatCell();
                next += run.repeat;
            }
            cells.endRow();
            for (qint64 i = 1; i < row.repeat; ++i)
                cells.repeatRow();
            if (progress && (cells.rowCount() & 0x3ff) == 0) {
                progress->done = xml.offset();
                if (progress->cancelled()) {
                    e = cancelled();
                    return false;
                }
            }
        }
        if (!e.isEmpty())
            return false;
        if (rows.missing()) {
            list.sheetNames_ = rows.allNames();
            missing = !xml.hasError();
            return false;
        }
        // A document that breaks off after the table read keeps the names found before it.
        list.sheetNames_ = rows.allNames();
        return !rows.failed();
    });
    if (missing) {
        error = missingSheet(list.sheet_);
        return false;
    }
    return ok;
}

bool readOdsSheetNames(const QByteArray &data, QStringList &names, QString &error) {
    ZipReader zip(data);
    if (!openContainer(zip, error))
        return false;
    return scanPart(zip, kContent, error, [&](XmlScanner &xml, QString &) {
        OdsRows tables(xml, -1);
        QString ignored;
        tables.next(ignored);
        names = tables.allNames();
        return !xml.hasError() && !names.isEmpty();
    });
}

namespace {

// A cell element of a row being patched: as written, or made anew (a new cell, or one split from
// a repeated cell).
struct OdsPiece {
    QByteArrayView written; // the element as the file has it
    QByteArray made;        // or as made, when written is empty
    qint64 repeat;
    bool asWritten; // written, with its own repeat count
    QByteArrayView element() const { return written.isEmpty() ? QByteArrayView(made) : written; }
};

// An element's start tag with its repeat attribute set to repeat, or without one for 1.
QByteArray withRepeat(QByteArrayView tag, QByteArrayView name, qint64 repeat) {
    QByteArray out = withoutAttribute(tag, name);
    if (repeat > 1)
        out.insert(1 + tagName(out).size(),
                   ' ' + name.toByteArray() + "=\"" + QByteArray::number(repeat) + '"');
    return out;
}

QByteArray withColumnRepeat(QByteArrayView cell, qint64 repeat) {
    return withRepeat(cell, "table:number-columns-repeated", repeat);
}

QByteArray withRowRepeat(QByteArrayView row, qint64 repeat) {
    return withRepeat(row, "table:number-rows-repeated", repeat);
}

// A cell written over another keeps that cell's style: its font, borders and a date's format
// stay as the office set them.
QByteArray odsStringCell(const QString &text, QByteArrayView replaced = {}) {
    QByteArray styleAttribute;
    const QByteArrayView name = tagName(replaced);
    if (name == "table:table-cell" || name == "table:covered-table-cell") {
        const AttributeSpan style = findAttribute(replaced, "table:style-name");
        if (style.start >= 0)
            styleAttribute =
                " table:style-name=" +
                replaced.sliced(style.valueStart - 1, style.valueEnd - style.valueStart + 2)
                    .toByteArray();
    }
    QByteArray paragraphs;
    for (const QString &line : text.split(u'\n'))
        paragraphs += "<text:p>" + line.toHtmlEscaped().toUtf8() + "</text:p>";
    return "<table:table-cell" + styleAttribute + " office:value-type=\"string\">" + paragraphs +
           "</table:table-cell>";
}

// The row with the cells of edits in place of the ones at their columns; repeated cells are
// split around them, and the row grows with empty cells to reach a new column.
QByteArray patchOdsRow(const QByteArray &startTag, const QByteArray &endTag,
                       std::vector<OdsPiece> pieces, const std::map<int, QString> &edits) {
    for (const auto &[column, text] : edits) {
        qint64 start = 0;
        std::size_t i = 0;
        while (i < pieces.size() && start + pieces[i].repeat <= column)
            start += pieces[i++].repeat;
        if (i == pieces.size()) {
            if (column > start)
                pieces.push_back({{}, "<table:table-cell/>", column - start, false});
            pieces.push_back({{}, odsStringCell(text), 1, false});
            continue;
        }
        const OdsPiece piece = pieces[i];
        std::vector<OdsPiece> split;
        if (column > start)
            split.push_back({piece.written, piece.made, column - start, false});
        split.push_back({{}, odsStringCell(text, piece.element()), 1, false});
        if (start + piece.repeat > column + 1)
            split.push_back({piece.written, piece.made, start + piece.repeat - column - 1, false});
        pieces.erase(pieces.begin() + qsizetype(i));
        pieces.insert(pieces.begin() + qsizetype(i), split.begin(), split.end());
    }
    QByteArray out;
    out.reserve(startTag.size() + endTag.size() + 256 * qsizetype(pieces.size()));
    out += startTag;
    for (const OdsPiece &piece : pieces) {
        const QByteArrayView element = piece.element();
        if (piece.asWritten || (piece.repeat == 1 && !element.contains("columns-repeated")))
            out += element;
        else
            out += withColumnRepeat(element, piece.repeat);
    }
    return out + endTag;
}

} // namespace

bool PersonList::saveOds(QIODevice &device, QString &error) const {
    const int codeColumn = usedColumns_;
    const auto patchContent = [&](PartPatch &patch) {
        OdsRows rows(patch.xml(), sheet_, OdsRows::Texts::Skipped);
        qint64 rowIndex = 0;
        while (rows.next(error)) {
            const OdsRow &row = rows.row();
            const qint64 first = rowIndex;
            rowIndex += row.repeat;
            // Each row the element stands for, with its own new cells.
            std::vector<std::map<int, QString>> editsOfRows;
            bool any = false;
            for (qint64 r = first; r < rowIndex && r < cells_.rowCount(); ++r) {
                std::map<int, QString> edits;
                if (cells_.edited(int(r))) {
                    for (int column = 0; column < cells_.columnCount(); ++column) {
                        if (cells_.isEditedCell(int(r), column))
                            edits[column] = cells_.cell(int(r), column).toString();
                    }
                }
                QString code, outcome;
                if (newCells(int(r), code, outcome)) {
                    edits[codeColumn] = code;
                    edits[codeColumn + 1] = outcome;
                }
                any = any || !edits.empty();
                editsOfRows.push_back(std::move(edits));
            }
            if (any) {
                const bool selfClosing = row.end == row.startTagEnd;
                const qint64 rowStart = patch.tagStart(row.startTagEnd);
                QByteArray startTag = patch.text(rowStart, row.startTagEnd).toByteArray();
                if (selfClosing)
                    startTag = startTag.left(startTag.size() - 2) + '>';
                startTag = withRowRepeat(startTag, 1);
                const qint64 bodyEnd = selfClosing ? row.startTagEnd : patch.tagStart(row.end);
                const QByteArrayView body = patch.text(row.startTagEnd, bodyEnd);
                const QByteArray endTag = "</" + tagName(startTag).toByteArray() + '>';
                std::vector<OdsPiece> pieces;
                for (const OdsCell &cell : row.cells)
                    pieces.push_back({patch.text(patch.tagStart(cell.startTagEnd), cell.end),
                                      {},
                                      cell.repeat,
                                      true});
                patch.copyTo(rowStart);
                // Rows without new cells stay one repeated element.
                qint64 run = 0;
                const auto endRun = [&] {
                    if (run > 0)
                        patch.put(withRowRepeat(startTag, run) + body.toByteArray() + endTag);
                    run = 0;
                };
                for (const auto &edits : editsOfRows) {
                    if (edits.empty()) {
                        ++run;
                        continue;
                    }
                    endRun();
                    patch.put(patchOdsRow(startTag, endTag, pieces, edits));
                }
                run += row.repeat - qint64(editsOfRows.size());
                endRun();
                patch.skipTo(row.end);
            } else {
                patch.copyTo(row.end); // kept as it is, and done with
            }
            if (!patch.flush()) {
                error = cannotCompose();
                return false;
            }
        }
        if (!error.isEmpty())
            return false;
        if (rows.failed()) { // never half a patched table
            QString reason;
            if (!patch.finish(reason) && !reason.isEmpty())
                error = reason;
            else
                error = rows.missing() ? missingSheet(sheet_) : damagedPart(kContent);
            return false;
        }
        return patch.finish(error);
    };
    return patchContainer(original_, device, kContent, error, patchContent);
}

} // namespace lists
