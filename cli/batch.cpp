#include "cli/batch.h"

#include "cli/person_code.h"
#include "engine/date_reader.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace cli {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view trimmedAscii(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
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

class Batch {
public:
    Batch(std::FILE *out, std::FILE *err, const municipality::MunicipalityList &list, QDate today,
          const BatchOptions &options)
        : out_(out), err_(err), list_(list), today_(today), options_(options) {
        outBuffer_.reserve(options.chunk + 4096);
        lastTick_ = std::chrono::steady_clock::now();
    }

    // One line without its "\n"; terminated tells whether the "\n" was there.
    void line(std::string_view raw, bool terminated) {
        ++lineNumber_;
        std::string_view eol = lastEol_;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            eol = "\r\n";
        } else if (terminated) {
            eol = "\n";
        }
        if (terminated)
            lastEol_ = eol;
        if (lineNumber_ == 1)
            raw = skipBom(raw);

        if (isBlankLine(raw)) {
            write(raw);
            write(eol);
            return;
        }

        std::array<std::string_view, kFieldCount> fields;
        std::size_t count = 0;
        std::size_t from = 0;
        for (;;) {
            const std::size_t semicolon = raw.find(';', from);
            const std::string_view field = raw.substr(from, semicolon - from);
            if (count < fields.size())
                fields[count] = field;
            ++count;
            if (semicolon == std::string_view::npos)
                break;
            from = semicolon + 1;
        }

        if (lineNumber_ == 1 && count == fields.size() && isHeader(fields)) {
            write(raw);
            write(";codice");
            write(eol);
            return;
        }

        ++result_.rows;
        write(raw);
        write(";");
        if (count != fields.size()) {
            fail(u"attesi 5 campi separati da \";\", trovati %1"_qs.arg(count));
        } else {
            const auto text = [&](Field f) {
                const std::string_view v = fields[std::size_t(f)];
                return QString::fromUtf8(v.data(), qsizetype(v.size()));
            };
            // The birth date picks the place's code; an unreadable one is reported on its own.
            const person::Birthplace place =
                resolvePlaceUtf8(fields[std::size_t(Field::Luogo)], list_,
                                 engine::readDate(text(Field::Data), today_));
            // The place's text is only needed to name it in an error.
            const PersonResult person = computePersonCode(
                {text(Field::Cognome), text(Field::Nome), text(Field::Data), text(Field::Sesso),
                 place.code.isEmpty() ? text(Field::Luogo) : QString()},
                place, today_);
            if (person.errors.empty()) {
                const QByteArray code = person.code.toUtf8();
                write({code.constData(), std::size_t(code.size())});
            } else {
                for (const FieldError &error : person.errors)
                    report(describe(error));
                ++result_.failed;
            }
        }
        write(eol);
        tick();
    }

    // A line too long to hold: its bytes go out as they come, then ";" and the line end.
    void startLongLine(std::string_view part) {
        ++lineNumber_;
        ++result_.rows;
        if (lineNumber_ == 1)
            part = skipBom(part);
        fail(u"riga più lunga di %1 byte, non elaborata"_qs.arg(options_.maxLine));
        longLine_ = true;
        continueLongLine(part);
    }
    void continueLongLine(std::string_view part) {
        if (part.empty())
            return;
        if (heldCr_)
            write("\r");
        heldCr_ = part.back() == '\r';
        if (heldCr_)
            part.remove_suffix(1);
        write(part);
    }
    void endLongLine(std::string_view lastPart, bool terminated) {
        continueLongLine(lastPart);
        std::string_view eol = terminated ? std::string_view("\n") : lastEol_;
        if (heldCr_)
            eol = "\r\n";
        if (terminated)
            lastEol_ = eol;
        heldCr_ = false;
        longLine_ = false;
        write(";");
        write(eol);
    }
    bool inLongLine() const { return longLine_; }

    void consumed(std::size_t bytes) { consumedBytes_ += std::int64_t(bytes); }

    BatchResult finish() {
        flushOutput();
        if (std::fflush(out_) != 0 || std::ferror(out_))
            result_.writeError = true;
        if (progressShown_)
            clearProgress();
        if (result_.failed > 0)
            report(u"%1 righe su %2 non elaborate"_qs.arg(result_.failed).arg(result_.rows), false);
        flushErrors();
        return result_;
    }

    void setReadError() { result_.readError = true; }

private:
    std::string_view skipBom(std::string_view raw) {
        if (raw.substr(0, kBom.size()) == kBom) {
            write(kBom);
            raw.remove_prefix(kBom.size());
        }
        return raw;
    }

    static bool isHeader(const std::array<std::string_view, kFieldCount> &fields) {
        static constexpr std::array<std::string_view, kFieldCount> names = {
            "cognome", "nome", "data", "sesso", "luogo"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!equalsIgnoringCase(trimmedAscii(fields[i]), names[i]))
                return false;
        }
        return true;
    }

    void fail(const QString &message) {
        ++result_.failed;
        report(message);
    }

    void report(const QString &message, bool withLine = true) {
        QString text = withLine ? u"riga %1, "_qs.arg(lineNumber_) + message : message;
        text += u'\n';
        errBuffer_ += text.toUtf8().toStdString();
        if (errBuffer_.size() > 65536)
            flushErrors();
    }

    void write(std::string_view bytes) {
        outBuffer_.append(bytes);
        if (outBuffer_.size() >= options_.chunk)
            flushOutput();
    }

    void flushOutput() {
        if (!outBuffer_.empty() &&
            std::fwrite(outBuffer_.data(), 1, outBuffer_.size(), out_) != outBuffer_.size())
            result_.writeError = true;
        outBuffer_.clear();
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
        QString text = u"\rquendra-cf: %1 righe"_qs.arg(lineNumber_);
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
        progressShown_ = false;
    }

    std::FILE *out_;
    std::FILE *err_;
    const municipality::MunicipalityList &list_;
    QDate today_;
    BatchOptions options_;
    BatchResult result_;
    std::int64_t lineNumber_ = 0;
    std::int64_t consumedBytes_ = 0;
    std::string_view lastEol_ = "\n";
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
    // A row that does not fit is copied through unread (and reported), so memory stays bounded.
    std::vector<char> buffer(options.chunk + options.maxLine);
    std::size_t start = 0;
    std::size_t filled = 0;
    for (;;) {
        if (start > 0) {
            std::memmove(buffer.data(), buffer.data() + start, filled - start);
            filled -= start;
            start = 0;
        }
        const std::size_t n = std::fread(buffer.data() + filled, 1, buffer.size() - filled, in);
        if (n == 0) {
            if (std::ferror(in))
                batch.setReadError();
            break;
        }
        filled += n;
        const char *data = buffer.data();
        while (start < filled) {
            const auto *newline =
                static_cast<const char *>(std::memchr(data + start, '\n', filled - start));
            if (!newline) {
                const std::string_view rest(data + start, filled - start);
                if (batch.inLongLine()) {
                    batch.continueLongLine(rest);
                    start = filled;
                } else if (rest.size() > options.maxLine) {
                    batch.startLongLine(rest);
                    start = filled;
                }
                break;
            }
            const std::string_view line(data + start, std::size_t(newline - (data + start)));
            if (batch.inLongLine())
                batch.endLongLine(line, true);
            else
                batch.line(line, true);
            batch.consumed(line.size() + 1);
            start += line.size() + 1;
        }
    }
    if (batch.inLongLine())
        batch.endLongLine(std::string_view(buffer.data() + start, filled - start), false);
    else if (start < filled)
        batch.line(std::string_view(buffer.data() + start, filled - start), false);
    return batch.finish();
}

} // namespace cli
