/*
 * Reads a CSV file's bytes into the list's cell table and writes the list back as CSV. readCsv
 * works out the encoding (a byte-order mark, otherwise UTF-8 if the bytes are valid, else
 * Windows-1252), the separator and the byte offset where each row starts. It then replaces
 * original_ with the text as UTF-8, so those offsets index it. saveCsv relies on that layout: rows
 * that are neither edited nor hold a formula are copied byte for byte, other rows are rebuilt
 * field by field, and the result is re-encoded in the file's encoding. problemsData writes only
 * the header and the rows to check.
 */
#include "lists/person_list.h"

#include "csv/csv_row.h"
#include "csv/text_encoding.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace lists {
namespace {

using Encoding = CsvLayout::Encoding;
constexpr std::size_t npos = std::string_view::npos;

// Windows-1252's 0x80-0x9F; the five bytes it leaves undefined are read as the control
// characters of the same number, so that every byte comes back as it was.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit. Bytes below 0x80 and from 0xA0 keep their value, and
// 0x80-0x9F go through kHigh, so byte 0x85 becomes kHigh[5]. Decoding can never fail.
QString fromWindows1252(std::string_view bytes) {
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
    return text;
}

// The reverse of fromWindows1252, one byte per UTF-16 unit. A character outside the table becomes
// '?', and each half of a surrogate pair also gives '?'. The search over kHigh is linear, and the
// table has only 32 entries.
QByteArray toWindows1252(QStringView text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = char(u);
        } else {
            for (std::size_t k = 0; k < kHigh.size(); ++k) {
                if (kHigh[k] == u)
                    b = char(0x80 + k);
            }
        }
        out[i] = b;
    }
    return out;
}

// Chunks reach this as whole rows of UTF-8, so no multi-byte character is ever split between two
// calls.
QByteArray encoded(const std::string &utf8, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QByteArray(utf8.data(), qsizetype(utf8.size()));
    case Encoding::Windows1252:
        return toWindows1252(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder encoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE);
        return encoder(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    }
    return {};
}

// The end of line is left in eol as a view into raw, so the caller can write back the same ending:
// "a;b\r\n" gives "a;b" with eol "\r\n". A lone CR at the end stays part of the row.
std::string_view withoutEol(std::string_view raw, std::string_view &eol) {
    eol = {};
    if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n")
        eol = raw.substr(raw.size() - 2);
    else if (!raw.empty() && raw.back() == '\n')
        eol = raw.substr(raw.size() - 1);
    raw.remove_suffix(eol.size());
    return raw;
}

bool needsQuotes(std::string_view field, char separator) {
    return field.find_first_of(std::string{'"', '\r', '\n', separator}) != npos;
}

