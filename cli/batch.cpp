#include "cli/batch.h"

#include "app/language.h"
#include "cli/person_code.h"
#include "cli/terminal.h"
#include "csv/csv_row.h"
#include "csv/row_reader.h"
#include "csv/text_encoding.h"
#include "lists/columns.h"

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
    return text.find_first_not_of(" \t") == npos;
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

class Batch : public RowSink {
public:
    Batch(std::FILE *out, std::FILE *err, const municipality::MunicipalityList &list, QDate today,
          const BatchOptions &options)
        : out_(out), err_(err), list_(list), today_(today), options_(options) {
        outBuffer_.reserve(options.chunk + 4096);
        lastTick_ = std::chrono::steady_clock::now();
    }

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
        if (reader.readError()) {
            result_.readError = true;
            result_.errorNumber = reader.errorNumber();
        }
        reader_ = nullptr;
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
    // --- rows as the reader frames them ---------------------------------------------------

    bool stopped() const override { return stopped_; }

    // What the byte-order mark said; without one, the first row beyond ASCII decides.
    void takeEncoding() {
        if (encodingTaken_)
            return;
        encodingTaken_ = true;
        encoding_ = reader_->encoding();
        unit_ = reader_->unit();
        bom_ = encodingKnown_ = !reader_->byteOrderMark().empty();
        pendingBom_ = reader_->byteOrderMark();
    }

    void caughtUp() override {
        takeEncoding();
        if (options_.answerEachRow)
            answer();
    }

    void longRowPart(std::string_view bytes) override { write(bytes); }

    void longRowEnd(std::string_view eol) override {
        writeAscii(separatorText());
        write(eol);
    }

    // --- rows ------------------------------------------------------------------------------

    void row(const RawRow &rawRow) override {
        takeEncoding();
        const std::string_view raw = rawRow.bytes;
        const std::string_view eol = rawRow.eol;
        const std::int64_t number = rawRow.number;
        const bool plain = rawRow.plain;
        writeBom();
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
        if (number == 1) {
            switch (headerOf(fields)) {
            case Header::InOrder:
                appendField("codice", row.allQuoted);
                write(eol);
                return;
            case Header::OtherOrder:
                // Read in the batch's order the rows would give other people's codes.
                unreadable(QCoreApplication::translate(
                    "message", "la prima riga dà le colonne in un altro ordine: servono cognome, "
                               "nome, data, sesso e luogo in quest'ordine, oppure --out FILE"));
                return;
            case Header::None:
                break;
            }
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
                const QStringList notices = outcome.notices();
                if (!notices.isEmpty())
                    ++result_.notices;
                for (const QString &notice : notices)
                    reportRow(number, notice);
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
        reader_->setSeparator(separator_);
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

    void longRowStart(const RawRow &rawRow) override {
        takeEncoding();
        const std::string_view content = rawRow.bytes;
        if (refuseNul(rawRow.number, content))
            return;
        writeBom();
        if (stopAtLoneCr(rawRow.number, content))
            return;
        ++result_.rows;
        fail(rawRow.number,
             QCoreApplication::translate("message", "riga più lunga di %1 byte, non elaborata")
                 .arg(options_.maxLine));
    }

    // --- output ----------------------------------------------------------------------------

    // The old Mac line end: the whole file reads as one row.
    bool stopAtLoneCr(std::int64_t number, std::string_view line) {
        if (number != 1 || !reader_->hasLoneCr(line))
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
        if (!options_.progress || (reader_->lineNumber() & 0x3fff) != 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTick_ < std::chrono::milliseconds(250))
            return;
        lastTick_ = now;
        flushErrors();
        QString text = u"\r"_qs + QCoreApplication::translate("message", "quendra-cf: %1 righe")
                                      .arg(reader_->lineNumber());
        if (options_.inputSize > 0)
            text += u" (%1%)"_qs.arg(reader_->consumedBytes() * 100 / options_.inputSize);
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

    std::FILE *out_;
    std::FILE *err_;
    const municipality::MunicipalityList &list_;
    QDate today_;
    // Dates are typed in the language quendra-cf speaks.
    QLocale::Language language_ = app::localeLanguage(app::currentLanguage());
    BatchOptions options_;
    BatchResult result_;
    RowReader *reader_ = nullptr; // while run() reads
    bool stopped_ = false;

    TextEncoding encoding_ = TextEncoding::Utf8;
    bool encodingTaken_ = false; // from the reader, once it has read the byte-order mark
    bool encodingKnown_ = false; // a byte-order mark or the first row beyond ASCII decides
    bool bom_ = false;
    std::size_t unit_ = 1; // bytes per code unit
    std::string pendingBom_;
    char separator_ = 0; // 0 until the first row shows it
    CsvSplitter splitter_;
    std::string decoded_, encoded_;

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
