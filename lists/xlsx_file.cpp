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
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace lists {

namespace {

// What readWorkbook fills in from the workbook and its relationships. The sheet's part stays empty
// when the sheet number is -1 or past the last sheet, and readXlsx turns that into missingSheet.
struct Workbook {
    QStringList sheetNames; // in the workbook's order
    QString sheetPath;      // the chosen sheet's part; empty past the last sheet
    QString sharedStrings;  // parts the workbook names, empty when it names none
    QString styles;
    bool system1904 = false;
};

// The two parts every .xlsx read here must have. readWorkbook reads both through readPart, the
// workbook first for its sheets' relationship ids.
const QString kWorkbook = u"xl/workbook.xml"_qs;
const QString kWorkbookRels = u"xl/_rels/workbook.xml.rels"_qs;

// Turns a relationship target into a path in the container. A target starting with '/' is from the
// container's root ("/xl/styles.xml" -> "xl/styles.xml"); any other is relative to xl/
// ("worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml").
QString resolvedTarget(const QString &target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = u"xl/"_qs + target;
    // "../" in a target climbs out of xl/
    while (path.contains(u"/../"_qs)) {
        // Each "/../" removes itself and the folder before it. "xl/a/../b.xml" has it at 4 and the
        // slash before at 2, giving "xl/b.xml"; in "xl/../c.xml" no slash comes before, so left(0)
        // keeps nothing and gives "c.xml".
        const qsizetype up = path.indexOf(u"/../"_qs);
        const qsizetype before = path.lastIndexOf(u'/', up - 1);
        path = path.left(before + 1) + path.mid(up + 4);
    }
    return path;
}

// The sheets' names, the parts the workbook relates to, and the part of sheet number sheet
// (0 the first; -1 none). A part named and missing is an error.
bool readWorkbook(ZipReader &zip, int sheet, Workbook &book, QString &error) {
    // One relationship id per <sheet>, in step with book.sheetNames, so the same index names the
    // same sheet in both. A sheet without an id attribute gets an empty one.
    QStringList ids;
    const bool read = readPart(zip, kWorkbook, error, [&](QXmlStreamReader &xml, QString &) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = localName(xml.qualifiedName());
            // Only "1" or "true" turn on the 1904 date system; any other value, or no workbookPr,
            // keeps the 1900 one.
            if (name == u"workbookPr") {
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                book.system1904 = v == u"1" || v == u"true";
            } else if (name == u"sheet") {
                QString id;
                // Matched by local name, so "r:id" is found whatever prefix the workbook binds;
                // with several, the last one wins.
                for (const QXmlStreamAttribute &a : xml.attributes()) {
                    if (localName(a.qualifiedName()) == u"id")
                        id = a.value().toString();
                }
                ids << id;
                book.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
            }
        }
        // The parse itself never fails; a malformed workbook comes back from readPart as the
        // part's error.
        return true;
    });
    if (!read)
        return false;
    // A workbook without a single <sheet> is refused, even when only its names are asked for.
    if (ids.isEmpty()) {
        error = damagedPart(kWorkbook);
        return false;
    }
    // Maps a relationship Id to its resolved part. A repeated Id keeps the later target, since
    // QHash::insert replaces.
    QHash<QString, QString> targets;
    const bool rels = readPart(zip, kWorkbookRels, error, [&](QXmlStreamReader &xml, QString &) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                localName(xml.qualifiedName()) != u"Relationship")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            // External targets are not parts of the container, so they are left out of targets
            // too; a sheet related that way then fails as a damaged relationships part.
            if (a.value(QLatin1String("TargetMode")) == u"External")
                continue;
            const QString target = resolvedTarget(a.value(QLatin1String("Target")).toString());
            const QStringView type = a.value(QLatin1String("Type"));
            targets.insert(a.value(QLatin1String("Id")).toString(), target);
            // Types are matched by their last segment, so any namespace URI before it is accepted;
            // a later relationship of the same type replaces an earlier one.
            if (type.endsWith(u"/sharedStrings"))
                book.sharedStrings = target;
            else if (type.endsWith(u"/styles"))
                book.styles = target;
        }
        return true;
    });
    if (!rels)
        return false;
    // An empty part means the workbook relates none, which is allowed. A part that is related but
    // absent from the container fails here, before any sheet is looked at.
    for (const QString *part : {&book.sharedStrings, &book.styles}) {
        if (!part->isEmpty() && !zip.contains(*part)) {
            error = missingPart(*part);
            return false;
        }
    }
    // -1 is how readXlsxSheetNames asks for the names alone.
    if (sheet < 0 || sheet >= ids.size())
        return true; // the names only, or a sheet the caller reports missing
    const auto target = targets.constFind(ids[sheet]);
    // A sheet whose id is empty, or names no relationship, leaves the relationships part at fault.
    if (ids[sheet].isEmpty() || target == targets.cend()) {
        error = damagedPart(kWorkbookRels);
        return false;
    }
    book.sheetPath = *target;
    // The relationship can name a part the container does not hold.
    if (!zip.contains(book.sheetPath)) {
        error = missingPart(book.sheetPath);
        return false;
    }
    return true;
}

