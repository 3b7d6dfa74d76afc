/*
 * Splits one source line into fields. The whole line is first checked to be strict UTF-8 with no
 * control bytes; after that, it is walked byte by byte, reading quoted fields up to their closing
 * quote and unquoted fields up to the next separator. On failure it returns false and sets a
 * reason text.
 */
#include "register_builder/register_csv.h"

#include <algorithm>

namespace municipality::sources {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        // ASCII bytes are taken alone; a lead byte decides how many continuation bytes follow and
        // the smallest code point that length may encode.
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
            // A stray continuation byte (`10xxxxxx`) or a byte from `F8` up cannot start a
            // character.
            return false;
        }
        // The last continuation byte sits at `i + extra`, so that index must still lie inside the
        // text.
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // `min` rejects overlong forms: `C0 80` decodes to 0, which is below `0x80`.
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

bool splitCsvLine(std::string_view line, char separator, std::vector<std::string> &fields,
                  std::string &why) {
    fields.clear();
    // Validating the whole line up front lets the parsing below treat it as plain bytes.
    if (!isValidUtf8(line) || hasControl(line)) {
        why = "testo non UTF-8 o con caratteri di controllo";
        return false;
    }
    std::size_t i = 0;
    while (true) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) {
                    why = "virgolette non chiuse";
                    return false;
                }
                if (line[i] == '"') {
                    // Inside quotes, `""` is one literal quote; a single quote closes the field.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // After the closing quote, only a separator or the end of the line may follow.
            if (i < line.size() && line[i] != separator) {
                why = "testo dopo le virgolette di chiusura";
                return false;
            }
        } else {
            // `find` returns `npos` when no separator is left, and `min` turns that into the end
            // of the line.
            const std::size_t end = std::min(line.find(separator, i), line.size());
            field.assign(line.substr(i, end - i));
            if (field.find('"') != std::string::npos) {
                why = "virgolette dentro un campo senza virgolette";
                return false;
            }
            i = end;
        }
        fields.push_back(std::move(field));
        // A trailing separator gives one more empty field: `a,` yields `"a"` and `""`, and an
        // empty line yields a single empty field.
        if (i >= line.size())
            return true;
        ++i; // the separator
    }
}

} // namespace municipality::sources
