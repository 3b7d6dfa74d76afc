#pragma once

// The register's sources as records: what the readers give (source_readers.h), the rules make
// a register's content of (register_rules.h) and the writer stores (register_writer.h). The
// sources are the ANPR archive of municipalities (and its supplement, in the same format), the
// revenue agency's spellings and the foreign states. Used by quendra-register-builder at build
// time and for updates.

#include <QString>

#include <string>
#include <string_view>

namespace municipality::sources {

// A source or a result that cannot be used: where ("file" or "file:line") and what is wrong.
struct SourceError {
    QString where;
    QString what;
};

// The date the shipped sources are current to.
inline constexpr char kShippedSourcesDate[] = "2026-08-17";

// The file names of the sources in their folder.
inline const QString kArchiveFile = QStringLiteral("ANPR_archivio_comuni.csv");
inline const QString kSupplementFile = QStringLiteral("anpr_supplemento.csv");
inline const QString kStatesFile = QStringLiteral("stati_esteri.csv");
inline const QString kSpellingsFile = QStringLiteral("grafie_agenzia.csv");

// The end the archive gives a record that is still valid.
inline constexpr std::string_view kOpenEnd = "9999-12-31";

// One record of the archive: a period with the same name, code and province.
struct ArchiveRecord {
    std::string from, to; // ISO dates; `to` is kOpenEnd while still valid
    std::string code;
    std::string name;      // DENOMTRASLITTERATA
    std::string otherName; // ALTRADENOMTRASLITTERATA, often empty
    std::string province;
    std::string updated; // DATAULTIMOAGG, ISO or empty
};

struct Spelling {
    std::string name, province, code;
};

struct ForeignState {
    std::string name, code;
    bool active = true;
    bool principal = false; // the one name of its code that a decoded code shows
};

} // namespace municipality::sources
