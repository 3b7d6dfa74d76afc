#pragma once

#include "app/text.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The birthplace as the person's documents give it, resolved against the register's dated names.
namespace person {

inline const app::Text kNoBirthplace{
    QT_TRANSLATE_NOOP("message", "Immettere il luogo di nascita.")};
inline const app::Text kUnknownBirthplace{QT_TRANSLATE_NOOP("message", "Comune non in elenco")};
// "%1": the forms that tell the places apart, "AMPEZZO (BL), AMPEZZO (UD)".
inline const app::Text kAmbiguousBirthplace{
    QT_TRANSLATE_NOOP("message", "Comune non univoco, indicare la provincia: %1")};
// A birthplace whose codes were all valid on other days than the birth date: "%1" is the place
// as "NAME (PROV)", "%2" a date dd/MM/yyyy.
inline const app::Text kFoundedLater{QT_TRANSLATE_NOOP(
    "message", "%1 è stato istituito il %2: indicare il comune di nascita di allora.")};
inline const app::Text kCeasedBefore{
    QT_TRANSLATE_NOOP("message", "%1 è cessato il %2: indicare il comune di nascita di allora.")};
inline const app::Text kDidNotExist{QT_TRANSLATE_NOOP("message", "%1 non esisteva il %2.")};
// A place of the territories ceded by the peace treaty, for a birth after their cession: "%1" the
// place as "NAME (PROV)", "%2" the day of the cession.
inline const app::Text kCeded{QT_TRANSLATE_NOOP(
    "message", "%1 è passato a un altro stato il %2: chi vi è nato dopo è nato all'estero, "
               "indicare lo stato di allora.")};
// A place reached by a name it did not have on the birth date: "%1" the name typed as "NAME
// (PROV)", "%2" its name that day, "%3" the birth date.
inline const app::Text kRenamed{QT_TRANSLATE_NOOP("message", "%1 si chiamava %2 il %3.")};
// A place reached by a name that is none of its official ones (an everyday name, a state's name
// in English or German): "%1" the name, "%2" its official name that day as "NAME (PROV)".
inline const app::Text kOtherName{QT_TRANSLATE_NOOP("message", "%1: nome ufficiale %2.")};
// Beside kRenamed, when the name was also a place ceded before the birth: "%1", "%2" as kCeded.
inline const app::Text kCededToo{QT_TRANSLATE_NOOP(
    "message", "Se si tratta di %1, passato a un altro stato il %2, la nascita è all'estero: "
               "indicare lo stato di allora.")};
// The agency's code for a place that was no municipality on the birth date: "%1" the place as
// "NAME (PROV)", "%2" the birth date, "%3" when it was one (kWasUntilAndAgain or kWasFrom),
// "%4" the code, "%5" the name.
inline const app::Text kAgencyCode{QT_TRANSLATE_NOOP(
    "message",
    "%1 non era un comune il %2 (%3): il codice usa %4, come l'Agenzia delle Entrate lo "
    "attribuisce a chi ha %5 nell'atto di nascita. Se l'atto indica un altro comune, usare "
    "quello.")};
inline const app::Text kWasUntilAndAgain{
    QT_TRANSLATE_NOOP("message", "lo fu fino al %1 e di nuovo dal %2")};
inline const app::Text kWasFrom{QT_TRANSLATE_NOOP("message", "lo fu dal %1")};

// A birthplace typed as a cadastral code: a letter in either case and three digits, blanks
// around it allowed.
bool isTypedCadastralCode(QStringView text);

struct Birthplace {
    QString code;     // the cadastral code; empty when not found
    QString province; // the province the place had on the birth date (today's without a date)
    // What goes with the code: the agency's code for a place that was no municipality that day,
    // or the place's name that day when it was reached by another (kRenamed, kOtherName)
    QString notice;
    QString error; // the message when not found
    bool found() const { return !code.isEmpty(); }
};

// The place a typed birthplace names on the birth date. It is a cadastral code (a letter and
// three digits, in either case), a name, or "NAME (PROV)" (also "NAME (PROV CODE)", the form
// that tells apart two places of one name and province). A name is matched folded
// (engine::placeNameKey: case, blanks, "forlì" as FORLI', "Verrès" as VERRES; a final accent may
// be left out when that matches no other name); a province matches the place's province of that
// day or its current one.
// - The names of that day first: one code, that code; several, kAmbiguousBirthplace. The
//   register's other names (everyday ones, the states' in English and German) count only when
//   no official name matches, and come with kOtherName.
// - Else every name a code ever had (a renamed place): of those codes, the one valid that day,
//   with kRenamed (and kCededToo where the name was also a ceded place) as the notice.
// - Else the revenue agency's tolerance: a code of that name valid on some day from the birth
//   date up to 1 January 1977 (when codes were first given to everyone alive), or the birth date
//   itself when later, is the code, with kAgencyCode as the notice.
// - Else a refusal: kFoundedLater, kCeasedBefore (kCeded for the peace treaty's cessions) or
//   kDidNotExist. Blanks only give
//   kNoBirthplace; no such place kUnknownBirthplace. A code of unknown validity (a foreign
//   state) is never refused. Without a birth date, the names in use today.
Birthplace resolveBirthplace(QStringView luogo, std::optional<QDate> birthDate,
                             const municipality::MunicipalityList &list);

// A place a typed birthplace may stand for, as a clerk picks it from a list.
struct Candidate {
    QString name;     // its name on the day
    QString province; // its province on the day
    QString code;
    QString text; // the birthplace that resolveBirthplace resolves to this place alone that day
};

// The places of the day (today's names without a date) that a typed birthplace may stand for,
// by name, province and code: those named by it whole and those whose name goes on from it
// after a blank ("castel san pietro": ...ROMANO and ...TERME); for "NAME (" and the start of a
// province, the places of that name and province. The caller decides what several mean: the
// typed text itself may still resolve to one of them (ALBA beside ALBA ADRIATICA).
std::vector<Candidate> birthplaceCandidates(QStringView typed, std::optional<QDate> birthDate,
                                            const municipality::MunicipalityList &list);

// The notice for a place code on a day it was no municipality, when the agency's tolerance
// covers that day; empty otherwise (valid that day, unknown, or beyond the tolerance).
QString agencyNotice(QStringView code, QDate birthDate, const municipality::MunicipalityList &list);

} // namespace person
