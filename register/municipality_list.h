#pragma once

#include "register/municipality_store.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace municipality {

// One row of the register.
struct Municipality {
    QString name;       // COMU_DESCR as the register writes it
    QString province;   // COMU_PROV
    QString code;       // COMU_COD
    bool active = true; // COMU_ATTIVO; a register without that field counts every row as active
    bool secondLanguage = false; // COMU_ALTRA_LINGUA: the name in the second official language
    bool principal = false;      // COMU_PRINCIPALE: the name its code shows (a foreign state's)
};

// The form under which names are compared: engine::foldPlaceName, blanks trimmed and inner runs
// of blanks made one ("Forlì", "Forli`" and "FORLI'" all give FORLI').
QString nameKey(QStringView name);

// A register name without its homonym label: "CASTRO (LE)" and "SAMONE (TO H753)" give CASTRO
// and SAMONE when the label names the row's province; any other name as it stands.
QString plainName(const Municipality &row);

// What a typed name finds.
struct NameMatch {
    enum class Kind { Found, NotFound, Ambiguous };
    Kind kind = Kind::NotFound;
    const Municipality *municipality = nullptr;   // when found
    std::vector<const Municipality *> candidates; // when ambiguous, in register order
    // When found: one row per code when the name had several codes at different times (same
    // name and province, codes never valid at once, MONTALCINO F402 then M378), the birth date
    // choosing among them; `municipality` is then the current one. Empty otherwise.
    std::vector<const Municipality *> places;

    // The found code, from a copy kept in the match itself: a batch looks up a million names,
    // and each look-up then touches no row.
    QString code() const {
        if (kind != Kind::Found)
            return {};
        if (codeSize < 0)
            return municipality->code;
        return QString(reinterpret_cast<const QChar *>(codeChars.data()), codeSize);
    }
    std::array<char16_t, 8> codeChars{};
    qsizetype codeSize = -1; // -1: too long to keep here
};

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
                              std::optional<QDate> updatedOn = std::nullopt,
                              NameHistory names = {});
    // The matches point into the rows: moving keeps them, copying would not.
    MunicipalityList(MunicipalityList &&) = default;
    MunicipalityList &operator=(MunicipalityList &&) = default;
    MunicipalityList(const MunicipalityList &) = delete;
    MunicipalityList &operator=(const MunicipalityList &) = delete;

    // Opens the register file the way the window does (so a broken file fails with the same
    // municipality::StoreError) and reads every row.
    static MunicipalityList load(const QString &path);
    // The same from a register already open, without opening and checking the file again.
    static MunicipalityList load(RegisterDatabase &database);

    // A name matched whole (see nameKey). A homonym needs its province as the register writes
    // it, "CASTRO (LE)"; the bare "CASTRO" is ambiguous when several rows carry that name with
    // a province in parentheses (a single such row is found).
    const NameMatch &findName(QStringView typed) const;
    // The same for a name in UTF-8; plain ASCII, the usual case of a batch, is not converted.
    const NameMatch &findNameUtf8(std::string_view typed) const;

    // The row of a cadastral code; of several rows (a renamed municipality keeps its code, a
    // foreign state has several names) the principal one, else the active one, else the first.
    // Null when no row has it.
    const Municipality *findCode(QStringView code) const;

    const std::vector<Municipality> &rows() const { return rows_; }

    // Every row whose name is the typed one, matched whole (see nameKey), in register order.
    std::vector<const Municipality *> rowsNamed(QStringView typed) const;
    // Every row of a cadastral code, in register order.
    std::vector<const Municipality *> rowsOfCode(QStringView code) const;

    // The periods in which a code was valid, in date order; null when its validity is unknown.
    const std::vector<ValidityInterval> *intervals(QStringView code) const;
    // Whether a code was valid on a day. Unknown validity is never a refusal.
    enum class Validity { Valid, NotValid, Unknown };
    Validity validityOn(QStringView code, QDate day) const;

    // The place a found name stands for on a day: of its codes the one valid then (or of
    // unknown validity); null when none was.
    const Municipality *placeOn(const NameMatch &match, QDate day) const;

    // The same, and when no code of the name was valid that day, why: the place was founded
    // only later (on `date`), had ceased before (on `date`), or did not exist in between.
    struct DatedPlace {
        enum class Kind { Found, NotYetFounded, Ceased, Gap };
        Kind kind = Kind::Found;
        const Municipality *place = nullptr; // Found: that day's row; else the row without date
        QDate date;
    };
    DatedPlace placeOnDay(const NameMatch &match, QDate day) const;

    // The name a code had on a day, as a person writes it: from the register's history of
    // names, else the code's own row without its homonym label. Null when the code is unknown.
    std::optional<DatedName> nameOn(QStringView code, QDate day) const;

    // Every period's name matching a typed name (engine::placeNameKey), in no particular order;
    // when none does, those matching with a final accent left out (engine::loosePlaceNameKey).
    std::vector<const PlaceName *> namesMatching(QStringView typed) const;
    // Whether a code was valid on some day from `from` to `to`, both included; the first such
    // day, else nothing. Unknown validity: `from`.
    std::optional<QDate> firstValidDay(QStringView code, QDate from, QDate to) const;
    // The province a code has today (or last had); empty when the code is unknown.
    QString currentProvince(QStringView code) const;

    // The date the register is current to; nothing for a register that does not say.
    std::optional<QDate> updatedOn() const { return updatedOn_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    const NameMatch &findKey(std::string_view key) const;

    std::vector<Municipality> rows_;
    // By name key in UTF-8, homonyms' bare names included, each resolved once.
    std::unordered_map<std::string, NameMatch, KeyHash, std::equal_to<>> byName_;
    // Every row of each whole name key, in register order.
    std::unordered_map<std::string, std::vector<int>> rowsByName_;
    QHash<QString, int> byCode_;
    const std::vector<ValidityInterval> *periodsOf(const Municipality &row) const;

    ValidityTable validity_; // never changed once built: rowPeriods_ points into it
    std::vector<const std::vector<ValidityInterval> *> rowPeriods_; // by row, null: unknown
    std::optional<QDate> updatedOn_;
    NameHistory names_;
    // The names by period, indexed by placeNameKey and by loosePlaceNameKey.
    std::vector<PlaceName> placeNames_;
    std::unordered_map<std::string, std::vector<int>> placeNamesByKey_;
    std::unordered_map<std::string, std::vector<int>> placeNamesByLooseKey_;
    void indexPlaceNames();
};

} // namespace municipality
