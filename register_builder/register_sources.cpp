/*
 * Reads the municipality sources and turns them into the register's SQLite file. readLines reads a
 * file with a size bound and keeps each non-blank line with its real number. readArchive and
 * readSmallList split those lines, check every field and stop at the first fault with a
 * SourceError that names the file and line. makeContent merges the supplement into the archive and
 * derives the dated names, the name rows, the merged validity periods and the homonym labels, then
 * sorts the rows. writeDatabase runs checkContent before it creates the file, then writes every
 * table in one transaction.
 */
#include "register_builder/register_sources.h"

#include "register/municipality_store.h"
#include "register/register_values.h"
#include "register/sqlite_statement.h"
#include "register_builder/register_csv.h"

#include "app/file_path.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_map>

namespace municipality::sources {
namespace {

// The end date the archive gives a record that is still valid. Content stores it as an empty
// string, the database as NULL, and the plausibility check skips it because it lies past any
// latest date.
constexpr std::string_view kOpenEnd = "9999-12-31";

// Every source fault ends here. Marking it [[noreturn]] lets the validation lambdas and the checks
// below call it without writing a return path after it.
[[noreturn]] void fail(const QString &where, const QString &what) {
    throw SourceError{where, what};
}

// The place a message names, the path and the line joined by a colon, as in "archive.csv:12".
QString at(const QString &path, long line) {
    return path + u':' + QString::number(line);
}

// A value as the message shows it: quoted, and cut when it is long.
QString shown(const std::string &value) {
    // A 50-character value shows as its first 40 characters and "...", inside guillemets. The
    // count is in QString units, not bytes.
    QString text = QString::fromStdString(value);
    if (text.size() > 40)
        text = text.left(40) + u"..."_qs;
    return u"\u00AB"_qs + text + u"\u00BB"_qs;
}

// Only ASCII capitals pass, so a province written with an accented or lower-case letter is
// refused.
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isCode(const std::string &s) {
    return isCadastralCode(QString::fromStdString(s));
}

bool isProvince(const std::string &s) {
    return s.size() == 2 && isUpper(s[0]) && isUpper(s[1]);
}

bool isIsoDate(const std::string &s) {
    return readIsoDate(QString::fromStdString(s)).has_value();
}

// The Julian day number turns consecutive dates into consecutive integers, so 2005-06-30 and
// 2005-07-01 come out one apart and the merge below can test whether two periods touch. The date
// strings are ASCII, so reading them as Latin-1 loses nothing.
qint64 dayNumber(const std::string &iso) {
    return QDate::fromString(QString::fromLatin1(iso.data(), qsizetype(iso.size())), Qt::ISODate)
        .toJulianDay();
}

// Inner spaces are allowed. Only an empty name or a space at either end is refused.
bool isWellFormedName(const std::string &s) {
    return !s.empty() && s.front() != ' ' && s.back() != ' ';
}

// The lines of a source, line ends and a leading byte-order mark removed; blank lines are left
// out but keep their numbers. Read with a bound: a device or a file far larger than any archive
// is refused before it fills the memory.
std::vector<std::pair<long, std::string>> readLines(const QString &path) {
    // Both lambdas throw through fail and never return, so the code after each call only runs when
    // the check passed.
    const auto unreadable = [&](int error) {
        fail(path, QCoreApplication::translate("message", "impossibile leggere il file (%1)")
                       .arg(QString::fromLocal8Bit(std::strerror(error))));
    };
    const auto tooLarge = [&] {
        fail(path, QCoreApplication::translate("message",
                                               "file di oltre %1 MB: non è un archivio dei comuni")
                       .arg(kMaxSourceBytes / (1024 * 1024)));
    };
    // A directory or an oversized regular file is refused from its status alone, before any byte
    // is read. A device's size is not known here, so only the bound inside the read loop stops it.
    const files::Status status = files::status(path);
    if (status.kind == files::Kind::Directory)
        unreadable(EISDIR);
    if (status.kind == files::Kind::File && status.size > kMaxSourceBytes)
        tooLarge();
    // The name's own bytes: a folder whose name is not UTF-8 still holds the sources.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(files::openForReading(path),
                                                                &std::fclose);
    if (!file)
        unreadable(errno);
    QByteArray bytes;
    // The file is read in 1 MiB chunks.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        // fread returns 0 both at the end of the file and on an error, so the loop stops either
        // way and ferror below tells the two apart.
        const std::size_t n = std::fread(chunk.data(), 1, std::size_t(chunk.size()), file.get());
        if (n == 0)
            break;
        bytes.append(chunk.constData(), qsizetype(n));
        // The bound is checked after each chunk, so memory stays within one chunk of
        // kMaxSourceBytes before the file is refused.
        if (bytes.size() > kMaxSourceBytes)
            tooLarge();
    }
    if (std::ferror(file.get()))
        unreadable(errno);
    std::vector<std::pair<long, std::string>> lines;
    long number = 0;
    qsizetype start = 0;
    // A last line with no '\n' is still taken. A file that ends in '\n' adds no empty line,
    // because start then equals the size.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        std::string line(bytes.constData() + start, std::size_t(end - start));
        start = end + 1;
        ++number;
        // Lines that end in CRLF lose the '\r', so the fields and the header compare the same
        // either way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A byte-order mark is only stripped from the first line. Anywhere else it stays in the
        // text.
        if (number == 1 && line.starts_with(kByteOrderMark))
            line.erase(0, kByteOrderMark.size());
        // A blank line is dropped, but it still counted toward number, so messages cite the line
        // as it stands in the file.
        if (!line.empty())
            lines.emplace_back(number, std::move(line));
    }
    if (lines.empty() || lines.front().first != 1)
        fail(at(path, 1), QCoreApplication::translate("message", "manca la riga di intestazione"));
    return lines;
}

