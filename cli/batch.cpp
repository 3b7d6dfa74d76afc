#include "cli/batch.h"

#include "app/language.h"
#include "cli/person_code.h"
#include "cli/terminal.h"
#include "csv/csv_row.h"
#include "csv/row_reader.h"
#include "csv/text_encoding.h"
#include "engine/code_reader.h"
#include "lists/columns.h"

#include <QCoreApplication>
#include <QString>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cli {

using csv::appendAscii;
using csv::appendAsUtf8;
using csv::CsvRow;
using csv::CsvSplitter;
using csv::isAscii;
using csv::isUtf8;
using csv::RawRow;
using csv::RowReader;
using csv::RowSink;
using csv::TextEncoding;
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isBlank(std::string_view text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

bool allBlank(const std::vector<std::string_view> &fields) {
    for (const std::string_view field : fields) {
        if (!isBlank(field))
            return false;
    }
    return true;
}

// A first row of the five columns' titles, as a list's header names them ("Cognome;Nome;Data di
// nascita;Sesso;Luogo di nascita"): in the batch's order, or in another one, which the batch
// cannot follow.
enum class Header { None, InOrder, OtherOrder };

Header headerOf(const std::vector<std::string_view> &fields) {
    if (fields.size() != std::size(lists::kRequiredRoles))
        return Header::None;
    std::array<bool, std::size(lists::kRequiredRoles)> seen{};
    bool inOrder = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        lists::Role role;
        if (!lists::roleOfHeader(QString::fromUtf8(fields[i].data(), qsizetype(fields[i].size())),
                                 role))
            return Header::None;
        const auto *found =
            std::find(std::begin(lists::kRequiredRoles), std::end(lists::kRequiredRoles), role);
        const std::size_t index = std::size_t(found - std::begin(lists::kRequiredRoles));
        if (index >= seen.size() || seen[index])
            return Header::None;
        seen[index] = true;
        inOrder = inOrder && index == i;
    }
    return inOrder ? Header::InOrder : Header::OtherOrder;
}

// How the rows of one file are written, fixed once the first rows are read.
struct Format {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t unit = 1; // bytes per code unit
    char separator = 0;   // 0 until the first row shows it
    bool bom = false;     // the file has a byte-order mark

    std::string_view separatorText() const {
        return separator == '\t' ? "\t" : separator == ',' ? "," : ";";
    }

    QString separatorName() const {
        return separator == '\t'  ? QCoreApplication::translate("message", "tabulazioni")
               : separator == ',' ? u"\",\""_qs
                                  : u"\";\""_qs;
    }

    void appendAsciiTo(std::string &out, std::string_view ascii) const {
        if (unit == 1)
            out.append(ascii);
        else
            appendAscii(ascii, encoding, out);
    }
};

// Appends the text as UTF-8, the bytes QString::toUtf8 gives, with no string in between.
void appendUtf8(QStringView text, std::string &out) {
    const std::size_t start = out.size();
    // At most three bytes a unit (four for a pair of two).
    out.resize(start + 3 * std::size_t(text.size()));
    char *p = out.data() + start;
    const qsizetype n = text.size();
    const auto *units = reinterpret_cast<const char16_t *>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        // Four ASCII units at a time, their low bytes in order (on a little-endian machine).
        while (std::endian::native == std::endian::little && i + 4 <= n) {
            std::uint64_t word;
            std::memcpy(&word, units + i, 8);
            if (word & 0xFF80FF80FF80FF80ull)
                break;
            word = (word | (word >> 8)) & 0x0000FFFF0000FFFFull;
            word = (word | (word >> 16)) & 0x00000000FFFFFFFFull;
            const auto four = std::uint32_t(word);
            std::memcpy(p, &four, 4);
            p += 4;
            i += 4;
        }
        if (i == n)
            break;
        const char32_t u = units[i];
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(char16_t(u), units[i + 1]);
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
            ++i;
        } else {
            // A lone surrogate: written as Qt writes it.
            out.resize(start);
            const QByteArray bytes = text.toUtf8();
            out.append(bytes.constData(), std::size_t(bytes.size()));
            return;
        }
    }
    out.resize(std::size_t(p - out.data()));
}

// The texts of the error stream, translated once for the whole batch, before the workers start.
struct Texts {
    Texts() {
        // "riga %1, " cut around its number, when the translation has that one marker.
        const QString prefix = QCoreApplication::translate("message", "riga %1, ");
        const qsizetype marker = prefix.indexOf(u"%1"_qs);
        if (marker >= 0 && prefix.count(u'%') == 1) {
            appendUtf8(QStringView(prefix).left(marker), rowBefore);
            appendUtf8(QStringView(prefix).mid(marker + 2), rowAfter);
            rowSplit = true;
        }
        rowPrefix = prefix;
        // "campo %1: %2" cut around its markers, each once and in that order.
        const QString &format = problems.format();
        const qsizetype label = format.indexOf(u"%1"_qs), message = format.indexOf(u"%2"_qs);
        if (label >= 0 && message > label && format.count(u'%') == 2) {
            appendUtf8(QStringView(format).left(label), problemBefore);
            appendUtf8(QStringView(format).mid(label + 2, message - label - 2), problemBetween);
            appendUtf8(QStringView(format).mid(message + 2), problemAfter);
            for (int field = 0; field < kFieldCount; ++field)
                appendUtf8(problems.label(Field(field)), labels[std::size_t(field)]);
            problemSplit = true;
        }
    }

