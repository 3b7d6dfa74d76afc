#pragma once

#include "register/municipality_list.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The rules a person's entries go through before the code is computed, the same for the window
// and quendra-cf: the checks and their texts, the reading of names and dates, the birthplace.
namespace person {

// The messages, each written here only.
inline const QString kBadSurname = QStringLiteral("Cognome non valido.");
inline const QString kBadName = QStringLiteral("Nome non valido.");
inline const QString kBadDate = QStringLiteral("Data di nascita non valida.");
inline const QString kNoBirthplace = QStringLiteral("Immettere il luogo di nascita.");
inline const QString kUnknownBirthplace = QStringLiteral("Comune non in elenco");
inline const QString kBadSex = QStringLiteral("Sesso non valido: indicare M o F.");
// A birthplace whose codes were all valid on other days than the birth date: "%1" is the place
// as "NAME (PROV)", "%2" a date dd/MM/yyyy.
inline const QString kFoundedLater =
    QStringLiteral("%1 è stato istituito il %2: indicare il comune di nascita di allora.");
inline const QString kCeasedBefore =
    QStringLiteral("%1 è cessato il %2: indicare il comune di nascita di allora.");
inline const QString kDidNotExist = QStringLiteral("%1 non esisteva il %2.");

// The entries in the order the checks take them (the order of quendra-cf's values too).
enum class Field { Cognome, Nome, Data, Sesso, Luogo };

struct Problem {
    Field field;
    QString message;
};

// What was typed, as typed.
struct Entries {
    QString cognome, nome, data, sesso, luogo;
};

// What a birthplace is looked up with.
struct BirthplaceQuery {
    QStringView luogo;                   // as typed
    std::optional<QDate> birthDate = {}; // the code the place had on that day; none: today's row
};

struct Birthplace {
    const municipality::Municipality *municipality = nullptr; // the row, when found
    QString code;  // the cadastral code; empty when not found
    QString error; // the message when not found
    bool found() const { return !code.isEmpty(); }
};

// The municipality a typed birthplace names: the whole name, case, blanks and accents folded
// the register's way ("forlì" is FORLI'), or "NAME (PROV)" for the one of that province.
// Blanks only give kNoBirthplace; no such name kUnknownBirthplace; a name that several
// municipalities carry asks for the province. With a birth date, of the name's rows the one
// whose code was valid that day; when none was, kFoundedLater, kCeasedBefore or kDidNotExist.
// A code of unknown validity (a foreign state) is never refused.
Birthplace resolveBirthplace(const BirthplaceQuery &query,
                             const municipality::MunicipalityList &list);

// The birth date's part of that look-up, for a name already found (or for a code's row: the
// match of findCode's row alone).
Birthplace placeOnBirthDate(const municipality::NameMatch &match, std::optional<QDate> birthDate,
                            const municipality::MunicipalityList &list);

// A cadastral code given as the birthplace (quendra-cf takes one): the register's row that
// carries it, the active one of several; kUnknownBirthplace when no row does, since a code made
// up of a letter and three digits is not yet a place. With a birth date, a code that was not
// valid that day is refused as a name would be.
Birthplace resolveCadastralCode(QStringView code, const municipality::MunicipalityList &list,
                                std::optional<QDate> birthDate = {});

struct Outcome {
    QString code;                  // empty when there is a problem
    std::vector<Problem> problems; // in field order
    Birthplace birthplace;         // as resolved (when the checks got that far)
};

enum class Checks {
    StopAtFirst, // the window: one message per click
    ReportAll,   // quendra-cf: every wrong field
};

// Checks the entries in field order and computes the code. A surname or given name needs a
// letter A-Z once transliterated (engine::transliterateName), which is what the code is computed
// from; the date is read with engine::readDate. The birthplace comes resolved
// (quendra-cf also takes a cadastral code the register has). The sex must be "M" or "F", case and
// blanks ignored.
Outcome compute(const Entries &entries, const Birthplace &birthplace, QDate today, Checks checks);
// The same, resolving the birthplace by name.
Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks);

} // namespace person
