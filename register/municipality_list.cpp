#include "register/municipality_list.h"

#include "engine/transliteration.h"

#include "register/municipality_store.h"
#include "register/sqlite_statement.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <unordered_set>

namespace municipality {
namespace {

// "CASTRO (LE)" gives "CASTRO"; a name without a parenthesised tail gives an empty text.
QString bareName(const QString &key) {
    if (!key.endsWith(u')'))
        return {};
    const qsizetype open = key.lastIndexOf(u" ("_qs);
    if (open <= 0 || open + 3 >= key.size())
        return {};
    return key.left(open);
}

} // namespace

QString plainName(const Municipality &row) {
    const QString &name = row.name;
    if (!name.endsWith(u')'))
        return name;
    const qsizetype open = name.lastIndexOf(u" ("_qs);
    if (open <= 0)
        return name;
    const QString label = name.mid(open + 2, name.size() - open - 3);
    if (label == row.province || label == row.province + u' ' + row.code)
        return name.left(open);
    return name;
}

QString nameKey(QStringView name) {
    return engine::placeNameWords(name);
}

MunicipalityList::MunicipalityList(std::vector<Municipality> rows, ValidityTable validity,
                                   std::optional<QDate> updatedOn, NameHistory names)
    : rows_(std::move(rows)), validity_(std::move(validity)), updatedOn_(updatedOn),
      names_(std::move(names)) {
    rowPeriods_.reserve(rows_.size());
    for (const Municipality &row : rows_)
        rowPeriods_.push_back(intervals(row.code));
    std::unordered_map<std::string, std::vector<int>> exact;
    std::unordered_map<std::string, std::vector<int>> bare;
    byCode_.reserve(static_cast<qsizetype>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Municipality &row = rows_[static_cast<std::size_t>(i)];
        const QString key = nameKey(row.name);
        if (!key.isEmpty()) {
            exact[key.toStdString()].push_back(i);
            if (const QString bareKey = bareName(key); !bareKey.isEmpty())
                bare[bareKey.toStdString()].push_back(i);
        }
        if (row.code.isEmpty())
            continue;
        const auto it = byCode_.find(row.code);
        if (it == byCode_.end()) {
            byCode_.insert(row.code, i);
        } else {
            // The principal name first, an active row before a former one, the Italian name
            // before the second language's.
            const Municipality &held = rows_[static_cast<std::size_t>(*it)];
            if (std::tuple(row.principal, row.active, !row.secondLanguage) >
                std::tuple(held.principal, held.active, !held.secondLanguage))
                *it = i;
        }
    }

    // Rows of one name and province whose codes were never valid at once: one row per code,
    // in date order; empty when they are not such rows.
    const auto placesInTime = [this](const std::vector<const Municipality *> &candidates) {
        std::vector<const Municipality *> places;
        QHash<QString, std::size_t> placeOfCode;
        for (const Municipality *row : candidates) {
            if (row->province != candidates.front()->province || !intervals(row->code))
                return std::vector<const Municipality *>();
            const auto same = placeOfCode.constFind(row->code);
            if (same == placeOfCode.constEnd()) {
                placeOfCode.insert(row->code, places.size());
                places.push_back(row);
            } else if (row->active && !places[*same]->active) {
                places[*same] = row;
            }
        }
        // Never valid at once: in order of start, each period begins after all earlier ones
        // ended (a code's own periods never meet). Sorted, not pairwise: a name may have
        // thousands of codes.
        std::vector<const ValidityInterval *> periods;
        for (const Municipality *place : places)
            for (const ValidityInterval &period : *intervals(place->code))
                periods.push_back(&period);
        std::sort(periods.begin(), periods.end(),
                  [](auto *x, auto *y) { return x->from < y->from; });
        QDate lastEnd;
        for (std::size_t i = 0; i < periods.size(); ++i) {
            if (i > 0 && (lastEnd.isNull() || periods[i]->from <= lastEnd))
                return std::vector<const Municipality *>(); // an open end meets every later one
            if (i == 0 ||
                (!lastEnd.isNull() && (periods[i]->to.isNull() || periods[i]->to > lastEnd)))
                lastEnd = periods[i]->to;
        }
        std::sort(places.begin(), places.end(), [this](auto *p, auto *q) {
            return intervals(p->code)->front().from < intervals(q->code)->front().from;
        });
        return places;
    };

    // One place however many rows name it, as long as they agree on the code; of those rows
    // the active one. Rows that disagree make the name ambiguous, unless the birth date tells
    // them apart.
    const auto resolve = [this, &placesInTime](const std::vector<int> &indexes) {
        NameMatch match;
        const Municipality *chosen = nullptr;
        bool sameCode = true;
        for (const int i : indexes) {
            const Municipality &row = rows_[static_cast<std::size_t>(i)];
            match.candidates.push_back(&row);
            if (!chosen)
                chosen = &row;
            else if (row.code != chosen->code)
                sameCode = false;
            else if (row.active && !chosen->active)
                chosen = &row;
        }
        std::vector<const Municipality *> places;
        if (!sameCode)
            places = placesInTime(match.candidates);
        if (sameCode || !places.empty()) {
            match.kind = NameMatch::Kind::Found;
            if (!places.empty()) {
                // Without a date: the current place, else the latest.
                chosen = places.back();
                for (const Municipality *place : places)
                    if (place->active)
                        chosen = place;
            }
            match.municipality = chosen;
            match.places = std::move(places);
            match.candidates.clear();
            if (chosen->code.size() <= qsizetype(match.codeChars.size())) {
                std::copy(chosen->code.utf16(), chosen->code.utf16() + chosen->code.size(),
                          match.codeChars.begin());
                match.codeSize = chosen->code.size();
            }
        } else {
            match.kind = NameMatch::Kind::Ambiguous;
        }
        return match;
    };
    byName_.reserve(exact.size() + bare.size());
    for (const auto &[key, indexes] : exact)
        byName_.emplace(key, resolve(indexes));
    rowsByName_ = std::move(exact);
    // A whole name wins over the same text as the bare name of homonyms.
    for (const auto &[key, indexes] : bare)
        byName_.try_emplace(key, resolve(indexes));
    indexPlaceNames();
}

void MunicipalityList::indexPlaceNames() {
    for (auto it = names_.cbegin(); it != names_.cend(); ++it) {
        for (const DatedName &n : it.value()) {
            placeNames_.push_back({n.name, n.province, it.key(), n.from, n.to, false});
            if (!n.otherName.isEmpty() && n.otherName != n.name)
                placeNames_.push_back({n.otherName, n.province, it.key(), n.from, n.to, false});
        }
    }
    std::vector<QString> keys;
    keys.reserve(placeNames_.size() + rows_.size());
    std::unordered_set<std::string> dated;
    for (const PlaceName &n : placeNames_) {
        keys.push_back(engine::placeNameKey(n.name));
        dated.insert((n.code + u'|' + keys.back()).toStdString());
    }
    // The rows' names the history has no dates for: over their code's periods.
    for (const Municipality &row : rows_) {
        if (row.code.isEmpty())
            continue;
        const QString name = plainName(row);
        const QString key = engine::placeNameKey(name);
        if (key.isEmpty() || !dated.insert((row.code + u'|' + key).toStdString()).second)
            continue;
        const bool labelled = name.size() != row.name.size();
        const std::vector<ValidityInterval> *periods = periodsOf(row);
        if (!periods) {
            placeNames_.push_back({name, row.province, row.code, {}, {}, labelled});
            keys.push_back(key);
            continue;
        }
        for (const ValidityInterval &period : *periods) {
            placeNames_.push_back({name, row.province, row.code, period.from, period.to, labelled});
            keys.push_back(key);
        }
    }
    for (int i = 0; i < int(placeNames_.size()); ++i) {
        const QString &key = keys[std::size_t(i)];
        placeNamesByKey_[key.toStdString()].push_back(i);
        placeNamesByLooseKey_[engine::loosePlaceNameKey(key).toStdString()].push_back(i);
    }
}

std::vector<const PlaceName *> MunicipalityList::namesMatching(QStringView typed) const {
    const QString key = engine::placeNameKey(typed);
    std::vector<const PlaceName *> out;
    auto it = placeNamesByKey_.find(key.toStdString());
    if (it == placeNamesByKey_.end()) {
        it = placeNamesByLooseKey_.find(engine::loosePlaceNameKey(key).toStdString());
        if (it == placeNamesByLooseKey_.end())
            return out;
    }
    out.reserve(it->second.size());
    for (const int i : it->second)
        out.push_back(&placeNames_[std::size_t(i)]);
    return out;
}

std::optional<QDate> MunicipalityList::firstValidDay(QStringView code, QDate from, QDate to) const {
    const std::vector<ValidityInterval> *periods = intervals(code);
    if (!periods)
        return from;
    for (const ValidityInterval &period : *periods) {
        const QDate start = std::max(period.from, from);
        if (start <= to && (period.to.isNull() || start <= period.to))
            return start;
    }
    return std::nullopt;
}

QString MunicipalityList::currentProvince(QStringView code) const {
    if (const auto it = names_.constFind(code.toString()); it != names_.constEnd() && !it->empty())
        return it->back().province;
    const Municipality *row = findCode(code);
    return row ? row->province : QString();
}

MunicipalityList MunicipalityList::load(const QString &path) {
    RegisterDatabase database(path);
    return load(database);
}

MunicipalityList MunicipalityList::load(RegisterDatabase &database) {
    const QString &path = database.path();
    {
        // The same checks of table, fields and index as the window makes, so that a register
        // is good or broken alike for both programs.
        RegisterRecordset table(database, kTable);
        table.setIndex(kNameIndex);
    }
    sqlite3 *db = database.handle();

    // COMU_ATTIVO, COMU_ALTRA_LINGUA and COMU_PRINCIPALE are optional: a register with only
    // the three fields the window reads serves.
    const auto optional = [db](const char *field) {
        return Statement::compiles(db, (QByteArray("SELECT ") + field + " FROM Comuni").constData())
                   ? QByteArray(field)
                   : QByteArray("NULL");
    };
    const QByteArray sql = "SELECT COMU_DESCR, COMU_PROV, COMU_COD, " + optional("COMU_ATTIVO") +
                           ", " + optional("COMU_ALTRA_LINGUA") + ", " +
                           optional("COMU_PRINCIPALE") + " FROM Comuni";
    Statement query(db, sql.constData(), path);

    std::vector<Municipality> rows;
    rows.reserve(16384);
    while (query.step()) {
        Municipality row{query.text(0).trimmed(), query.text(1).trimmed(), query.text(2), true};
        if (!query.isNull(3))
            row.active = query.integer(3) != 0;
        if (!query.isNull(4))
            row.secondLanguage = query.integer(4) != 0;
        if (!query.isNull(5))
            row.principal = query.integer(5) != 0;
        rows.push_back(std::move(row));
    }
    ValidityTable validity = readValidity(database);
    const std::optional<QDate> updatedOn = readUpdatedOn(database);
    NameHistory names = readNameHistory(database);
    return MunicipalityList(std::move(rows), std::move(validity), updatedOn, std::move(names));
}

const NameMatch &MunicipalityList::findKey(std::string_view key) const {
    static const NameMatch notFound;
    const auto it = byName_.find(key);
    return it == byName_.end() ? notFound : it->second;
}

const NameMatch &MunicipalityList::findName(QStringView typed) const {
    return findKey(nameKey(typed).toStdString());
}

const NameMatch &MunicipalityList::findNameUtf8(std::string_view typed) const {
    // nameKey's work on plain ASCII (upper case, "`" as "'", blanks), without leaving the bytes.
    char key[128];
    std::size_t size = 0;
    bool blankPending = false;
    for (const char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || size + 2 > sizeof key)
            return findName(QString::fromUtf8(typed.data(), qsizetype(typed.size())));
        if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
            blankPending = size > 0;
            continue;
        }
        if (blankPending) {
            key[size++] = ' ';
            blankPending = false;
        }
        if (byte >= 'a' && byte <= 'z')
            key[size++] = char(byte - 'a' + 'A');
        else if (byte == '`')
            key[size++] = '\'';
        else
            key[size++] = c;
    }
    return findKey(std::string_view(key, size));
}

