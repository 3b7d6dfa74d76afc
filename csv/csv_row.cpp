#include "csv/csv_row.h"

#include <bit>
#include <cstdint>
#include <cstring>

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
