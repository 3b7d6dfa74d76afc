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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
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

// How the rows of one file are written, fixed once the first rows are read.
struct Format {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t unit = 1; // bytes per code unit
    char separator = 0;   // 0 until the first row shows it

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

    void report(const QString &line) {
        const QByteArray bytes = (line + u'\n').toUtf8();
        err.append(bytes.constData(), std::size_t(bytes.size()));
    }

    void reportRow(std::int64_t number, const QString &message) {
        report(QCoreApplication::translate("message", "riga %1, ").arg(number) + message);
    }

    void fail(std::int64_t number, const QString &message) {
        ++failed;
        reportRow(number, message);
    }

    // The separator and one more field, in quotes when the row quotes all of its own.
    void appendField(const Format &format, std::string_view value, bool quoted) {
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
    RowCoder(const municipality::MunicipalityList &list, QDate today, QLocale::Language language)
        : list_(list), today_(today), language_(language) {}

    const CsvRow &split(std::string_view text, char separator, bool mayHaveQuotes) {
        return splitter_.split(text, separator, mayHaveQuotes);
    }

    // The row as written (raw, in the file's encoding) with its code appended.
    void code(const Format &format, std::string_view raw, const CsvRow &row, std::string_view eol,
              std::int64_t number, Written &written) {
        const std::vector<std::string_view> &fields = row.fields;
        written.out.append(raw);
        // A row of empty cells, as Excel writes a blank row: it keeps its place, with no error.
        if (std::all_of(fields.begin(), fields.end(), isBlank)) {
            format.appendAsciiTo(written.out, format.separatorText());
            written.out.append(eol);
            return;
        }
        ++written.rows;
        if (fields.size() != std::size_t(kFieldCount)) {
            written.fail(number, QCoreApplication::translate(
                                     "message", "attesi 5 campi separati da %1, trovati %2")
                                     .arg(format.separatorName(), QString::number(fields.size())));
            written.appendField(format, {}, row.allQuoted);
        } else {
            person::Entries &entries = entries_;
            assign(entries.cognome, fields[std::size_t(Field::Cognome)]);
            assign(entries.nome, fields[std::size_t(Field::Nome)]);
            assign(entries.data, fields[std::size_t(Field::Data)]);
            assign(entries.sesso, fields[std::size_t(Field::Sesso)]);
            assign(entries.luogo, fields[std::size_t(Field::Luogo)]);
            const person::Outcome outcome = person::compute(entries, list_, today_);
            if (outcome.problems.empty()) {
                appendCode(format, outcome.code, row.allQuoted, written);
                const QStringList notices = outcome.notices();
                if (!notices.isEmpty())
                    ++written.notices;
                for (const QString &notice : notices)
                    written.reportRow(number, notice);
            } else {
                for (const QString &line : describe(outcome, entries))
                    written.reportRow(number, line);
                ++written.failed;
                written.appendField(format, {}, row.allQuoted);
            }
        }
        written.out.append(eol);
    }

private:
    // The field's text in the string, in the room it already has: a row allocates nothing for
    // its fields once the strings have grown to the longest.
    static void assign(QString &string, std::string_view utf8) {
        if (!isAscii(utf8)) {
            string = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            return;
        }
        string.resize(qsizetype(utf8.size()));
        char16_t *out = reinterpret_cast<char16_t *>(string.data());
        for (const char c : utf8)
            *out++ = char16_t(static_cast<unsigned char>(c));
    }

    // The code is ASCII (letters, digits and the register's cadastral code): copied as bytes.
    static void appendCode(const Format &format, const QString &code, bool quoted,
                           Written &written) {
        char bytes[64];
        const bool ascii =
            code.size() <= qsizetype(sizeof bytes) &&
            std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            const QByteArray utf8 = code.toUtf8();
            written.appendField(format, {utf8.constData(), std::size_t(utf8.size())}, quoted);
            return;
        }
        for (qsizetype i = 0; i < code.size(); ++i)
            bytes[i] = char(code[i].unicode());
        written.appendField(format, {bytes, std::size_t(code.size())}, quoted);
    }

    const municipality::MunicipalityList &list_;
    QDate today_;
    QLocale::Language language_;
    CsvSplitter splitter_;
    person::Entries entries_{{}, {}, {}, {}, {}, language_};
};

// A stretch of rows on its way from the reading thread to the output, in the input's order:
// what the reader wrote itself (the byte-order mark, the header, rows that are no text, long
// rows) and the rows a worker codes.
struct Block {
    struct Item {
        bool coded;
        bool plain;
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
          rowCoder_(list, today, language_) {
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
        pendingBom_ = reader_->byteOrderMark();
    }

    void caughtUp() override {
        takeEncoding();
        // A pipe: what was read is coded and written now, while more is awaited.
        submit(options_.answerEachRow);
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
        if (!decode(raw, number, text)) {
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
        if (std::all_of(row.fields.begin(), row.fields.end(), isBlank))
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
    bool decode(std::string_view raw, std::int64_t number, std::string_view &text) {
        decoded_.clear();
        if (format_.unit == 2) {
            if (appendAsUtf8(raw, format_.encoding, decoded_)) {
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
        written.fail(rawRow.number, QCoreApplication::translate(
                                        "message", "riga più lunga di %1 byte, non elaborata")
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
        RowCoder coder(list_, today_, language_);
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
        const auto at = [](const std::string &bytes, std::size_t from, std::size_t to) {
            return std::string_view(bytes).substr(from, to - from);
        };
        for (const Block::Item &item : block.items) {
            if (!item.coded) {
                written.out.append(at(block.byReader.out, item.out, item.outEnd));
                written.err.append(at(block.byReader.err, item.err, item.errEnd));
                continue;
            }
            const CsvRow &row = coder.split(at(block.input, item.text, item.textEnd),
                                            format.separator, !item.plain);
            coder.code(format, at(block.input, item.raw, item.rawEnd), row,
                       at(block.input, item.eol, item.eolEnd), item.number, written);
        }
    }

    // --- output, one block at a time in the input's order ----------------------------------

    void writeBlock(Block &block) {
        result_.rows += block.written.rows;
        result_.failed += block.written.failed;
        result_.notices += block.written.notices;
        outBuffer_ += block.written.out;
        if (outBuffer_.size() >= options_.chunk)
            flushOutput();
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
        if (!outBuffer_.empty() && !result_.writeError &&
            std::fwrite(outBuffer_.data(), 1, outBuffer_.size(), out_) != outBuffer_.size())
            writeFailed();
        outBuffer_.clear();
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
