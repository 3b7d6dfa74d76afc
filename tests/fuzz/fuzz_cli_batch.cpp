// quendra-cf --batch on any text.
// Property: every line comes out once, in order, as it came (line end aside), followed by ";"
// and either nothing or a 16-character code; a first line of column names gets ";codice"; blank
// lines stay as they are (unless longer than a row may be); the counts agree with what was
// written. The first byte picks small read and row sizes, so that rows longer than a read and
// rows copied through unread occur.
#include "cli/batch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

const municipality::MunicipalityList &smallRegister() {
    static const municipality::MunicipalityList list({
        {u"ROMA"_qs, u"RM"_qs, u"H501"_qs, true},
        {u"FORLI'"_qs, u"FC"_qs, u"D704"_qs, true},
        {u"CASTRO (BG)"_qs, u"BG"_qs, u"C337"_qs, true},
        {u"CASTRO (LE)"_qs, u"LE"_qs, u"M261"_qs, true},
    });
    return list;
}

// Lines without their "\n"; a last line without one counts when it is not empty.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return result;
}

std::string_view withoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool isCode(std::string_view s) {
    if (s.size() != 16)
        return false;
    for (const char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    cli::BatchOptions options;
    options.chunk = 1 + (data[0] & 0x0f) * 8;
    options.maxLine = 1 + (data[0] >> 4) * 16;
    ++data, --size;
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *out = open_memstream(&outText, &outSize);
    std::FILE *err = open_memstream(&errText, &errSize);
    if (!in || !out || !err)
        std::abort();
    const cli::BatchResult result =
        cli::runBatch(in, out, err, smallRegister(), QDate(2026, 12, 12), options);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);

    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string_view> inLines = lines(input);
    const std::vector<std::string_view> outLines = lines({outText, outSize});
    bool ok = !result.readError && !result.writeError && inLines.size() == outLines.size() &&
              (result.failed > 0) == (errSize > 0) && result.failed <= result.rows;
    std::int64_t rows = 0, coded = 0;
    for (std::size_t i = 0; ok && i < inLines.size(); ++i) {
        const std::string_view before = withoutCr(inLines[i]);
        const std::string_view after = withoutCr(outLines[i]);
        ok = after.substr(0, before.size()) == before;
        if (!ok)
            break;
        std::string_view content = before;
        if (i == 0 && content.substr(0, 3) == "\xEF\xBB\xBF")
            content.remove_prefix(3);
        const std::string_view added = after.substr(before.size());
        // A line longer than a row may be is copied through unread, as a row without a code.
        const bool mayBeCopiedThrough = inLines[i].size() > options.maxLine; // "\r" counts
        if (blank(content) && !(mayBeCopiedThrough && added == ";")) {
            ok = added.empty();
        } else if (i == 0 && added == ";codice") {
            // the header: counted as no row
        } else {
            ++rows;
            ok = added == ";" || (added.size() == 17 && added[0] == ';' && isCode(added.substr(1)));
            coded += added.size() == 17;
        }
    }
    ok = ok && rows == result.rows && coded == result.rows - result.failed;
    std::free(outText);
    std::free(errText);
    if (!ok)
        std::abort();
    return 0;
}