// With quoted set, every field is quoted, so a row whose fields were all quoted keeps that look.
// An inner quote is doubled: a"b becomes "a""b".
void appendField(std::string &out, std::string_view field, char separator, bool quoted) {
    if (!quoted && !needsQuotes(field, separator)) {
        out.append(field);
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A spreadsheet opening a CSV takes a field starting with one of these for a formula: in a
// file of Quendra's own the field goes as text, behind an apostrophe.
bool looksLikeFormula(QStringView field) {
    return !field.isEmpty() && QStringView(u"=+-@\t\r").contains(field.front());
}

// "=1+1" becomes "'=1+1"; other fields pass through unchanged.
std::string asText(QStringView field) {
    std::string text = field.toString().toStdString();
    return looksLikeFormula(field) ? "'" + text : text;
}

} // namespace

bool readCsv(PersonList &list, QString &error, Progress *progress) {
    CsvLayout &layout = list.csv_;
    const QByteArray &raw = list.original_;
    const std::string_view bytes(raw.constData(), std::size_t(raw.size()));
    QByteArray text; // the file as UTF-8, its byte-order mark off: without one, the same bytes
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        layout.encoding = Encoding::Utf8;
        layout.bom = raw.left(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        layout.encoding = bytes[0] == '\xFF' ? Encoding::Utf16LE : Encoding::Utf16BE;
        layout.bom = raw.left(2);
    }
    // Everything after the mark; body is the whole file when there is none.
    const std::string_view body = bytes.substr(std::size_t(layout.bom.size()));
    switch (layout.encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringDecoder decoder(layout.encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE);
        const QString decoded = decoder(QByteArrayView(body.data(), qsizetype(body.size())));
        // An odd byte count cannot be whole UTF-16 units, so it is refused even when the decoder
        // reports no error.
        if (decoder.hasError() || body.size() % 2) {
            error = QCoreApplication::translate("lists", "Il file non è testo UTF-16 valido.");
            return false;
        }
        text = decoded.toUtf8();
        break;
    }
    default: {
        const std::string_view firstLine = body.substr(0, body.find('\n'));
        // A NUL in the first line of a file without a mark is taken to be UTF-16 with no
        // byte-order mark.
        if (layout.bom.isEmpty() && firstLine.find('\0') != npos) {
            error =
                QCoreApplication::translate("message", "il file non è testo UTF-8 né Windows-1252 "
                                                       "(forse è UTF-16 senza byte-order mark)");
            return false;
        }
        // With a UTF-8 mark the body must be valid UTF-8. Without a mark, invalid UTF-8 falls back
        // to Windows-1252, which accepts any bytes.
        if (!layout.bom.isEmpty() || csv::isUtf8(body)) {
            if (!csv::isUtf8(body)) {
                error = QCoreApplication::translate("lists", "Il file non è testo UTF-8 valido.");
                return false;
            }
            text = raw.mid(layout.bom.size()); // shared, not copied, when there is no mark
        } else {
            layout.encoding = Encoding::Windows1252;
            text = fromWindows1252(body).toUtf8();
        }
        break;
    }
    }
    {
        // Without any '\n' the first line is the whole text. A CR followed by more text
        // ("a;b\rc;d") means CR-only line ends, while "a;b\r\n" passes.
        const std::string_view firstLine =
            std::string_view(text.constData(), std::size_t(text.size()))
                .substr(0, std::size_t(text.indexOf('\n')));
        const std::size_t cr = firstLine.find('\r');
        if (cr != npos && cr + 1 < firstLine.size()) {
            error = QCoreApplication::translate("message", "il file usa solo CR come fine riga");
            return false;
        }
    }

    // The rows: a line end inside a quoted field belongs to the row.
    std::vector<std::int64_t> &starts = layout.rowStart;
    // start is where the pending row begins and lineStart where the current physical line begins.
    // They differ while a quoted field spans lines.
    csv::QuoteTracker quotes;
    csv::CsvSplitter splitter;
    CellTable &cells = list.cells_;
    const std::string_view all(text.constData(), std::size_t(text.size()));
    bool separatorKnown = false;
    std::size_t start = 0;
    std::size_t lineStart = 0;
    if (progress) {
        progress->total = std::int64_t(all.size());
        progress->done = 0;
    }
    // Offsets pushed here are into the UTF-8 text. A blank or whitespace-only row becomes a row
    // with no cells, and the separator is chosen from the first row that is not blank.
    const auto addRow = [&](std::size_t from, std::size_t to) {
        starts.push_back(std::int64_t(from));
        std::string_view eol;
        const std::string_view row = withoutEol(all.substr(from, to - from), eol);
        if (row.find_first_not_of(" \t") == npos) {
            cells.endRow();
            layout.rowQuoted.push_back(false);
            return;
        }
        if (!separatorKnown) {
            // The separator that makes the most fields of the first row, ";" on a tie.
            std::size_t best = 0;
            // The strict '>' keeps the earlier candidate on a tie: for "a,b;c", ';' and ',' both
            // give 2 fields, so ';' wins.
            for (const char candidate : {';', '\t', ','}) {
                const std::size_t n = splitter.split(row, candidate).fields.size();
                if (n > best) {
                    best = n;
                    layout.separator = candidate;
                }
            }
            quotes.setSeparator(layout.separator);
            separatorKnown = true;
        }
        const csv::CsvRow &fields = splitter.split(row, layout.separator, row.find('"') != npos);
        for (const std::string_view field : fields.fields)
            cells.addCell(QString::fromUtf8(field.data(), qsizetype(field.size())));
        cells.endRow();
        layout.rowQuoted.push_back(fields.allQuoted);
    };
    for (;;) {
        const std::size_t newline = all.find('\n', lineStart);
        const std::size_t lineEnd = newline == npos ? all.size() : newline;
        const std::string_view line = all.substr(lineStart, lineEnd - lineStart);
        // Lines without a quote are not fed to the tracker unless a quoted field is still open,
        // which saves scanning plain lines.
        if (line.find('"') != npos || quotes.insideQuotes()) {
            for (const char c : line)
                quotes.feed(char16_t(static_cast<unsigned char>(c)));
        }
        if (newline == npos) {
            if (quotes.insideQuotes()) {
                // A quote never closed: its line ends were line ends after all.
                quotes.reset();
                // Each remaining '\n' now ends a row, so the rest of the file is split at every
                // line end.
                for (std::size_t from = start; from < all.size();) {
                    const std::size_t end = all.find('\n', from);
                    const std::size_t to = end == npos ? all.size() : end + 1;
                    addRow(from, to);
                    from = to;
                }
            } else if (start < all.size()) {
                addRow(start, all.size());
            }
            break;
        }
        // The line end belongs to the open quoted field, so the row goes on into the next line.
        if (quotes.insideQuotes()) {
            quotes.feed(u'\n');
            lineStart = newline + 1;
            continue;
        }
        quotes.reset();
        addRow(start, newline + 1);
        start = lineStart = newline + 1;
        // The 0x3fff mask checks progress and cancellation once every 16384 rows.
        if (progress && (cells.rowCount() & 0x3fff) == 0) {
            progress->done = std::int64_t(start);
            if (progress->cancelled()) {
                error = QCoreApplication::translate("lists", "Annullato.");
                return false;
            }
        }
    }
    // This closing offset gives rowStart one more entry than there are rows, which saveCsv reads
    // as row + 1.
    starts.push_back(std::int64_t(all.size()));
    // From here on original_ holds the UTF-8 text with no mark; the mark stays in csv_.bom.
    list.original_ = text;
    return true;
}