// What makes a name implausible as the archive writes names, or nothing: letters in lower case,
// a parenthesis (the register's own homonym labels), control characters, a length no name has.
QString nameFault(const std::string &name) {
    // The checks run in order: length, then control characters, then each character in turn. The
    // first fault found is returned, and an empty QString means the name is acceptable. The length
    // is counted in UTF-16 units.
    const QString text = QString::fromStdString(name);
    if (text.size() > kMaxNameLength)
        return QCoreApplication::translate("message", "nome di oltre %1 caratteri")
            .arg(kMaxNameLength);
    const auto controls = [] {
        return QCoreApplication::translate("message", "nome con caratteri di controllo");
    };
    if (hasControlCharacters(text))
        return controls();
    for (const QChar c : text) {
        if (c.isLower())
            return QCoreApplication::translate("message", "nome con lettere minuscole: %1")
                .arg(shown(name));
        if (c == u'(' || c == u')')
            return QCoreApplication::translate("message", "nome con parentesi: %1")
                .arg(shown(name));
        // Beyond what the register refuses: no archive name holds an invisible format character
        // (a soft hyphen, a zero-width space or joiner).
        if (c.category() == QChar::Other_Format)
            return controls();
    }
    return {};
}

std::vector<std::string> split(const QString &path, long number, const std::string &line,
                               char separator) {
    // A failed split turns splitCsvLine's reason into a fault at that file and line.
    std::vector<std::string> fields;
    std::string why;
    if (!splitCsvLine(line, separator, fields, why))
        fail(at(path, number), QString::fromStdString(why));
    return fields;
}

// The archive's way of writing a name made the register's: no "COMUNE DI " before it, no dot
// after it, an accented letter as the vowel and an apostrophe.
std::string registerName(const std::string &transliterated) {
    // "COMUNE DI SANTA MARIA." becomes "SANTA MARIA". Only one prefix and one trailing dot are
    // removed.
    QString name = QString::fromStdString(transliterated);
    if (name.startsWith(u"COMUNE DI "_qs))
        name.remove(0, 10);
    if (name.endsWith(u'.'))
        name.chop(1);
    QString out;
    for (const QChar c : name) {
        // ASCII characters pass unchanged, so only non-ASCII ones are rewritten.
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        // A letter with a combining mark decomposes into its base letter and the mark. A character
        // with no decomposition has size 1 and is kept as it is.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposed.front();
        if (decomposed.size() > 1 && base.unicode() < 0x80 && base.isLetter()) {
            // "à" and "À" both become "A'". The base letter is upper-cased, so a lower-case
            // accented letter cannot slip past nameFault.
            out += base.toUpper();
            out += u'\'';
        } else {
            out += c;
        }
    }
    return out.toStdString();
}

} // namespace

