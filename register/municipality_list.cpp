/*
 * Loads the municipality register into memory and answers look-ups on it by cadastral code and by
 * typed place name. `load` reads the main table and the four side tables. Each side-table row is
 * checked, and a bad row is reported through failDamaged. The constructor then runs indexCodes and
 * indexPlaceNames: the first turns each well-formed code into a slot in flat vectors, and the
 * second builds the dated place names and four open-addressing key indexes over them. All later
 * queries only read these structures, which hold pointers into the list's own vectors and hashes.
 */
#include "register/municipality_list.h"

#include "engine/transliteration.h"

#include "register/municipality_store.h"
#include "register/register_values.h"
#include "register/sqlite_statement.h"
#include "register/table_checks.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <new>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace municipality {
// Each code's vector comes out in start-date order because of the query's ORDER BY. firstValidDay
// and the interval look-ups rely on that order.
ValidityTable readValidity(RegisterDatabase &database) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();
    const QString table = u"Validita"_qs;
    ValidityTable validity;
    if (!tableExists(db, path, table))
        return validity;
    requireFields(db, path, table, {"COMU_COD", "VALIDO_DAL", "VALIDO_AL"});
    requireKnownColumns(db, path, table, {"COMU_COD", "VALIDO_DAL", "VALIDO_AL"});
    Statement rows(db,
                   "SELECT rowid, COMU_COD, VALIDO_DAL, VALIDO_AL FROM Validita "
                   "ORDER BY COMU_COD, VALIDO_DAL",
                   path);
    while (rows.step()) {
        const qint64 row = rows.integer(0);
        // The code is checked for type and form before it becomes a hash key, so a numeric or
        // malformed COMU_COD is reported as damage rather than stored.
        if (!rows.isText(1) || !isCadastralCode(rows.text(1)))
            failDamaged(path, table, row, notACode());
        ValidityInterval period;
        // periodFaultAt fills period.from and period.to from columns 2 and 3 and returns a
        // non-empty message when the pair is unusable.
        if (const QString fault = periodFaultAt(rows, 2, 3, period.from, period.to);
            !fault.isEmpty())
            failDamaged(path, table, row, fault);
        validity[rows.text(1)].push_back(period);
    }
    return validity;
}

NameHistory readNameHistory(RegisterDatabase &database) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();
    const QString table = u"Denominazioni"_qs;
    NameHistory history;
    if (!tableExists(db, path, table))
        return history;
    requireFields(
        db, path, table,
        {"COMU_COD", "COMU_DESCR", "COMU_ALTRA_DESCR", "COMU_PROV", "VALIDO_DAL", "VALIDO_AL"});
    requireKnownColumns(
        db, path, table,
        {"COMU_COD", "COMU_DESCR", "COMU_ALTRA_DESCR", "COMU_PROV", "VALIDO_DAL", "VALIDO_AL"});
    // Ordering by code and then VALIDO_DAL puts each code's names in date order, so
    // currentProvince can take the last one as the latest.
    Statement rows(db,
                   "SELECT rowid, COMU_COD, COMU_DESCR, COMU_ALTRA_DESCR, COMU_PROV,"
                   " VALIDO_DAL, VALIDO_AL FROM Denominazioni ORDER BY COMU_COD, VALIDO_DAL",
                   path);
    while (rows.step()) {
        const qint64 row = rows.integer(0);
        if (const QString fault = recordFault(rows, 2, 4, 1); !fault.isEmpty())
            failDamaged(path, table, row, fault);
        // COMU_ALTRA_DESCR alone may be NULL, but a value of another type is damage.
        if (!rows.isNull(3) && !rows.isText(3))
            failDamaged(path, table, row, notText(u"COMU_ALTRA_DESCR"_qs));
        if (const QString fault = otherNameFault(rows.text(3)); !fault.isEmpty())
            failDamaged(path, table, row, fault);
        ValidityInterval period;
        if (const QString fault = periodFaultAt(rows, 5, 6, period.from, period.to);
            !fault.isEmpty())
            failDamaged(path, table, row, fault);
        // The braces follow DatedName's member order: name, other name, province, from, to.
        history[rows.text(1)].push_back(
            {rows.text(2), rows.text(3), rows.text(4), period.from, period.to});
    }
    return history;
}

