#pragma once

#include "register/municipality_store.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace municipality {

// One period in which a cadastral code was valid; `to` is null while it still is.
struct ValidityInterval {
    QDate from;
    QDate to;
    bool contains(QDate day) const { return day >= from && (to.isNull() || day <= to); }
};
// What some periods span: their first day, their last, and whether one of them still runs.
struct ValiditySpan {
    QDate first;
    QDate last;
    bool open = false;
    void add(const ValidityInterval &period) {
        if (first.isNull() || period.from < first)
            first = period.from;
        if (period.to.isNull())
            open = true;
        else if (last.isNull() || period.to > last)
            last = period.to;
    }
    bool before(QDate day) const { return first.isValid() && day < first; }
    bool after(QDate day) const { return !open && last.isValid() && day > last; }
};
// The periods of each code, in date order. A code without periods has unknown validity.
using ValidityTable = QHash<QString, std::vector<ValidityInterval>>;

// The name a code had in one period, as a person writes it (no homonym label).
struct DatedName {
    QString name;
    QString otherName; // in the second official language, or empty
    QString province;
    QDate from;
    QDate to; // null while still valid
    bool contains(QDate day) const { return day >= from && (to.isNull() || day <= to); }
};
// The names of each code, in date order. A register without them (an older one, or a code
// with no history such as a foreign state) gives none.
using NameHistory = QHash<QString, std::vector<DatedName>>;

// A name a code is also reached by (AltriNomi): an everyday one ("REGGIO EMILIA", "USA") or a
// state's name in English or German ("Germany", "Deutschland").
struct OtherName {
    QString code;
    QString name;
    QString language; // "it", "en" or "de"
};

// One row of the register.
struct Municipality {
    QString name;       // COMU_DESCR as the register writes it
    QString province;   // COMU_PROV
    QString code;       // COMU_COD
    bool active = true; // COMU_ATTIVO; a register without that field counts every row as active
    bool secondLanguage = false; // COMU_ALTRA_LINGUA: the name in the second official language
    bool principal = false;      // COMU_PRINCIPALE: the name its code shows (a foreign state's)
};

// A register name without its homonym label: "CASTRO (LE)" and "SAMONE (TO H753)" give CASTRO
// and SAMONE when the label names the row's province; any other name as it stands.
QString plainName(const Municipality &row);

// A name a place had for a period, as a birthplace is resolved against: the register's dated
// names (Italian and second-language) and, for the names it has no dates for (a foreign state,
// the agency's spellings, an older register), its rows over their code's periods.
struct PlaceName {
    QString name;     // as a person writes it, no homonym label
    QString province; // in that period
    QString code;
    QDate from;            // null: validity unknown, a name of every day
    QDate to;              // null while still valid
    bool labelled = false; // a register row whose name carries a homonym label ("CASTRO (LE)")
    bool other = false;    // not one of its official names: an everyday or foreign one
    bool contains(QDate day) const {
        return from.isNull() || (day >= from && (to.isNull() || day <= to));
    }
};

// The whole register in memory, for look-ups by the thousand: by whole name and by cadastral
// code. Built once; read-only afterwards, so it may be shared between threads.
class MunicipalityList {
public:
    MunicipalityList() = default;
    explicit MunicipalityList(std::vector<Municipality> rows, ValidityTable validity = {},
                              std::optional<QDate> updatedOn = std::nullopt, NameHistory names = {},
                              std::vector<OtherName> otherNames = {});
    // The names found point into the list: moving keeps them, copying would not.
    MunicipalityList(MunicipalityList &&) = default;
    MunicipalityList &operator=(MunicipalityList &&) = default;
    MunicipalityList(const MunicipalityList &) = delete;
    MunicipalityList &operator=(const MunicipalityList &) = delete;

    // Opens the register file the way the window does (so a broken file fails with the same
    // municipality::StoreError) and reads every row.
    static MunicipalityList load(const QString &path);
    // The same from a register already open, without opening and checking the file again.
    static MunicipalityList load(RegisterDatabase &database);

    // The row of a cadastral code; of several rows (a renamed municipality keeps its code, a
    // foreign state has several names) the principal one, else the active one, else the first.
    // Null when no row has it.
    const Municipality *findCode(QStringView code) const;

    const std::vector<Municipality> &rows() const { return rows_; }

    // The periods in which a code was valid, in date order; null when its validity is unknown.
    const std::vector<ValidityInterval> *intervals(QStringView code) const;
    // Whether a code was valid on a day. Unknown validity is never a refusal.
    enum class Validity { Valid, NotValid, Unknown };
    Validity validityOn(QStringView code, QDate day) const;

    // The name a code had on a day, as a person writes it: from the register's history of
    // names, else the code's own row without its homonym label. Null when the code is unknown.
    std::optional<DatedName> nameOn(QStringView code, QDate day) const;
    // The register's dated name of a code on a day, as nameOn finds it first, without a copy;
    // null when the history holds none for that day.
    const DatedName *datedNameOn(QStringView code, QDate day) const;

