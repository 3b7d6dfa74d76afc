#pragma once

// What the .xlsx and the .ods files share: the limits every sheet is held to, the messages of a
// refused file, and the stream that patches a part as it is inflated.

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

// A part patched as it is inflated: the text read is kept from the first character not yet
// copied, and the patched text goes to the writer in pieces.
class PartPatch {
public:
    PartPatch(ZipReader &zip, const QString &part, ZipWriter &writer);
    bool open(QString &error); // opens the part to read and the new one to write
    QXmlStreamReader &xml() { return xml_; }
    // The start of the tag whose token ends at offset.
    qint64 tagStart(qint64 offset) const;
    QStringView text(qint64 from, qint64 to) const;
    // Copies the text read up to offset, then adds text in place of what follows.
    void copyTo(qint64 offset);
    void put(QStringView text) { out_ += text; }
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
    QString text_;
    qint64 base_ = 0; // offset of text_'s first character
    qint64 copied_ = 0;
    QString out_;
    PartDevice device_;
    QXmlStreamReader xml_;
};

// Writes the container original to device again: every part copied as it is stored, but part,
// which patchPart patches as it is read (leaving its reason in error when it fails). false with
// the reason in error.
bool patchContainer(const QByteArray &original, QIODevice &device, const QString &part,
                    QString &error, const std::function<bool(PartPatch &)> &patchPart);

} // namespace lists