std::vector<OtherName> readOtherNames(RegisterDatabase &database) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();
    const QString table = u"AltriNomi"_qs;
    std::vector<OtherName> names;
    if (!tableExists(db, path, table))
        return names;
    requireFields(db, path, table, {"COMU_COD", "NOME", "LINGUA"});
    requireKnownColumns(db, path, table, {"COMU_COD", "NOME", "LINGUA"});
    // With no ORDER BY, the names keep the table's scan order, and indexPlaceNames appends them in
    // that order.
    Statement rows(db, "SELECT rowid, COMU_COD, NOME, LINGUA FROM AltriNomi", path);
    static const QString fields[] = {u"COMU_COD"_qs, u"NOME"_qs, u"LINGUA"_qs};
    while (rows.step()) {
        const qint64 row = rows.integer(0);
        // Columns 1 to 3 map to fields[0] to fields[2], so the message names the column that
        // failed.
        for (int field = 1; field <= 3; ++field)
            if (!rows.isText(field))
                failDamaged(path, table, row, notText(fields[field - 1]));
        // The arguments go name, code, language, which is not the column order.
        if (const QString fault = otherNameRowFault(rows.text(2), rows.text(1), rows.text(3));
            !fault.isEmpty())
            failDamaged(path, table, row, fault);
        names.push_back({rows.text(1), rows.text(2), rows.text(3)});
    }
    return names;
}

std::optional<QDate> readUpdatedOn(RegisterDatabase &database) {
    sqlite3 *db = database.handle();
    const QString &path = database.path();
    const QString table = u"Registro"_qs;
    if (!tableExists(db, path, table))
        return std::nullopt;
    requireFields(db, path, table, {"AGGIORNATO_AL"});
    requireKnownColumns(db, path, table, {"AGGIORNATO_AL"});
    // Only the first row is read. Any further rows are ignored.
    Statement rows(db, "SELECT rowid, AGGIORNATO_AL FROM Registro", path);
    if (!rows.step())
        fail(error::EmptyTable, QCoreApplication::translate("message", "La tabella %1 è vuota.")
                                    .arg(inFile(table, path)));
    // The text is validated with dateFault before readIsoDate parses it.
    if (!rows.isText(1) || !dateFault(rows.text(1)).isEmpty())
        failDamaged(path, table, rows.integer(0), notAnIsoDate());
    return readIsoDate(rows.text(1));
}

// Example: "CASTRO (LE)" ends in ')', so open is 6 and label is mid(8, 11 - 6 - 3) = "LE". When
// the row's province is LE, the result is "CASTRO".
QString plainName(const Municipality &row) {
    const QString &name = row.name;
    if (!name.endsWith(u')'))
        return name;
    const qsizetype open = name.lastIndexOf(u" ("_qs);
    // A " (" that is missing or at position 0 would leave no name before the label, so the name is
    // returned whole.
    if (open <= 0)
        return name;
    // The length drops the two characters of " (" and the closing ')'.
    const QString label = name.mid(open + 2, name.size() - open - 3);
    if (label == row.province || label == row.province + u' ' + row.code)
        return name.left(open);
    return name;
}

MunicipalityList::MunicipalityList(std::vector<Municipality> rows, ValidityTable validity,
                                   std::optional<QDate> updatedOn, NameHistory names,
                                   std::vector<OtherName> otherNames)
    : rows_(std::move(rows)), validity_(std::move(validity)), updatedOn_(updatedOn),
      names_(std::move(names)), otherNames_(std::move(otherNames)) {
    // indexCodes must run first, because indexPlaceNames calls intervals, datedNames and findCode,
    // which read the slot vectors.
    indexCodes();
    indexPlaceNames();
}

