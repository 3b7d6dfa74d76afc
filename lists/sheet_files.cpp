/*
 * Shared helpers for reading and writing spreadsheet files. They turn serial dates, numbers and
 * column letters into text, and they build the translated messages that each reading or writing
 * step fails with. parsePart opens one part of a zip container and hands a reader over it to a
 * caller's parser. It then turns device, XML and parser failures into one message that names the
 * part. patchContainer copies every other part raw and streams the chosen part through a
 * PartPatch: the caller copies raw text forward to offsets it picks and puts changes in between,
 * and finish copies the rest. The byte-level tag helpers find and drop attributes in a raw tag
 * without a full parser.
 */
#include "lists/sheet_files.h"

#include "lists/person_list.h"
#include "lists/sheet_xml.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lists {

QString serialDateText(double serial, bool system1904) {
    // floor drops the time of day held in the fraction.
    const qint64 days = qint64(std::floor(serial));
    // In the 1900 system, serial 60 is 29 February 1900, a day QDate cannot hold, so it is
    // returned as fixed text.
    if (!system1904 && days == 60)
        return u"29/02/1900"_qs;
    QDate base = system1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
    // The 1900 system counts a 29 February that never was: later serials are one day ahead.
    const QDate date = base.addDays(!system1904 && days > 60 ? days - 1 : days);
    // A date out of QDate's range falls back to the serial as a number.
    return date.isValid() ? dateText(date) : numberText(serial);
}

QString dateText(QDate date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Invalid dates and years outside 1–9999 go through QDate::toString. All other years get four
    // digits, so year 800 gives "0800".
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(u"dd/MM/yyyy"_qs);
    const char16_t text[10] = {char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10),
                               u'/',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'/',
                               char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // This is the shortest text that reads back to the same value, with no exponent, so 1e20 is
    // written out in full.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (text == u"-0")
        text = u"0"_qs;
    return text;
}

// Bijective base 26, read up to the first non-letter, so "AB12" reads as "AB". "A" gives 0, "Z"
// 25, "AA" 26 and "AB" 27. More than three letters, or none at all, give -1.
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
    // This is the inverse of columnIndex. Index 26 gives n 27, letter 'A', then n 1, letter 'A':
    // "AA".
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QStringView localName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString prefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    // The prefix keeps its colon, so prefixOf plus localName rebuilds the qualified name.
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

QString escaped(const QString &text) {
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves line breaks and tabs alone, and XML readers turn them into blanks
    // inside attribute values. As character references they survive the round trip.
    out.replace(u'\n', u"&#10;"_qs);
    out.replace(u'\r', u"&#13;"_qs);
    out.replace(u'\t', u"&#9;"_qs);
    return out;
}

QString unreadable() {
    return QCoreApplication::translate("lists", "Il file non è un foglio di calcolo leggibile.");
}

QString damagedPart(const QString &part) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: la parte %1 è danneggiata.")
        .arg(part);
}

QString missingPart(const QString &part) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: manca la parte %1.")
        .arg(part);
}

QString duplicatePart(const QString &part) {
    return QCoreApplication::translate(
               "lists",
               "Il file non è un foglio di calcolo leggibile: la parte %1 vi compare due volte.")
        .arg(part);
}

namespace {
QString xmlErrorAt(const QString &part, qint64 line) {
    return QCoreApplication::translate(
               "lists",
               "Il file non è un foglio di calcolo leggibile: la parte %1 non è XML corretto "
               "(riga %2).")
        .arg(part)
        .arg(line);
}
} // namespace

QString xmlError(const QString &part, const QXmlStreamReader &xml) {
    return xmlErrorAt(part, xml.lineNumber());
}

QString xmlError(const QString &part, const XmlScanner &xml) {
    return xmlErrorAt(part, xml.lineNumber());
}

namespace {
QString tooLargePart(const QString &part) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: la parte %1 si espande "
                        "più di %2 volte o oltre %3 MB.")
        .arg(part)
        .arg(kMaxRatio)
        .arg(kMaxPartSize >> 20);
}
} // namespace

QString tooManyRows() {
    return QCoreApplication::translate(
               "lists", "Il foglio va oltre la riga %1, l'ultima di un foglio di calcolo.")
        .arg(kMaxRows);
}

QString tooManyColumns() {
    return QCoreApplication::translate(
               "lists", "Il foglio va oltre la colonna %1, l'ultima di un foglio di calcolo.")
        .arg(columnLetters(kMaxColumns - 1));
}

QString tooManyCells() {
    return QCoreApplication::translate("lists",
                                       "Il foglio ha più di %1 celle: troppe per un elenco.")
        .arg(kMaxCells);
}

