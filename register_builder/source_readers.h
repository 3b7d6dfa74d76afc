#pragma once

// Reading the register's sources into records, each file checked line by line.

#include "register_builder/register_sources.h"

#include <QDate>
#include <QString>

#include <vector>

namespace municipality::sources {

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
std::vector<EverydayName> readEverydayNames(const QString &path);
std::vector<StateIso> readStatesIso(const QString &path);
// iso-codes' JSON of ISO 3166-1 and, when germanMo is not empty, its German message catalogue
// (a GNU .mo file): the names of every alpha-3 code. A file that is not what it should be is
// refused like any other source.
IsoNames readIsoCodes(const QString &json, const QString &germanMo);

} // namespace municipality::sources
