#pragma once

#include "csv/csv_row.h"
#include "csv/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

// One row as it stands in the file, without its line end.
struct RawRow {
    std::string_view bytes;
    std::string_view eol; // the line end to write after it: its own, or the last one seen
    std::int64_t number;  // the number of its first line
    bool plain;           // one line without a quote
};

// What the reader hands its rows to. stopped() true ends the reading at once.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void row(const RawRow &row) = 0;
    // A row longer than the longest row the reader holds: its first part (line end held back,
    // eol empty), the bytes that follow as they come, then its line end.
    virtual void longRowStart(const RawRow &row) = 0;
    virtual void longRowPart(std::string_view bytes) = 0;
    virtual void longRowEnd(std::string_view eol) = 0;
    // Whole lines without a quote, each ending in "\n", the first numbered number: one byte per
    // code unit only, from the start of a row. A sink that takes them frames them itself (a
    // row each, its line end its own); false: it takes rows one by one, and is not asked again.
    virtual bool plainLines(std::string_view lines, std::int64_t number) {
        (void)lines, (void)number;
        return false;
    }
    // Everything read so far was handed over; the reader is about to wait for more.
    virtual void caughtUp() = 0;
    virtual bool stopped() const = 0;
};

// Frames a text file's rows: a byte-order mark (UTF-8, UTF-16 LE or BE) sets the code unit,
// lines end in LF or CRLF of that unit, a line end inside a quoted field belongs to the row (a
// quote left open longer than a row may be, or to the end, did not quote after all), and rows
// longer than maxLine are handed on in parts. Decoding is the caller's.
class RowReader {
public:
    // read: at most size bytes into buffer; 0 at the end, negative (errno set) on an error.
    using Read = std::function<std::ptrdiff_t(char *buffer, std::size_t size)>;
    RowReader(Read read, std::size_t chunk, std::size_t maxLine);

    // Reads the byte-order mark, then every row into sink.
    void readAll(RowSink &sink);

    // Known after the byte-order mark was read: UTF-16 only with one.
    std::string_view byteOrderMark() const { return bom_; }
    TextEncoding encoding() const { return encoding_; }
    std::size_t unit() const { return unit_; }
    std::string_view lf() const { return lf_; }
    std::string_view crlf() const { return crlf_; }
    // The separator, once known, is the only one a quoted field starts after.
    void setSeparator(char separator) { quotes_.setSeparator(separator); }

    // A CR that is not part of a CRLF: the old Mac line end.
    bool hasLoneCr(std::string_view raw) const;

    std::int64_t lineNumber() const { return lineNumber_; }
    std::int64_t consumedBytes() const { return consumedBytes_; }
    bool readError() const { return readError_; }
    int errorNumber() const { return errorNumber_; }

private:
    bool mayBeBomPrefix() const;
    void readByteOrderMark();
    void fill();
    char16_t unitAt(std::size_t i) const;
    std::size_t findNewline(std::size_t from, std::size_t to) const;
    bool rowContinues(std::size_t from, std::size_t newline);
    bool handPlainLines();
    bool quoteLeftOpen();
    void recordEachLine(std::string_view rest);
    bool endsWithCr(std::string_view raw) const;
    std::string_view lineEnd(std::string_view &raw, bool terminated);
    void record(std::string_view raw, bool terminated, std::int64_t innerLines);
    void startLongLine(std::string_view part, std::int64_t innerLines);
    void continueLongLine(std::string_view part);
    void endLongLine(std::string_view lastPart, bool terminated);
    void consumed(std::size_t bytes) { consumedBytes_ += std::int64_t(bytes); }

    Read read_;
    std::size_t maxLine_;
    RowSink *sink_ = nullptr;

    // The raw bytes held, the row being read and where the search for its end goes on.
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_ = 0;
    std::size_t start_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t scan_ = 0;
    std::size_t filled_ = 0;
    bool eof_ = false;
    bool readError_ = false;
    int errorNumber_ = 0;
    std::int64_t consumedBytes_ = 0;

    TextEncoding encoding_ = TextEncoding::Utf8;
    std::size_t unit_ = 1; // bytes per code unit
    std::string bom_;
    std::string lf_, crlf_;
    QuoteTracker quotes_;
    bool plainRow_ = false;       // the line read last has no quote and ends the row
    bool plainLinesTaken_ = true; // the sink takes plain lines whole

    std::int64_t lineNumber_ = 0;
    std::string_view lastEol_;
    bool longLine_ = false;
    bool heldCr_ = false;
};

} // namespace csv