// Columns are found by their header name, so they may come in any order and extra columns are
// ignored. With a repeated header name, the first occurrence is used.
std::vector<ArchiveRecord> readArchive(const QString &path, QDate latest) {
    const auto lines = readLines(path);
    const std::string first = kFirstDate;
    // ISO dates compare as strings in date order, so plausible needs no date parsing. latest comes
    // from the caller.
    const std::string last = latest.toString(Qt::ISODate).toStdString();
    // A date of the archive's records: after the kingdom began, not beyond a year from now.
    const auto plausible = [&](const std::string &date) { return date >= first && date <= last; };
    const auto implausible = [&](const char *field, const std::string &date) {
        return QCoreApplication::translate("message", "%1 fuori dal periodo %2 - %3: %4")
            .arg(QLatin1String(field), QString::fromStdString(first), QString::fromStdString(last),
                 shown(date));
    };
    const std::vector<std::string> header = split(path, 1, lines.front().second, ',');
    const char *const needed[] = {"DATAISTITUZIONE",    "DATACESSAZIONE",          "CODCATASTALE",
                                  "DENOMTRASLITTERATA", "ALTRADENOMTRASLITTERATA", "SIGLAPROVINCIA",
                                  "DATAULTIMOAGG"};
    // column[i] is the position of needed[i], so f[column[i]] below picks each field by its
    // meaning.
    std::size_t column[std::size(needed)];
    for (std::size_t i = 0; i < std::size(needed); ++i) {
        const auto it = std::find(header.begin(), header.end(), needed[i]);
        if (it == header.end())
            fail(at(path, 1),
                 QCoreApplication::translate(
                     "message", "non è un archivio dei comuni ANPR: manca la colonna %1")
                     .arg(QLatin1String(needed[i])));
        column[i] = std::size_t(it - header.begin());
    }

    std::vector<ArchiveRecord> records;
    records.reserve(lines.size());
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto &[number, line] = lines[k];
        const QString where = at(path, number);
        const std::vector<std::string> f = split(path, number, line, ',');
        // Every record must have exactly as many fields as the header.
        if (f.size() != header.size())
            fail(where, QCoreApplication::translate("message", "%1 campi invece di %2")
                            .arg(QString::number(f.size()), QString::number(header.size())));
        // Both names pass through registerName before they are checked, so the later checks see
        // the register's spelling. An empty other name stays empty.
        ArchiveRecord r{f[column[0]],
                        f[column[1]],
                        f[column[2]],
                        registerName(f[column[3]]),
                        f[column[4]].empty() ? std::string() : registerName(f[column[4]]),
                        f[column[5]],
                        f[column[6]]};
        // An ND record is skipped before any check, so its other fields are never validated.
        if (r.code == "ND")
            continue; // no cadastral code: nobody's birthplace can be written with it
        if (!isCode(r.code))
            fail(where, QCoreApplication::translate("message", "CODCATASTALE non valido: %1")
                            .arg(shown(r.code)));
        if (!isIsoDate(r.from))
            fail(where, QCoreApplication::translate("message", "DATAISTITUZIONE non valida: %1")
                            .arg(shown(r.from)));
        if (!isIsoDate(r.to))
            fail(where, QCoreApplication::translate("message", "DATACESSAZIONE non valida: %1")
                            .arg(shown(r.to)));
        // The start and end are both known to be dates by this point, so a fault from periodFault
        // can only concern their order.
        if (!periodFault(QString::fromStdString(r.from), QString::fromStdString(r.to)).isEmpty())
            fail(where,
                 QCoreApplication::translate("message", "DATACESSAZIONE precede DATAISTITUZIONE"));
        if (!isWellFormedName(r.name))
            fail(where, QCoreApplication::translate(
                            "message", "DENOMTRASLITTERATA vuoto o con spazi ai lati"));
        if (!r.otherName.empty() && !isWellFormedName(r.otherName))
            fail(where, QCoreApplication::translate("message",
                                                    "ALTRADENOMTRASLITTERATA con spazi ai lati"));
        if (!plausible(r.from))
            fail(where, implausible("DATAISTITUZIONE", r.from));
        if (r.to != kOpenEnd && !plausible(r.to))
            fail(where, implausible("DATACESSAZIONE", r.to));
        // An update date is checked for plausibility only when it is a valid date. A malformed one
        // is reported at the end instead, and an empty one is accepted.
        if (!r.updated.empty() && isIsoDate(r.updated) && !plausible(r.updated))
            fail(where, implausible("DATAULTIMOAGG", r.updated));
        // The Italian name and the second-language name get the same checks.
        for (const std::string *name : {&r.name, &r.otherName})
            if (const QString fault = nameFault(*name); !fault.isEmpty())
                fail(where, fault);
        if (!isProvince(r.province))
            fail(where, QCoreApplication::translate("message", "SIGLAPROVINCIA non valida: %1")
                            .arg(shown(r.province)));
        if (!r.updated.empty() && !isIsoDate(r.updated))
            fail(where, QCoreApplication::translate("message", "DATAULTIMOAGG non valida: %1")
                            .arg(shown(r.updated)));
        records.push_back(std::move(r));
    }
    return records;
}

