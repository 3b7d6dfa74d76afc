#include "csv/row_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace csv {
namespace {
constexpr std::size_t npos = std::string_view::npos;
// Plain lines go on in pieces of about this size, so that a file's rows reach the sink in
// stretches it can share out.
constexpr std::size_t kPlainPiece = 64 * 1024;
} // namespace

RowReader::RowReader(Read read, std::size_t chunk, std::size_t maxLine)
    : read_(std::move(read)), maxLine_(maxLine) {
    // Room for a byte-order mark however small the reads; left unset, as only what is read is
    // looked at (a small file touches little of it).
    bufferSize_ = std::max<std::size_t>(chunk + maxLine, 4);
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
}

void RowReader::readAll(RowSink &sink) {
    sink_ = &sink;
    // Enough bytes to tell a byte-order mark, and no more: a pipe may hold only one row.
    while (!eof_ && mayBeBomPrefix())
        fill();
    readByteOrderMark();

    std::int64_t innerLines = 0;
    const std::size_t unit = unit_;
    for (;;) {
        while (!sink.stopped()) {
            if (unit == 1 && plainLinesTaken_ && !longLine_ && innerLines == 0 &&
                !quotes_.insideQuotes() && handPlainLines())
                continue;
            const char *data = buffer_.get();
            const std::size_t newline = findNewline(scan_, filled_);
            if (newline == npos) {
                if (!longLine_ && innerLines > 0 && filled_ - start_ > maxLine_) {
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
                } else if (filled_ - start_ > maxLine_) {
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
        if (sink.stopped())
            break;
        sink.caughtUp();
        if (eof_)
            break;
        fill();
    }
    if (!sink.stopped()) {
        const std::string_view rest(buffer_.get() + start_, filled_ - start_);
        if (longLine_) {
            endLongLine(rest, false);
        } else if (innerLines > 0 && quoteLeftOpen()) {
            // A quote never closed: its line ends were line ends after all.
            recordEachLine(rest);
        } else if (!rest.empty()) {
            record(rest, false, innerLines);
        }
    }
    sink_ = nullptr;
}

bool RowReader::mayBeBomPrefix() const {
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

void RowReader::readByteOrderMark() {
    const std::string_view head(buffer_.get(), std::min<std::size_t>(filled_, 3));
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding_ = TextEncoding::Utf8;
        bom_ = head.substr(0, 3);
    } else if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
        encoding_ = head[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        unit_ = 2;
        bom_ = head.substr(0, 2);
    }
    start_ = lineStart_ = scan_ = bom_.size();
    lf_.clear();
    crlf_.clear();
    appendAscii("\n", encoding_, lf_);
    appendAscii("\r\n", encoding_, crlf_);
    lastEol_ = lf_;
}

void RowReader::fill() {
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, filled_ - start_);
        filled_ -= start_;
        lineStart_ -= start_;
        scan_ -= start_;
        start_ = 0;
    }
    const std::ptrdiff_t n = read_(buffer_.get() + filled_, bufferSize_ - filled_);
    if (n <= 0) {
        eof_ = true;
        if (n < 0) {
            readError_ = true;
            errorNumber_ = errno;
        }
        return;
    }
    filled_ += std::size_t(n);
}

// The ASCII character of the unit at i; any other character is above 0x7F.
char16_t RowReader::unitAt(std::size_t i) const {
    const auto a = static_cast<unsigned char>(buffer_[i]);
    if (unit_ == 1)
        return a;
    const auto b = static_cast<unsigned char>(buffer_[i + 1]);
    return encoding_ == TextEncoding::Utf16BE ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
}

std::size_t RowReader::findNewline(std::size_t from, std::size_t to) const {
    const char *const data = buffer_.get();
    if (unit_ == 1) {
        const void *found = std::memchr(data + from, '\n', to - from);
        return found ? std::size_t(static_cast<const char *>(found) - data) : npos;
    }
    // The unit's 0x0A byte, found as bytes, then checked: at its place in a unit, beside a 0.
    const std::size_t end = from + (to - from) / 2 * 2;
    for (std::size_t i = from; i < end;) {
        const void *found = std::memchr(data + i, '\n', end - i);
        if (!found)
            return npos;
        const auto at = std::size_t(static_cast<const char *>(found) - data);
        const std::size_t unitStart = at - (at - from) % 2;
        if (unitAt(unitStart) == u'\n')
            return unitStart;
        i = at + 1;
    }
    return npos;
}

// Whether the line [from, newline) ends inside a quoted field, so the row goes on.
bool RowReader::rowContinues(std::size_t from, std::size_t newline) {
    // No byte of a quote (in UTF-16 neither: its unit has one).
    if (!std::memchr(buffer_.get() + from, '"', newline - from)) {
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

// The whole lines from the row's start up to the first quote, in pieces; true when some went.
bool RowReader::handPlainLines() {
    const char *const data = buffer_.get();
    const void *quote = std::memchr(data + start_, '"', filled_ - start_);
    const std::size_t limit =
        quote ? std::size_t(static_cast<const char *>(quote) - data) : filled_;
    std::size_t from = start_;
    while (from < limit && !sink_->stopped()) {
        // The piece ends after the last line end within its size, or after the first line end
        // when one line is longer.
        const std::size_t window = std::min(limit, from + kPlainPiece);
        const void *first = std::memchr(data + from, '\n', window - from);
        std::size_t to;
        if (first) {
            to = window;
            while (data[to - 1] != '\n')
                --to;
        } else {
            const void *next =
                window < limit ? std::memchr(data + window, '\n', limit - window) : nullptr;
            if (!next)
                break;
            to = std::size_t(static_cast<const char *>(next) - data) + 1;
        }
        const std::string_view lines(data + from, to - from);
        if (!sink_->plainLines(lines, lineNumber_ + 1)) {
            plainLinesTaken_ = false;
            break;
        }
        for (const char *p = lines.data(), *end = p + lines.size();
             (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++lineNumber_;
        lastEol_ = lines.size() >= 2 && lines[lines.size() - 2] == '\r' ? crlf_ : lf_;
        consumed(to - from);
        from = to;
    }
    if (from == start_)
        return false;
    start_ = lineStart_ = scan_ = from;
    return true;
}

bool RowReader::quoteLeftOpen() {
    for (std::size_t i = lineStart_; i + unit_ <= filled_; i += unit_)
        quotes_.feed(unitAt(i));
    return quotes_.insideQuotes();
}

void RowReader::recordEachLine(std::string_view rest) {
    while (!rest.empty() && !sink_->stopped()) {
        std::size_t end = 0;
        while (end + unit_ <= rest.size() &&
               unitAt(std::size_t(rest.data() - buffer_.get()) + end) != u'\n')
            end += unit_;
        if (end + unit_ > rest.size()) {
            record(rest, false, 0);
            return;
        }
        record(rest.substr(0, end), true, 0);
        rest.remove_prefix(end + unit_);
    }
}

bool RowReader::endsWithCr(std::string_view raw) const {
    if (unit_ == 1)
        return !raw.empty() && raw.back() == '\r';
    if (raw.size() < unit_)
        return false;
    return raw.substr(raw.size() - unit_) == std::string_view(crlf_).substr(0, unit_);
}

bool RowReader::hasLoneCr(std::string_view raw) const {
    const std::string_view cr = std::string_view(crlf_).substr(0, unit_);
    const std::string_view lf = lf_;
    for (std::size_t i = 0; i + unit_ <= raw.size(); i += unit_) {
        if (raw.substr(i, unit_) == cr && raw.substr(i + unit_, unit_) != lf)
            return true;
    }
    return false;
}

// Takes the "\r" off a CRLF row and gives the line end to write after it.
std::string_view RowReader::lineEnd(std::string_view &raw, bool terminated) {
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

// One row; innerLines: the line ends inside its quoted fields.
void RowReader::record(std::string_view raw, bool terminated, std::int64_t innerLines) {
    const bool plain = plainRow_;
    plainRow_ = false;
    const std::int64_t number = ++lineNumber_;
    lineNumber_ += innerLines;
    const std::string_view eol = lineEnd(raw, terminated);
    sink_->row({raw, eol, number, plain});
}

void RowReader::startLongLine(std::string_view part, std::int64_t innerLines) {
    const std::int64_t number = ++lineNumber_;
    lineNumber_ += innerLines;
    std::string_view content = part;
    if (endsWithCr(content))
        content.remove_suffix(unit_);
    sink_->longRowStart({content, {}, number, false});
    if (sink_->stopped())
        return;
    longLine_ = true;
    continueLongLine(part);
}

void RowReader::continueLongLine(std::string_view part) {
    if (part.empty())
        return;
    if (heldCr_)
        sink_->longRowPart(std::string_view(crlf_).substr(0, unit_));
    heldCr_ = endsWithCr(part);
    if (heldCr_)
        part.remove_suffix(unit_);
    sink_->longRowPart(part);
}

void RowReader::endLongLine(std::string_view lastPart, bool terminated) {
    continueLongLine(lastPart);
    std::string_view eol = terminated ? std::string_view(lf_) : lastEol_;
    if (heldCr_)
        eol = crlf_;
    if (terminated)
        lastEol_ = eol;
    heldCr_ = false;
    longLine_ = false;
    sink_->longRowEnd(eol);
}

} // namespace csv