    QString rowPrefix;
    // A row that is not text in the file's encoding; "%1" its line number.
    QString notUtf8 = QCoreApplication::translate("message", "riga %1: il file non è UTF-8 valido");
    QString notUtf8Nor1252 =
        QCoreApplication::translate("message", "riga %1: il file non è UTF-8 né Windows-1252");
    std::string rowBefore, rowAfter;
    bool rowSplit = false;
    ProblemTexts problems; // before the parts below, which are made of it
    std::string problemBefore, problemBetween, problemAfter;
    std::array<std::string, kFieldCount> labels;
    bool problemSplit = false;
};

// What rows become: the bytes for the output, the lines for the error stream, the counts.
struct Written {
    std::string out, err;
    std::int64_t rows = 0;    // rows with a person
    std::int64_t failed = 0;  // of those, written with an empty code
    std::int64_t notices = 0; // written with a notice

    void clear() {
        out.clear();
        err.clear();
        rows = failed = notices = 0;
    }

    void report(QStringView line) {
        appendUtf8(line, err);
        err += '\n';
    }

    void reportRow(const Texts &texts, std::int64_t number, const QString &message) {
        if (!texts.rowSplit) {
            report(texts.rowPrefix.arg(number) + message);
            return;
        }
        appendRowPrefix(texts, number);
        report(message);
    }

    // The line ProblemTexts::line() makes, written as its parts come.
    void reportProblem(const Texts &texts, std::int64_t number, const person::Problem &problem,
                       const person::EntryTexts &entries) {
        if (!texts.rowSplit || !texts.problemSplit) {
            reportRow(texts, number, texts.problems.line(problem, entries));
            return;
        }
        appendRowPrefix(texts, number);
        err.append(texts.problemBefore);
        err.append(texts.labels[std::size_t(problem.field)]);
        err.append(texts.problemBetween);
        appendUtf8(problem.message, err);
        err.append(texts.problemAfter);
        if (const QStringView value = ProblemTexts::quoted(problem, entries); !value.isEmpty()) {
            err.append(" (\"");
            appendUtf8(engine::printable(value), err);
            err.append("\")");
        }
        err += '\n';
    }

    void appendRowPrefix(const Texts &texts, std::int64_t number) {
        err.append(texts.rowBefore);
        char digits[24];
        const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), number);
        err.append(digits, std::size_t(end - digits));
        err.append(texts.rowAfter);
    }

    void fail(const Texts &texts, std::int64_t number, const QString &message) {
        ++failed;
        reportRow(texts, number, message);
    }

    // The separator and one more field, in quotes when the row quotes all of its own.
    void appendField(const Format &format, std::string_view value, bool quoted) {
        if (format.unit == 1) {
            const std::size_t at = out.size();
            out.resize(at + 1 + value.size() + (quoted ? 2 : 0));
            char *p = out.data() + at;
            *p++ = format.separator ? format.separator : ';';
            if (quoted)
                *p++ = '"';
            if (!value.empty())
                std::memcpy(p, value.data(), value.size());
            p += value.size();
            if (quoted)
                *p = '"';
            return;
        }
        format.appendAsciiTo(out, format.separatorText());
        if (quoted)
            format.appendAsciiTo(out, "\"");
        format.appendAsciiTo(out, value);
        if (quoted)
            format.appendAsciiTo(out, "\"");
    }
};

// The rows' code, the work that may run on any thread: a row framed and decoded to UTF-8, with
// its separator known, to its output and error lines.
class RowCoder {
public:
    RowCoder(const municipality::MunicipalityList &list, QDate today, QLocale::Language language,
             const Texts &texts)
        : list_(list), today_(today), language_(language), texts_(texts) {}

    const CsvRow &split(std::string_view text, char separator, bool mayHaveQuotes) {
        return splitter_.split(text, separator, mayHaveQuotes);
    }

    // The row as written (raw, in the file's encoding) with its code appended; text: the row
    // as UTF-8, ascii when it is all ASCII, plain when it has no quote.
    void code(const Format &format, std::string_view raw, std::string_view text, bool plain,
              bool ascii, std::string_view eol, std::int64_t number, Written &written) {
        codeRow(format, raw, splitter_.split(text, format.separator, !plain), ascii, eol, number,
                written);
    }