QString longCell(const QString &where) {
    return QCoreApplication::translate("lists", "Una cella di %1 ha più di %2 caratteri.")
        .arg(where)
        .arg(kMaxCellText);
}

QString outOfOrder(const QString &part, qint64 row) {
    return QCoreApplication::translate(
               "lists", "Il file non è un foglio di calcolo leggibile: la parte %1 ha righe o "
                        "celle fuori ordine (riga %2).")
        .arg(part)
        .arg(row);
}

QString noRoomForCodes(int usedColumns) {
    return QCoreApplication::translate(
               "lists", "Il foglio usa le colonne fino a %1: dopo non c'è posto per Codice "
                        "fiscale ed Esito. Il file non è stato scritto.")
        .arg(columnLetters(usedColumns - 1));
}

QString cancelled() {
    return QCoreApplication::translate("lists", "Annullato.");
}

QString cannotCompose() {
    return QCoreApplication::translate("lists", "Impossibile comporre il file.");
}

bool openContainer(ZipReader &zip, QString &error) {
    QString duplicate;
    if (zip.open(duplicate))
        return true;
    // open fills duplicate with the repeated part's name. When duplicate is empty, the failure had
    // some other cause.
    error = duplicate.isEmpty() ? unreadable() : duplicatePart(duplicate);
    return false;
}

namespace {
// The reason a part stopped short, when the device knows it.
bool deviceError(const PartDevice &device, const QString &part, QString &error) {
    // tooLarge is checked before damaged. When the device saw neither, error is left as it was.
    if (device.tooLarge())
        error = tooLargePart(part);
    else if (device.damaged())
        error = damagedPart(part);
    else
        return false;
    return true;
}
} // namespace

namespace {
// Inflates the part into a reader for parse; any refusal names the part.
template <typename Reader>
bool parsePart(ZipReader &zip, const QString &part, QString &error,
               const std::function<bool(Reader &, QString &)> &parse) {
    // A missing part and a part that cannot start inflating get different messages.
    if (!zip.contains(part)) {
        error = missingPart(part);
        return false;
    }
    PartDevice device(zip.zip(), part);
    if (!device.startReading()) {
        error = damagedPart(part);
        return false;
    }
    Reader xml(&device);
    if constexpr (std::is_same_v<Reader, QXmlStreamReader>)
        xml.setNamespaceProcessing(false);
    const bool ok = parse(xml, error);
    // The device's reason is reported before the reader's error, because a stream that stopped
    // short also leaves the XML unfinished.
    if (deviceError(device, part, error))
        return false;
    if (xml.hasError()) {
        error = xmlError(part, xml);
        return false;
    }
    // A parser that returns false without a message gets the generic damaged-part message.
    if (!ok && error.isEmpty())
        error = damagedPart(part);
    return ok;
}
} // namespace

bool readPart(ZipReader &zip, const QString &part, QString &error,
              const std::function<bool(QXmlStreamReader &, QString &)> &parse) {
    return parsePart(zip, part, error, parse);
}

bool scanPart(ZipReader &zip, const QString &part, QString &error,
              const std::function<bool(XmlScanner &, QString &)> &parse) {
    return parsePart(zip, part, error, parse);
}

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

QByteArrayView tagName(QByteArrayView tag) {
    // tag starts at '<', so the scan starts at index 1. "<row r=\"1\">" gives "row". A closing tag
    // "</x>" stops at once on '/' and gives an empty name.
    qsizetype end = 1;
    while (end < tag.size() && !isSpace(tag[end]) && tag[end] != '/' && tag[end] != '>')
        ++end;
    return end <= 1 ? QByteArrayView() : tag.sliced(1, end - 1);
}

AttributeSpan findAttribute(QByteArrayView tag, QByteArrayView name) {
    // The tag was scanned already: names, "=" and quoted values, white space between them.
    qsizetype i = 1 + tagName(tag).size();
    while (i < tag.size()) {
        const qsizetype start = i;
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        const qsizetype nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '/' &&
               tag[i] != '>')
            ++i;
        const QByteArrayView found = tag.sliced(nameStart, i - nameStart);
        while (i < tag.size() && tag[i] != '"' && tag[i] != '\'')
            ++i;
        // An empty name, as at "/>" or ">", or a name with no quoted value, ends the search with a
        // span not found.
        if (found.isEmpty() || i >= tag.size())
            return {};
        const qsizetype close = tag.indexOf(tag[i], i + 1);
        if (close < 0)
            return {};
        if (found == name)
            return {start, close + 1, i + 1, close};
        i = close + 1;
    }
    return {};
}