void MunicipalityList::indexCodes() {
    // The hashes are not changed again, so their values stay where these point. A code of the
    // usual form goes by its slot alone; another one, which only a list made by hand holds,
    // through the hash.
    rowBySlot_.assign(kCodeSlots, -1);
    // rowBySlot_ is filled before any codeSlot call, since codeSlot returns -1 while rowBySlot_ is
    // empty. A null slot here means the code's validity is unknown.
    validityBySlot_.assign(kCodeSlots, nullptr);
    namesBySlot_.assign(kCodeSlots, nullptr);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Municipality &row = rows_[static_cast<std::size_t>(i)];
        if (row.code.isEmpty())
            continue;
        int *held = nullptr;
        // For a well-formed code, `held` points at its slot, which is still -1 for the code's
        // first row.
        if (const int slot = codeSlot(row.code); slot >= 0) {
            held = &rowBySlot_[std::size_t(slot)];
        } else {
            // For an irregular code, the first row is inserted and skipped. A later row finds the
            // hash value, and `held` then points into the hash so the choice below updates it in
            // place.
            const auto it = byCode_.find(row.code);
            held = it == byCode_.end() ? nullptr : &*it;
            if (!held)
                byCode_.insert(row.code, i);
        }
        if (!held)
            continue;
        if (*held < 0) {
            *held = i;
            continue;
        }
        // The principal name first, an active row before a former one, the Italian name
        // before the second language's.
        const Municipality &kept = rows_[static_cast<std::size_t>(*held)];
        // The tuples compare from left to right. For example, a principal but inactive row (true,
        // false, true) replaces an active non-principal one (false, true, true). On a tie the
        // earlier row stays.
        if (std::tuple(row.principal, row.active, !row.secondLanguage) >
            std::tuple(kept.principal, kept.active, !kept.secondLanguage))
            *held = i;
    }
    // This second pass needs the final rowBySlot_ choices, so it cannot be merged into the first
    // loop.
    otherLanguageRowBySlot_.assign(kCodeSlots, -1);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const Municipality &other = rows_[static_cast<std::size_t>(i)];
        const int slot = other.secondLanguage ? codeSlot(other.code) : -1;
        if (slot < 0)
            continue;
        int &held = otherLanguageRowBySlot_[std::size_t(slot)];
        const int own = rowBySlot_[std::size_t(slot)];
        // Only the first second-language row whose `active` matches the chosen row's is kept.
        if (held < 0 && own >= 0 && other.active == rows_[std::size_t(own)].active)
            held = i;
    }
    // Empty period vectors leave the slot null, so intervals gives null for them on both paths.
    for (auto it = validity_.cbegin(); it != validity_.cend(); ++it)
        if (const int slot = codeSlot(it.key()); slot >= 0 && !it->empty())
            validityBySlot_[std::size_t(slot)] = &*it;
    // Name slots are set even for an empty vector, so callers of datedNames test for empty
    // themselves.
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        if (const int slot = codeSlot(it.key()); slot >= 0)
            namesBySlot_[std::size_t(slot)] = &*it;
}

// Example: "H753" gives 7, then 77, then 775, then 7753. Slots run from 0 to 25999, which is
// kCodeSlots. A lowercase letter or a non-digit gives -1.
int MunicipalityList::codeSlot(QStringView code) const {
    // A list made empty, or moved from, has no slots.
    if (rowBySlot_.empty() || code.size() != 4 || code[0] < u'A' || code[0] > u'Z')
        return -1;
    int slot = code[0].unicode() - u'A';
    for (int i = 1; i < 4; ++i) {
        if (code[i] < u'0' || code[i] > u'9')
            return -1;
        slot = slot * 10 + (code[i].unicode() - u'0');
    }
    return slot;
}

// Well-formed codes read the slot table, and other codes fall back to the hash. Both give null
// when the code has no history.
const std::vector<DatedName> *MunicipalityList::datedNames(QStringView code) const {
    if (const int slot = codeSlot(code); slot >= 0)
        return namesBySlot_[std::size_t(slot)];
    const auto it = names_.constFind(code.toString());
    return it == names_.constEnd() ? nullptr : &*it;
}