// The text of the <t> of an <si> or <is>, runs joined, phonetic hints left out: added to text.
void stringItem(XmlScanner &xml, std::string &text) {
    // level starts at 1 because the caller has already read the <si> or <is> start tag, and the
    // walk returns just after its end tag. <t> and the skipped elements are consumed through their
    // own end tags, so only other elements move level: in
    // "<si><r><t>Ro</t></r><r><t>ssi</t></r></si>" each <r> goes to 2 and back, and "Rossi" is
    // added.
    int level = 1;
    while (level > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case XmlScanner::StartElement: {
            const QByteArrayView name = xml.localName();
            if (name == "rPh" || name == "phoneticPr")
                xml.skipCurrentElement();
            else if (name == "t")
                xml.readElementText(text);
            else
                ++level;
            break;
        }
        case XmlScanner::EndElement:
            --level;
            break;
        default:
            break;
        }
    }
}

// The shared strings kept in the list's cells, for the cells that show them to share.
bool readSharedStrings(ZipReader &zip, const QString &part, CellTable &strings, QString &error) {
    // Every <si> becomes one shared entry in document order, so the number in a shared cell's <v>
    // is that entry's position. scratch is reused for each item's UTF-16 form.
    return scanPart(zip, part, error, [&](XmlScanner &xml, QString &e) {
        std::string text;
        std::u16string scratch;
        while (!xml.atEnd()) {
            if (xml.readNext() != XmlScanner::StartElement || xml.localName() != "si")
                continue;
            text.clear();
            stringItem(xml, text);
            const QStringView item =
                utf16(QByteArrayView(text.data(), qsizetype(text.size())), scratch);
            // The length is counted in UTF-16 units, the same measure cellText applies to its
            // texts.
            if (item.size() > kMaxCellText) {
                e = longCell(part);
                return false;
            }
            // Checked before adding, so the table never holds more than kMaxCells shared strings.
            if (strings.sharedCount() >= kMaxCells) {
                e = tooManyCells();
                return false;
            }
            strings.addShared(item);
        }
        return true;
    });
}

// A number format shows a date when a day or year letter remains after its quoted literals,
// bracketed sections and backslash-escaped characters are removed. "dd/mm/yyyy" is one;
// "0.00\"d\"" leaves "0.00" and "[h]:mm" leaves ":mm", so neither is, and time-only formats are
// read as numbers.
bool isDateFormatCode(QString code) {
    static const QRegularExpression quoted(u"\"[^\"]*\"|\\[[^\\]]*\\]|\\\\."_qs);
    code.remove(quoted);
    code = code.toLower();
    return code.contains(u'd') || code.contains(u'y');
}

// Of each cell style, whether it shows a date.
bool readDateStyles(ZipReader &zip, const QString &part, std::vector<bool> &styles,
                    QString &error) {
    // Custom formats come from <numFmt> elements and are keyed by their id. A cell style's index
    // is the position of its <xf> within <cellXfs>.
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
                    // The <xf> entries of <cellStyleXfs> are not counted, since inCellXfs is true
                    // only inside <cellXfs>. Past 2^20 styles no more are kept, and cellText
                    // treats a style beyond the vector as not a date.
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    // The built-in format ids counted as dates. An <xf> without numFmtId reads as
                    // 0 and is not one.
                    const bool builtInDate = (id >= 14 && id <= 17) || id == 22 ||
                                             (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
                    // A custom format with the same id takes precedence over the built-in ranges.
                    styles.push_back(customDate.contains(id) ? customDate.value(id) : builtInDate);
                }
            } else if (token == QXmlStreamReader::EndElement && name == u"cellXfs") {
                inCellXfs = false;
            }
        }
        return true;
    });
}

enum class CellType { Number, Shared, Inline, Text, Boolean, Date };

// Reads the t attribute of a <c>. An absent value, or any value not listed, is a number; "str" and
// "e" are shown as written.
CellType cellType(QByteArrayView t) {
    if (t == "s")
        return CellType::Shared;
    if (t == "inlineStr")
        return CellType::Inline;
    if (t == "str" || t == "e")
        return CellType::Text;
    if (t == "b")
        return CellType::Boolean;
    if (t == "d")
        return CellType::Date;
    return CellType::Number;
}

// One <c> as the scanner found it, its column 0-based. end equals startTagEnd for a self-closing
// element, as patchXlsxRow's test for rows relies on.
struct XlsxCell {
    int column = 0;
    qint64 startTagEnd = 0, end = 0; // offsets in the part
    int style = 0;
    CellType type = CellType::Number;
    // In the row's text: the <v>'s, and an inline string's.
    qsizetype valueAt = 0, valueLength = 0;
    // Both pairs stay 0 when the cell has no <v> or <is>, which gives an empty view.
    qsizetype inlineAt = 0, inlineLength = 0;
};

