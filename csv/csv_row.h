#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv {

// A row's fields as Excel writes them: a field that starts with a double quote runs to its
// closing quote, a doubled quote inside standing for one, separators and line breaks inside it
// being text; what follows the closing quote up to the separator is kept as it stands. Other
// fields are taken literally, quotes included.
struct CsvRow {
    std::vector<std::string_view> fields; // valid until the next split
    bool allQuoted = false;               // every field in quotes: a writer that quotes them all
};

// The first line of some lines of one byte per unit, as splitLine finds it.
struct PlainLine {
    std::string_view raw; // without its line end
    std::string_view eol; // "\n" or "\r\n"
    std::size_t size;     // both together
    bool ascii;           // raw all ASCII
};

class CsvSplitter {
public:
    // mayHaveQuotes false: the caller knows the text has none.
    const CsvRow &split(std::string_view text, char separator, bool mayHaveQuotes = true);
    // The first line of lines, which have no quote and end in "\n", framed and split in one
    // pass (as split does its bytes without the line end); ASCII or UTF-8 text only.
    const CsvRow &splitLine(std::string_view lines, char separator, PlainLine &line);

private:
    void splitPlain(std::string_view text, char separator);

    CsvRow row_;
    std::string unquoted_;
};

// Follows a row's quotes across its lines, unit by unit: a line end inside a quoted field
// belongs to the row. Before the separator is known, any of ";", tab and "," starts a field.
class QuoteTracker {
public:
    void setSeparator(char separator) { separator_ = separator; }
    void reset() { state_ = State::FieldStart; }
    bool insideQuotes() const { return state_ == State::Quoted; }
    void feed(char16_t c) {
        switch (state_) {
        case State::FieldStart:
            state_ = c == u'"' ? State::Quoted : isSeparator(c) ? State::FieldStart : State::Plain;
            break;
        case State::Quoted:
            if (c == u'"')
                state_ = State::QuoteInQuoted;
            break;
        case State::QuoteInQuoted:
            state_ = c == u'"' ? State::Quoted : isSeparator(c) ? State::FieldStart : State::Plain;
            break;
        case State::Plain:
            if (isSeparator(c))
                state_ = State::FieldStart;
            break;
        }
    }

private:
    enum class State { FieldStart, Quoted, QuoteInQuoted, Plain };
    bool isSeparator(char16_t c) const {
        return separator_ ? c == char16_t(separator_) : c == u';' || c == u'\t' || c == u',';
    }
    State state_ = State::FieldStart;
    char separator_ = 0;
};

} // namespace csv