void MunicipalityList::indexPlaceNames() {
    // In the codes' order, not the hash's, which changes from one run to the next: the builder
    // writes the same image of the same register every time.
    QList<QString> codes = names_.keys();
    std::sort(codes.begin(), codes.end());
    for (const QString &code : codes) {
        for (const DatedName &n : *names_.constFind(code)) {
            placeNames_.push_back({n.name, n.province, code, n.from, n.to, false});
            // A second-language name equal to the Italian one is not added twice.
            if (!n.otherName.isEmpty() && n.otherName != n.name)
                placeNames_.push_back({n.otherName, n.province, code, n.from, n.to, false});
        }
    }
    // keys[i] is the strict key of placeNames_[i]. Every push below appends to both vectors
    // together.
    std::vector<QString> keys;
    keys.reserve(placeNames_.size() + rows_.size());
    // "code|key" pairs already covered by dated names. The inserts below also stop two rows of one
    // code with the same key from adding that name twice.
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
        // The length differs only when plainName removed a homonym label.
        const bool labelled = name.size() != row.name.size();
        const std::vector<ValidityInterval> *periods = intervals(row.code);
        if (!periods) {
            // Null dates make PlaceName::contains accept every day.
            placeNames_.push_back({name, row.province, row.code, {}, {}, labelled});
            keys.push_back(key);
            continue;
        }
        for (const ValidityInterval &period : *periods) {
            placeNames_.push_back({name, row.province, row.code, period.from, period.to, labelled});
            keys.push_back(key);
        }
    }
    // The other names, over the periods of their code's names (each with its province), else of
    // its row.
    for (const OtherName &other : otherNames_) {
        const QString key = engine::placeNameKey(other.name);
        if (key.isEmpty())
            continue;
        if (const std::vector<DatedName> *dated = datedNames(other.code);
            dated && !dated->empty()) {
            for (const DatedName &n : *dated) {
                // The final true marks the entry as other. It is then searched only through the
                // other-name indexes.
                placeNames_.push_back(
                    {other.name, n.province, other.code, n.from, n.to, false, true});
                keys.push_back(key);
            }
            continue;
        }
        // An other name whose code has neither a history nor a row is dropped.
        const Municipality *row = findCode(other.code);
        if (!row)
            continue;
        const std::vector<ValidityInterval> *periods = intervals(other.code);
        if (!periods) {
            placeNames_.push_back({other.name, row->province, other.code, {}, {}, false, true});
            keys.push_back(key);
            continue;
        }
        for (const ValidityInterval &period : *periods) {
            placeNames_.push_back(
                {other.name, row->province, other.code, period.from, period.to, false, true});
            keys.push_back(key);
        }
    }
    // Each key's names in one run, in the names' order: a strict key's run, then a loose key's;
    // the other names apart, sought only when no official name matches.
    std::unordered_map<std::u16string, std::vector<int>> strict, loose, otherStrict, otherLoose;
    // Indices are pushed in ascending order, so each run lists its names in placeNames_ order.
    for (int i = 0; i < int(placeNames_.size()); ++i) {
        const QString &key = keys[std::size_t(i)];
        const bool other = placeNames_[std::size_t(i)].other;
        (other ? otherStrict : strict)[key.toStdU16String()].push_back(i);
        (other ? otherLoose : loose)[engine::loosePlaceNameKey(key).toStdU16String()].push_back(i);
    }
    // Each name lands in exactly one strict run and one loose run, so this reserve is the final
    // size. The pointers go into placeNames_, which is not resized after this point.
    placeNamesInKeyOrder_.reserve(2 * placeNames_.size());
    for (const auto &[from, to] :
         {std::pair(&strict, &placeNamesByKey_), std::pair(&loose, &placeNamesByLooseKey_),
          std::pair(&otherStrict, &otherNamesByKey_),
          std::pair(&otherLoose, &otherNamesByLooseKey_)}) {
        std::vector<const std::pair<const std::u16string, std::vector<int>> *> runs;
        runs.reserve(from->size());
        for (const auto &run : *from)
            runs.push_back(&run);
        // The runs are sorted by key, because the unordered_map's iteration order would otherwise
        // decide the layout.
        std::sort(runs.begin(), runs.end(),
                  [](const auto *a, const auto *b) { return a->first < b->first; });
        for (const auto *run : runs) {
            const auto &[key, indexes] = *run;
            const auto begin = std::uint32_t(placeNamesInKeyOrder_.size());
            for (const int i : indexes)
                placeNamesInKeyOrder_.push_back(&placeNames_[std::size_t(i)]);
            // The range is half-open: [begin, end) in placeNamesInKeyOrder_.
            to->add(key, Range{begin, std::uint32_t(placeNamesInKeyOrder_.size())});
        }
        // seal must follow the last add, because find reads only the buckets.
        to->seal();
    }
}

