// LibreOffice's .ods: one table of content.xml read row by row, and patched the same way with the
// two new columns; the other parts are copied as they are stored.

#include "lists/person_list.h"
#include "lists/sheet_files.h"
#include "lists/sheet_xml.h"

#include <QRegularExpression>

#include <map>

namespace lists {

namespace {

const QString kContent = u"content.xml"_qs;

// The text of a cell's paragraphs, the note left out; a text past the longest a cell may hold
// stops growing there (the caller refuses it).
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
                const qsizetype count = std::clamp(
                    xml.attributes().value(QLatin1String("text:c")).toLongLong(), 1LL, 1000LL);
                if (text.size() <= kMaxCellText)
                    text += QString(count, u' ');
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
            if (level >= 2 && text.size() <= kMaxCellText)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

QString odsValue(const QXmlStreamAttributes &a, QXmlStreamReader &xml) {
    const QStringView type = a.value(QLatin1String("office:value-type"));
    QString text = odsCellText(xml);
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

bool isCellName(QStringView name) {
    return name == u"table-cell" || name == u"covered-table-cell";
}

// A repeat count as written; one when it is none or not a number.
qint64 repeatCount(const QXmlStreamAttributes &a, QLatin1String name) {
    bool ok = false;
    const qint64 n = a.value(name).toLongLong(&ok);
    return ok && n > 1 ? n : 1;
}

struct OdsCell {
    qint64 startTagEnd = 0, end = 0; // offsets in the part's text
    qint64 repeat = 1;
    QString text;
};

struct OdsRow {
    qint64 startTagEnd = 0, end = 0;
    qint64 repeat = 1;
    std::vector<OdsCell> cells;
};

// The rows of one of a document's tables (0 the first), for the reader and the patch alike:
// next() reads a whole row and is false once that table or the document ends, or a cell holds
// too long a text. The tables before it are skipped, their names kept.
class OdsRows {
public:
    OdsRows(QXmlStreamReader &xml, int table) : xml_(xml), table_(table) {}

    bool next(QString &error) {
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
            if (tableDepth_ != 0 && name == u"table-row")
                return readRow(error);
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
    const OdsRow &row() const { return row_; }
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
    bool readRow(QString &error) {
        row_.startTagEnd = xml_.characterOffset();
        row_.repeat = repeatCount(xml_.attributes(), QLatin1String("table:number-rows-repeated"));
        row_.cells.clear();
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement)
                break; // the row's own: its other children are skipped whole
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!isCellName(localName(xml_.qualifiedName()))) {
                xml_.skipCurrentElement();
                continue;
            }
            OdsCell cell;
            cell.startTagEnd = xml_.characterOffset();
            const QXmlStreamAttributes a = xml_.attributes();
            cell.repeat = repeatCount(a, QLatin1String("table:number-columns-repeated"));
            cell.text = odsValue(a, xml_);
            cell.end = xml_.characterOffset();
            if (cell.text.size() > kMaxCellText) {
                error = longCell(kContent);
                return false;
            }
            row_.cells.push_back(std::move(cell));
        }
        row_.end = xml_.characterOffset();
        return !xml_.hasError();
    }

    QString tableName() const {
        return xml_.attributes().value(QLatin1String("table:name")).toString();
    }

