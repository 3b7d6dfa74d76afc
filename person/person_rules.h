#pragma once

#include "app/text.h"
#include "person/birthplace.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rules a person's entries go through before the code is computed, the same for the window
// and quendra-cf: the checks and their texts, the reading of names and dates, the birthplace.
namespace person {

// The messages, each written here only; they read in the program's language when used.
inline const app::Text kBadSurname{QT_TRANSLATE_NOOP("message", "Cognome non valido.")};
inline const app::Text kBadName{QT_TRANSLATE_NOOP("message", "Nome non valido.")};
inline const app::Text kBadDate{QT_TRANSLATE_NOOP("message", "Data di nascita non valida.")};
inline const app::Text kBadSex{QT_TRANSLATE_NOOP("message", "Sesso non valido: indicare M o F.")};
// A birth date more than 110 years ago, a likely typo of the year: "%1" the date.
inline const app::Text kVeryOld{QT_TRANSLATE_NOOP(
    "message", "La data di nascita %1 è di oltre 110 anni fa: controllare l'anno.")};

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

// The same entries seen where they are held: a batch's rows, which need no strings of their own.
struct EntryTexts {
    EntryTexts(QStringView cognome, QStringView nome, QStringView data, QStringView sesso,
               QStringView luogo, QLocale::Language language)
        : cognome(cognome), nome(nome), data(data), sesso(sesso), luogo(luogo), language(language) {
    }
    EntryTexts(const Entries &entries)
        : EntryTexts(entries.cognome, entries.nome, entries.data, entries.sesso, entries.luogo,
                     entries.language) {}

    QStringView cognome, nome, data, sesso, luogo;
    QLocale::Language language;
};

struct Outcome {
    QString code;                  // empty when there is a problem
    std::vector<Problem> problems; // in field order
    Birthplace birthplace;         // as resolved (when the checks got that far)
    QString dateNotice;            // kVeryOld, with a code: not a refusal
    // What goes with the code without refusing it, each a sentence: the date's, the place's.
    QStringList notices() const;
};

enum class Checks {
    StopAtFirst, // the window: one message per click
    ReportAll,   // quendra-cf: every wrong field
};

// The one way in, for the window and quendra-cf alike: checks the entries in field order and
// computes the code. A surname or given name is letters, blanks, apostrophes, hyphens and dots,
// with a letter A-Z once transliterated (engine::transliterateName), which is what the code is
// computed from. The birth date is read
// once, in the entries' language (engine::readDate; today decides two-digit years and refuses
// the future), and the birthplace is resolved on that date. The sex must be "M" or "F", case and
// blanks ignored.
Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks = Checks::ReportAll);
// The same into `outcome`, whose strings keep their room from one call to the next: a batch's
// rows are computed without a string allocated for each.
void compute(const EntryTexts &entries, const municipality::MunicipalityList &list, QDate today,
             Outcome &outcome, Checks checks = Checks::ReportAll);

} // namespace person
