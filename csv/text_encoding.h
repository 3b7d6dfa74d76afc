#pragma once

#include <string>
#include <string_view>

namespace csv {

// The encodings of the lists an office has: Excel's "CSV" (Windows-1252), "CSV UTF-8" (UTF-8
// with a byte-order mark), "Testo Unicode" (UTF-16 LE), and what other programs write.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

bool isAscii(std::string_view bytes);

// The length of the bytes' ASCII start: where the first byte above 0x7F is, or their size.
std::size_t asciiLength(std::string_view bytes);

// Well-formed UTF-8: no stray or missing continuation bytes, overlong forms or surrogates.
bool isUtf8(std::string_view bytes);

// Appends the text as UTF-8; false when the bytes are not text in that encoding (a byte
// Windows-1252 leaves undefined, a lone surrogate, half a UTF-16 unit).
bool appendAsUtf8(std::string_view bytes, TextEncoding encoding, std::string &out);

// Appends one character, a Unicode scalar value, as UTF-8.
void appendCodePoint(char32_t c, std::string &out);

// Appends ASCII text written in the encoding.
void appendAscii(std::string_view ascii, TextEncoding encoding, std::string &out);

} // namespace csv