namespace {

// A small list: its header, then rows of as many ';'-separated fields, the first a name; entry
// checks the others and makes the row's entry.
template <class Entry, class MakeEntry>
std::vector<Entry> readSmallList(const QString &path, const std::string &header, MakeEntry entry) {
    const auto fields = std::size_t(std::count(header.begin(), header.end(), ';') + 1);
    const auto lines = readLines(path);
    // The header must match exactly, after the BOM and '\r' are removed. A different column order
    // is refused.
    if (lines.front().second != header)
        fail(at(path, 1), QCoreApplication::translate("message", "intestazione attesa: %1")
                              .arg(QString::fromStdString(header)));
    std::vector<Entry> out;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const auto &[number, line] = lines[k];
        const QString where = at(path, number);
        const auto f = split(path, number, line, ';');
        if (f.size() != fields)
            fail(where, QCoreApplication::translate("message", "servono %1 campi separati da ';'")
                            .arg(fields));
        // The first field is always the name, and it is checked here for every list. The entry
        // lambda checks the rest.
        if (!isWellFormedName(f[0]))
            fail(where, QCoreApplication::translate("message", "NOME vuoto o con spazi ai lati"));
        out.push_back(entry(where, f));
    }
    return out;
}

void checkCode(const QString &where, const std::string &code) {
    if (!isCode(code))
        fail(where, QCoreApplication::translate("message", "COD non valido: %1").arg(shown(code)));
}

} // namespace

// Reads rows of name, province and code. Both the province and the code are checked.
std::vector<Spelling> readSpellings(const QString &path) {
    return readSmallList<Spelling>(
        path, "NOME;PROV;COD", [](const QString &where, const std::vector<std::string> &f) {
            if (!isProvince(f[1]))
                fail(
                    where,
                    QCoreApplication::translate("message", "PROV non valida: %1").arg(shown(f[1])));
            checkCode(where, f[2]);
            return Spelling{f[0], f[1], f[2]};
        });
}

// ATTIVO and PRINCIPALE must be exactly "0" or "1"; "true" or " 1" is refused.
std::vector<ForeignState> readStates(const QString &path) {
    return readSmallList<ForeignState>(
        path, "NOME;COD;ATTIVO;PRINCIPALE",
        [](const QString &where, const std::vector<std::string> &f) {
            checkCode(where, f[1]);
            if (f[2] != "0" && f[2] != "1")
                fail(where, QCoreApplication::translate("message", "ATTIVO deve essere 0 o 1"));
            if (f[3] != "0" && f[3] != "1")
                fail(where, QCoreApplication::translate("message", "PRINCIPALE deve essere 0 o 1"));
            return ForeignState{f[0], f[1], f[2] == "1", f[3] == "1"};
        });
}

