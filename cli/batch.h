#pragma once

#include "register/municipality_list.h"

#include <QDate>

#include <cstdint>
#include <cstdio>

namespace cli {

struct BatchOptions {
    bool progress = false;       // show a progress line on the error stream
    std::int64_t inputSize = -1; // bytes, when known: the progress line shows a percentage
    // Bytes read and written at a time, and the longest row that is read (a longer one is
    // copied through unread); chunk at least 1. Fuzzers make them small to reach long rows.
    std::size_t chunk = std::size_t(1) << 20;
    std::size_t maxLine = std::size_t(1) << 20;
};

struct BatchResult {
    std::int64_t rows = 0;   // rows with a person (the header and blank lines not counted)
    std::int64_t failed = 0; // of those, rows written with an empty code
    bool readError = false;
    bool writeError = false;
};

// Reads rows "cognome;nome;data;sesso;luogo" (UTF-8, with or without a byte-order mark, LF or
// CRLF) from in and writes each to out as it came, with ";" and its code appended; a bad row
// gets an empty code and a line on err naming its line number and field. A first line of the
// five column names is a header and gets ";codice". Blank lines are copied as they are. Each
// line keeps its own line end; the byte-order mark is written back when the input had one.
// today decides two-digit years and dates in the future, as for a single person.
BatchResult runBatch(std::FILE *in, std::FILE *out, std::FILE *err,
                     const municipality::MunicipalityList &list, QDate today,
                     const BatchOptions &options = {});

} // namespace cli
