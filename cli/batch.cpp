#include "cli/batch.h"

#include "app/language.h"
#include "cli/person_code.h"
#include "cli/terminal.h"
#include "csv/csv_row.h"
#include "csv/text_encoding.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == npos;
}

std::string_view trimmedAscii(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

bool isHeader(const std::vector<std::string_view> &fields) {
    static constexpr std::array<std::string_view, kFieldCount> names = {"cognome", "nome", "data",
                                                                        "sesso", "luogo"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!equalsIgnoringCase(trimmedAscii(fields[i]), names[i]))
            return false;
    }
    return true;
}

class Batch {
public:
    Batch(std::FILE *out, std::FILE *err, const municipality::MunicipalityList &list, QDate today,
          const BatchOptions &options)
        : out_(out), err_(err), list_(list), today_(today), options_(options) {
        outBuffer_.reserve(options.chunk + 4096);
        lastTick_ = std::chrono::steady_clock::now();
    }

    void run(std::FILE *in) {
        in_ = in;
        // Room for a byte-order mark however small the reads.
        buffer_.resize(std::max<std::size_t>(options_.chunk + options_.maxLine, 4));
        // Enough bytes to tell a byte-order mark, and no more: a pipe may hold only one row.
        while (!eof_ && mayBeBomPrefix())
            fill();
        readByteOrderMark();

        std::int64_t innerLines = 0;
        const std::size_t unit = unit_;
        for (;;) {
            while (!stopped_) {
                const char *data = buffer_.data();
                const std::size_t newline = findNewline(scan_, filled_);
                if (newline == npos) {
                    if (!longLine_ && innerLines > 0 && filled_ - start_ > options_.maxLine) {
                        // A quote open longer than a row may be: its line ends were line ends
                        // after all. Each byte is looked at once more, no more.
                        recordEachLine({data + start_, lineStart_ - start_});
                        consumed(lineStart_ - start_);
                        start_ = lineStart_;
                        innerLines = 0;
                        quotes_.reset();
                        continue;
                    }
                    const std::size_t whole = start_ + (filled_ - start_) / unit * unit;
                    if (longLine_) {
                        continueLongLine({data + start_, whole - start_});
                        consumed(whole - start_);
                        start_ = lineStart_ = whole;
                    } else if (filled_ - start_ > options_.maxLine) {
                        startLongLine({data + start_, whole - start_}, innerLines);
                        consumed(whole - start_);
                        innerLines = 0;
                        quotes_.reset();
                        start_ = lineStart_ = whole;
                    }
                    scan_ = whole;
                    break;
                }
                const std::size_t next = newline + unit;
                if (longLine_) {
                    endLongLine({data + start_, newline - start_}, true);
                } else if (rowContinues(lineStart_, newline)) {
                    ++innerLines;
                    lineStart_ = scan_ = next;
                    continue;
                } else {
                    record({data + start_, newline - start_}, true, innerLines);
                    innerLines = 0;
                }
                consumed(next - start_);
                start_ = lineStart_ = scan_ = next;
            }
            if (stopped_)
                break;
            if (options_.answerEachRow)
                answer();
            if (eof_)
                break;
            fill();
        }
        if (!stopped_) {
            const std::string_view rest(buffer_.data() + start_, filled_ - start_);
            if (longLine_) {
                endLongLine(rest, false);
            } else if (innerLines > 0 && quoteLeftOpen()) {
                // A quote never closed: its line ends were line ends after all.
                recordEachLine(rest);
            } else if (!rest.empty()) {
                record(rest, false, innerLines);
            }
        }
    }

    BatchResult finish() {
        if (result_.unreadable.isEmpty()) {
            writeBom(); // a file of its byte-order mark alone
            flushOutput();
            if (!result_.writeError && (std::fflush(out_) != 0 || std::ferror(out_)))
                writeFailed();
        }
        if (progressShown_)
            clearProgress();
        if (!result_.writeError && result_.unreadable.isEmpty()) {
            if (result_.failed > 0)
                report(QCoreApplication::translate("message", "%1 righe su %2 non elaborate")
                           .arg(QString::number(result_.failed), QString::number(result_.rows)));
            if (result_.notices > 0)
                report(
                    QCoreApplication::translate("message", "%1 righe su %2 elaborate con un avviso")
                        .arg(QString::number(result_.notices), QString::number(result_.rows)));
        }
        flushErrors();
        return result_;
    }

private:
    // --- reading ---------------------------------------------------------------------------

