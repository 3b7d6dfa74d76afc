/*
 * Converts text in the four TextEncoding kinds to UTF-8, and checks bytes for ASCII and for
 * well-formed UTF-8. appendAsUtf8 picks a converter by encoding, and each converter returns false
 * on bytes that are not text. The Windows-1252 converter writes each character through
 * appendCodePoint. The UTF-16 converter writes straight into the output string. appendAscii works
 * the other way: it writes ASCII, such as a line end, as the code units of an encoding.
 */
#include "csv/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace csv {
namespace {

// Windows-1252 0x80-0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 are copied as they are, and 0x80-0x9F are looked up in the table. Bytes
// 0xA0-0xFF are the Latin-1 characters of the same number. On an undefined byte it returns false,
// and the bytes before it stay appended to out.
bool appendWindows1252(std::string_view bytes, std::string &out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            const char16_t u = kWindows1252High[byte - 0x80];
            if (u == 0)
                return false;
            appendCodePoint(u, out);
        } else {
            // The byte value is the code point here: 0xE9 becomes U+00E9, written as C3 A9.
            appendCodePoint(byte, out);
        }
    }
    return true;
}

bool appendUtf16(std::string_view bytes, bool bigEndian, std::string &out) {
    // An odd byte count returns false before anything is appended.
    if (bytes.size() % 2 != 0)
        return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    // Written in place: at most three bytes a unit (four for a pair of two).
    const std::size_t start = out.size();
    // A single unit gives at most three bytes, and a surrogate pair gives four for its two units,
    // so size / 2 * 3 is always enough room. The resize after the loop trims out to what was
    // written.
    out.resize(start + bytes.size() / 2 * 3);
    char *p = out.data() + start;
    bool ok = true;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            // Only a high surrogate (D800-DBFF) with a unit after it takes that unit as its low
            // half. A lone low surrogate, or a high one at the end, gets 0 and fails the range
            // test.
            const char16_t low = u <= 0xDBFF && i + 2 < bytes.size() ? unit(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                // On failure, out keeps the characters converted before the bad unit, and the
                // function returns false.
                ok = false;
                break;
            }
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F
            // 98 80.
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
            // Together with the loop's own step, this skips the low half just used.
            i += 2;
        }
    }
    out.resize(std::size_t(p - out.data()));
    return ok;
}

} // namespace

// The value is not checked, so the caller must pass a scalar value. Example: U+20AC is below
// 0x10000 and takes three bytes, E2 82 AC.
void appendCodePoint(char32_t c, std::string &out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isAscii(std::string_view bytes) {
    return asciiLength(bytes) == bytes.size();
}

std::size_t asciiLength(std::string_view bytes) {
    // Eight bytes at a time: a batch checks every row, nearly all of them plain ASCII.
    std::size_t i = 0;
    // The mask keeps the top bit of all eight bytes. A non-zero result stops the word loop, and
    // the byte loop then finds which byte of that word it was.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    }
    return i;
}

bool isUtf8(std::string_view bytes) {
    // Well-formed UTF-8 as Unicode defines it: no overlong form, no encoded surrogate (ED A0 80),
    // nothing above U+10FFFF. ASCII is skipped eight bytes at a time.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // These are the extra limits on the second byte. After E0 it must be A0 or more, or the
        // form is overlong. After ED it must be at most 9F, or it encodes a surrogate. After F0 it
        // must be at least 90 (overlong), and after F4 at most 8F (above U+10FFFF).
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A continuation byte 80-BF, the overlong leads C0-C1, and F5-FF all fail here as lead
            // bytes.
            return false;
        }
        // A sequence cut off by the end of the bytes also fails here.
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

bool appendAsUtf8(std::string_view bytes, TextEncoding encoding, std::string &out) {
    switch (encoding) {
    case TextEncoding::Utf8:
        if (!isUtf8(bytes))
            return false;
        // The bytes are appended only after the whole check passes, so a false leaves out
        // unchanged.
        out.append(bytes);
        return true;
    case TextEncoding::Windows1252:
        return appendWindows1252(bytes, out);
    case TextEncoding::Utf16LE:
        return appendUtf16(bytes, false, out);
    case TextEncoding::Utf16BE:
        return appendUtf16(bytes, true, out);
    }
    return false;
}

void appendAscii(std::string_view ascii, TextEncoding encoding, std::string &out) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        out.append(ascii);
        return;
    // Little-endian puts the character byte first and then a zero byte: "\r\n" becomes 0D 00 0A
    // 00.
    case TextEncoding::Utf16LE:
        for (const char c : ascii) {
            out += c;
            out += '\0';
        }
        return;
    case TextEncoding::Utf16BE:
        for (const char c : ascii) {
            out += '\0';
            out += c;
        }
        return;
    }
}

} // namespace csv