std::vector<const Municipality *> MunicipalityList::rowsNamed(QStringView typed) const {
    std::vector<const Municipality *> out;
    if (const auto it = rowsByName_.find(nameKey(typed).toStdString()); it != rowsByName_.end())
        for (const int i : it->second)
            out.push_back(&rows_[static_cast<std::size_t>(i)]);
    return out;
}

std::vector<const Municipality *> MunicipalityList::rowsOfCode(QStringView code) const {
    std::vector<const Municipality *> out;
    for (const Municipality &row : rows_)
        if (row.code == code)
            out.push_back(&row);
    return out;
}

const std::vector<ValidityInterval> *MunicipalityList::intervals(QStringView code) const {
    const auto it = validity_.constFind(code.toString());
    return it == validity_.constEnd() || it->empty() ? nullptr : &*it;
}

MunicipalityList::Validity MunicipalityList::validityOn(QStringView code, QDate day) const {
    const std::vector<ValidityInterval> *periods = intervals(code);
    if (!periods)
        return Validity::Unknown;
    for (const ValidityInterval &period : *periods)
        if (period.contains(day))
            return Validity::Valid;
    return Validity::NotValid;
}

const Municipality *MunicipalityList::placeOn(const NameMatch &match, QDate day) const {
    const DatedPlace dated = placeOnDay(match, day);
    return dated.kind == DatedPlace::Kind::Found ? dated.place : nullptr;
}