namespace {

using Periods = std::map<std::string, std::vector<std::pair<qint64, qint64>>>;

// Of a set of codes, those whose periods meet a period of another of them; a code of unknown
// validity (no periods) meets every other. One sweep over the periods in order of start, so
// that thousands of codes of one name cost no more than sorting them.
std::set<std::string> codesThatMeet(const std::set<std::string> &codes, const Periods &periods) {
    // With fewer than two codes, none has another to meet.
    if (codes.size() < 2)
        return {};
    struct Span {
        qint64 from, to;
        // The pointer refers to an element of codes. That set is not modified during the sweep, so
        // the pointer stays valid.
        const std::string *code;
    };
    std::vector<Span> spans;
    for (const std::string &code : codes) {
        const auto it = periods.find(code);
        // One code of unknown validity makes every code of the set count as meeting, so they all
        // get a labelled name.
        if (it == periods.end())
            return codes;
        for (const auto &[from, to] : it->second)
            spans.push_back({from, to, &code});
    }
    // The sweep needs spans in order of start. The order among spans with equal starts does not
    // matter here.
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.from < b.from; });

    std::set<std::string> meet;
    // The spans not yet ended at the current start, by end; how many of each code; the codes
    // among them not yet known to meet another.
    using Open = std::pair<qint64, const std::string *>;
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    std::map<const std::string *, int> openCount;
    std::set<const std::string *> unmarked;
    for (const Span &span : spans) {
        // A span is removed only when its end is before the new start, so a span ending on day d
        // and one starting on day d count as meeting. When a code's last open span closes, the
        // code leaves the counts.
        while (!open.empty() && open.top().first < span.from) {
            const std::string *code = open.top().second;
            open.pop();
            if (--openCount[code] == 0) {
                openCount.erase(code);
                unmarked.erase(code);
            }
        }
        // Another code is open if the open codes, minus this code's own open spans, are not empty.
        // For A [1,10] and B [5,6]: when B starts, A is open, so both join meet.
        if (openCount.size() > (openCount.contains(span.code) ? 1u : 0u)) {
            meet.insert(*span.code);
            // The open codes still unmarked meet this span too. Clearing the set means each code
            // is inserted at most once.
            for (const std::string *code : unmarked)
                meet.insert(*code);
            unmarked.clear();
        }
        open.push({span.to, span.code});
        ++openCount[span.code];
        // A code already in meet is not tracked again. A [1,4] and B [5,9] never meet: A ends
        // before B starts.
        if (!meet.contains(*span.code))
            unmarked.insert(span.code);
    }
    return meet;
}

} // namespace