    // The row as written with its code appended, its fields split: ascii when all ASCII.
    void codeRow(const Format &format, std::string_view raw, const CsvRow &row, bool ascii,
                 std::string_view eol, std::int64_t number, Written &written) {
        const std::vector<std::string_view> &fields = row.fields;
        written.out.append(raw);
        // A row of empty cells, as Excel writes a blank row: it keeps its place, with no error.
        if (allBlank(fields)) {
            written.appendField(format, {}, false);
            written.out.append(eol);
            return;
        }
        ++written.rows;
        if (fields.size() != std::size_t(kFieldCount)) {
            written.fail(
                texts_, number,
                QCoreApplication::translate("message", "attesi 5 campi separati da %1, trovati %2")
                    .arg(format.separatorName(), QString::number(fields.size())));
            written.appendField(format, {}, row.allQuoted);
        } else {
            const person::EntryTexts entries = readEntries(fields, ascii);
            person::Outcome &outcome = outcome_;
            person::compute(entries, list_, today_, outcome);
            if (outcome.problems.empty()) {
                appendCode(format, outcome.code, row.allQuoted, written);
                const QStringList notices = outcome.notices();
                if (!notices.isEmpty())
                    ++written.notices;
                for (const QString &notice : notices)
                    written.reportRow(texts_, number, notice);
            } else {
                for (const person::Problem &problem : outcome.problems)
                    written.reportProblem(texts_, number, problem, entries);
                ++written.failed;
                written.appendField(format, {}, row.allQuoted);
            }
        }
        written.out.append(eol);
    }

    // Whole lines of one byte per unit without a quote, each ending in "\n", the first numbered
    // number, framed and decoded as the reader does a row.
    void codeLines(const Format &format, std::string_view lines, std::int64_t number,
                   Written &written) {
        while (!lines.empty()) {
            csv::PlainLine line;
            const CsvRow &row = splitter_.splitLine(lines, format.separator, line);
            lines.remove_prefix(line.size);
            // Split as it stands when it is its own UTF-8 text.
            if (line.ascii || (format.encoding == TextEncoding::Utf8 && isUtf8(line.raw))) {
                if (isBlank(line.raw)) {
                    written.out.append(line.raw);
                    written.out.append(line.eol);
                } else {
                    codeRow(format, line.raw, row, line.ascii, line.eol, number, written);
                }
            } else {
                codeLine(format, line.raw, line.eol, number, written);
            }
            ++number;
        }
    }

private:
    // A row beyond ASCII that is not UTF-8 as it stands: decoded, or refused.
    void codeLine(const Format &format, std::string_view raw, std::string_view eol,
                  std::int64_t number, Written &written) {
        std::string_view text;
        if (!decode(format, raw, text)) {
            ++written.rows;
            ++written.failed;
            written.out.append(raw);
            written.appendField(format, {}, false);
            written.out.append(eol);
            written.report((format.bom ? texts_.notUtf8 : texts_.notUtf8Nor1252).arg(number));
            return;
        }
        if (isBlank(text)) {
            written.out.append(raw);
            written.out.append(eol);
            return;
        }
        code(format, raw, text, true, false, eol, number, written);
    }

    // A row beyond ASCII in the file's encoding, known by now, as UTF-8.
    bool decode(const Format &format, std::string_view raw, std::string_view &text) {
        decoded_.clear();
        if (format.encoding == TextEncoding::Windows1252 &&
            appendAsUtf8(raw, TextEncoding::Windows1252, decoded_)) {
            text = decoded_;
            return true;
        }
        return false;
    }

    // The five fields as UTF-16, side by side in the room the rows have grown it to: a row takes
    // no allocation for its fields. Their text is well-formed UTF-8 (ascii: all ASCII).
    person::EntryTexts readEntries(const std::vector<std::string_view> &fields, bool ascii) {
        // An ASCII row's fields as the row holds them, one separator apart (no quote made a copy
        // of one): the stretch from the first to the last is widened at once and each seen in it.
        const auto at = [](std::string_view field) {
            return reinterpret_cast<std::uintptr_t>(field.data());
        };
        bool inRow = ascii && fields.front().data();
        for (std::size_t i = 1; inRow && i < fields.size(); ++i)
            inRow = at(fields[i]) == at(fields[i - 1]) + fields[i - 1].size() + 1;
        std::array<QStringView, kFieldCount> views;
        if (inRow) {
            const char *const first = fields.front().data();
            const std::size_t n = at(fields.back()) + fields.back().size() - at(fields.front());
            if (units_.size() < n)
                units_.resize(n);
            widenAscii(std::string_view(first, n), units_.data());
            for (std::size_t i = 0; i < views.size(); ++i)
                views[i] = QStringView(units_.data() + (fields[i].data() - first),
                                       qsizetype(fields[i].size()));
            return {views[0], views[1], views[2], views[3], views[4], language_};
        }
        std::size_t bytes = 0;
        for (const std::string_view field : fields)
            bytes += field.size();
        // Never more UTF-16 units than UTF-8 bytes.
        if (units_.size() < bytes)
            units_.resize(bytes);
        char16_t *out = units_.data();
        for (std::size_t i = 0; i < views.size(); ++i) {
            const std::string_view field = fields[i];
            char16_t *const begin = out;
            if (ascii || isAscii(field)) {
                widenAscii(field, out);
                out += field.size();
            } else if (!decodeUtf8(field, out)) {
                // Not what the reader lets through; Qt's reading of it, to be safe.
                spare_[i] = QString::fromUtf8(field.data(), qsizetype(field.size()));
                views[i] = spare_[i];
                out = begin;
                continue;
            }
            views[i] = QStringView(begin, out - begin);
        }
        return {views[0], views[1], views[2], views[3], views[4], language_};
    }