    QXmlStreamReader &xml_;
    const int table_;
    int depth_ = 0;
    int tableDepth_ = 0; // inside the chosen table
    bool done_ = false;
    OdsRow row_;
    QStringList names_;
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
    const bool ok = readPart(zip, kContent, error, [&](QXmlStreamReader &xml, QString &e) {
        qint64 pendingEmptyRows = 0;
        struct Run {
            qint64 column, repeat;
            const QString *text;
        };
        std::vector<Run> runs;
        OdsRows rows(xml, list.sheet_);
        while (rows.next(e)) {
            const OdsRow &row = rows.row();
            runs.clear();
            qint64 column = 0;
            for (const OdsCell &cell : row.cells) {
                if (!cell.text.isEmpty()) {
                    if (column + cell.repeat > kMaxColumns) {
                        e = tooManyColumns();
                        return false;
                    }
                    runs.push_back({column, cell.repeat, &cell.text});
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
                cells.addCell(*run.text);
                for (qint64 i = 1; i < run.repeat; ++i)
                    cells.repeatCell();
                next += run.repeat;
            }
            cells.endRow();
            for (qint64 i = 1; i < row.repeat; ++i)
                cells.repeatRow();
            if (progress && (cells.rowCount() & 0x3ff) == 0) {
                progress->done = xml.characterOffset();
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
    return readPart(zip, kContent, error, [&](QXmlStreamReader &xml, QString &) {
        OdsRows tables(xml, -1);
        QString ignored;
        tables.next(ignored);
        names = tables.allNames();
        return !xml.hasError() && !names.isEmpty();
    });
}

namespace {

struct OdsPiece {
    QString xml; // the cell element as written
    qint64 repeat;
};

// An element's start tag with its repeat attribute set to repeat, or without one for 1.
QString withRepeat(QString tag, const QRegularExpression &attribute, const QString &name,
                   qint64 repeat) {
    tag.remove(attribute);
    if (repeat > 1) {
        static const QRegularExpression nameEnd(u"[\\s/>]"_qs);
        tag.insert(tag.indexOf(nameEnd, 1),
                   u' ' + name + u"=\""_qs + QString::number(repeat) + u'"');
    }
    return tag;
}

QString withColumnRepeat(const QString &cell, qint64 repeat) {
    static const QRegularExpression attribute(u"\\s+table:number-columns-repeated=\"[^\"]*\""_qs);
    return withRepeat(cell, attribute, u"table:number-columns-repeated"_qs, repeat);
}

QString withRowRepeat(const QString &row, qint64 repeat) {
    static const QRegularExpression attribute(u"\\s+table:number-rows-repeated=\"[^\"]*\""_qs);
    return withRepeat(row, attribute, u"table:number-rows-repeated"_qs, repeat);
}

// A cell written over another keeps that cell's style: its font, borders and a date's format
// stay as the office set them.
QString odsStringCell(const QString &text, const QString &replaced = {}) {
    static const QRegularExpression style(
        u"^<table:(?:covered-)?table-cell\\b[^>]*?(\\stable:style-name=\"[^\"<>]*\")"_qs);
    const QString styleAttribute = style.match(replaced).captured(1);
    QString paragraphs;
    for (const QString &line : text.split(u'\n'))
        paragraphs += u"<text:p>"_qs + line.toHtmlEscaped() + u"</text:p>"_qs;
    return u"<table:table-cell"_qs + styleAttribute + u" office:value-type=\"string\">"_qs +
           paragraphs + u"</table:table-cell>"_qs;
}

// The row with the cells of edits in place of the ones at their columns; repeated cells are
// split around them, and the row grows with empty cells to reach a new column.
QString patchOdsRow(const QString &startTag, const QString &endTag, std::vector<OdsPiece> pieces,
                    const std::map<int, QString> &edits) {
    for (const auto &[column, text] : edits) {
        qint64 start = 0;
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
        split.push_back({odsStringCell(text, piece.xml), 1});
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

bool PersonList::saveOds(QIODevice &device, QString &error) const {
    const int codeColumn = usedColumns_;
    const auto patchContent = [&](PartPatch &patch) {
        OdsRows rows(patch.xml(), sheet_);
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
                QString startTag = patch.text(rowStart, row.startTagEnd).toString();
                if (selfClosing)
                    startTag = startTag.left(startTag.size() - 2) + u'>';
                startTag = withRowRepeat(startTag, 1);
                const qint64 bodyEnd = selfClosing ? row.startTagEnd : patch.tagStart(row.end);
                const QString body = patch.text(row.startTagEnd, bodyEnd).toString();
                static const QRegularExpression nameEnd(u"[\\s>]"_qs);
                const QString qualified = startTag.mid(1, startTag.indexOf(nameEnd, 1) - 1);
                const QString endTag = u"</"_qs + qualified + u'>';
                std::vector<OdsPiece> pieces;
                for (const OdsCell &cell : row.cells)
                    pieces.push_back(
                        {patch.text(patch.tagStart(cell.startTagEnd), cell.end).toString(),
                         cell.repeat});
                patch.copyTo(rowStart);
                // Rows without new cells stay one repeated element.
                qint64 run = 0;
                const auto endRun = [&] {
                    if (run > 0)
                        patch.put(withRowRepeat(startTag, run) + body + endTag);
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
