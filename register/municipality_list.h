#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace municipality {

// One row of the register.
struct Municipality {
    QString name;       // COMU_DESCR as the register writes it
    QString province;   // COMU_PROV
    QString code;       // COMU_COD
    bool active = true; // COMU_ATTIVO; a register without that field counts every row as active
};

// The form under which names are compared: upper case, blanks trimmed and inner runs of blanks
// made one, and an accented vowel written the register's way, as the vowel and an apostrophe
// ("Forlì", "Forli`" and "FORLI'" all give FORLI').
QString nameKey(QStringView name);

// What a typed name finds.
struct NameMatch {
    enum class Kind { Found, NotFound, Ambiguous };
    Kind kind = Kind::NotFound;
    const Municipality *municipality = nullptr;   // when found
    std::vector<const Municipality *> candidates; // when ambiguous, in register order
};

// The whole register in memory, for look-ups by the thousand: by whole name and by cadastral
// code. Built once; read-only afterwards, so it may be shared between threads.
class MunicipalityList {
public:
    MunicipalityList() = default;
    explicit MunicipalityList(std::vector<Municipality> rows);

    // Opens the register file the way the window does (so a broken file fails with the same
    // municipality::StoreError) and reads every row.
    static MunicipalityList load(const QString &path);

    // A name matched whole (see nameKey). A homonym needs its province as the register writes
    // it, "CASTRO (LE)"; the bare "CASTRO" is ambiguous when several rows carry that name with
    // a province in parentheses.
    NameMatch findName(QStringView typed) const;

    // The row of a cadastral code; of several rows (a renamed municipality keeps its code) the
    // active one, else the first. Null when no row has it.
    const Municipality *findCode(QStringView code) const;

    const std::vector<Municipality> &rows() const { return rows_; }

private:
    std::vector<Municipality> rows_;
    QHash<QString, std::vector<int>> byName_;
    QHash<QString, std::vector<int>> byBareName_;
    QHash<QString, int> byCode_;
};

} // namespace municipality
