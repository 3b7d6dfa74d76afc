/*
 * Turns the records read from the sources into the register's content. `makeContent` merges the
 * supplement into the archive, matching records by code and start; from the merged records it
 * derives dated names, per-code validity periods joined by day, and name rows; it then labels
 * homonyms by province and code and sorts the rows. `addOtherNames` runs afterwards on the
 * finished content, because it must skip any name the register already holds. Validity periods are
 * compared as Julian day numbers, and a name with thousands of rows is handled by sorting and a
 * sweep rather than by comparing rows in pairs.
 */
#include "register_builder/register_rules.h"

#include "engine/transliteration.h"
#include "register/municipality_list.h"
#include "register/register_values.h"
#include "register_builder/source_readers.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_map>

namespace municipality::sources {
namespace {

// Converts ISO date text to a Julian day number, so that periods can be compared and joined by
// whole days.
qint64 dayNumber(const std::string &iso) {
    return QDate::fromString(QString::fromLatin1(iso.data(), qsizetype(iso.size())), Qt::ISODate)
        .toJulianDay();
}

// The archive's open-end marker becomes an empty end, which is how the register stores a period
// that still lasts.
std::string periodEnd(const std::string &to) {
    return to == kOpenEnd ? std::string() : to;
}

// The periods of each code as day numbers, an open end as the archive's.
using DayPeriods = std::map<std::string, std::vector<std::pair<qint64, qint64>>>;

DayPeriods dayPeriods(const std::vector<Interval> &intervals) {
    // An empty end maps back to the marker's own day, so an open period overlaps any later start
    // up to that day.
    static const qint64 openEnd = dayNumber(std::string(kOpenEnd));
    DayPeriods out;
    for (const Interval &v : intervals)
        out[v.code].emplace_back(dayNumber(v.from), v.to.empty() ? openEnd : dayNumber(v.to));
    return out;
}

// Of a set of codes, those whose periods meet a period of another of them; a code of unknown
// validity (no periods) meets every other. One sweep over the periods in order of start, so
// that thousands of codes of one name cost no more than sorting them.
std::set<std::string> codesThatMeet(const std::set<std::string> &codes, const DayPeriods &periods) {
    // A single code has no other code to meet.
    if (codes.size() < 2)
        return {};
    struct Span {
        qint64 from, to;
        const std::string *code;
    };
    std::vector<Span> spans;
    for (const std::string &code : codes) {
        const auto it = periods.find(code);
        // A code with no periods counts as meeting every other code, so the whole set is returned.
        if (it == periods.end())
            return codes;
        for (const auto &[from, to] : it->second)
            spans.push_back({from, to, &code});
    }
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
        // Ends are inclusive: a span ending on day 5 is dropped only when a later span starts
        // after day 5. So spans [1,5] and [5,9] of two codes meet, while [1,4] and [5,9] do not.
        while (!open.empty() && open.top().first < span.from) {
            const std::string *code = open.top().second;
            open.pop();
            if (--openCount[code] == 0) {
                openCount.erase(code);
                unmarked.erase(code);
            }
        }
        // Every span still open covers the current start day, so when a code other than the span's
        // own is open, all open codes meet. The unmarked ones are all added at once, which is why
        // each code enters `meet` only a single time.
        if (openCount.size() > (openCount.contains(span.code) ? 1u : 0u)) {
            meet.insert(*span.code);
            for (const std::string *code : unmarked)
                meet.insert(*code);
            unmarked.clear();
        }
        open.push({span.to, span.code});
        ++openCount[span.code];
        if (!meet.contains(*span.code))
            unmarked.insert(span.code);
    }
    return meet;
}

} // namespace

// Takes the latest of the shipped sources' date and the records' update dates, compared as text;
// an empty archive gives the shipped date.
std::string currentTo(const std::vector<ArchiveRecord> &archive) {
    std::string date = kShippedSourcesDate;
    for (const ArchiveRecord &r : archive)
        date = std::max(date, r.updated);
    return date;
}

std::vector<ArchiveRecord> mergeSupplement(std::vector<ArchiveRecord> archive,
                                           const std::vector<ArchiveRecord> &supplement) {
    // `emplace` keeps the first archive record for each code and start.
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
    return archive;
}