// A whole row, with all its cells' texts in one buffer so that reading a row fills one string. The
// views handed out by value() and inlineText() last only until text changes.
struct XlsxRow {
    qint64 index = 0; // 0 the first row
    qint64 startTagEnd = 0, end = 0;
    std::vector<XlsxCell> cells;
    std::string text; // the cells' texts one after another
    QByteArrayView value(const XlsxCell &cell) const {
        return QByteArrayView(text.data() + cell.valueAt, cell.valueLength);
    }
    QByteArrayView inlineText(const XlsxCell &cell) const {
        return QByteArrayView(text.data() + cell.inlineAt, cell.inlineLength);
    }
};

// "B" -> 1, "AA" -> 26; -1 when the text has no column letters or more than three.
int columnOf(QByteArrayView letters) {
    // Letters are read as base 26 with A as 1, then one is taken off, and lower case counts as
    // upper. "AA" is 1*26+1 = 27, so 26; "XFD" gives 16384, so 16383, the last column under
    // kMaxColumns; "ZZZ" gives 18277, which readRow refuses as too many columns.
    int index = 0;
    for (const char c : letters) {
        const char u = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        index = index * 26 + (u - 'A' + 1);
    }
    return letters.isEmpty() || letters.size() > 3 ? -1 : index - 1;
}

// The rows of a worksheet in their order, for the reader and the patch alike: next() reads a
// whole row, its cells by their references. A row or cell out of order, or past the last row or
// column a sheet can have, stops the walk with the reason. The elements outside the rows go to
// outside, with their depth (the worksheet 1).
class XlsxRows {
public:
    // The scanner is shared with the caller, which keeps reading from where next() stops; part_
    // names the part in errors.
    XlsxRows(XmlScanner &xml, const QString &part) : xml_(xml), part_(part) {}
    // Called for each start and end tag not inside a row, including the start of <sheetData>; a
    // start tag and its end tag share one depth.
    std::function<void(XmlScanner::Token, int)> outside;

    // Returns true with row() holding the next row directly inside <sheetData>. Returns false at
    // the end of the part, or when readRow fails, with its reason then in error.
    bool next(QString &error) {
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == XmlScanner::StartElement) {
                ++depth_;
                const QByteArrayView name = xml_.localName();
                // A <row> start returns at once, so it never reaches outside, and its depth is
                // taken back by readRow.
                if (sheetDataDepth_ > 0 && depth_ == sheetDataDepth_ + 1 && name == "row")
                    return readRow(error);
                if (sheetDataDepth_ == 0 && name == "sheetData")
                    sheetDataDepth_ = depth_;
                if (outside)
                    outside(token, depth_);
            } else if (token == XmlScanner::EndElement) {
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
    // Reads the row from just after its start tag through its end tag, checking its number and
    // each cell's reference against the rows and columns before them.
    bool readRow(QString &error) {
        row_.startTagEnd = xml_.offset();
        row_.cells.clear();
        row_.text.clear();
        const QByteArrayView r = xml_.attribute("r");
        // A row without r follows the previous one: after r="3", a bare <row> is index 3, the
        // fourth row.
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
        // Checked before the order, so a row past the limit is refused as too many rows whatever
        // came before it.
        if (index >= kMaxRows) {
            error = tooManyRows();
            return false;
        }
        // Rows must strictly increase: r="3" twice is out of order, with 3 in the message.
        if (index < nextRow_) {
            error = outOfOrder(part_, index + 1);
            return false;
        }
        row_.index = index;
        nextRow_ = index + 1;
        int nextColumn = 0;
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            // Every child is consumed whole below, so the first end tag met here is the row's own.
            if (token == XmlScanner::EndElement)
                break; // the row's own: its other children are skipped whole
            if (token != XmlScanner::StartElement)
                continue;
            if (xml_.localName() != "c") {
                xml_.skipCurrentElement();
                continue;
            }
            XlsxCell cell;
            cell.startTagEnd = xml_.offset();
            const QByteArrayView ref = xml_.attribute("r");
            // A cell without r takes the column after the previous cell.
            cell.column = nextColumn;
            if (!ref.isEmpty()) {
                // Splits the reference into its leading letters and the rest. "C5" gives column 2
                // and digits "5", which must equal the row's number; "C6" in row 5, or a reference
                // with no letters, is out of order. The digits may be missing, as in "C".
                qsizetype letters = 0;
                while (letters < ref.size() && ((ref[letters] >= 'A' && ref[letters] <= 'Z') ||
                                                (ref[letters] >= 'a' && ref[letters] <= 'z')))
                    ++letters;
                const QByteArrayView digits = ref.sliced(letters);
                if (letters > 3) {
                    error = tooManyColumns();
                    return false;
                }
                cell.column = columnOf(ref.first(letters));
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
            // Columns must strictly increase within a row, so a repeated reference is out of order
            // too.
            if (cell.column < nextColumn) {
                error = outOfOrder(part_, index + 1);
                return false;
            }
            nextColumn = cell.column + 1;
            cell.type = cellType(xml_.attribute("t"));
            // A missing or unreadable s is style 0.
            cell.style = xml_.attribute("s").toInt();
            while (!xml_.atEnd()) {
                xml_.readNext();
                // <v> and <is> are read through their end tags and other children are skipped, so
                // the first end tag here is the cell's own.
                if (xml_.isEndElement())
                    break; // the cell's
                if (!xml_.isStartElement())
                    continue;
                const QByteArrayView child = xml_.localName();
                // The offset is taken before reading, because the element's text is appended to
                // row_.text. With two <v>, the later one is kept.
                const qsizetype at = qsizetype(row_.text.size());
                if (child == "v") {
                    xml_.readElementText(row_.text);
                    cell.valueAt = at;
                    cell.valueLength = qsizetype(row_.text.size()) - at;
                } else if (child == "is") {
                    stringItem(xml_, row_.text);
                    cell.inlineAt = at;
                    cell.inlineLength = qsizetype(row_.text.size()) - at;
                } else {
                    xml_.skipCurrentElement();
                }
            }
            cell.end = xml_.offset();
            row_.cells.push_back(cell);
        }
        row_.end = xml_.offset();
        // Gives back the depth next() added for the row's start tag, whose end tag has been
        // consumed here.
        --depth_;
        // A scanner error ends the walk with error left empty.
        return !xml_.hasError();
    }

    XmlScanner &xml_;
    const QString part_;
    int depth_ = 0;
    int sheetDataDepth_ = 0;
    qint64 nextRow_ = 0;
    XlsxRow row_;
};

// Names the cell as "B3", and the part as the workbook relates it, or the usual shared strings
// part when the workbook relates none.
QString sharedStringMissing(const QString &cell, const QString &part) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: la cella %1 rimanda a un "
                        "testo condiviso che %2 non ha.")
        .arg(cell, part.isEmpty() ? u"xl/sharedStrings.xml"_qs : part);
}

