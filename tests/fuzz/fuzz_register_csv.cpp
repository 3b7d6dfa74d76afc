// municipality::parseCsvRow on any line.
// Property: an accepted row has the shapes the reader promises (a name without blanks at its
// ends, valid UTF-8 without control characters; two upper-case letters; a letter and three
// digits; 0 or 1) and its fields joined by ';' give the line back. A refused row says why.
#include "register/register_csv.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool wellFormedName(const std::string &s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ')
        return false;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ';')
            return false;
    }
    // Valid UTF-8: Qt replaces any broken sequence, so the round trip would change a byte.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUtf8().toStdString() ==
           s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    std::string why;
    const std::optional<municipality::CsvRow> row = municipality::parseCsvRow(line, why);
    if (!row) {
        if (why.empty())
            std::abort();
        return 0;
    }
    const auto &[descr, prov, cod, attivo] = *row;
    const bool ok = wellFormedName(descr) && prov.size() == 2 && upper(prov[0]) && upper(prov[1]) &&
                    cod.size() == 4 && upper(cod[0]) && digit(cod[1]) && digit(cod[2]) &&
                    digit(cod[3]) && (attivo == 0 || attivo == 1) &&
                    descr + ';' + prov + ';' + cod + ';' + char('0' + attivo) == line;
    if (!ok)
        std::abort();
    return 0;
}