    bool mayBeBomPrefix() const {
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(buffer_[i]); };
        switch (filled_) {
        case 0:
            return true;
        case 1:
            return byte(0) == 0xEF || byte(0) == 0xFF || byte(0) == 0xFE;
        case 2:
            return byte(0) == 0xEF && byte(1) == 0xBB;
        default:
            return false;
        }
    }

    void readByteOrderMark() {
        const std::string_view head(buffer_.data(), std::min<std::size_t>(filled_, 3));
        if (head.substr(0, 3) == "\xEF\xBB\xBF") {
            encoding_ = TextEncoding::Utf8;
            encodingKnown_ = bom_ = true;
            pendingBom_ = head.substr(0, 3);
        } else if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
            encoding_ = head[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
            encodingKnown_ = bom_ = true;
            unit_ = 2;
            pendingBom_ = head.substr(0, 2);
        }
        start_ = lineStart_ = scan_ = pendingBom_.size();
        lf_.clear();
        crlf_.clear();
        appendAscii("\n", encoding_, lf_);
        appendAscii("\r\n", encoding_, crlf_);
        lastEol_ = lf_;
    }

    void fill() {
        if (start_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
            filled_ -= start_;
            lineStart_ -= start_;
            scan_ -= start_;
            start_ = 0;
        }
        char *to = buffer_.data() + filled_;
        const std::size_t room = buffer_.size() - filled_;
        std::ptrdiff_t n;
        if (options_.answerEachRow) {
            n = readAvailable(in_, to, room);
        } else {
            n = std::ptrdiff_t(std::fread(to, 1, room, in_));
            if (n == 0 && std::ferror(in_))
                n = -1;
        }
        if (n <= 0) {
            eof_ = true;
            if (n < 0) {
                result_.readError = true;
                result_.errorNumber = errno;
            }
            return;
        }
        filled_ += std::size_t(n);
    }

    // The ASCII character of the unit at i; any other character is above 0x7F.
    char16_t unitAt(std::size_t i) const {
        const auto a = static_cast<unsigned char>(buffer_[i]);
        if (unit_ == 1)
            return a;
        const auto b = static_cast<unsigned char>(buffer_[i + 1]);
        return encoding_ == TextEncoding::Utf16BE ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }

    std::size_t findNewline(std::size_t from, std::size_t to) const {
        if (unit_ == 1) {
            const void *found = std::memchr(buffer_.data() + from, '\n', to - from);
            return found ? std::size_t(static_cast<const char *>(found) - buffer_.data()) : npos;
        }
        for (std::size_t i = from; i + 2 <= to; i += 2) {
            if (unitAt(i) == u'\n')
                return i;
        }
        return npos;
    }

    // Whether the line [from, newline) ends inside a quoted field, so the row goes on.
    bool rowContinues(std::size_t from, std::size_t newline) {
        if (unit_ == 1 && !std::memchr(buffer_.data() + from, '"', newline - from)) {
            // No quote: the usual row, complete unless a quoted field was already open.
            if (quotes_.insideQuotes())
                return true;
            quotes_.reset();
            plainRow_ = true;
            return false;
        }
        for (std::size_t i = from; i < newline; i += unit_)
            quotes_.feed(unitAt(i));
        if (quotes_.insideQuotes())
            return true;
        quotes_.reset();
        return false;
    }

    bool quoteLeftOpen() {
        for (std::size_t i = lineStart_; i + unit_ <= filled_; i += unit_)
            quotes_.feed(unitAt(i));
        return quotes_.insideQuotes();
    }

    void recordEachLine(std::string_view rest) {
        while (!rest.empty() && !stopped_) {
            std::size_t end = 0;
            while (end + unit_ <= rest.size() &&
                   unitAt(std::size_t(rest.data() - buffer_.data()) + end) != u'\n')
                end += unit_;
            if (end + unit_ > rest.size()) {
                record(rest, false, 0);
                return;
            }
            record(rest.substr(0, end), true, 0);
            rest.remove_prefix(end + unit_);
        }
    }

    void consumed(std::size_t bytes) { consumedBytes_ += std::int64_t(bytes); }

    // --- rows ------------------------------------------------------------------------------

    bool endsWithCr(std::string_view raw) const {
        if (unit_ == 1)
            return !raw.empty() && raw.back() == '\r';
        if (raw.size() < unit_)
            return false;
        return raw.substr(raw.size() - unit_) == std::string_view(crlf_).substr(0, unit_);
    }

    // A "\r" that is not part of a CRLF.
    bool hasLoneCr(std::string_view raw) const {
        const std::string_view cr = std::string_view(crlf_).substr(0, unit_);
        const std::string_view lf = lf_;
        for (std::size_t i = 0; i + unit_ <= raw.size(); i += unit_) {
            if (raw.substr(i, unit_) == cr && raw.substr(i + unit_, unit_) != lf)
                return true;
        }
        return false;
    }

    // Takes the "\r" off a CRLF row and gives the line end to write after it.
    std::string_view lineEnd(std::string_view &raw, bool terminated) {
        std::string_view eol = lastEol_;
        if (endsWithCr(raw)) {
            raw.remove_suffix(unit_);
            eol = crlf_;
        } else if (terminated) {
            eol = lf_;
        }
        if (terminated)
            lastEol_ = eol;
        return eol;
    }

    // One row without its line end; innerLines: the line ends inside its quoted fields.
    void record(std::string_view raw, bool terminated, std::int64_t innerLines) {
        const bool plain = plainRow_;
        plainRow_ = false;
        writeBom();
        const std::int64_t number = ++lineNumber_;
        lineNumber_ += innerLines;
        const std::string_view eol = lineEnd(raw, terminated);
        if (stopAtLoneCr(number, raw))
            return;
        std::string_view text;
        if (!decode(raw, number, text)) {
            if (stopped_)
                return;
            ++result_.rows;
            ++result_.failed;
            write(raw);
            writeAscii(separatorText());
            write(eol);
            tick();
            return;
        }
        if (isBlank(text)) {
            write(raw);
            write(eol);
            return;
        }
        if (!separator_)
            chooseSeparator(text);
        const CsvRow &row = splitter_.split(text, separator_, !plain);
        const std::vector<std::string_view> &fields = row.fields;
        write(raw);
        // A row of empty cells, as Excel writes a blank row: it keeps its place, with no error.
        if (std::all_of(fields.begin(), fields.end(), isBlank)) {
            writeAscii(separatorText());
            write(eol);
            return;
        }
        if (number == 1 && fields.size() == std::size_t(kFieldCount) && isHeader(fields)) {
            appendField("codice", row.allQuoted);
            write(eol);
            return;
        }
        ++result_.rows;
        if (fields.size() != std::size_t(kFieldCount)) {
            fail(number,
                 QCoreApplication::translate("message", "attesi 5 campi separati da %1, trovati %2")
                     .arg(separatorName(), QString::number(fields.size())));
            appendField({}, row.allQuoted);
        } else {
            const auto value = [&](Field f) {
                const std::string_view v = fields[std::size_t(f)];
                return QString::fromUtf8(v.data(), qsizetype(v.size()));
            };
            const person::Entries entries{value(Field::Cognome), value(Field::Nome),
                                          value(Field::Data),    value(Field::Sesso),
                                          value(Field::Luogo),   language_};
            const person::Outcome outcome = person::compute(entries, list_, today_);
            if (outcome.problems.empty()) {
                const QByteArray code = outcome.code.toUtf8();
                appendField({code.constData(), std::size_t(code.size())}, row.allQuoted);
                if (!outcome.birthplace.notice.isEmpty()) {
                    ++result_.notices;
                    reportRow(number, outcome.birthplace.notice);
                }
            } else {
                for (const QString &line : describe(outcome, entries))
                    reportRow(number, line);
                ++result_.failed;
                appendField({}, row.allQuoted);
            }
        }
        write(eol);
        tick();
    }

    // The row's text as UTF-8 in text; false, with the reason reported, when it is not text.
    bool decode(std::string_view raw, std::int64_t number, std::string_view &text) {
        decoded_.clear();
        if (unit_ == 2) {
            if (appendAsUtf8(raw, encoding_, decoded_)) {
                text = decoded_;
                return true;
            }
            report(QCoreApplication::translate("message", "riga %1: il file non è UTF-16 valido")
                       .arg(number));
            return false;
        }
        if (refuseNul(number, raw))
            return false;
        if (isAscii(raw)) {
            text = raw;
            return true;
        }
        // The first row that is not plain ASCII tells UTF-8 from Windows-1252 for the file.
        if (!encodingKnown_) {
            encodingKnown_ = true;
            encoding_ = isUtf8(raw) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        }
        if (encoding_ == TextEncoding::Utf8 && isUtf8(raw)) {
            text = raw;
            return true;
        }
        if (encoding_ == TextEncoding::Windows1252 &&
            appendAsUtf8(raw, TextEncoding::Windows1252, decoded_)) {
            text = decoded_;
            return true;
        }
        report(bom_ ? QCoreApplication::translate("message", "riga %1: il file non è UTF-8 valido")
                          .arg(number)
                    : QCoreApplication::translate("message",
                                                  "riga %1: il file non è UTF-8 né Windows-1252")
                          .arg(number));
        return false;
    }

    // ";" unless the first row has five fields by a tab or by "," and not by the other.
    void chooseSeparator(std::string_view text) {
        const auto count = [&](char separator) {
            return splitter_.split(text, separator).fields.size();
        };
        const std::size_t five = kFieldCount;
        separator_ = ';';
        if (count(';') != five) {
            const bool tab = count('\t') == five;
            const bool comma = count(',') == five;
            if (tab != comma)
                separator_ = tab ? '\t' : ',';
        }
        quotes_.setSeparator(separator_);
    }

    std::string_view separatorText() const {
        return separator_ == '\t' ? "\t" : separator_ == ',' ? "," : ";";
    }

    QString separatorName() const {
        return separator_ == '\t'  ? QCoreApplication::translate("message", "tabulazioni")
               : separator_ == ',' ? u"\",\""_qs
                                   : u"\";\""_qs;
    }

    // The separator and one more field, in quotes when the row quotes all of its own.
    void appendField(std::string_view value, bool quoted) {
        writeAscii(separatorText());
        if (quoted)
            writeAscii("\"");
        writeAscii(value);
        if (quoted)
            writeAscii("\"");
    }

    // A first row with a NUL byte and no byte-order mark: not text, whatever its length.
    bool refuseNul(std::int64_t number, std::string_view raw) {
        if (number != 1 || bom_ || !std::memchr(raw.data(), '\0', raw.size()))
            return false;
        unreadable(QCoreApplication::translate("message",
                                               "il file non è testo UTF-8 né Windows-1252 "
                                               "(forse è UTF-16 senza byte-order mark)"));
        return true;
    }

    // --- rows too long to hold -------------------------------------------------------------

    void startLongLine(std::string_view part, std::int64_t innerLines) {
        if (refuseNul(lineNumber_ + 1, part))
            return;
        writeBom();
        const std::int64_t number = ++lineNumber_;
        lineNumber_ += innerLines;
        std::string_view content = part;
        if (endsWithCr(content))
            content.remove_suffix(unit_);
        if (stopAtLoneCr(number, content))
            return;
        ++result_.rows;
        fail(number,
             QCoreApplication::translate("message", "riga più lunga di %1 byte, non elaborata")
                 .arg(options_.maxLine));
        longLine_ = true;
        continueLongLine(part);
    }

    void continueLongLine(std::string_view part) {
        if (part.empty())
            return;
        if (heldCr_)
            write(std::string_view(crlf_).substr(0, unit_));
        heldCr_ = endsWithCr(part);
        if (heldCr_)
            part.remove_suffix(unit_);
        write(part);
    }

    void endLongLine(std::string_view lastPart, bool terminated) {
        continueLongLine(lastPart);
        std::string_view eol = terminated ? std::string_view(lf_) : lastEol_;
        if (heldCr_)
            eol = crlf_;
        if (terminated)
            lastEol_ = eol;
        heldCr_ = false;
        longLine_ = false;
        writeAscii(separatorText());
        write(eol);
    }

    // --- output ----------------------------------------------------------------------------

    // The old Mac line end: the whole file reads as one row.
    bool stopAtLoneCr(std::int64_t number, std::string_view line) {
        if (number != 1 || !hasLoneCr(line))
            return false;
        unreadable(QCoreApplication::translate("message", "il file usa solo CR come fine riga"));
        return true;
    }

    void unreadable(const QString &reason) {
        result_.unreadable = reason;
        stopped_ = true;
        outBuffer_.clear();
    }

    void fail(std::int64_t number, const QString &message) {
        ++result_.failed;
        reportRow(number, message);
    }

    void reportRow(std::int64_t number, const QString &message) {
        report(QCoreApplication::translate("message", "riga %1, ").arg(number) + message);
    }

    void report(const QString &line) {
        errBuffer_ += (line + u'\n').toUtf8().toStdString();
        if (errBuffer_.size() > 65536)
            flushErrors();
    }

    // The byte-order mark goes out with the first row, so that a file refused whole gets
    // nothing.
    void writeBom() {
        if (!pendingBom_.empty()) {
            outBuffer_.append(pendingBom_);
            pendingBom_.clear();
        }
    }

    void write(std::string_view bytes) {
        outBuffer_.append(bytes);
        if (outBuffer_.size() >= options_.chunk)
            flushOutput();
    }

    void writeAscii(std::string_view ascii) {
        if (unit_ == 1) {
            write(ascii);
            return;
        }
        encoded_.clear();
        appendAscii(ascii, encoding_, encoded_);
        write(encoded_);
    }

    void writeFailed() {
        result_.writeError = true;
        result_.errorNumber = errno;
        stopped_ = true;
    }

    void flushOutput() {
        if (!outBuffer_.empty() && !result_.writeError &&
            std::fwrite(outBuffer_.data(), 1, outBuffer_.size(), out_) != outBuffer_.size())
            writeFailed();
        outBuffer_.clear();
    }

    // Everything read so far goes out before more is awaited.
    void answer() {
        flushOutput();
        if (!result_.writeError && std::fflush(out_) != 0)
            writeFailed();
        flushErrors();
    }

    void flushErrors() {
        if (errBuffer_.empty())
            return;
        if (progressShown_)
            clearProgress();
        std::fwrite(errBuffer_.data(), 1, errBuffer_.size(), err_);
        std::fflush(err_);
        errBuffer_.clear();
    }

    void tick() {
        if (!options_.progress || (lineNumber_ & 0x3fff) != 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTick_ < std::chrono::milliseconds(250))
            return;
        lastTick_ = now;
        flushErrors();
        QString text =
            u"\r"_qs +
            QCoreApplication::translate("message", "quendra-cf: %1 righe").arg(lineNumber_);
        if (options_.inputSize > 0)
            text += u" (%1%)"_qs.arg(consumedBytes_ * 100 / options_.inputSize);
        const QByteArray bytes = text.toUtf8();
        progressWidth_ = std::max(progressWidth_, std::size_t(bytes.size()));
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), err_);
        std::fflush(err_);
        progressShown_ = true;
    }

    void clearProgress() {
        const std::string blank = "\r" + std::string(progressWidth_, ' ') + "\r";
        std::fwrite(blank.data(), 1, blank.size(), err_);
        std::fflush(err_);
        progressShown_ = false;
    }

    std::FILE *in_ = nullptr;
    std::FILE *out_;
    std::FILE *err_;
    const municipality::MunicipalityList &list_;
    QDate today_;
    // Dates are typed in the language quendra-cf speaks.
    QLocale::Language language_ = app::localeLanguage(app::currentLanguage());
    BatchOptions options_;
    BatchResult result_;
    bool stopped_ = false;
    bool plainRow_ = false; // the row read last has one line and no quote

    // The input: the raw bytes held, the row being read and where the search for its end
    // goes on.
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t scan_ = 0;
    std::size_t filled_ = 0;
    bool eof_ = false;
    std::int64_t consumedBytes_ = 0;

    TextEncoding encoding_ = TextEncoding::Utf8;
    bool encodingKnown_ = false; // a byte-order mark or the first row beyond ASCII decides
    bool bom_ = false;
    std::size_t unit_ = 1; // bytes per code unit
    std::string pendingBom_;
    std::string lf_, crlf_;
    char separator_ = 0; // 0 until the first row shows it
    QuoteTracker quotes_;
    CsvSplitter splitter_;
    std::string decoded_, encoded_;

    std::int64_t lineNumber_ = 0;
    std::string_view lastEol_;
    bool longLine_ = false;
    bool heldCr_ = false;
    std::string outBuffer_;
    std::string errBuffer_;
    bool progressShown_ = false;
    std::size_t progressWidth_ = 0;
    std::chrono::steady_clock::time_point lastTick_;
};

} // namespace

BatchResult runBatch(std::FILE *in, std::FILE *out, std::FILE *err,
                     const municipality::MunicipalityList &list, QDate today,
                     const BatchOptions &options) {
    Batch batch(out, err, list, today, options);
    batch.run(in);
    return batch.finish();
}

} // namespace cli