// The number of a shared string cell's text; false when the workbook has no such text.
bool sharedIndex(const XlsxRow &row, const XlsxCell &cell, const CellTable &strings,
                 const Workbook &book, qint64 &index, QString &error) {
    // The <v> must be a whole number below the count read from the shared strings part. An empty
    // <v>, "-1", or "7" with seven strings all fail with the cell's address.
    bool ok = false;
    index = row.value(cell).toLongLong(&ok);
    if (!ok || index < 0 || index >= strings.sharedCount()) {
        error = sharedStringMissing(columnLetters(cell.column) + QString::number(row.index + 1),
                                    book.sharedStrings);
        return false;
    }
    return true;
}

// A cell's text as a person reads it, but for a shared string's.
bool cellText(const XlsxRow &row, const XlsxCell &cell, const std::vector<bool> &dates,
              const Workbook &book, QString &text, QString &error) {
    // Rows hold cell texts as UTF-8, and each is converted here; the length is checked on the
    // result.
    const QByteArrayView value = row.value(cell);
    text.clear();
    switch (cell.type) {
    case CellType::Inline:
        text = QString::fromUtf8(row.inlineText(cell));
        break;
    case CellType::Text:
        text = QString::fromUtf8(value);
        break;
    case CellType::Boolean:
        // Only "1" is true; "0", an empty value or anything else is FALSE.
        text = value == "1" ? u"TRUE"_qs : u"FALSE"_qs;
        break;
    case CellType::Date: {
        const QString written = QString::fromUtf8(value);
        // A t="d" value is ISO 8601: "1980-01-15T00:00:00" keeps its first ten characters and
        // becomes "15/01/1980". A value that does not parse is kept as written.
        const QDate date = QDate::fromString(written.left(10), Qt::ISODate);
        text = date.isValid() ? dateText(date) : written;
        break;
    }
    case CellType::Number:
    case CellType::Shared:
        // An empty <v> leaves the text empty, and a value that is not a number is kept as written.
        // A number whose style shows a date is read as a serial in the workbook's date system; any
        // other is written by numberText.
        if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                text = QString::fromUtf8(value);
            else if (cell.style >= 0 && std::size_t(cell.style) < dates.size() &&
                     dates[std::size_t(cell.style)])
                text = serialDateText(number, book.system1904);
            else
                text = numberText(number);
        }
        break;
    }
    // Checked in UTF-16 units, with the cell named as "C5".
    if (text.size() > kMaxCellText) {
        error = longCell(columnLetters(cell.column) + QString::number(row.index + 1));
        return false;
    }
    return true;
}

