#pragma once

#include "register/municipality_list.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include <cstdint>

namespace lists {

enum class Verdict : std::uint8_t {
    Blank,          // nothing to compute: the row is left as it is
    Computed,       // no code in the list: Quendra's is added
    Correct,        // the list's code is the one Quendra computes
    CorrectOmocode, // the same up to omocodia (digits written as letters), check letter right
    Different,      // to check: the list's code differs (see parts)
    Refused,        // to check: the person rules refuse the row (see problems)
    Skipped,        // no person: neither surname, nor name, nor date (a total, a note, a blank)
};

// The parts of a code that can differ, as bits.
enum Part : std::uint8_t {
    kSurnamePart = 1,
    kNamePart = 2,
    kDateSexPart = 4,
    kPlacePart = 8,
    kCheckPart = 16,
    kUnreadable = 32, // not a code of 16 letters and digits at all
    kNumeric = 64,    // a numeric code of 11 digits (with kCheckPart: its check digit wrong)
};

// One row's values by role, as the list has them.
struct RowEntries {
    QStringView surname, name, date, sex, place, province, code;
};

struct RowVerdict {
    Verdict verdict = Verdict::Blank;
    std::uint8_t parts = 0; // for Different
    QString code;           // Quendra's; empty when refused
    QString problems;       // for Refused: the rules' messages, "; " between them
    QString notice;         // with a code: the rules' notice (the agency's code for the place)
    QString cause;          // for Different: the likely cause, when one is found
    int sameAs = 0;         // the sheet's number (1 the first) of an earlier row of this person
    bool toCheck() const {
        return verdict == Verdict::Different || verdict == Verdict::Refused || !notice.isEmpty();
    }
};

// A code's first fifteen characters, omocode letters read back as digits, blanks and case
// aside: what two codes of one person share. Empty for a text that is no code.
QString codeKey(QStringView code);

// The sex as people write it ("Maschio", "donna", "M.", "weiblich", "male"): "M" or "F"; any
// other text as it stands, for the rules to refuse.
QString sexLetter(QStringView text);

// The province a province column's text means: its two letters as written, or a province's
// name ("Milano", "Bolzano", "Forlì-Cesena") read as the name of its chief town in the
// register, of today or of the birth day, so that a province renamed since is known by both.
// The province of each, today's first; none when the text names no place or several.
QStringList provincesNamed(QStringView text, const municipality::MunicipalityList &list,
                           std::optional<QDate> birthDate, QDate today);

// The row through the person rules (every wrong field reported), then, where the list has a
// code, that code compared with Quendra's; a different one with its likely cause: surname and
// name swapped, the date in the other century, an omocode with its check letter wrong, or one
// wrong character. A code that uses a code the birthplace had in another period is right, with a
// notice. A birthplace may be a name, "NAME (PROV)", a name
// with its province in the province column, or a cadastral code the register has.
RowVerdict checkRow(const RowEntries &row, const municipality::MunicipalityList &list, QDate today);

// The parts as words: "lettere del cognome, data/sesso".
QString partNames(std::uint8_t parts);

// The "Esito" column's text, in the program's language. Rows to check start with
// "DA CONTROLLARE", so that they are told by the text as well as by a colour; a code that came
// with a notice is one of them, the notice said whole.
QString outcomeText(Verdict verdict, std::uint8_t parts, const QString &code,
                    const QString &problems, const QString &notice = {}, const QString &cause = {},
                    int sameAs = 0);
inline QString outcomeText(const RowVerdict &v) {
    return outcomeText(v.verdict, v.parts, v.code, v.problems, v.notice, v.cause, v.sameAs);
}

} // namespace lists