Content makeContent(std::vector<ArchiveRecord> archive,
                    const std::vector<ArchiveRecord> &supplement,
                    const std::vector<Spelling> &spellings,
                    const std::vector<ForeignState> &states) {
    Content content;
    // The date starts at the shipped sources' date and only grows with the archive's update dates.
    // It is taken before the merge, so supplement dates do not raise it. An empty update date
    // compares as smallest.
    content.updatedTo = kShippedSourcesDate;
    for (const ArchiveRecord &r : archive)
        content.updatedTo = std::max(content.updatedTo, r.updated);

    // The supplement brings the archive up to date; a newer archive that has since changed a
    // record keeps its own version.
    std::map<std::pair<std::string, std::string>, std::size_t> byStart;
    for (std::size_t i = 0; i < archive.size(); ++i)
        byStart.emplace(std::pair(archive[i].code, archive[i].from), i);
    for (const ArchiveRecord &s : supplement) {
        const auto it = byStart.find(std::pair(s.code, s.from));
        if (it == byStart.end())
            archive.push_back(s);
        else if (archive[it->second].updated <= s.updated)
            archive[it->second] = s;
    }

    // Every merged record gives one dated name. An open end becomes empty, which the database
    // later writes as NULL.
    for (const ArchiveRecord &r : archive)
        content.names.push_back({r.code, r.name, r.otherName, r.province, r.from,
                                 r.to == kOpenEnd ? std::string() : r.to});
    // Sorted by code and then start, as the Denominazioni table stores them.
    std::sort(content.names.begin(), content.names.end(), [](const auto &a, const auto &b) {
        return std::tie(a.code, a.from) < std::tie(b.code, b.from);
    });

    // Names: each (name, code) once, with the province and state of its latest record.
    struct Pair {
        // Points into archive, which is no longer modified after the merge, so the pointer stays
        // valid until the rows are built.
        const ArchiveRecord *latest;
        bool secondLanguage;
    };
    std::map<std::pair<std::string, std::string>, Pair> pairs;
    std::vector<std::pair<std::string, std::string>> order;
    std::unordered_map<std::string, std::set<std::string>> italianNames;
    // The first sighting of a pair fixes its place in order and its language flag. A later record
    // with a strictly later start becomes its latest; an equal start keeps the earlier one.
    const auto add = [&](const std::string &name, const ArchiveRecord &r, bool secondLanguage) {
        const auto key = std::pair(name, r.code);
        const auto [it, added] = pairs.try_emplace(key, Pair{&r, secondLanguage});
        if (added)
            order.push_back(key);
        else if (r.from > it->second.latest->from)
            it->second.latest = &r;
    };
    // All Italian names of every code are collected before any second-language name is looked at.
    // A second-language name equal to any Italian name of the same code is never added as a
    // second-language pair.
    for (const ArchiveRecord &r : archive) {
        italianNames[r.code].insert(r.name);
        add(r.name, r, false);
    }
    for (const ArchiveRecord &r : archive)
        if (!r.otherName.empty() && !italianNames[r.code].contains(r.otherName))
            add(r.otherName, r, true);

    std::vector<Row> rows;
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto &key : order) {
        const Pair &p = pairs.at(key);
        // A pair is active only when its latest record is still open.
        rows.push_back({key.first, p.latest->province, key.second, p.latest->to == kOpenEnd,
                        p.secondLanguage});
        seen.insert(key);
    }
    // Spellings and foreign states add only pairs the archive did not give. A spelling counts as
    // current, and a foreign state always has province EE.
    for (const Spelling &s : spellings)
        if (seen.insert(std::pair(s.name, s.code)).second)
            rows.push_back({s.name, s.province, s.code, true, false});
    for (const ForeignState &s : states)
        if (seen.insert(std::pair(s.name, s.code)).second)
            rows.push_back({s.name, "EE", s.code, s.active, false, s.principal});

    // Validity: the records of a code, merged where they touch or overlap.
    Periods periods;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> spans;
    // Sorting the (from, to) strings orders each code's spans by start, and by end on ties.
    for (const ArchiveRecord &r : archive)
        spans[r.code].emplace_back(r.from, r.to);
    for (auto &[code, list] : spans) {
        std::sort(list.begin(), list.end());
        std::vector<std::pair<std::string, std::string>> merged;
        for (const auto &[from, to] : list) {
            // A span merges when it starts at most one day after the merged end. Ends 2005-06-30
            // and a start of 2005-07-01 merge, but a start of 2005-07-02 does not.
            if (!merged.empty() && dayNumber(from) <= dayNumber(merged.back().second) + 1)
                merged.back().second = std::max(merged.back().second, to);
            else
                merged.emplace_back(from, to);
        }
        for (const auto &[from, to] : merged) {
            content.validity.push_back({code, from, to == kOpenEnd ? std::string() : to});
            // Codes with no records, such as most foreign states, get no entry. codesThatMeet then
            // treats them as of unknown validity.
            periods[code].emplace_back(dayNumber(from), dayNumber(to));
        }
    }
    // Homonyms: the province, or province and code, tells them apart; codes of one name and
    // province that never met in time keep the plain name, since the birth date picks one.
    // Sorted and swept, not pairwise: a name may have thousands of rows.
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < rows.size(); ++i)
        byName[rows[i].name].push_back(i);
    // Labels are computed into a separate vector and applied only once every group is decided.
    std::vector<std::string> labels(rows.size());
    for (const auto &[name, members] : byName) {
        std::set<std::string> codes;
        std::size_t current = 0;
        std::map<std::string, std::set<std::string>> codesByProvince;
        for (const std::size_t i : members) {
            codes.insert(rows[i].code);
            current += rows[i].active ? 1 : 0;
            codesByProvince[rows[i].province].insert(rows[i].code);
        }
        std::map<std::string, std::set<std::string>> clashing; // by province
        for (const auto &[province, provinceCodes] : codesByProvince)
            clashing[province] = codesThatMeet(provinceCodes, periods);
        for (const std::size_t i : members) {
            const Row &x = rows[i];
            labels[i] = name;
            // Pairs are unique, so one code means one row, and that row keeps its plain name.
            if (codes.size() == 1)
                continue;
            const bool otherProvince = codesByProvince.size() > 1;
            const bool clash = clashing[x.province].contains(x.code);
            // A row keeps its plain name in two cases: the name lies in one province and this code
            // meets no other there, or the row is the name's only active row. For X in TO: if
            // active A and ceased B overlap, A stays "X" and B becomes "X (TO B)". If B were in MI
            // with no clash, B would become "X (MI)".
            if ((!otherProvince && !clash) || (x.active && current == 1))
                continue;
            labels[i] = name + " (" + x.province + (clash ? " " + x.code : std::string()) + ")";
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].name = labels[i];

    // Rows sort by name, then active before ceased (!active is false for active rows), then by
    // code. The string_views avoid copying the strings for each comparison.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tuple(std::string_view(a.name), !a.active, std::string_view(a.code)) <
               std::tuple(std::string_view(b.name), !b.active, std::string_view(b.code));
    });
    content.rows = std::move(rows);
    return content;
}