// Rows handed from the thread that scans a sheet to the one that makes its cells; a batch
// emptied goes back to be filled again, so that its rows keep their room.
struct RowBatch {
    // Rows per batch: the scanner pushes a batch once it holds this many, and the reader checks
    // for cancelling once per batch.
    static constexpr std::size_t kRows = 2048;
    // Can hold more entries than count; those past count are left over from an earlier fill and
    // are not read.
    std::vector<XlsxRow> rows;
    std::size_t count = 0;
    // progress->done is set to this offset once the batch has been read.
    qint64 offset = 0; // in the part, after the last row
};

// A bounded queue between the two threads that keeps its emptied batches to be taken again. All of
// its state is guarded by mutex_, and changes are announced on changed_.
class RowFeed {
public:
    // The scanning side.
    RowBatch take() {
        // With no batch to reuse, a new empty one is returned, and its rows grow as they are
        // filled.
        const std::lock_guard lock(mutex_);
        if (free_.empty())
            return {};
        RowBatch batch = std::move(free_.back());
        free_.pop_back();
        batch.count = 0;
        return batch;
    }
    // false when the reading side has stopped.
    bool push(RowBatch batch) {
        std::unique_lock lock(mutex_);
        // Waits while kMaxWaiting batches are queued, so the scanner stays at most that many
        // batches ahead of the reader.
        changed_.wait(lock, [&] { return full_.size() < kMaxWaiting || stopped_; });
        if (stopped_)
            return false;
        full_.push_back(std::move(batch));
        changed_.notify_all();
        return true;
    }
    // The scanner's last call: its error, whether a <cols> came after the rows, and any exception.
    // After it, pop returns false once the queue is empty.
    void finish(const QString &scanError, bool cols, std::exception_ptr thrown) {
        const std::lock_guard lock(mutex_);
        error = scanError;
        colsAfterRows = cols;
        failure = thrown;
        ended_ = true;
        changed_.notify_all();
    }

    // The reading side: false once the rows have ended.
    bool pop(RowBatch &batch) {
        std::unique_lock lock(mutex_);
        // Batches pushed before finish are still handed out after it; pop returns false only when
        // the queue is empty and the scanner has ended.
        changed_.wait(lock, [&] { return !full_.empty() || ended_; });
        if (full_.empty())
            return false;
        batch = std::move(full_.front());
        full_.pop_front();
        // Wakes a scanner waiting in push for room.
        changed_.notify_all();
        return true;
    }
    void recycle(RowBatch batch) {
        const std::lock_guard lock(mutex_);
        free_.push_back(std::move(batch));
    }
    // Called by the reader when it leaves. A scanner waiting in push wakes and gets false, so it
    // returns instead of waiting for ever.
    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    // Read once the scanning thread is joined.
    QString error;
    bool colsAfterRows = false;
    std::exception_ptr failure;

private:
    static constexpr std::size_t kMaxWaiting = 4;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RowBatch> full_;
    std::vector<RowBatch> free_;
    bool ended_ = false;
    bool stopped_ = false;
};

} // namespace

