#include "csv/csv_row.h"

#include <cstring>

namespace csv {

const CsvRow &CsvSplitter::split(std::string_view text, char separator, bool mayHaveQuotes) {
    row_.fields.clear();
    if (!mayHaveQuotes || !std::memchr(text.data(), '"', text.size())) {
        // The usual row: no quotes, fields from separator to separator.
        row_.allQuoted = false;
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find(separator, from);
            row_.fields.push_back(text.substr(from, end - from));
            if (end == std::string_view::npos)
                return row_;
            from = end + 1;
        }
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