std::vector<DatedName> datedNames(const std::vector<ArchiveRecord> &records) {
    std::vector<DatedName> names;
    names.reserve(records.size());
    for (const ArchiveRecord &r : records)
        names.push_back({r.code, r.name, r.otherName, r.province, r.from, periodEnd(r.to)});
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
        return std::tie(a.code, a.from) < std::tie(b.code, b.from);
    });
    return names;
}

std::vector<Row> namePairs(const std::vector<ArchiveRecord> &records,
                           const std::vector<Spelling> &spellings,
                           const std::vector<ForeignState> &states) {
    struct Pair {
        const ArchiveRecord *latest;
        bool secondLanguage;
    };
    std::map<std::pair<std::string, std::string>, Pair> pairs;
    std::vector<std::pair<std::string, std::string>> order;
    std::unordered_map<std::string, std::set<std::string>> italianNames;
    // The first occurrence of a name and code fixes the row's place in the order and its language
    // flag. A later record with a later start becomes the one that supplies the row's province and
    // end.
    const auto add = [&](const std::string &name, const ArchiveRecord &r, bool secondLanguage) {
        const auto key = std::pair(name, r.code);
        const auto [it, added] = pairs.try_emplace(key, Pair{&r, secondLanguage});
        if (added)
            order.push_back(key);
        else if (r.from > it->second.latest->from)
            it->second.latest = &r;
    };
    // All Italian names are gathered before any other names are added, so an other name equal to
    // an Italian name of the same code from any period adds no second-language row.
    for (const ArchiveRecord &r : records) {
        italianNames[r.code].insert(r.name);
        add(r.name, r, false);
    }
    for (const ArchiveRecord &r : records)
        if (!r.otherName.empty() && !italianNames[r.code].contains(r.otherName))
            add(r.otherName, r, true);

    std::vector<Row> rows;
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto &key : order) {
        const Pair &p = pairs.at(key);
        // A row is current when the latest record of its name and code still has the open end.
        rows.push_back({key.first, p.latest->province, key.second, p.latest->to == kOpenEnd,
                        p.secondLanguage});
        seen.insert(key);
    }
    // Spellings, then foreign states (with province `EE`), add only name and code pairs not
    // already present.
    for (const Spelling &s : spellings)
        if (seen.insert(std::pair(s.name, s.code)).second)
            rows.push_back({s.name, s.province, s.code, true, false});
    for (const ForeignState &s : states)
        if (seen.insert(std::pair(s.name, s.code)).second)
            rows.push_back({s.name, "EE", s.code, s.active, false, s.principal});
    return rows;
}

std::vector<Interval> periods(const std::vector<ArchiveRecord> &records) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> spans;
    for (const ArchiveRecord &r : records)
        spans[r.code].emplace_back(r.from, r.to);
    std::vector<Interval> out;
    for (auto &[code, list] : spans) {
        std::sort(list.begin(), list.end());
        std::vector<std::pair<std::string, std::string>> merged;
        for (const auto &[from, to] : list) {
            // Periods that touch or overlap are joined: one ending `2005-12-31` followed by one
            // starting `2006-01-01` becomes a single period, and the later end text is kept.
            if (!merged.empty() && dayNumber(from) <= dayNumber(merged.back().second) + 1)
                merged.back().second = std::max(merged.back().second, to);
            else
                merged.emplace_back(from, to);
        }
        for (const auto &[from, to] : merged)
            out.push_back({code, from, periodEnd(to)});
    }
    return out;
}

std::vector<Row> labelHomonyms(std::vector<Row> rows, const std::vector<Interval> &validity) {
    // Sorted and swept, not pairwise: a name may have thousands of rows.
    const DayPeriods days = dayPeriods(validity);
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < rows.size(); ++i)
        byName[rows[i].name].push_back(i);
    std::vector<std::string> labels(rows.size());
    // Rows are grouped by name, and each group's codes are sorted by province, so that clashes are
    // looked for only among codes of the same province.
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
            clashing[province] = codesThatMeet(provinceCodes, days);
        for (const std::size_t i : members) {
            const Row &x = rows[i];
            labels[i] = name;
            if (codes.size() == 1)
                continue;
            const bool otherProvince = codesByProvince.size() > 1;
            const bool clash = clashing[x.province].contains(x.code);
            // A name is left bare when its group has one code, or one province and no clash, or
            // when it is the only current row. Otherwise it gets the province, plus the code if it
            // clashes: `X (AA)` or `X (AA 123)`.
            if ((!otherProvince && !clash) || (x.active && current == 1))
                continue;
            labels[i] = name + " (" + x.province + (clash ? " " + x.code : std::string()) + ")";
        }
    }
    // Labels are applied only after every group has been examined.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].name = labels[i];
    return rows;
}

