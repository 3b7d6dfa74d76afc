#pragma once

// The register's sources and the rules that make "Comuni.mdb" of them: the ANPR archive of
// municipalities (and its supplement, in the same format), the revenue agency's spellings and the
// foreign states. Used by quendra-register-builder at build time and for updates.

#include <QDate>
#include <QString>

#include <string>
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

// One record of the archive: a period with the same name, code and province.
struct ArchiveRecord {
    std::string from, to; // ISO dates; `to` is 9999-12-31 while still valid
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

// Bounds no true source reaches: its size, a name's length, the first date of a record.
inline constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;
inline constexpr int kMaxNameLength = 100;
inline constexpr char kFirstDate[] = "1861-01-01";

// Each reader throws SourceError naming the file and line of the first thing wrong. Records
// with the code ND (no cadastral code) are left out. A file of a header alone gives nothing.
// The archive's dates must lie between kFirstDate and latest, its names be written as the
// archive writes them (upper case, no parentheses or control characters, at most
// kMaxNameLength characters).
std::vector<ArchiveRecord> readArchive(const QString &path,
                                       QDate latest = QDate::currentDate().addYears(1));
std::vector<Spelling> readSpellings(const QString &path);
std::vector<ForeignState> readStates(const QString &path);

// The register's content: the rows of Comuni in their order, the rows of Validita, the date of
// Registro.
struct Row {
    std::string name, province, code;
    bool active = false;
    bool secondLanguage = false;
    bool principal = false; // a foreign state's name that its code shows
};
struct Interval {
    std::string code, from, to; // `to` empty while still valid
};
// The name a code had in one period, for reading a code back: as the archive gives it, without
// homonym labels.
struct DatedName {
    std::string code, name, otherName, province, from, to; // `to` empty while still valid
};
struct Content {
    std::vector<Row> rows;
    std::vector<Interval> validity;
    std::string updatedTo;
    std::vector<DatedName> names; // Denominazioni, by code and date
};

// Applies the rules: names and their provinces, validity intervals, homonym labels, order; and
// the names of each code through time.
Content makeContent(std::vector<ArchiveRecord> archive,
                    const std::vector<ArchiveRecord> &supplement,
                    const std::vector<Spelling> &spellings,
                    const std::vector<ForeignState> &states);

// Writes the content as a new SQLite register at path (which must not hold anything yet).
void writeDatabase(const Content &content, const QString &path);

} // namespace municipality::sources