// The bytes returned are UTF-8, not converted to the file's encoding.
QByteArray PersonList::encodeCsvRow(const QStringList &fields, bool quoted) const {
    std::string out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += csv_.separator;
        appendField(out, fields[i].toStdString(), csv_.separator, quoted);
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

QByteArray PersonList::saveCsv(bool onlyToCheck) const {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    saveCsv(buffer, onlyToCheck);
    return data;
}

// The mark goes out first. Each row is then either copied from original_ or rebuilt from cells_,
// and the header row is always kept.
bool PersonList::saveCsv(QIODevice &device, bool onlyToCheck) const {
    const std::string_view all(original_.constData(), std::size_t(original_.size()));
    if (device.write(csv_.bom) != csv_.bom.size())
        return false;
    // Written a piece at a time, whole rows in the file's encoding.
    std::string out;
    // Output is built up as UTF-8 and encoded only at flush time. It is flushed once it reaches 1
    // MiB and again at the end.
    const auto put = [&] {
        const QByteArray piece = encoded(out, csv_.encoding);
        out.clear();
        return device.write(piece) == piece.size();
    };
    const char separator = csv_.separator;
    for (int row = 0; row < cells_.rowCount(); ++row) {
        const bool header = row == headerRow_;
        if (onlyToCheck && !header && !verdict(row).toCheck())
            continue;
        const std::size_t from = std::size_t(csv_.rowStart[std::size_t(row)]);
        const std::size_t to = std::size_t(csv_.rowStart[std::size_t(row) + 1]);
        std::string_view eol;
        const std::string_view raw = withoutEol(all.substr(from, to - from), eol);
        const bool quoted = csv_.rowQuoted[std::size_t(row)];
        int fields = cells_.cellCount(row);
        QString code, outcome;
        const bool added = newCells(row, code, outcome);
        // An earlier save already holds code and outcome at usedColumns_ and usedColumns_ + 1, and
        // they are overwritten there. With usedColumns_ = 5, columns 5 and 6 are written and the
        // row has at least 7 fields.
        if (addedColumns_ && added) {
            // Quendra's columns of an earlier save, rewritten where they are.
            fields =
                std::max({fields, cells_.edited(row) ? cells_.columnCount() : 0, usedColumns_ + 2});
            for (int column = 0; column < fields; ++column) {
                if (column > 0)
                    out += separator;
                const QStringView cell = column == usedColumns_       ? QStringView(code)
                                         : column == usedColumns_ + 1 ? QStringView(outcome)
                                                                      : cells_.cell(row, column);
                appendField(out, onlyToCheck ? asText(cell) : cell.toString().toStdString(),
                            separator, quoted);
            }
            out.append(eol.empty() && onlyToCheck ? std::string_view("\r\n") : eol);
            continue;
        }
        bool formula = false;
        // Formula cells are looked for only when writing rows to check, where they must be turned
        // into text.
        for (int column = 0; onlyToCheck && column < fields; ++column)
            formula = formula || looksLikeFormula(cells_.cell(row, column));
        if (cells_.edited(row) || formula) {
            fields = std::max(fields, cells_.columnCount());
            // Empty trailing cells that were not edited are dropped back to the row's own count: 3
            // cells with columnCount 6 and cells 3-5 empty gives 3 fields.
            while (fields > 0 && cells_.cell(row, fields - 1).isEmpty() &&
                   !cells_.isEditedCell(row, fields - 1) && fields > cells_.cellCount(row))
                --fields;
            for (int column = 0; column < fields; ++column) {
                if (column > 0)
                    out += separator;
                const QStringView cell = cells_.cell(row, column);
                appendField(out, onlyToCheck ? asText(cell) : cell.toString().toStdString(),
                            separator, quoted);
            }
        } else {
            out.append(raw);
        }
        if (added) {
            // Short rows are padded, so that the new columns line up.
            for (int column = std::max(fields, 1); column < usedColumns_; ++column)
                out += separator;
            out += separator;
            appendField(out, code.toStdString(), separator, quoted);
            out += separator;
            appendField(out, outcome.toStdString(), separator, quoted);
        }
        // A last row with no line end gets CRLF only in the rows-to-check output.
        if (eol.empty() && onlyToCheck)
            out += "\r\n";
        else
            out.append(eol);
        if (out.size() >= std::size_t(1) << 20 && !put())
            return false;
    }
    return put();
}

// For a sheet, each kept row has its first usedColumns_ cells, with formula-like ones prefixed by
// an apostrophe, followed by code and outcome, which are not prefixed.
QByteArray PersonList::problemsData() const {
    if (format_ == Format::Csv)
        return saveCsv(true);
    // A sheet's problems as UTF-8 CSV with ";", what Excel opens with a double click in Italy.
    QByteArray out("\xEF\xBB\xBF");
    const auto line = [&](int row) {
        std::string text;
        for (int column = 0; column < usedColumns_; ++column) {
            appendField(text, asText(cells_.cell(row, column)), ';', false);
            text += ';';
        }
        QString code, outcome;
        newCells(row, code, outcome);
        appendField(text, code.toStdString(), ';', false);
        text += ';';
        appendField(text, outcome.toStdString(), ';', false);
        out += QByteArray(text.data(), qsizetype(text.size())) + "\r\n";
    };
    for (int row = 0; row < cells_.rowCount(); ++row) {
        if (row == headerRow_ || verdict(row).toCheck())
            line(row);
    }
    return out;
}

} // namespace lists