// The steps run in this order: the container; the workbook, whose sheet names are kept even when
// the chosen sheet is missing; the shared strings, loaded into the list's cell table that shared
// cells index; the date styles; then the sheet itself.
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
        // Progress counts bytes of the sheet's part, and done advances to each batch's offset.
        progress->total = zip.sizeOf(book.sheetPath);
        progress->done = 0;
    }
    // When false, the row positions are dropped, so a save parses the sheet again instead of using
    // them.
    bool patchable = true; // nothing after the rows that a save changes
    const bool read = scanPart(zip, book.sheetPath, error, [&](XmlScanner &xml, QString &e) {
        // The part is scanned on a thread of its own, a few batches of rows ahead of the cells
        // made of them here.
        RowFeed feed;
        const auto scan = [&] {
            try {
                XlsxRows rows(xml, book.sheetPath);
                bool anyRow = false;
                bool colsAfterRows = false;
                // A <cols> that starts after any row sets colsAfterRows. A save working from the
                // recorded rows stops scanning after the first row, so it would never meet that
                // <cols> to add the new widths.
                rows.outside = [&](XmlScanner::Token token, int) {
                    if (token == XmlScanner::StartElement && anyRow && xml.localName() == "cols")
                        colsAfterRows = true;
                };
                QString scanError;
                RowBatch batch = feed.take();
                while (rows.next(scanError)) {
                    anyRow = true;
                    // A batch taken back keeps its row entries, which are assigned over; new
                    // entries are added only while the batch is short of room.
                    if (batch.count == batch.rows.size())
                        batch.rows.emplace_back();
                    batch.rows[batch.count++] = rows.row();
                    if (batch.count == RowBatch::kRows) {
                        batch.offset = xml.offset();
                        if (!feed.push(std::move(batch)))
                            return;
                        batch = feed.take();
                    }
                }
                // The last batch is pushed even when empty, so its offset reaches the end of the
                // rows. finish runs only if push still succeeded, since a false push means the
                // reader has already stopped.
                batch.offset = xml.offset();
                if (feed.push(std::move(batch)))
                    feed.finish(scanError, colsAfterRows, nullptr);
            } catch (...) {
                // An exception on this thread is carried over to the reader, which rethrows it
                // after the join.
                feed.finish({}, false, std::current_exception());
            }
        };
        std::thread scanner;
        try {
            // std::thread reports a thread it cannot start by throwing std::system_error.
            scanner = std::thread(scan);
        } catch (const std::system_error &) {
            e = outOfMemory(); // not even a thread to be had
            return false;
        }
        QString text;
        const auto readRow = [&](const XlsxRow &row) {
            // The recorded length is 32 bits; one longer row makes the whole record unused.
            if (row.end - row.startTagEnd > std::numeric_limits<std::uint32_t>::max())
                patchable = false;
            // Records the start tag's end, the length and the index, so saveXlsx can patch the row
            // without parsing it again. The index fits in 32 bits because rows stop at kMaxRows.
            list.sheetRows_.push_back({row.startTagEnd, std::uint32_t(row.end - row.startTagEnd),
                                       std::int32_t(row.index)});
            if (!row.cells.empty())
                list.widestRow_ = std::max(list.widestRow_, row.cells.back().column + 1);
            // Rows the sheet leaves out are empty rows.
            while (cells.rowCount() < row.index)
                cells.endRow();
            // Columns left out before a cell are filled with empty cells: cells in A and D give A,
            // two empty cells, then D. Nothing is added after the last cell.
            int next = 0;
            for (const XlsxCell &cell : row.cells) {
                qint64 shared = -1;
                // A shared cell is only checked here, its text already being in the table. shared
                // stays -1 for any other cell, which then adds its own text.
                if (cell.type == CellType::Shared ? !sharedIndex(row, cell, cells, book, shared, e)
                                                  : !cellText(row, cell, dates, book, text, e))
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
            // Checked after each row, with the empty cells filled in for gaps counted too.
            if (cells.totalCells() > kMaxCells) {
                e = tooManyCells();
                return false;
            }
            return true;
        };
        bool ok = true;
        try {
            RowBatch batch;
            // Stops taking batches once a row fails or the user cancels; the batch in hand is
            // still given back.
            while (ok && feed.pop(batch)) {
                for (std::size_t i = 0; ok && i < batch.count; ++i)
                    ok = readRow(batch.rows[i]);
                if (ok && progress) {
                    progress->done = batch.offset;
                    // Cancelling is seen between batches, so at most kRows rows are read after it.
                    if (progress->cancelled()) {
                        e = cancelled();
                        ok = false;
                    }
                }
                feed.recycle(std::move(batch));
            }
        } catch (...) {
            // The scanning thread holds references to feed, xml and book, so it is stopped and
            // joined before the exception leaves this scope.
            feed.stop();
            scanner.join();
            throw;
        }
        // stop wakes a scanner held in push when the reader ended early. The join must come before
        // feed's results are read.
        feed.stop();
        scanner.join();
        // The scanner's exception takes precedence over every other result.
        if (feed.failure)
            std::rethrow_exception(feed.failure);
        if (!ok)
            return false;
        if (feed.colsAfterRows)
            patchable = false;
        // The scanner's reason, empty when the part's rows ended normally.
        e = feed.error;
        return e.isEmpty();
    });
    // An empty sheetRows_ is what saveXlsx takes as no recorded rows.
    if (!patchable)
        list.sheetRows_ = {};
    return read;
}

bool readXlsxSheetNames(const QByteArray &data, QStringList &names, QString &error) {
    ZipReader zip(data);
    Workbook book;
    // Sheet -1 asks for names only. The workbook still fails when it has no sheet, or when a
    // related shared strings or styles part is missing.
    if (!openContainer(zip, error) || !readWorkbook(zip, -1, book, error))
        return false;
    names = book.sheetNames;
    return true;
}