namespace {

QString text(const std::string &value) {
    return QString::fromStdString(value);
}

// The end of a period as the register writes it: NULL while the period lasts.
std::optional<QString> periodEnd(const std::string &to) {
    return to.empty() ? std::nullopt : std::optional<QString>(text(to));
}

// Every value as the programs check it when they open the register: what they would refuse is
// refused here, before the file is touched.
void checkContent(const Content &content, const QString &path) {
    // The row's code, where it is one, tells the sources' record; the file's row does not,
    // since the register is never written.
    const auto check = [&](const QString &fault, const QString &table, std::size_t index,
                           const std::string &code = {}) {
        if (fault.isEmpty())
            return;
        // The index is shown from 1, as the row's position in the table's order.
        QString what = faultAt(fault, table, qint64(index) + 1);
        // A code is added only when it is a cadastral code, so a malformed code is not echoed as
        // the record's mark.
        if (isCadastralCode(text(code)))
            what += u" ("_qs + text(code) + u')';
        fail(path, what);
    };
    // A register with no rows fails, whatever the other tables hold.
    if (content.rows.empty())
        fail(path, QCoreApplication::translate("message", "La tabella %1 non contiene comuni.")
                       .arg(quoted(kTable)));
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        const Row &r = content.rows[i];
        check(placeFault(text(r.name), text(r.province), text(r.code)), kTable, i, r.code);
    }
    const QString validity = u"Validita"_qs;
    for (std::size_t i = 0; i < content.validity.size(); ++i) {
        const Interval &v = content.validity[i];
        // No code is passed here, because the code itself is what failed.
        check(isCadastralCode(text(v.code)) ? QString() : notACode(), validity, i);
        check(periodFault(text(v.from), periodEnd(v.to)), validity, i, v.code);
    }
    const QString names = u"Denominazioni"_qs;
    for (std::size_t i = 0; i < content.names.size(); ++i) {
        const DatedName &n = content.names[i];
        check(placeFault(text(n.name), text(n.province), text(n.code)), names, i, n.code);
        check(otherNameFault(text(n.otherName)), names, i, n.code);
        check(periodFault(text(n.from), periodEnd(n.to)), names, i, n.code);
    }
    // The single Registro row is reported as row 1.
    check(dateFault(text(content.updatedTo)), u"Registro"_qs, 0);
}

