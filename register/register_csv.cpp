/*
 * Turns one line of the register's CSV source into a CsvRow, or refuses it with an Italian reason
 * in why. parseCsvRow first splits the line on ';' into exactly four views. It then checks the
 * whole line's encoding and bytes, then each field in column order. It stops at the first fault.
 */
#include "register/register_csv.h"

#include <array>

namespace municipality {
namespace {

bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view s) {
    // Each pass reads one encoded character: the lead byte gives how many continuation bytes
    // follow, the smallest code point that length may carry, and its own payload bits. For C3 A9,
    // cp goes from 3 to (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and is accepted; C0 80
    // gives 0, below 0x80, and is refused.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1, min = 0x80, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, min = 0x800, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last continuation byte, so a sequence cut off by the end
        // of the text is refused before any read past it.
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

bool hasControl(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<CsvRow> parseCsvRow(std::string_view line, std::string &why) {
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        // For a;b;c;d;e the fourth pass stores d, and the fifth finds count already at 4 and
        // refuses the line before storing. An empty line yields one empty field and is refused as
        // missing fields.
        const std::size_t end = line.find(';', start);
        if (count == fields.size()) {
            why = "troppi campi (ne servono 4, separati da ';')";
            return std::nullopt;
        }
        fields[count++] = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (count != fields.size()) {
        why = "campi mancanti (ne servono 4, separati da ';')";
        return std::nullopt;
    }
    const auto [descr, prov, cod, attivo] = fields;

    // Splitting before this check still holds, because ';' is one ASCII byte and never occurs
    // inside a multi-byte UTF-8 sequence.
    if (!isValidUtf8(line) || hasControl(line)) {
        why = "testo non UTF-8 o con caratteri di controllo";
        return std::nullopt;
    }
    if (descr.empty() || descr.front() == ' ' || descr.back() == ' ') {
        why = "COMU_DESCR vuoto o con spazi ai lati";
        return std::nullopt;
    }
    if (prov.size() != 2 || !isUpperAscii(prov[0]) || !isUpperAscii(prov[1])) {
        why = "COMU_PROV deve essere di due lettere maiuscole";
        return std::nullopt;
    }
    if (cod.size() != 4 || !isUpperAscii(cod[0]) || !isDigit(cod[1]) || !isDigit(cod[2]) ||
        !isDigit(cod[3])) {
        why = "COMU_COD deve essere una lettera maiuscola e tre cifre";
        return std::nullopt;
    }
    if (attivo != "0" && attivo != "1") {
        why = "COMU_ATTIVO deve essere 0 o 1";
        return std::nullopt;
    }
    // Only "0" and "1" reach this line, so attivo maps straight to the stored 0 or 1.
    return CsvRow{std::string(descr), std::string(prov), std::string(cod), attivo == "1" ? 1 : 0};
}

} // namespace municipality