    // Every period's name matching a typed name (engine::placeNameKey), in no particular order;
    // when none does, those matching with a final accent left out (engine::loosePlaceNameKey);
    // when none does either, the other names (everyday, English, German; PlaceName::other) the
    // same two ways. The span points into the list.
    std::span<const PlaceName *const> namesMatching(QStringView typed) const;
    // Every period's name that a typed text begins as whole words, its loose keys compared
    // (engine::loosePlaceNameKey): the name itself, or the name going on after a blank
    // ("castel san pietro" finds CASTEL SAN PIETRO TERME and CASTEL SAN PIETRO ROMANO); in no
    // particular order.
    std::vector<const PlaceName *> namesBeginningWith(QStringView typed) const;
    // Whether a code was valid on some day from `from` to `to`, both included; the first such
    // day, else nothing. Unknown validity: `from`.
    std::optional<QDate> firstValidDay(QStringView code, QDate from, QDate to) const;
    // The province a code has today (or last had); empty when the code is unknown.
    QString currentProvince(QStringView code) const;

    // The date the register is current to; nothing for a register that does not say.
    std::optional<QDate> updatedOn() const { return updatedOn_; }

    // The list as the register's image holds it (register/register_image.h), written by the
    // builder; and the list read back from such an image, nothing when it is not one whole and
    // sound: a value the tables' checks would refuse, a position out of its bounds.
    QByteArray image() const;
    static std::optional<MunicipalityList> fromImage(QByteArrayView image);

private:
    std::vector<Municipality> rows_;
    QHash<QString, int> byCode_;

    ValidityTable validity_;
    std::optional<QDate> updatedOn_;
    NameHistory names_;
    // The names by period, and for each placeNameKey and loosePlaceNameKey the range of
    // `placeNamesInKeyOrder_` holding its names, looked up by a key built without allocating.
    struct Range {
        std::uint32_t begin, end;
    };
    // Keys in one block of characters, found by open addressing: filled from an image without a
    // string made for each key.
    struct KeyIndex {
        struct Entry {
            std::uint32_t offset, size;
            Range range;
        };
        std::u16string chars;
        std::vector<Entry> entries;
        std::vector<std::uint32_t> buckets; // an entry's position + 1; 0 for none
        std::u16string_view key(const Entry &entry) const {
            return std::u16string_view(chars).substr(entry.offset, entry.size);
        }
        void add(std::u16string_view key, Range range);
        void seal(); // makes the buckets, after the last add
        const Range *find(std::u16string_view key) const;
    };
    std::vector<PlaceName> placeNames_;
    std::vector<const PlaceName *> placeNamesInKeyOrder_;
    KeyIndex placeNamesByKey_;
    KeyIndex placeNamesByLooseKey_;
    KeyIndex otherNamesByKey_;
    KeyIndex otherNamesByLooseKey_;
    std::vector<OtherName> otherNames_;
    void indexPlaceNames();
    void indexCodes();

    // A cadastral code (a capital letter, three digits) as a position in these, so that a look-up
    // by code hashes no string: its row (-1: none), its periods, its dated names (null: none).
    // Other codes, which only a damaged register holds, go through the hashes.
    static constexpr int kCodeSlots = 26 * 1000;
    int codeSlot(QStringView code) const;
    std::vector<int> rowBySlot_;
    std::vector<const std::vector<ValidityInterval> *> validityBySlot_;
    std::vector<const std::vector<DatedName> *> namesBySlot_;
    // The code's first row in the second language of the same activity as its own row (nameOn's
    // other name for a code without a history); -1 for none.
    std::vector<int> otherLanguageRowBySlot_;
    // A list read from an image keeps its periods and names here, where the slots point, and
    // its hashes empty.
    std::vector<std::vector<ValidityInterval>> validityStore_;
    std::vector<std::vector<DatedName>> namesStore_;
    const std::vector<DatedName> *datedNames(QStringView code) const;
};

// The register's side tables, read by MunicipalityList::load and checked as they are read;
// each throws the StoreError of a damaged file.
// The table Validita, checked. A register without it (an older one) gives an empty table: every
// code's validity is then unknown, which is never a reason to refuse one.
ValidityTable readValidity(RegisterDatabase &database);

// The table Denominazioni, checked; empty when the register has none.
NameHistory readNameHistory(RegisterDatabase &database);

// The table AltriNomi, checked; empty when the register has none.
std::vector<OtherName> readOtherNames(RegisterDatabase &database);

// The date the register is current to, from the table Registro; nothing when the register has
// no such table (an older one).
std::optional<QDate> readUpdatedOn(RegisterDatabase &database);

} // namespace municipality