namespace {

std::uint32_t keyHash(std::u16string_view key) {
    // These are the 32-bit FNV-1a offset basis and prime, applied to each UTF-16 unit. Overflow
    // wraps in the unsigned type.
    std::uint32_t hash = 2166136261u;
    for (const char16_t c : key)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

} // namespace

void MunicipalityList::KeyIndex::add(std::u16string_view key, Range range) {
    // The offset is the length of chars before the append, so the key lies at [offset, offset +
    // size).
    entries.push_back({std::uint32_t(chars.size()), std::uint32_t(key.size()), range});
    chars.append(key);
}

void MunicipalityList::KeyIndex::seal() {
    // The size is a power of two that is at least 8 and at least twice the entry count. For
    // example, 5 entries give 16 buckets and 3 entries give 8, so masking replaces modulo.
    std::size_t size = 8;
    while (size < 2 * entries.size())
        size *= 2;
    buckets.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t at = keyHash(key(entries[i])) & mask;
        while (buckets[at] != 0)
            at = (at + 1) & mask;
        // An entry is stored as its index plus 1, since 0 marks an empty bucket. Collisions probe
        // linearly to the next bucket.
        buckets[at] = std::uint32_t(i + 1);
    }
}

const MunicipalityList::Range *MunicipalityList::KeyIndex::find(std::u16string_view wanted) const {
    // An index that was never sealed has no buckets.
    if (buckets.empty())
        return nullptr;
    const std::size_t mask = buckets.size() - 1;
    // At most half the buckets are taken, so an empty one ends every search. The keys' bytes
    // compared at once: an entry's key lies within `chars`, as add() put it.
    for (std::size_t at = keyHash(wanted) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = buckets[at];
        if (slot == 0)
            return nullptr;
        const Entry &entry = entries[slot - 1];
        if (entry.size == wanted.size() && std::memcmp(chars.data() + entry.offset, wanted.data(),
                                                       wanted.size() * sizeof(char16_t)) == 0)
            return &entry.range;
    }
}

std::span<const PlaceName *const> MunicipalityList::namesMatching(QStringView typed) const {
    // This turns a Range into the slice of placeNamesInKeyOrder_ that it covers.
    const auto names = [this](const Range &range) {
        return std::span(placeNamesInKeyOrder_).subspan(range.begin, range.end - range.begin);
    };
    const auto view = [](const engine::PlaceKey &k) {
        return std::u16string_view(k.constData(), std::size_t(k.size()));
    };
    // The strict key of the usual name on the stack, and the loose key only when the strict one
    // finds no official name, as it mostly does.
    char16_t room[engine::kStackKeyRoom];
    const qsizetype size = engine::placeNameKey(typed, room);
    engine::PlaceKey key;
    // A non-negative size means the key was written into `room`. Otherwise the key is built in
    // `key` instead.
    if (size >= 0) {
        if (const Range *range =
                placeNamesByKey_.find(std::u16string_view(room, std::size_t(size))))
            return names(*range);
        // The stack key is copied only when the fast look-up misses, because the loose and
        // other-name searches need it.
        key.append(room, size);
    } else {
        engine::placeNameKey(typed, key);
        if (const Range *range = placeNamesByKey_.find(view(key)))
            return names(*range);
    }
    // The loose key is derived from the strict key, not from the typed text again.
    engine::PlaceKey loose = key;
    engine::loosenPlaceNameKey(loose);
    // The order decides precedence: official loose, then other strict, then other loose. The first
    // hit is returned.
    for (const auto &[index, k] :
         {std::pair(&placeNamesByLooseKey_, &loose), std::pair(&otherNamesByKey_, &key),
          std::pair(&otherNamesByLooseKey_, &loose)}) {
        if (const Range *range = index->find(view(*k)))
            return names(*range);
    }
    // No index matched, so the span is empty.
    return {};
}

// This scans every loose key linearly. Example: "castel san pietro" accepts "castel san pietro
// terme", where a blank follows the prefix, and rejects "castel san pietroso".
std::vector<const PlaceName *> MunicipalityList::namesBeginningWith(QStringView typed) const {
    const std::u16string key = engine::loosePlaceNameKey(typed).toStdU16String();
    std::vector<const PlaceName *> out;
    if (key.empty())
        return out;
    for (const KeyIndex::Entry &entry : placeNamesByLooseKey_.entries) {
        const std::u16string_view name = placeNamesByLooseKey_.key(entry);
        const Range &range = entry.range;
        if (name.size() < key.size() || name.substr(0, key.size()) != key ||
            (name.size() > key.size() && name[key.size()] != u' '))
            continue;
        out.insert(out.end(), placeNamesInKeyOrder_.begin() + range.begin,
                   placeNamesInKeyOrder_.begin() + range.end);
    }
    return out;
}