void sortRows(std::vector<Row> &rows) {
    // Sorts rows by name, current rows before ended ones, then by code.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tuple(std::string_view(a.name), !a.active, std::string_view(a.code)) <
               std::tuple(std::string_view(b.name), !b.active, std::string_view(b.code));
    });
}

Content makeContent(std::vector<ArchiveRecord> archive,
                    const std::vector<ArchiveRecord> &supplement,
                    const std::vector<Spelling> &spellings,
                    const std::vector<ForeignState> &states) {
    Content content;
    // The update date comes from the archive before merging, so dates in the supplement do not
    // move it.
    content.updatedTo = currentTo(archive);
    const std::vector<ArchiveRecord> records = mergeSupplement(std::move(archive), supplement);
    content.names = datedNames(records);
    content.validity = periods(records);
    // Homonyms are judged on the merged periods, so a code's adjacent records do not count as
    // separate periods.
    content.rows = labelHomonyms(namePairs(records, spellings, states), content.validity);
    sortRows(content.rows);
    return content;
}

void addOtherNames(Content &content, const std::vector<EverydayName> &everyday,
                   const std::vector<StateIso> &states, const IsoNames &iso) {
    // `taken` holds the comparison keys of every name the register already has, including dated
    // and other names, so that no alternative name can duplicate one of them.
    std::set<QString> taken; // the register's own names, as typed names are compared
    std::set<std::string> codes;
    for (const Row &row : content.rows) {
        codes.insert(row.code);
        taken.insert(engine::placeNameKey(
            plainName({QString::fromStdString(row.name), QString::fromStdString(row.province),
                       QString::fromStdString(row.code)})));
    }
    for (const DatedName &named : content.names) {
        taken.insert(engine::placeNameKey(QString::fromStdString(named.name)));
        if (!named.otherName.empty())
            taken.insert(engine::placeNameKey(QString::fromStdString(named.otherName)));
    }

    struct Candidate {
        std::string code;
        QString name, language;
    };
    std::vector<Candidate> candidates;
    // Candidates come in this order: everyday Italian names, then each state's English name, then
    // its names in other languages looked up by its three-letter code. Only codes present in the
    // register are used.
    for (const EverydayName &e : everyday)
        if (codes.contains(e.code))
            candidates.push_back({e.code, QString::fromStdString(e.name), u"it"_qs});
    for (const StateIso &state : states) {
        if (!codes.contains(state.code))
            continue;
        candidates.push_back({state.code, QString::fromStdString(state.english), u"en"_qs});
        if (const auto it = iso.find(QString::fromStdString(state.iso3)); it != iso.end())
            for (const IsoName &name : it->second)
                candidates.push_back({state.code, name.name, name.language});
    }

    // Each name once per code, in the order above; a name of two codes names neither.
    std::map<QString, std::set<std::string>> codesOfKey;
    std::set<std::pair<QString, std::string>> seen;
    std::vector<std::pair<QString, const Candidate *>> kept;
    for (const Candidate &c : candidates) {
        // Names are whitespace-simplified first. Empty or too-long names, names with control
        // characters, and names containing brackets, commas or semicolons are dropped.
        const QString name = c.name.simplified();
        if (name.isEmpty() || name.size() > kMaxNameLength || hasControlCharacters(name) ||
            name.contains(u'(') || name.contains(u')') || name.contains(u',') ||
            name.contains(u';'))
            continue;
        const QString key = engine::placeNameKey(name);
        if (key.isEmpty() || taken.contains(key) || !seen.insert({key, c.code}).second)
            continue;
        codesOfKey[key].insert(c.code);
        kept.emplace_back(name, &c);
    }
    // A key claimed by two or more codes is dropped for all of them, so an alternative name always
    // points to one code.
    for (const auto &[name, c] : kept)
        if (codesOfKey[engine::placeNameKey(name)].size() == 1)
            content.otherNames.push_back({c->code, name.toStdString(), c->language.toStdString()});
}

} // namespace municipality::sources
