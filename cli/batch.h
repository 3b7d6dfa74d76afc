#pragma once

#include "register/municipality_list.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <cstdio>

namespace cli {

struct BatchOptions {
    bool progress = false;       // show a progress line on the error stream
    std::int64_t inputSize = -1; // bytes, when known: the progress line shows a percentage
    // The input is a pipe or a terminal: each row read is answered (written and flushed) before
    // more is awaited, so a program that sends a row and waits gets its code.
    bool answerEachRow = false;
    // Bytes read and written at a time, and the longest row that is read (a longer one is
    // copied through unread); chunk at least 1. Fuzzers make them small to reach long rows.
    std::size_t chunk = std::size_t(1) << 20;
    std::size_t maxLine = std::size_t(1) << 20;
    // Threads that code the rows while this one reads and frames them; negative: one per core.
    // Below 2 the reading thread codes them itself. The output is the same either way.
    int workers = -1;
    // Lines without a quote go to the workers whole, to be framed there; false frames every row
    // on the reading thread, as rows with quotes are. The output is the same either way.
    bool linesToWorkers = true;
};

struct BatchResult {
    std::int64_t rows = 0;    // rows with a person (the header and blank lines not counted)
    std::int64_t failed = 0;  // of those, rows written with an empty code
    std::int64_t notices = 0; // rows written with the agency's code and a notice on err
    bool readError = false;
    bool writeError = false; // the batch stopped at the first failed write
    int errorNumber = 0;     // errno of the failed read or write, when known
    QString unreadable;      // why the input cannot be read at all; nothing more was written
};

// Reads rows "cognome;nome;data;sesso;luogo" from in and writes each to out as it came, with
// its code appended as one more field; a bad row gets an empty code and a line on err naming
// its line number. The text may be UTF-8 (with or without a byte-order mark), UTF-16 with a
// byte-order mark, or Windows-1252; fields may be quoted as Excel quotes them; the separator
// is ";", or a tab or "," when the first row has five fields by it alone. What is added is
// written in the row's encoding, separator and line end, so the file opens as it was. A first
// line of the five columns' titles as a list names them ("cognome", "Data di nascita",
// "Surname"...) is a header and gets "codice"; in another order it stops the batch (unreadable).
// Blank lines are copied as they are. today decides two-digit years and dates in the future, as for
// a single person.
BatchResult runBatch(std::FILE *in, std::FILE *out, std::FILE *err,
                     const municipality::MunicipalityList &list, QDate today,
                     const BatchOptions &options = {});

} // namespace cli