namespace {

// Widths for the two new columns (1-based in the sheet), those the sheet does not give yet.
QByteArray newColumnWidths(const QByteArray &prefix, int codeColumn, int covered) {
    // codeColumn is 0-based and <col> numbers are 1-based, so the code's column is codeColumn + 1
    // and the outcome's the next. With codeColumn 3 and covered 4, only the outcome's <col min="5"
    // max="5" width="60" customWidth="1"/> is written.
    QByteArray out;
    const int widths[] = {20, 60};
    for (int i = 0; i < 2; ++i) {
        const int number = codeColumn + 1 + i;
        if (number <= covered)
            continue;
        out += '<' + prefix + "col min=\"" + QByteArray::number(number) + "\" max=\"" +
               QByteArray::number(number) + "\" width=\"" + QByteArray::number(widths[i]) +
               "\" customWidth=\"1\"/>";
    }
    return out;
}

// A cell's text as element content, in UTF-8, added to out.
void appendEscaped(std::string &out, const QString &text) {
    // Most texts are codes and outcomes: plain ASCII that needs no reference.
    for (const QChar c : text) {
        // Plain printable ASCII is copied byte for byte. A single character outside it, or one of
        // < > & ", sends the whole text through escaped() and UTF-8, and that includes control
        // characters such as a tab.
        const char16_t u = c.unicode();
        if (u >= 0x80 || u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == u'"') {
            const QByteArray utf8 = escaped(text).toUtf8();
            out.append(utf8.constData(), std::size_t(utf8.size()));
            return;
        }
    }
    for (const QChar c : text)
        out += char(c.unicode());
}

// One row element patched: the cells of edits replace or join the row's cells, in column order.
// The row keeps its attributes except the span hint.
void patchXlsxRow(const PartPatch &patch, const XlsxRow &row, const std::map<int, QString> &edits,
                  std::string &out) {
    const auto add = [&out](QByteArrayView text) {
        out.append(text.data(), std::size_t(text.size()));
    };
    // Takes the row's start tag as written, so the new cells reuse its prefix ("x:" for "<x:row
    // ...>") and stay in its namespace.
    const qint64 rowStart = patch.tagStart(row.startTagEnd);
    QByteArray startTag = patch.text(rowStart, row.startTagEnd).toByteArray();
    const QByteArray prefix = prefixOf(tagName(startTag));
    const QByteArray rowNumber = QByteArray::number(row.index + 1);
    // Each new or replaced cell is an inline string with xml:space="preserve", so leading and
    // trailing spaces survive. Style 0 writes no s attribute.
    const auto addCell = [&](int column, const QString &text, int style) {
        out += '<';
        add(prefix);
        out += "c r=\"";
        for (const QChar letter : columnLetters(column))
            out += char(letter.unicode());
        add(rowNumber);
        out += '"';
        if (style > 0) {
            out += " s=\"";
            add(QByteArray::number(style));
            out += '"';
        }
        out += " t=\"inlineStr\"><";
        add(prefix);
        out += "is><";
        add(prefix);
        out += "t xml:space=\"preserve\">";
        appendEscaped(out, text);
        out += "</";
        add(prefix);
        out += "t></";
        add(prefix);
        out += "is></";
        add(prefix);
        out += "c>";
    };
    // A self-closing row ("<row r=\"5\"/>") has its "/>" turned into ">" and gets a made-up end
    // tag, so cells can go inside it.
    const bool selfClosing = row.end == row.startTagEnd;
    QByteArray endTag;
    qint64 bodyEnd = row.startTagEnd;
    if (selfClosing) {
        startTag = startTag.left(startTag.size() - 2) + '>';
        endTag = "</" + prefix + "row>";
    } else {
        bodyEnd = patch.tagStart(row.end);
        endTag = patch.text(bodyEnd, row.end).toByteArray();
    }
    // spans is dropped because it may no longer cover the row's columns.
    add(withoutAttribute(startTag, "spans"));
    auto edit = edits.begin();
    qint64 copied = row.startTagEnd;
    // edits is ordered by column, and the row's text between cells is copied as it stands. Edits
    // before a cell go in front of it, an edit at its column replaces it and keeps its style, and
    // edits past the last cell go just before the end tag. Cells in A and C with edits in B, C and
    // E give A, a new B, a new C, then E.
    for (const XlsxCell &cell : row.cells) {
        const qint64 cellStart = patch.tagStart(cell.startTagEnd);
        for (; edit != edits.end() && edit->first < cell.column; ++edit) {
            add(patch.text(copied, cellStart));
            copied = cellStart;
            addCell(edit->first, edit->second, 0);
        }
        if (edit != edits.end() && edit->first == cell.column) {
            add(patch.text(copied, cellStart));
            addCell(edit->first, edit->second, cell.style);
            // The replaced cell's own text, from its start tag to its end, is never copied.
            copied = cell.end;
            ++edit;
        }
    }
    add(patch.text(copied, bodyEnd));
    for (; edit != edits.end(); ++edit)
        addCell(edit->first, edit->second, 0);
    add(endTag);
}

} // namespace

