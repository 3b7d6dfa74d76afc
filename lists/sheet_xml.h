#pragma once

// What the .xlsx and the .ods files share: the limits every sheet is held to, the messages of a
// refused file, and the stream that patches a part as it is inflated.

#include "lists/xml_scanner.h"
#include "lists/zip_package.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamReader>

#include <functional>

namespace lists {

// A sheet's last row and column, as Excel and LibreOffice have them.
constexpr qint64 kMaxRows = qint64(1) << 20;
constexpr int kMaxColumns = 1 << 14;
// Cells held for a list: about 200 MB of a sheet's cells, the texts apart. A repeated cell or row
// counts each time.
constexpr qint64 kMaxCells = qint64(1) << 24;
// Excel's own limit for a cell's text.
constexpr qsizetype kMaxCellText = 32767;

QStringView localName(QStringView qualified);
QString prefixOf(QStringView qualified);
// Text for an element's content or attribute.
QString escaped(const QString &text);

QString unreadable();
QString damagedPart(const QString &part);
QString missingPart(const QString &part);
QString duplicatePart(const QString &part);
QString xmlError(const QString &part, const QXmlStreamReader &xml);
QString xmlError(const QString &part, const XmlScanner &xml);
QString tooManyRows();
QString tooManyColumns();
QString tooManyCells();
QString longCell(const QString &where);
QString outOfOrder(const QString &part, qint64 row);
QString noRoomForCodes(int usedColumns);
QString cancelled();
// A container that could not be written: the device or the compressor failed.
QString cannotCompose();

// The sheets' names of a workbook of each kind, in its order.
bool readXlsxSheetNames(const QByteArray &data, QStringList &names, QString &error);
bool readOdsSheetNames(const QByteArray &data, QStringList &names, QString &error);

// Opens the container; false with the reason in error.
bool openContainer(ZipReader &zip, QString &error);

// Reads a part through parse, which walks the reader; any XML error, a part too large or
// damaged, is the part's error. false with the reason in error (parse's own, when it set one).
bool readPart(ZipReader &zip, const QString &part, QString &error,
              const std::function<bool(QXmlStreamReader &, QString &)> &parse);

// The same with the sheet parts' own scanner, for the large parts: a worksheet, its shared
// strings, an .ods's content.
bool scanPart(ZipReader &zip, const QString &part, QString &error,
              const std::function<bool(XmlScanner &, QString &)> &parse);

// Of a start tag as written ("<c r=\"A1\" s=\"2\">"), the place of an attribute: from the
// white space before it to its closing quote; -1 when the tag has none of that name.
struct AttributeSpan {
    qsizetype start = -1, end = -1; // the attribute, white space before it included
    qsizetype valueStart = -1, valueEnd = -1;
};
AttributeSpan findAttribute(QByteArrayView tag, QByteArrayView name);
// The tag without that attribute.
QByteArray withoutAttribute(QByteArrayView tag, QByteArrayView name);
// The prefix of a qualified name with its colon ("x:"), empty when it has none.
QByteArray prefixOf(QByteArrayView qualified);
// The name of a start tag as written ("<x:row r=\"1\">" -> "x:row").
QByteArrayView tagName(QByteArrayView tag);

// A part patched as it is inflated: the bytes read are kept from the first one not yet copied,
// and the patched text goes to the writer in pieces.
class PartPatch {
public:
    PartPatch(ZipReader &zip, const QString &part, ZipWriter &writer);
    bool open(QString &error); // opens the part to read and the new one to write
    XmlScanner &xml() { return xml_; }
    // The start of the tag whose token ends at offset.
    qint64 tagStart(qint64 offset) const;
    QByteArrayView text(qint64 from, qint64 to) const { return xml_.bytes(from, to); }
    // Copies the text read up to offset, then adds text in place of what follows.
    void copyTo(qint64 offset);
    void put(QByteArrayView text) { out_.append(text.data(), std::size_t(text.size())); }
    std::string &output() { return out_; } // to put text in place

    void skipTo(qint64 offset) { copied_ = offset; }
    bool flush(); // writes what is ready; false when the writer failed
    // Inflates the part without the reader until its text reaches offset; false with the reason
    // in error when the part ends before or is damaged.
    bool readTo(qint64 offset, QString &error);
    // Copies the rest and closes the part; false with the reason in error.
    bool finish(QString &error);

private:
    QString part_;
    ZipReader &zip_;
    ZipWriter &writer_;
    qint64 copied_ = 0;
    std::string out_;
    PartDevice device_;
    XmlScanner xml_;
};

// Writes the container original to device again: every part copied as it is stored, but part,
// which patchPart patches as it is read (leaving its reason in error when it fails). false with
// the reason in error.
bool patchContainer(const QByteArray &original, QIODevice &device, const QString &part,
                    QString &error, const std::function<bool(PartPatch &)> &patchPart);

} // namespace lists
