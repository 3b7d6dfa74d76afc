#pragma once

#include "app/text.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

// The rules a person's entries go through before the code is computed, the same for the window
// and quendra-cf: the checks and their texts, the reading of names and dates, the birthplace.
namespace person {

// The messages, each written here only; they read in the program's language when used.
inline const app::Text kBadSurname{QT_TRANSLATE_NOOP("message", "Cognome non valido.")};
inline const app::Text kBadName{QT_TRANSLATE_NOOP("message", "Nome non valido.")};
inline const app::Text kBadDate{QT_TRANSLATE_NOOP("message", "Data di nascita non valida.")};
inline const app::Text kNoBirthplace{
    QT_TRANSLATE_NOOP("message", "Immettere il luogo di nascita.")};
inline const app::Text kUnknownBirthplace{QT_TRANSLATE_NOOP("message", "Comune non in elenco")};
inline const app::Text kBadSex{QT_TRANSLATE_NOOP("message", "Sesso non valido: indicare M o F.")};
// A birthplace whose codes were all valid on other days than the birth date: "%1" is the place
// as "NAME (PROV)", "%2" a date dd/MM/yyyy.
inline const app::Text kFoundedLater{QT_TRANSLATE_NOOP(
    "message", "%1 è stato istituito il %2: indicare il comune di nascita di allora.")};
inline const app::Text kCeasedBefore{
    QT_TRANSLATE_NOOP("message", "%1 è cessato il %2: indicare il comune di nascita di allora.")};
inline const app::Text kDidNotExist{QT_TRANSLATE_NOOP("message", "%1 non esisteva il %2.")};

// The entries in the order the checks take them (the order of quendra-cf's values too).
enum class Field { Cognome, Nome, Data, Sesso, Luogo };

struct Problem {
    Field field;
    QString message;
};

// What was typed, as typed.
struct Entries {
    QString cognome, nome, data, sesso, luogo;
    // The language the date was typed in: its month names are read beside the Italian ones.
    QLocale::Language language = QLocale::Italian;
};

struct Birthplace {
    QString code;     // the cadastral code; empty when not found
    QString province; // the province the place had on the birth date (today's without a date)
    QString error;    // the message when not found
    bool found() const { return !code.isEmpty(); }
};

// The place a typed birthplace names on the birth date: a cadastral code (a letter and three
// digits, in either case), the whole name with case, blanks and accents folded the register's
// way ("forlì" is FORLI'), or "NAME (PROV)". Blanks only give kNoBirthplace; no such place
// kUnknownBirthplace; a name that several places carry asks for the province. With a birth date,
// the code the place had that day; when it had none, kFoundedLater, kCeasedBefore or
// kDidNotExist. A code of unknown validity (a foreign state) is never refused.
Birthplace resolveBirthplace(QStringView luogo, std::optional<QDate> birthDate,
                             const municipality::MunicipalityList &list);

struct Outcome {
    QString code;                  // empty when there is a problem
    std::vector<Problem> problems; // in field order
    Birthplace birthplace;         // as resolved (when the checks got that far)
};

enum class Checks {
    StopAtFirst, // the window: one message per click
    ReportAll,   // quendra-cf: every wrong field
};

// The one way in, for the window and quendra-cf alike: checks the entries in field order and
// computes the code. A surname or given name needs a letter A-Z once transliterated
// (engine::transliterateName), which is what the code is computed from. The birth date is read
// once, in the entries' language (engine::readDate; today decides two-digit years and refuses
// the future), and the birthplace is resolved on that date. The sex must be "M" or "F", case and
// blanks ignored.
Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks = Checks::ReportAll);

} // namespace person