QString flag(bool value) {
    // The flags are stored in TEXT columns as "1" or "0".
    return value ? u"1"_qs : u"0"_qs;
}

void write(const Content &content, Connection &db) {
    // No journal and one explicit transaction for the whole file. The indexes are created only
    // after all rows are in.
    db.exec("PRAGMA journal_mode = OFF; BEGIN;"
            "CREATE TABLE Comuni ("
            " COMU_DESCR TEXT NOT NULL COLLATE NOCASE,"
            " COMU_PROV TEXT NOT NULL,"
            " COMU_COD TEXT NOT NULL,"
            " COMU_ATTIVO TEXT NOT NULL,"
            " COMU_ALTRA_LINGUA TEXT NOT NULL,"
            " COMU_PRINCIPALE TEXT NOT NULL);"
            "CREATE TABLE Validita ("
            " COMU_COD TEXT NOT NULL,"
            " VALIDO_DAL TEXT NOT NULL,"
            " VALIDO_AL TEXT);"
            "CREATE TABLE Registro (AGGIORNATO_AL TEXT NOT NULL);"
            "CREATE TABLE Denominazioni ("
            " COMU_COD TEXT NOT NULL,"
            " COMU_DESCR TEXT NOT NULL,"
            " COMU_ALTRA_DESCR TEXT,"
            " COMU_PROV TEXT NOT NULL,"
            " VALIDO_DAL TEXT NOT NULL,"
            " VALIDO_AL TEXT);");
    {
        // Each prepared statement is reused for every row: its parameters are bound, then run.
        Statement name(db, "INSERT INTO Comuni VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const Row &r : content.rows) {
            name.bind(1, text(r.name));
            name.bind(2, text(r.province));
            name.bind(3, text(r.code));
            name.bind(4, flag(r.active));
            name.bind(5, flag(r.secondLanguage));
            name.bind(6, flag(r.principal));
            name.run();
        }
        Statement interval(db, "INSERT INTO Validita VALUES (?1, ?2, ?3)");
        for (const Interval &v : content.validity) {
            interval.bind(1, text(v.code));
            interval.bind(2, text(v.from));
            if (!v.to.empty())
                interval.bind(3, text(v.to)); // unbound: NULL, still valid
            interval.run();
        }
        Statement named(db, "INSERT INTO Denominazioni VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (const DatedName &n : content.names) {
            named.bind(1, text(n.code));
            named.bind(2, text(n.name));
            if (!n.otherName.empty())
                named.bind(3, text(n.otherName));
            named.bind(4, text(n.province));
            named.bind(5, text(n.from));
            if (!n.to.empty())
                named.bind(6, text(n.to));
            named.run();
        }
        // The one Registro row holds the date the register is current to.
        Statement date(db, "INSERT INTO Registro VALUES (?1)");
        date.bind(1, text(content.updatedTo));
        date.run();
    }
    // The statements' block has ended by this point, so their lifetimes are over before the
    // indexes, COMMIT and VACUUM run.
    db.exec("CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE ASC);"
            "CREATE INDEX VALIDITA_COD ON Validita (COMU_COD);"
            "CREATE INDEX DENOMINAZIONI_COD ON Denominazioni (COMU_COD);"
            "COMMIT; VACUUM;");
}

} // namespace

void writeDatabase(const Content &content, const QString &path) {
    // The content is checked before the file is created, so content the programs would refuse
    // never produces a file.
    checkContent(content, path);
    Connection db;
    try {
        db = Connection::create(path);
    } catch (const StoreError &e) {
        // A failure to create the file and a failure while writing both become a SourceError on
        // the path, with the store's description.
        fail(path, QCoreApplication::translate("message", "impossibile creare il database: %1")
                       .arg(e.description));
    }
    try {
        write(content, db);
    } catch (const StoreError &e) {
        fail(path, e.description);
    }
}

} // namespace municipality::sources