bool PersonList::saveXlsx(QIODevice &device, QString &error) const {
    // The two new columns go right after the columns the list uses, the code first and the outcome
    // next.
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
        // Set after the edited cells, so the code and outcome replace any edit in those two
        // columns.
        if (newCells(rowIndex, code, outcome)) {
            edits[codeColumn] = code;
            edits[codeColumn + 1] = outcome;
        }
        return edits;
    };
    const auto patchSheet = [&](PartPatch &patch) {
        const QString &name = sheetPath_;
        XmlScanner &reader = patch.xml();
        XlsxRows rows(reader, name);
        bool sheetDataSeen = false;
        bool colsSeen = false;
        int colsCovered = 0; // the last column the widths reach
        qint64 dimensionStart = -1;
        QByteArray dimension;
        // Handles the elements before and after the rows: widths for the new columns and a widened
        // dimension, each written in place through copyTo and put.
        rows.outside = [&](XmlScanner::Token token, int) {
            const QByteArrayView local = reader.localName();
            const qint64 offset = reader.offset();
            if (token == XmlScanner::StartElement) {
                if (local == "cols") {
                    colsSeen = true;
                } else if (local == "sheetData") {
                    sheetDataSeen = true;
                    // With no <cols> before <sheetData>, a whole <cols> with both widths goes just
                    // before it. The text read so far is copied out first, so the insertion lands
                    // in place.
                    if (!colsSeen) {
                        // Widths for the new columns, so that the codes and outcomes show whole.
                        const QByteArray p = prefixOf(reader.qualifiedName());
                        patch.copyTo(patch.tagStart(offset));
                        patch.put('<' + p + "cols>" + newColumnWidths(p, codeColumn, 0) + "</" + p +
                                  "cols>");
                    }
                } else if (local == "col" && colsSeen && !sheetDataSeen) {
                    // covered is the largest max of any <col> seen.
                    colsCovered = std::max(colsCovered, reader.attribute("max").toInt());
                } else if (local == "dimension" && !sheetDataSeen) {
                    // The used range, widened to the new columns.
                    const QByteArray ref = reader.attribute("ref").toByteArray();
                    const qsizetype colon = ref.indexOf(':');
                    const QByteArray first = colon < 0 ? ref : ref.left(colon);
                    const QByteArray last = colon < 0 ? ref : ref.mid(colon + 1);
                    qsizetype letters = 0;
                    while (letters < last.size() && std::isalpha(uchar(last[letters])))
                        ++letters;
                    // The last column becomes at least the outcome's: "A1:C10" with codeColumn 3
                    // becomes "A1:E10", and a single "A1" becomes "A1:E1".
                    const int lastColumn =
                        std::max(columnIndex(QString::fromLatin1(last)), codeColumn + 1);
                    dimensionStart = patch.tagStart(offset);
                    // The new element is self-closing and keeps only ref.
                    dimension = '<' + reader.qualifiedName().toByteArray() + " ref=\"" + first +
                                ':' + columnLetters(lastColumn).toLatin1() + last.mid(letters) +
                                "\"/>";
                }
            } else if (token == XmlScanner::EndElement && local == "dimension" &&
                       dimensionStart >= 0) {
                // Replaced at the end tag, so a <dimension> with content is replaced whole: the
                // text up to its start goes out, then the new tag, and the original is skipped
                // through its end.
                patch.copyTo(dimensionStart);
                patch.put(dimension);
                patch.skipTo(offset);
                dimensionStart = -1;
            } else if (token == XmlScanner::EndElement && local == "cols" &&
                       colsCovered < codeColumn + 2) {
                // Only the widths not already covered are added, just before </cols>. When covered
                // reaches the outcome's column number, codeColumn + 2, nothing is added.
                patch.copyTo(patch.tagStart(offset));
                patch.put(
                    newColumnWidths(prefixOf(reader.qualifiedName()), codeColumn, colsCovered));
            }
        };
        const auto patchRow = [&](const XlsxRow &row) {
            const auto edits = rowEdits(int(row.index));
            if (!edits.empty()) {
                // For a row with edits, the text before it goes out, the patched row is written
                // into the output, and the original row is skipped.
                patch.copyTo(patch.tagStart(row.startTagEnd));
                patchXlsxRow(patch, row, edits, patch.output());
                patch.skipTo(row.end);
            } else {
                patch.copyTo(row.end); // kept as it is, and done with
            }
            // Flushed after each row, so patched text reaches the writer as the part is read; a
            // writer failure ends the save.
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
        // The first row is always read through the scanner, so the elements before it reach
        // outside. When the recorded positions are used, the remaining rows are then patched from
        // sheetRows_ and the loop ends.
        while (rows.next(error)) {
            if (!patchRow(rows.row()))
                return false;
            if (!atTheirEnds)
                continue;
            XlsxRow row;
            // Starts from 1 because the first recorded row is the one just patched. Each row's
            // cells are left empty, so patchXlsxRow copies its content whole and adds the new
            // cells at its end. That order holds because no row reaches codeColumn.
            for (std::size_t i = 1; i < sheetRows_.size(); ++i) {
                const SheetRow &at = sheetRows_[i];
                row.index = at.index;
                row.startTagEnd = at.startTagEnd;
                row.end = at.startTagEnd + at.length;
                // readTo inflates up to the row's end without parsing, so the recorded offsets can
                // be read.
                if (!patch.readTo(row.end, error) || !patchRow(row))
                    return false;
            }
            break;
        }
        // next() ends with error empty at the part's end, and finish then copies what follows the
        // rows unchanged.
        return error.isEmpty() && patch.finish(error);
    };
    // Formulas are computed again on opening, the new cells included.
    return patchContainer(original_, device, sheetPath_, error, patchSheet);
}

} // namespace lists
