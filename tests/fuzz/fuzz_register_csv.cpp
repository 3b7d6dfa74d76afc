// municipality::sources::splitCsvLine on any line, with either separator.
// Property: an accepted line gives fields of valid UTF-8 without control characters, and the
// fields written back (each in quotes, quotes doubled) read again as the same fields. A refused
// line says why.
#include "register_builder/register_csv.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool clean(const std::string &s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            return false;
    }
    // Valid UTF-8: Qt replaces any broken sequence, so the round trip would change a byte. A
    // letter before it keeps Qt from taking a leading U+FEFF for a byte-order mark.
    const std::string text = 'x' + s;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
               .toUtf8()
               .toStdString() == text;
}

std::string quoted(const std::vector<std::string> &fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += separator;
        line += '"';
        for (const char c : fields[i]) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the separator of the two kinds of source.
    const char separator = (data[0] & 1) ? ',' : ';';
    const std::string_view line(reinterpret_cast<const char *>(data + 1), size - 1);
    std::vector<std::string> fields;
    std::string why;
    if (!municipality::sources::splitCsvLine(line, separator, fields, why)) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (fields.empty())
        std::abort();
    for (const std::string &field : fields)
        if (!clean(field))
            std::abort();
    std::vector<std::string> again;
    if (!municipality::sources::splitCsvLine(quoted(fields, separator), separator, again, why) ||
        again != fields)
        std::abort();
    return 0;
}
