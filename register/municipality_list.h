#pragma once

#include <QHash>
#include <QString>

#include <array>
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
};

// The form under which names are compared: engine::foldPlaceName, blanks trimmed and inner runs
// of blanks made one ("Forlì", "Forli`" and "FORLI'" all give FORLI').
QString nameKey(QStringView name);

// What a typed name finds.
struct NameMatch {
    enum class Kind { Found, NotFound, Ambiguous };
    Kind kind = Kind::NotFound;
    const Municipality *municipality = nullptr;   // when found
    std::vector<const Municipality *> candidates; // when ambiguous, in register order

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

// The whole register in memory, for look-ups by the thousand: by whole name and by cadastral
// code. Built once; read-only afterwards, so it may be shared between threads.
class MunicipalityList {
public:
    MunicipalityList() = default;
    explicit MunicipalityList(std::vector<Municipality> rows);
    // The matches point into the rows: moving keeps them, copying would not.
    MunicipalityList(MunicipalityList &&) = default;
    MunicipalityList &operator=(MunicipalityList &&) = default;
    MunicipalityList(const MunicipalityList &) = delete;
    MunicipalityList &operator=(const MunicipalityList &) = delete;

    // Opens the register file the way the window does (so a broken file fails with the same
    // municipality::StoreError) and reads every row.
    static MunicipalityList load(const QString &path);

    // A name matched whole (see nameKey). A homonym needs its province as the register writes
    // it, "CASTRO (LE)"; the bare "CASTRO" is ambiguous when several rows carry that name with
    // a province in parentheses (a single such row is found).
    const NameMatch &findName(QStringView typed) const;
    // The same for a name in UTF-8; plain ASCII, the usual case of a batch, is not converted.
    const NameMatch &findNameUtf8(std::string_view typed) const;

    // The row of a cadastral code; of several rows (a renamed municipality keeps its code) the
    // active one, else the first. Null when no row has it.
    const Municipality *findCode(QStringView code) const;

    const std::vector<Municipality> &rows() const { return rows_; }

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
    QHash<QString, int> byCode_;
};

} // namespace municipality
