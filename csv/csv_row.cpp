#include "csv/csv_row.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace csv {

// Eight bytes at a time: a batch splits every row, and a row's fields are short.
void CsvSplitter::splitPlain(std::string_view text, char separator) {
    const char *const begin = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0, i = 0;
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(separator);
    // The bytes' order in a word is the memory's on a little-endian machine only.
    for (; std::endian::native == std::endian::little && i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin + i, 8);
        const std::uint64_t x = word ^ pattern;
        // The high bit of each byte that is the separator (the lowest one exact, and a borrow
        // only ever marks a byte above a true one; each found one is checked).
        std::uint64_t found = (x - ones) & ~x & highs;
        while (found) {
            const std::size_t at = i + std::size_t(std::countr_zero(found) / 8);
            found &= found - 1;
            if (begin[at] != separator)
                continue;
            row_.fields.emplace_back(begin + from, at - from);
            from = at + 1;
        }
    }
    for (; i < size; ++i) {
        if (begin[i] == separator) {
            row_.fields.emplace_back(begin + from, i - from);
            from = i + 1;
        }
    }
    row_.fields.emplace_back(begin + from, size - from);
}

const CsvRow &CsvSplitter::splitLine(std::string_view lines, char separator, PlainLine &line) {
    row_.fields.clear();
    row_.allQuoted = false;
    const char *const begin = lines.data();
    const std::size_t size = lines.size();
    std::size_t from = 0, i = 0, end = std::string_view::npos;
    std::uint64_t seen = 0; // the line's bytes ORed together
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t separators = ones * static_cast<unsigned char>(separator);
    const std::uint64_t lineFeeds = ones * std::uint64_t('\n');
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has it (every x86-64 does).
    const __m128i separators16 = _mm_set1_epi8(separator), lineFeeds16 = _mm_set1_epi8('\n');
    unsigned highBits = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin + i));
        auto found = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, separators16), _mm_cmpeq_epi8(bytes, lineFeeds16))));
        auto high = unsigned(_mm_movemask_epi8(bytes));
        while (found) {
            const int byte = std::countr_zero(found);
            found &= found - 1;
            const std::size_t at = i + std::size_t(byte);
            if (begin[at] == '\n') {
                end = at;
                high &= (2u << byte) - 1; // the bytes after the line's end are the next line's
                break;
            }
            row_.fields.emplace_back(begin + from, at - from);
            from = at + 1;
        }
        highBits |= high;
        if (end != std::string_view::npos)
            break;
    }
    if (highBits)
        seen |= highs;
#endif
    for (; end == std::string_view::npos && std::endian::native == std::endian::little &&
           i + 8 <= size;
         i += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin + i, 8);
        const std::uint64_t s = word ^ separators, l = word ^ lineFeeds;
        // As in splitPlain: every separator and line feed marked, and maybe a byte above one.
        std::uint64_t found = (((s - ones) & ~s) | ((l - ones) & ~l)) & highs;
        while (found) {
            const int byte = std::countr_zero(found) / 8;
            found &= found - 1;
            const std::size_t at = i + std::size_t(byte);
            if (begin[at] == separator) {
                row_.fields.emplace_back(begin + from, at - from);
                from = at + 1;
            } else if (begin[at] == '\n') {
                end = at;
                if (byte < 7) // the bytes after the line's end are the next line's
                    word &= (std::uint64_t(1) << (8 * (byte + 1))) - 1;
                break;
            }
        }
        seen |= word;
    }
    for (; end == std::string_view::npos && i < size; ++i) {
        seen |= static_cast<unsigned char>(begin[i]);
        if (begin[i] == separator) {
            row_.fields.emplace_back(begin + from, i - from);
            from = i + 1;
        } else if (begin[i] == '\n') {
            end = i;
        }
    }
    if (end == std::string_view::npos)
        end = size; // not a line end after all: the whole is the line
    std::size_t rawEnd = end;
    if (rawEnd > from && begin[rawEnd - 1] == '\r')
        --rawEnd;
    row_.fields.emplace_back(begin + from, rawEnd - from);
    line.raw = lines.substr(0, rawEnd);
    line.size = std::min(end + 1, size);
    line.eol = lines.substr(rawEnd, line.size - rawEnd);
    line.ascii = !(seen & highs);
    return row_;
}

const CsvRow &CsvSplitter::split(std::string_view text, char separator, bool mayHaveQuotes) {
    row_.fields.clear();
    if (!mayHaveQuotes || !std::memchr(text.data(), '"', text.size())) {
        // The usual row: no quotes, fields from separator to separator.
        row_.allQuoted = false;
        splitPlain(text, separator);
        return row_;
    }
    row_.allQuoted = true;
    // Unquoted text is never longer than the row: reserving it keeps the views valid.
    unquoted_.clear();
    unquoted_.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        if (i < text.size() && text[i] == '"') {
            const std::size_t begin = unquoted_.size();
            bool closed = false;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        unquoted_ += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                unquoted_ += text[i++];
            }
            row_.allQuoted = row_.allQuoted && closed;
            // Text after the closing quote stays, as Excel reads it.
            const std::size_t end = text.find(separator, i);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            unquoted_.append(text.substr(i, stop - i));
            row_.allQuoted = row_.allQuoted && stop == i;
            row_.fields.push_back(std::string_view(unquoted_).substr(begin));
            i = stop;
        } else {
            const std::size_t end = text.find(separator, i);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            row_.fields.push_back(text.substr(i, stop - i));
            row_.allQuoted = false;
            i = stop;
        }
        if (i >= text.size())
            break;
        ++i; // the separator
        if (i == text.size()) {
            row_.fields.push_back({});
            row_.allQuoted = false;
            break;
        }
    }
    return row_;
}

} // namespace csv