MunicipalityList::DatedPlace MunicipalityList::placeOnDay(const NameMatch &match, QDate day) const {
    using Kind = DatedPlace::Kind;
    if (match.kind != NameMatch::Kind::Found)
        return {Kind::Found, nullptr, {}};
    const Municipality *const single[] = {match.municipality};
    const auto places = match.places.empty() ? std::span<const Municipality *const>(single)
                                             : std::span<const Municipality *const>(match.places);
    ValiditySpan span;
    for (const Municipality *place : places) {
        const std::vector<ValidityInterval> *periods = periodsOf(*place);
        if (!periods)
            return {Kind::Found, place, {}}; // unknown validity is never a refusal
        for (const ValidityInterval &period : *periods) {
            if (period.contains(day))
                return {Kind::Found, place, {}};
            span.add(period);
        }
    }
    if (span.before(day))
        return {Kind::NotYetFounded, match.municipality, span.first};
    if (span.after(day))
        return {Kind::Ceased, match.municipality, span.last};
    return {Kind::Gap, match.municipality, day};
}

const std::vector<ValidityInterval> *MunicipalityList::periodsOf(const Municipality &row) const {
    // A row of this list has its periods at hand; any other is looked up by its code.
    if (!rows_.empty() && &row >= rows_.data() && &row < rows_.data() + rows_.size())
        return rowPeriods_[static_cast<std::size_t>(&row - rows_.data())];
    return intervals(row.code);
}

std::optional<DatedName> MunicipalityList::nameOn(QStringView code, QDate day) const {
    if (const auto it = names_.constFind(code.toString()); it != names_.constEnd()) {
        for (const DatedName &name : *it)
            if (name.contains(day))
                return name;
    }
    const Municipality *row = findCode(code);
    if (!row)
        return std::nullopt;
    DatedName name{plainName(*row), {}, row->province, {}, {}};
    // The second-language row of the same code, where the register has one.
    if (!row->secondLanguage) {
        for (const Municipality *other : rowsOfCode(code))
            if (other->secondLanguage && other->active == row->active) {
                name.otherName = plainName(*other);
                break;
            }
    }
    return name;
}

const Municipality *MunicipalityList::findCode(QStringView code) const {
    const auto it = byCode_.constFind(code.toString());
    return it == byCode_.constEnd() ? nullptr : &rows_[static_cast<std::size_t>(*it)];
}

} // namespace municipality
