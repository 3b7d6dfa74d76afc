#pragma once

// The register's sources as records: what the readers give (source_readers.h), the rules make
// a register's content of (register_rules.h) and the writer stores (register_writer.h). The
// sources are the ANPR archive of municipalities (and its supplement, in the same format), the
// revenue agency's spellings and the foreign states. Used by quendra-register-builder at build
// time and for updates.

#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
inline const QString kEverydayNamesFile = QStringLiteral("nomi_in_uso.csv");
inline const QString kStatesIsoFile = QStringLiteral("stati_iso.csv");
// Debian's iso-codes: the ISO 3166-1 names, and their German translation; a copy among the
// sources, else the system's.
inline const QString kIsoCodesFile = QStringLiteral("iso_3166-1.json");
inline const QString kIsoCodesGermanFile = QStringLiteral("iso_3166-1.de.mo");
inline const QString kSystemIsoCodes = QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json");
inline const QString kSystemIsoCodesGerman =
    QStringLiteral("/usr/share/locale/de/LC_MESSAGES/iso_3166-1.mo");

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

// A name people use for a place besides its official ones ("REGGIO EMILIA" for REGGIO
// NELL'EMILIA, "USA").
struct EverydayName {
    std::string name, code;
};

// A foreign state's ISO 3166-1 alpha-3 code and ISTAT's English name.
struct StateIso {
    std::string code, iso3, english;
};

// A state's names by its alpha-3 code, in English ("en") and German ("de"), as iso-codes gives
// them: the short name, the official and the common one, where there are.
struct IsoName {
    QString name, language;
};
using IsoNames = std::map<QString, std::vector<IsoName>>;

} // namespace municipality::sources