QByteArray withoutAttribute(QByteArrayView tag, QByteArrayView name) {
    const AttributeSpan span = findAttribute(tag, name);
    if (span.start < 0)
        return tag.toByteArray();
    // For `<c r="A1" s="3">` and name "s", the span runs from the blank before s past the closing
    // quote, which leaves `<c r="A1">`.
    return tag.first(span.start).toByteArray() + tag.sliced(span.end).toByteArray();
}

QByteArray prefixOf(QByteArrayView qualified) {
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? QByteArray() : qualified.first(colon + 1).toByteArray();
}

PartPatch::PartPatch(ZipReader &zip, const QString &part, ZipWriter &writer)
    : part_(part), zip_(zip), writer_(writer), device_(zip.zip(), part) {}

bool PartPatch::open(QString &error) {
    if (!zip_.contains(part_)) {
        error = missingPart(part_);
        return false;
    }
    if (!device_.startReading()) {
        error = damagedPart(part_);
        return false;
    }
    xml_.setDevice(&device_);
    // Keeping the read text from offset 0 lets copyTo reach the start of the part until flush
    // moves the mark forward.
    xml_.keepFrom(0);
    out_.reserve(std::size_t(1) << 21);
    if (!writer_.begin(part_, false)) {
        error = cannotCompose();
        return false;
    }
    return true;
}

qint64 PartPatch::tagStart(qint64 offset) const {
    // The search runs backwards from offset, to the '<' that opens the tag around it.
    return xml_.lastIndexOf('<', offset);
}

void PartPatch::copyTo(qint64 offset) {
    // copied_ only grows, so an offset at or before it copies nothing and no text is copied twice.
    if (offset > copied_)
        put(text(copied_, offset));
    copied_ = std::max(copied_, offset);
}

bool PartPatch::flush() {
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    // Output is written in pieces of at least 1 MiB, and a smaller buffer waits.
    if (qsizetype(out_.size()) >= kPiece) {
        if (!writer_.write(QByteArray(out_.data(), qsizetype(out_.size()))))
            return false;
        out_.clear();
    }
    // The text before the copy is done with.
    xml_.keepFrom(copied_);
    return true;
}

bool PartPatch::readTo(qint64 offset, QString &error) {
    // A device reason takes precedence. Any other short read counts as a damaged part.
    if (!xml_.readRawTo(offset)) {
        if (!deviceError(device_, part_, error))
            error = damagedPart(part_);
        return false;
    }
    return true;
}

bool PartPatch::finish(QString &error) {
    // The rest of the part, past what the reader needed, copied as it comes.
    for (;;) {
        // Each round copies everything read so far, flushes it, then reads more raw text, until
        // the reader reaches the end or fails.
        copyTo(xml_.readEnd());
        if (!flush()) {
            error = cannotCompose();
            return false;
        }
        if (xml_.hasError() || !xml_.readRaw())
            break;
    }
    // The loop also stops on a reader error, so the error state is tested again here. A device
    // reason is preferred over the XML message.
    if (xml_.hasError() || device_.tooLarge() || device_.damaged()) {
        if (!deviceError(device_, part_, error))
            error = xmlError(part_, xml_);
        return false;
    }
    // Whatever is left in the buffer below the piece size goes out before the part is closed.
    if (!writer_.write(QByteArray(out_.data(), qsizetype(out_.size()))) || !writer_.end()) {
        error = cannotCompose();
        return false;
    }
    out_.clear();
    return true;
}

bool patchContainer(const QByteArray &original, QIODevice &device, const QString &part,
                    QString &error, const std::function<bool(PartPatch &)> &patchPart) {
    ZipReader zip(original);
    if (!openContainer(zip, error))
        return false;
    ZipWriter writer(device);
    if (!writer.open()) {
        error = cannotCompose();
        return false;
    }
    // Parts keep the container's order. Only the part named part is patched, and if it is absent
    // the container is copied unchanged.
    for (const QString &name : zip.names()) {
        if (name != part) {
            if (!writer.copyRaw(zip.zip(), name)) {
                error = damagedPart(name);
                return false;
            }
            continue;
        }
        PartPatch patch(zip, name, writer);
        // A false return from the callback stops the whole write.
        if (!patch.open(error) || !patchPart(patch))
            return false;
    }
    if (!writer.close()) {
        error = cannotCompose();
        return false;
    }
    return true;
}

bool readSheetNames(const QByteArray &data, Format format, QStringList &names, QString &error) {
    // CSV has one unnamed sheet. On failure the list is left as that single empty name.
    names = QStringList{QString()};
    if (format == Format::Csv)
        return true;
    QStringList found;
    const bool ok = format == Format::Xlsx ? readXlsxSheetNames(data, found, error)
                                           : readOdsSheetNames(data, found, error);
    if (ok)
        names = found;
    else if (error.isEmpty())
        error = unreadable();
    return ok;
}

} // namespace lists