    // ASCII bytes as UTF-16 units, sixteen at a time where the machine can.
    static void widenAscii(std::string_view ascii, char16_t *out) {
        const std::size_t n = ascii.size();
        std::size_t i = 0;
#if defined(__SSE2__)
        if (n >= 16) {
            const __m128i zero = _mm_setzero_si128();
            const auto sixteen = [&](std::size_t at) {
                const __m128i bytes =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(ascii.data() + at));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at),
                                 _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8),
                                 _mm_unpackhi_epi8(bytes, zero));
            };
            for (; i + 16 <= n; i += 16)
                sixteen(i);
            // The rest as the last sixteen, some of them again.
            if (i < n)
                sixteen(n - 16);
            return;
        }
#endif
        for (; i < n; ++i)
            out[i] = char16_t(static_cast<unsigned char>(ascii[i]));
    }

    // Well-formed UTF-8 written as UTF-16 from `out` on; false, with some written, for any other.
    static bool decodeUtf8(std::string_view utf8, char16_t *&out) {
        const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
        const auto *const end = p + utf8.size();
        const auto follows = [&](std::ptrdiff_t n) {
            if (end - p <= n)
                return false;
            for (std::ptrdiff_t k = 1; k <= n; ++k)
                if ((p[k] & 0xC0) != 0x80)
                    return false;
            return true;
        };
        while (p < end) {
            const unsigned char lead = *p;
            if (lead < 0x80) {
                *out++ = lead;
                ++p;
            } else if (lead >= 0xC2 && lead < 0xE0 && follows(1)) {
                *out++ = char16_t((lead & 0x1F) << 6 | (p[1] & 0x3F));
                p += 2;
            } else if (lead >= 0xE0 && lead < 0xF0 && follows(2)) {
                *out++ = char16_t((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
                p += 3;
            } else if (lead >= 0xF0 && lead < 0xF5 && follows(3)) {
                const char32_t c = char32_t(lead & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                                   char32_t(p[2] & 0x3F) << 6 | char32_t(p[3] & 0x3F);
                *out++ = QChar::highSurrogate(c);
                *out++ = QChar::lowSurrogate(c);
                p += 4;
            } else {
                return false;
            }
        }
        return true;
    }

    // The code is ASCII (letters, digits and the register's cadastral code): copied as bytes,
    // with its separator and quotes, in one piece.
    static void appendCode(const Format &format, const QString &code, bool quoted,
                           Written &written) {
        constexpr qsizetype kLongest = 64;
        char field[kLongest + 3];
        const qsizetype n = code.size();
        if (n <= kLongest && format.unit == 1) {
            char *bytes = field + 1 + (quoted ? 1 : 0);
            const auto *units = reinterpret_cast<const char16_t *>(code.constData());
            std::uint64_t high = 0;
            qsizetype i = 0;
            // Four units at a time: their low bytes, in order, on a little-endian machine.
            for (; std::endian::native == std::endian::little && i + 4 <= n; i += 4) {
                std::uint64_t word;
                std::memcpy(&word, units + i, 8);
                high |= word;
                word &= 0x00FF00FF00FF00FFull;
                word = (word | (word >> 8)) & 0x0000FFFF0000FFFFull;
                word = (word | (word >> 16)) & 0x00000000FFFFFFFFull;
                const auto four = std::uint32_t(word);
                std::memcpy(bytes + i, &four, 4);
            }
            for (; i < n; ++i) {
                high |= units[i];
                bytes[i] = char(units[i]);
            }
            if (!(high & 0xFF80FF80FF80FF80ull)) {
                field[0] = format.separator ? format.separator : ';';
                if (quoted)
                    field[1] = bytes[n] = '"';
                written.out.append(field, std::size_t(1 + n + (quoted ? 2 : 0)));
                return;
            }
        }
        const QByteArray utf8 = code.toUtf8();
        written.appendField(format, {utf8.constData(), std::size_t(utf8.size())}, quoted);
    }

    const municipality::MunicipalityList &list_;
    QDate today_;
    QLocale::Language language_;
    const Texts &texts_;
    CsvSplitter splitter_;
    std::string decoded_;
    std::vector<char16_t> units_;            // the fields of the row being coded
    std::array<QString, kFieldCount> spare_; // a field that is not well-formed UTF-8
    person::Outcome outcome_;                // the row's, its strings' room kept
};

// A stretch of rows on its way from the reading thread to the output, in the input's order:
// what the reader wrote itself (the byte-order mark, the header, rows that are no text, long
// rows) and the rows a worker codes.
struct Block {
    struct Item {
        bool coded;
        bool lines; // whole plain lines from raw to rawEnd, framed by the worker
        bool plain; // no quote
        bool ascii; // its text all ASCII
        std::int64_t number;
        // Coded: the raw row, its text as UTF-8 (the same bytes when the row was UTF-8) and its
        // line end in `input`. Written by the reader: its output and error lines in `written`.
        std::size_t raw, rawEnd, text, textEnd, eol, eolEnd;
        std::size_t out, outEnd, err, errEnd;
    };

    void clear() {
        input.clear();
        items.clear();
        byReader.clear();
        written.clear();
        answer = false;
        taken = done = false;
    }
    std::size_t size() const { return input.size() + byReader.out.size() + byReader.err.size(); }

    Format format;
    std::string input;
    std::vector<Item> items;
    Written byReader;    // the reader's writing, with its counts
    bool answer = false; // the reader is about to wait for input: written and flushed at once
    std::int64_t lineNumber = 0, consumedBytes = 0; // for the progress line

    Written written; // the whole block, once coded
    bool taken = false, done = false;
};

class Batch : public RowSink {
public:
    Batch(std::FILE *out, std::FILE *err, const municipality::MunicipalityList &list, QDate today,
          const BatchOptions &options)
        : out_(out), err_(err), list_(list), today_(today), options_(options),
          rowCoder_(list, today, language_, texts_) {
        lastTick_ = std::chrono::steady_clock::now();
        current_ = std::make_unique<Block>();
        int workers = options.workers;
        if (workers < 0)
            workers = int(std::min(8u, std::thread::hardware_concurrency()));
        // One core: the reading thread codes its rows itself.
        if (workers > 1) {
            maxQueued_ = std::size_t(workers) * 3;
            for (int i = 0; i < workers; ++i)
                workers_.emplace_back([this] { work(); });
        }
    }

    ~Batch() override { stopWorkers(); }

    void run(std::FILE *in) {
        RowReader reader(
            [this, in](char *buffer, std::size_t size) -> std::ptrdiff_t {
                if (options_.answerEachRow)
                    return readAvailable(in, buffer, size);
                const std::size_t n = std::fread(buffer, 1, size, in);
                return n == 0 && std::ferror(in) ? -1 : std::ptrdiff_t(n);
            },
            options_.chunk, options_.maxLine);
        reader_ = &reader;
        reader.readAll(*this);
        takeEncoding();
        submit(false);
        drain();
        if (reader.readError()) {
            result_.readError = true;
            result_.errorNumber = reader.errorNumber();
        }
        reader_ = nullptr;
    }

    BatchResult finish() {
        stopWorkers();
        if (result_.unreadable.isEmpty()) {
            // A file of its byte-order mark alone.
            outBuffer_ += pendingBom_;
            flushOutput();
            if (!result_.writeError && (std::fflush(out_) != 0 || std::ferror(out_)))
                writeFailed();
        }
        if (progressShown_)
            clearProgress();
        if (!result_.writeError && result_.unreadable.isEmpty()) {
            Written summary;
            if (result_.failed > 0)
                summary.report(
                    QCoreApplication::translate("message", "%1 righe su %2 non elaborate")
                        .arg(QString::number(result_.failed), QString::number(result_.rows)));
            if (result_.notices > 0)
                summary.report(
                    QCoreApplication::translate("message", "%1 righe su %2 elaborate con un avviso")
                        .arg(QString::number(result_.notices), QString::number(result_.rows)));
            errBuffer_ += summary.err;
        }
        flushErrors();
        return result_;
    }

private:
    // --- rows as the reader frames them ---------------------------------------------------

    bool stopped() const override { return stopped_.load(std::memory_order_relaxed); }

    // What the byte-order mark said; without one, the first row beyond ASCII decides.
    void takeEncoding() {
        if (encodingTaken_)
            return;
        encodingTaken_ = true;
        format_.encoding = reader_->encoding();
        format_.unit = reader_->unit();
        bom_ = encodingKnown_ = !reader_->byteOrderMark().empty();
        format_.bom = bom_;
        pendingBom_ = reader_->byteOrderMark();
    }

    void caughtUp() override {
        takeEncoding();
        // A pipe: what was read is coded and written now, while more is awaited.
        submit(options_.answerEachRow);
    }

    // Row by row until the file's form is known (its byte-order mark written, its separator and
    // first row seen, and, without a byte-order mark, its first row beyond ASCII read), then the
    // lines whole, for a worker to frame.
    bool plainLines(std::string_view lines, std::int64_t number) override {
        if (!options_.linesToWorkers)
            return false;
        takeEncoding();
        while (!lines.empty() && !stopped()) {
            if (pendingBom_.empty() && format_.separator && number > 1) {
                std::size_t whole = lines.size();
                if (!encodingKnown_) {
                    const std::size_t ascii = csv::asciiLength(lines);
                    if (ascii < whole) {
                        const std::size_t lastEnd = lines.rfind('\n', ascii);
                        whole = lastEnd == npos ? 0 : lastEnd + 1;
                    }
                }
                if (whole > 0) {
                    const std::string_view part = lines.substr(0, whole);
                    handLines(part, number);
                    lines.remove_prefix(whole);
                    if (!lines.empty())
                        number += std::int64_t(std::count(part.begin(), part.end(), '\n'));
                    continue;
                }
            }
            const std::size_t end = lines.find('\n');
            std::string_view raw = lines.substr(0, end);
            std::string_view eol = lines.substr(end, 1);
            if (!raw.empty() && raw.back() == '\r') {
                raw.remove_suffix(1);
                eol = lines.substr(end - 1, 2);
            }
            row({raw, eol, number++, true});
            lines.remove_prefix(end + 1);
        }
        return true;
    }

    void handLines(std::string_view lines, std::int64_t number) {
        Block &block = *current_;
        Block::Item item{};
        item.coded = item.lines = item.plain = true;
        item.number = number;
        item.raw = block.input.size();
        block.input.append(lines);
        item.rawEnd = block.input.size();
        block.items.push_back(item);
        submitIfFull();
    }

    void longRowPart(std::string_view bytes) override {
        Block::Item &item = byReader();
        current_->byReader.out.append(bytes);
        item.outEnd = current_->byReader.out.size();
        submitIfFull();
    }

    void longRowEnd(std::string_view eol) override {
        Block::Item &item = byReader();
        format_.appendAsciiTo(current_->byReader.out, format_.separatorText());
        current_->byReader.out.append(eol);
        item.outEnd = current_->byReader.out.size();
        submitIfFull();
    }

    // --- rows ------------------------------------------------------------------------------

    void row(const RawRow &rawRow) override {
        takeEncoding();
        const std::string_view raw = rawRow.bytes;
        const std::string_view eol = rawRow.eol;
        const std::int64_t number = rawRow.number;
        writeBom();
        if (stopAtLoneCr(number, raw))
            return;
        std::string_view text;
        bool ascii = false;
        if (!decode(raw, number, text, ascii)) {
            if (stopped())
                return;
            Written &written = current_->byReader;
            Block::Item &item = byReader();
            ++written.rows;
            ++written.failed;
            written.out.append(raw);
            format_.appendAsciiTo(written.out, format_.separatorText());
            written.out.append(eol);
            item.outEnd = written.out.size();
            item.errEnd = written.err.size();
            submitIfFull();
            return;
        }
        if (isBlank(text)) {
            Block::Item &item = byReader();
            current_->byReader.out.append(raw);
            current_->byReader.out.append(eol);
            item.outEnd = current_->byReader.out.size();
            submitIfFull();
            return;
        }
        if (!format_.separator)
            chooseSeparator(text);
        if (number == 1 && header(raw, text, eol, rawRow.plain))
            return;

        // The rest is the workers': the row's bytes as read, its text if it was decoded.
        Block &block = *current_;
        Block::Item item{};
        item.coded = true;
        item.plain = rawRow.plain;
        item.ascii = ascii;
        item.number = number;
        item.raw = block.input.size();
        block.input.append(raw);
        item.rawEnd = block.input.size();
        if (text.data() == raw.data()) {
            item.text = item.raw;
            item.textEnd = item.rawEnd;
        } else {
            item.text = block.input.size();
            block.input.append(text);
            item.textEnd = block.input.size();
        }
        item.eol = block.input.size();
        block.input.append(eol);
        item.eolEnd = block.input.size();
        block.items.push_back(item);
        submitIfFull();
    }

    // The first row: true when it is the columns' titles (written with "codice") or stops the
    // batch, false when it is a person's.
    bool header(std::string_view raw, std::string_view text, std::string_view eol, bool plain) {
        const CsvRow &row = rowCoder_.split(text, format_.separator, !plain);
        if (allBlank(row.fields))
            return false;
        switch (headerOf(row.fields)) {
        case Header::InOrder: {
            Written &written = current_->byReader;
            Block::Item &item = byReader();
            written.out.append(raw);
            written.appendField(format_, "codice", row.allQuoted);
            written.out.append(eol);
            item.outEnd = written.out.size();
            return true;
        }
        case Header::OtherOrder:
            // Read in the batch's order the rows would give other people's codes.
            unreadable(QCoreApplication::translate(
                "message", "la prima riga dà le colonne in un altro ordine: servono cognome, "
                           "nome, data, sesso e luogo in quest'ordine, oppure --out FILE"));
            return true;
        case Header::None:
            break;
        }
        return false;
    }

    // The row's text as UTF-8 in text; false, with the reason reported, when it is not text.
    bool decode(std::string_view raw, std::int64_t number, std::string_view &text, bool &ascii) {
        decoded_.clear();
        if (format_.unit == 2) {
            if (appendAsUtf8(raw, format_.encoding, decoded_)) {
                text = decoded_;
                ascii = isAscii(text);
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
            ascii = true;
            return true;
        }
        // The first row that is not plain ASCII tells UTF-8 from Windows-1252 for the file.
        if (!encodingKnown_) {
            encodingKnown_ = true;
            format_.encoding = isUtf8(raw) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        }
        if (format_.encoding == TextEncoding::Utf8 && isUtf8(raw)) {
            text = raw;
            return true;
        }
        if (format_.encoding == TextEncoding::Windows1252 &&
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
            return rowCoder_.split(text, separator, true).fields.size();
        };
        const std::size_t five = kFieldCount;
        format_.separator = ';';
        if (count(';') != five) {
            const bool tab = count('\t') == five;
            const bool comma = count(',') == five;
            if (tab != comma)
                format_.separator = tab ? '\t' : ',';
        }
        reader_->setSeparator(format_.separator);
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

    void longRowStart(const RawRow &rawRow) override {
        takeEncoding();
        const std::string_view content = rawRow.bytes;
        if (refuseNul(rawRow.number, content))
            return;
        writeBom();
        if (stopAtLoneCr(rawRow.number, content))
            return;
        Written &written = current_->byReader;
        Block::Item &item = byReader();
        ++written.rows;
        written.fail(
            texts_, rawRow.number,
            QCoreApplication::translate("message", "riga più lunga di %1 byte, non elaborata")
                .arg(options_.maxLine));
        item.errEnd = written.err.size();
    }

    // --- what the reader writes itself -----------------------------------------------------

    // The item the reader's own writing goes to: the last one, unless a worker codes it.
    Block::Item &byReader() {
        Block &block = *current_;
        if (block.items.empty() || block.items.back().coded) {
            Block::Item item{};
            item.out = item.outEnd = block.byReader.out.size();
            item.err = item.errEnd = block.byReader.err.size();
            block.items.push_back(item);
        }
        return block.items.back();
    }

    void report(const QString &line) {
        Block::Item &item = byReader();
        current_->byReader.report(line);
        item.errEnd = current_->byReader.err.size();
    }

    // The old Mac line end: the whole file reads as one row.
    bool stopAtLoneCr(std::int64_t number, std::string_view line) {
        if (number != 1 || !reader_->hasLoneCr(line))
            return false;
        unreadable(QCoreApplication::translate("message", "il file usa solo CR come fine riga"));
        return true;
    }

    // Nothing of the file is written: only the first row can tell, so nothing went out yet.
    void unreadable(const QString &reason) {
        result_.unreadable = reason;
        stopped_ = true;
        current_->clear();
    }

    // The byte-order mark goes out with the first row, so that a file refused whole gets
    // nothing.
    void writeBom() {
        if (pendingBom_.empty())
            return;
        Block::Item &item = byReader();
        current_->byReader.out.append(pendingBom_);
        item.outEnd = current_->byReader.out.size();
        pendingBom_.clear();
    }

    // --- blocks between the threads --------------------------------------------------------

    static constexpr std::size_t kBlockRows = 512;
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    void submitIfFull() {
        if (current_->items.size() >= kBlockRows || current_->size() >= kBlockBytes)
            submit(false);
    }

    // Hands the rows read since the last block on; answer: written and flushed as soon as
    // they are coded.
    void submit(bool answer) {
        if (stopped() || (current_->items.empty() && !(answer && unanswered_)))
            return;
        unanswered_ = !answer;
        current_->format = format_;
        current_->answer = answer;
        if (reader_) {
            current_->lineNumber = reader_->lineNumber();
            current_->consumedBytes = reader_->consumedBytes();
        }
        std::unique_ptr<Block> block = std::move(current_);
        if (workers_.empty()) {
            codeBlock(*block, rowCoder_);
            writeBlock(*block);
            block->clear();
            current_ = std::move(block);
            return;
        }
        std::unique_lock lock(mutex_);
        // As many blocks held as the workers need to keep busy, no more: memory stays flat.
        written_.wait(lock, [this] { return queue_.size() < maxQueued_; });
        queue_.push_back(std::move(block));
        if (!spare_.empty()) {
            current_ = std::move(spare_.back());
            spare_.pop_back();
        } else {
            current_ = std::make_unique<Block>();
        }
        lock.unlock();
        toCode_.notify_one();
    }

    // Waits until every block handed on is written.
    void drain() {
        if (workers_.empty())
            return;
        std::unique_lock lock(mutex_);
        written_.wait(lock, [this] { return queue_.empty(); });
    }

    void stopWorkers() {
        if (workers_.empty())
            return;
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        toCode_.notify_all();
        for (std::thread &worker : workers_)
            worker.join();
        workers_.clear();
    }

    void work() {
        RowCoder coder(list_, today_, language_, texts_);
        std::unique_lock lock(mutex_);
        for (;;) {
            Block *block = nullptr;
            toCode_.wait(lock, [&] {
                for (const std::unique_ptr<Block> &queued : queue_) {
                    if (!queued->taken) {
                        block = queued.get();
                        return true;
                    }
                }
                return closing_;
            });
            if (!block)
                return;
            block->taken = true;
            lock.unlock();
            codeBlock(*block, coder);
            lock.lock();
            block->done = true;
            writeDone(lock);
        }
    }

    // The blocks coded at the head of the queue, in order, by one thread at a time.
    void writeDone(std::unique_lock<std::mutex> &lock) {
        if (writing_)
            return;
        writing_ = true;
        while (!queue_.empty() && queue_.front()->done) {
            std::unique_ptr<Block> block = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            writeBlock(*block);
            block->clear();
            lock.lock();
            spare_.push_back(std::move(block));
            written_.notify_all();
        }
        writing_ = false;
    }

    static void codeBlock(Block &block, RowCoder &coder) {
        const Format &format = block.format;
        Written &written = block.written;
        written.rows = block.byReader.rows;
        written.failed = block.byReader.failed;
        written.notices = block.byReader.notices;
        // Room for the rows with their codes, so that the output grows once if at all.
        written.out.reserve(block.input.size() + block.input.size() / 2 +
                            block.byReader.out.size());
        const auto at = [](const std::string &bytes, std::size_t from, std::size_t to) {
            return std::string_view(bytes).substr(from, to - from);
        };
        for (const Block::Item &item : block.items) {
            if (!item.coded) {
                written.out.append(at(block.byReader.out, item.out, item.outEnd));
                written.err.append(at(block.byReader.err, item.err, item.errEnd));
                continue;
            }
            if (item.lines) {
                coder.codeLines(format, at(block.input, item.raw, item.rawEnd), item.number,
                                written);
                continue;
            }
            coder.code(format, at(block.input, item.raw, item.rawEnd),
                       at(block.input, item.text, item.textEnd), item.plain, item.ascii,
                       at(block.input, item.eol, item.eolEnd), item.number, written);
        }
    }

    // --- output, one block at a time in the input's order ----------------------------------

    void writeBlock(Block &block) {
        result_.rows += block.written.rows;
        result_.failed += block.written.failed;
        result_.notices += block.written.notices;
        if (block.written.out.size() >= kBlockBytes) {
            // A whole block of rows is a write of its own: no copy to gather it.
            flushOutput();
            writeOut(block.written.out);
        } else {
            outBuffer_ += block.written.out;
            if (outBuffer_.size() >= options_.chunk)
                flushOutput();
        }
        errBuffer_ += block.written.err;
        if (errBuffer_.size() > 65536)
            flushErrors();
        if (block.answer) {
            flushOutput();
            if (!result_.writeError && std::fflush(out_) != 0)
                writeFailed();
            flushErrors();
        }
        tick(block);
    }

    void flushOutput() {
        writeOut(outBuffer_);
        outBuffer_.clear();
    }

    void writeOut(std::string_view bytes) {
        if (!bytes.empty() && !result_.writeError &&
            std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size())
            writeFailed();
    }

    void writeFailed() {
        result_.writeError = true;
        result_.errorNumber = errno;
        stopped_ = true;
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

    void tick(const Block &block) {
        if (!options_.progress)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTick_ < std::chrono::milliseconds(250))
            return;
        lastTick_ = now;
        flushErrors();
        QString text =
            u"\r"_qs +
            QCoreApplication::translate("message", "quendra-cf: %1 righe").arg(block.lineNumber);
        if (options_.inputSize > 0)
            text += u" (%1%)"_qs.arg(block.consumedBytes * 100 / options_.inputSize);
        const QByteArray bytes = text.toUtf8();
        progressWidth_ = std::max(progressWidth_, std::size_t(bytes.size()));
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), err_);
        std::fflush(err_);
        progressShown_ = true;
    }

    void clearProgress() {
        // Built in one piece: MinGW's GCC 12 warns falsely (-Wrestrict) on "\r" + std::string.
        std::string blank(progressWidth_ + 2, ' ');
        blank.front() = '\r';
        blank.back() = '\r';
        std::fwrite(blank.data(), 1, blank.size(), err_);
        std::fflush(err_);
        progressShown_ = false;
    }

    std::FILE *out_;
    std::FILE *err_;
    const municipality::MunicipalityList &list_;
    QDate today_;
    // Dates are typed in the language quendra-cf speaks.
    QLocale::Language language_ = app::localeLanguage(app::currentLanguage());
    BatchOptions options_;
    RowReader *reader_ = nullptr; // while run() reads
    std::atomic<bool> stopped_ = false;

    // The reader's.
    Format format_;
    bool encodingTaken_ = false; // from the reader, once it has read the byte-order mark
    bool encodingKnown_ = false; // a byte-order mark or the first row beyond ASCII decides
    bool bom_ = false;
    std::string pendingBom_;
    Texts texts_;
    RowCoder rowCoder_; // the header's split, and every row when there are no workers
    std::string decoded_;
    std::unique_ptr<Block> current_;
    bool unanswered_ = false; // blocks handed on since the last one to be flushed

    // Shared, under mutex_: the blocks handed on and not yet written, in order.
    std::mutex mutex_;
    std::condition_variable toCode_, written_;
    std::deque<std::unique_ptr<Block>> queue_;
    std::vector<std::unique_ptr<Block>> spare_;
    std::size_t maxQueued_ = 0;
    bool writing_ = false;
    bool closing_ = false;
    std::vector<std::thread> workers_;

    // The writing thread's (one at a time, see writeDone), then finish()'s.
    BatchResult result_;
    std::string outBuffer_, errBuffer_;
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
