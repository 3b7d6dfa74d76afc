// quendra-cf --batch on any bytes.
// Property: unless the input is refused whole (nothing written then), every line comes out once,
// in order, as it came (line end aside), in the input's encoding and after its byte-order mark;
// what a line may gain at its end is one field: a separator (";", tab or ","), then nothing, a
// 16-character code or "codice" (first line only), bare or in quotes. Lines with a code are the
// rows that were coded; every row gained a field. The first byte picks small read and row
// sizes, so that rows longer than a read and rows copied through unread occur.
// Coded by two workers or by the reading thread alone, and with every row framed by the reading
// thread, the output, the error lines and the counts are the same.
// The framing on its own: the row reader's rows, each with its line end, give the input back
// after its byte-order mark (a last line without one gains one), numbered from 1 upwards.
#include "cli/batch.h"
#include "csv/row_reader.h"
#include "fixture_register.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const municipality::MunicipalityList &smallRegister() {
    static const municipality::MunicipalityList list = testing::fixtureList();
    return list;
}

using Units = std::u16string;

// The text as code units: bytes, or UTF-16 units after their byte-order mark.
Units units(std::string_view bytes, int width, bool bigEndian) {
    Units result;
    if (width == 1) {
        for (const char c : bytes)
            result += char16_t(static_cast<unsigned char>(c));
        return result;
    }
    for (std::size_t i = 0; i + 2 <= bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        result += bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    return result;
}

// Lines without their "\n"; a last line without one counts when it is not empty.
std::vector<std::u16string_view> lines(std::u16string_view text) {
    std::vector<std::u16string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        result.push_back(text.substr(0, end));
        if (end == std::u16string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return result;
}

std::u16string_view withoutCr(std::u16string_view line) {
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    return line;
}

bool isCode(std::u16string_view s) {
    if (s.size() != 16)
        return false;
    for (const char16_t c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

enum class Added { Nothing, Empty, Code, Header, Invalid };

Added classify(std::u16string_view added) {
    if (added.empty())
        return Added::Nothing;
    if (added[0] != u';' && added[0] != u'\t' && added[0] != u',')
        return Added::Invalid;
    added.remove_prefix(1);
    if (added.size() >= 2 && added.front() == u'"' && added.back() == u'"')
        added = added.substr(1, added.size() - 2);
    if (added.empty())
        return Added::Empty;
    if (added == u"codice")
        return Added::Header;
    return isCode(added) ? Added::Code : Added::Invalid;
}

// Collects what the reader hands on, as a writer that copies each row would write it.
class Framing : public csv::RowSink {
public:
    std::string text;
    std::int64_t lastNumber = 0;
    bool ordered = true;

    void row(const csv::RawRow &row) override {
        number(row.number);
        text.append(row.bytes);
        text.append(row.eol);
    }
    void longRowStart(const csv::RawRow &row) override { number(row.number); }
    void longRowPart(std::string_view bytes) override { text.append(bytes); }
    void longRowEnd(std::string_view eol) override { text.append(eol); }
    void caughtUp() override {}
    bool stopped() const override { return false; }

private:
    void number(std::int64_t n) {
        ordered = ordered && n > lastNumber && (lastNumber > 0 || n == 1);
        lastNumber = n;
    }
};

bool framesRows(std::string_view input, std::size_t chunk, std::size_t maxLine) {
    std::string_view rest = input;
    csv::RowReader reader(
        [&rest](char *buffer, std::size_t size) {
            const std::size_t n = std::min(size, rest.size());
            std::memcpy(buffer, rest.data(), n);
            rest.remove_prefix(n);
            return std::ptrdiff_t(n);
        },
        chunk, maxLine);
    Framing framing;
    reader.readAll(framing);
    const std::string whole = std::string(reader.byteOrderMark()) + framing.text;
    return framing.ordered && whole.compare(0, input.size(), input) == 0 &&
           whole.size() - input.size() <= 2 * reader.unit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    cli::BatchOptions options;
    options.chunk = 1 + (data[0] & 0x0f) * 8;
    options.maxLine = 1 + (data[0] >> 4) * 16;
    ++data, --size;
    if (!framesRows({reinterpret_cast<const char *>(data), size}, options.chunk, options.maxLine))
        std::abort();
    struct Run {
        cli::BatchResult result;
        std::string out, err;
    };
    const auto run = [&](int workers, bool linesToWorkers = true) {
        options.workers = workers;
        options.linesToWorkers = linesToWorkers;
        std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
        char *outText = nullptr, *errText = nullptr;
        std::size_t outSize = 0, errSize = 0;
        std::FILE *out = open_memstream(&outText, &outSize);
        std::FILE *err = open_memstream(&errText, &errSize);
        if (!in || !out || !err)
            std::abort();
        Run r;
        r.result = cli::runBatch(in, out, err, smallRegister(), QDate(2026, 12, 12), options);
        std::fclose(in);
        std::fclose(out);
        std::fclose(err);
        r.out.assign(outText, outSize);
        r.err.assign(errText, errSize);
        std::free(outText);
        std::free(errText);
        return r;
    };
    const Run alone = run(0);
    const Run twoWorkers = run(2);
    const Run rowByRow = run(0, false);
    const cli::BatchResult &result = twoWorkers.result;
    for (const Run *other : {&alone, &rowByRow}) {
        if (twoWorkers.out != other->out || twoWorkers.err != other->err ||
            result.rows != other->result.rows || result.failed != other->result.failed ||
            result.notices != other->result.notices ||
            result.unreadable != other->result.unreadable)
            std::abort();
    }
    const std::size_t errSize = twoWorkers.err.size();

    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string_view output = twoWorkers.out;
    bool ok = !result.readError && !result.writeError && result.failed <= result.rows;
    if (!result.unreadable.isEmpty()) {
        ok = ok && output.empty() && result.rows == 0;
    } else {
        // A refused row and the agency's code each say so on err, and nothing else does.
        ok = ok && (result.failed + result.notices > 0) == (errSize > 0);
        std::size_t bom = 0;
        int width = 1;
        bool bigEndian = false;
        if (input.substr(0, 3) == "\xEF\xBB\xBF") {
            bom = 3;
        } else if (input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF") {
            bom = 2, width = 2, bigEndian = input[0] == '\xFE';
        }
        // Half a UTF-16 unit at the end is copied as it is, and the units after it shift.
        const bool checkLines = width == 1 || (size - bom) % 2 == 0;
        ok = ok && output.substr(0, bom) == input.substr(0, bom);
        if (ok && checkLines) {
            const Units before = units(input.substr(bom), width, bigEndian);
            const Units after = units(output.substr(bom), width, bigEndian);
            const std::vector<std::u16string_view> inLines = lines(before);
            const std::vector<std::u16string_view> outLines = lines(after);
            ok = inLines.size() == outLines.size();
            std::int64_t added = 0, coded = 0;
            for (std::size_t i = 0; ok && i < inLines.size(); ++i) {
                const std::u16string_view line = withoutCr(inLines[i]);
                const std::u16string_view written = withoutCr(outLines[i]);
                ok = written.substr(0, line.size()) == line;
                const Added kind = classify(written.substr(std::min(line.size(), written.size())));
                ok = ok && kind != Added::Invalid && (kind != Added::Header || i == 0);
                added += kind != Added::Nothing;
                coded += kind == Added::Code;
            }
            ok = ok && coded == result.rows - result.failed && added >= result.rows;
        }
    }
    if (!ok)
        std::abort();
    return 0;
}
