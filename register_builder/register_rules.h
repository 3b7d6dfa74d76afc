#pragma once

// The rules that make a register's content of the sources' records. makeContent applies the
// steps below in their order; each step stands alone, so that a test can hold one rule to its
// cases.

#include "register_builder/register_sources.h"

#include <QString>

#include <string>
#include <vector>

namespace municipality::sources {

// The register's content: the rows of Comuni in their order, the rows of Validita, the date of
// Registro, the rows of Denominazioni.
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
// A name a code is also reached by, in a language ("it", "en", "de"): never one of the
// register's own names, never one that names two codes.
struct OtherName {
    std::string code, name, language;
};
struct Content {
    std::vector<Row> rows;
    std::vector<OtherName> otherNames; // AltriNomi
    std::vector<Interval> validity;
    std::string updatedTo;
    std::vector<DatedName> names; // Denominazioni, by code and date
};

// The date the register is current to: the archive's latest update, and never before the
// shipped sources' date.
std::string currentTo(const std::vector<ArchiveRecord> &archive);

// Merge the supplement: a supplement record with the code and start of an archive record
// replaces it, unless the archive's was updated later (a newer archive keeps its own version);
// any other supplement record is added at the end.
std::vector<ArchiveRecord> mergeSupplement(std::vector<ArchiveRecord> archive,
                                           const std::vector<ArchiveRecord> &supplement);

// Dated names: every record's names and province in its period, by code and start.
std::vector<DatedName> datedNames(const std::vector<ArchiveRecord> &records);

// Name pairs: each (name, code) once, in the order first met, with the province and state of
// its latest record; a second-language name only where it is no Italian name of the same code.
// Then the agency's spellings (current) and the foreign states (province EE), where they bring
// a pair not yet there.
std::vector<Row> namePairs(const std::vector<ArchiveRecord> &records,
                           const std::vector<Spelling> &spellings,
                           const std::vector<ForeignState> &states);

// Periods: the records of each code merged where they touch (the next starts at most one day
// after the previous ends) or overlap; by code, then start. A code without records (a foreign
// state) has none: its validity is unknown.
std::vector<Interval> periods(const std::vector<ArchiveRecord> &records);

// Homonym labels: a name shared by different codes gets " (PROV)", or " (PROV CODE)" where two
// codes of one name and province met in time; the one current row keeps the plain name where it
// is the name's only current row, and codes of one name and province that never met in time
// keep the plain name, since the birth date picks one.
std::vector<Row> labelHomonyms(std::vector<Row> rows, const std::vector<Interval> &validity);

// The rows' order: by name, current rows first, then by code.
void sortRows(std::vector<Row> &rows);

// All of the above: the register's content of its sources.
Content makeContent(std::vector<ArchiveRecord> archive,
                    const std::vector<ArchiveRecord> &supplement,
                    const std::vector<Spelling> &spellings,
                    const std::vector<ForeignState> &states);

// The other names of the content's codes: the everyday ones, and the states' names in English
// and German (ISTAT's and iso-codes'). A name with a bracket, comma or semicolon (iso-codes'
// "Korea, Republic of"), one that is already a name of the register, one that would name two
// codes, and one of a code the register does not have (an update's archive without it) are left
// out.
void addOtherNames(Content &content, const std::vector<EverydayName> &everyday,
                   const std::vector<StateIso> &states, const IsoNames &iso);

} // namespace municipality::sources