// Example: periods 2000-01-01 to 2010-12-31 and 2015-01-01 onward, with `from` 2012-06-01 and `to`
// 2016-01-01. The first period ends before start, and the second gives 2015-01-01.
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
    if (const std::vector<DatedName> *dated = datedNames(code); dated && !dated->empty())
        return dated->back().province;
    const Municipality *row = findCode(code);
    return row ? row->province : QString();
}

// Opens the file and delegates to the other overload.
MunicipalityList MunicipalityList::load(const QString &path) {
    RegisterDatabase database(path);
    return load(database);
}

// The function-try-block turns a std::bad_alloc raised anywhere in loading into failOutOfMemory.
MunicipalityList MunicipalityList::load(RegisterDatabase &database) try {
    const QString &path = database.path();
    const auto checkTable = [&database] {
        // The same checks of table, fields and index as the window makes, so that a register
        // is good or broken alike for both programs.
        RegisterRecordset table(database, kTable);
        table.setIndex(kNameIndex);
    };
    // The table is checked before an image is used, so a broken main table fails even when an
    // image exists.
    checkTable();
    if (database.vouched()) {
        if (std::optional<MunicipalityList> list = fromImage(database.takeImage()))
            return std::move(*list);
        // An image that proves unsound counts for nothing: the file is read as one without.
        database.distrustImage();
        checkTable();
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
        // The name and province are trimmed but the code is not. The fourth value sets `active` to
        // true for a register without COMU_ATTIVO.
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
    std::vector<OtherName> others = readOtherNames(database);
    // The constructor builds every index, so the returned list is ready for queries.
    return MunicipalityList(std::move(rows), std::move(validity), updatedOn, std::move(names),
                            std::move(others));
} catch (const std::bad_alloc &) {
    failOutOfMemory();
}

const std::vector<ValidityInterval> *MunicipalityList::intervals(QStringView code) const {
    if (const int slot = codeSlot(code); slot >= 0)
        return validityBySlot_[std::size_t(slot)];
    const auto it = validity_.constFind(code.toString());
    // The hash path rejects empty vectors here, as indexCodes does for slots.
    return it == validity_.constEnd() || it->empty() ? nullptr : &*it;
}

MunicipalityList::Validity MunicipalityList::validityOn(QStringView code, QDate day) const {
    const std::vector<ValidityInterval> *periods = intervals(code);
    // Without periods the answer is Unknown, never NotValid.
    if (!periods)
        return Validity::Unknown;
    for (const ValidityInterval &period : *periods)
        if (period.contains(day))
            return Validity::Valid;
    return Validity::NotValid;
}

const DatedName *MunicipalityList::datedNameOn(QStringView code, QDate day) const {
    if (const std::vector<DatedName> *dated = datedNames(code)) {
        for (const DatedName &name : *dated)
            if (name.contains(day))
                return &name;
    }
    return nullptr;
}

// The dated history wins. Otherwise the row's plain name is used, with no dates.
std::optional<DatedName> MunicipalityList::nameOn(QStringView code, QDate day) const {
    if (const DatedName *dated = datedNameOn(code, day))
        return *dated;
    const Municipality *row = findCode(code);
    if (!row)
        return std::nullopt;
    DatedName name{plainName(*row), {}, row->province, {}, {}};
    // The second-language row of the same code, where the register has one.
    if (!row->secondLanguage) {
        if (const int slot = codeSlot(code); slot >= 0) {
            if (const int other = otherLanguageRowBySlot_[std::size_t(slot)]; other >= 0)
                name.otherName = plainName(rows_[std::size_t(other)]);
            // This returns even when no second-language row was found, leaving otherName empty.
            return name;
        }
        // An irregular code has no slot, so the rows are scanned with the same rule indexCodes
        // uses for slots: the first matching row.
        for (const Municipality &other : rows_)
            if (other.code == code && other.secondLanguage && other.active == row->active) {
                name.otherName = plainName(other);
                break;
            }
    }
    return name;
}

const Municipality *MunicipalityList::findCode(QStringView code) const {
    if (const int slot = codeSlot(code); slot >= 0) {
        const int row = rowBySlot_[std::size_t(slot)];
        return row < 0 ? nullptr : &rows_[std::size_t(row)];
    }
    const auto it = byCode_.constFind(code.toString());
    // byCode_ holds the row that indexCodes chose for that code.
    return it == byCode_.constEnd() ? nullptr : &rows_[static_cast<std::size_t>(*it)];
}

} // namespace municipality
