#include "person/person_rules.h"

#include "engine/date_reader.h"
#include "engine/day_count.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"
#include "engine/typed_text.h"

namespace person {
namespace {

// Older than this on the day of the computation is noticed (kVeryOld names the number).
constexpr int kOldestAge = 110;

// What each ASCII character is in a name: a letter, a sign a name may hold (blanks,
// apostrophes, hyphens, dots), or a typo (neither).
enum NameChar : unsigned char { kTypo = 0, kLetter = 1, kSign = 2 };
struct NameChars {
    unsigned char kind[128] = {};
};
constexpr NameChars makeNameChars() {
    NameChars t;
    for (char16_t u = 0; u < 128; ++u)
        t.kind[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ? kLetter
                    : u == u' ' || (u >= u'\t' && u <= u'\r') || u == u'\'' || u == u'`' ||
                            u == u'-' || u == u'.'
                        ? kSign
                        : kTypo;
    return t;
}
constexpr NameChars kNameChars = makeNameChars();

// A surname or given name as documents write one: letters (with their accents), blanks,
// apostrophes, hyphens and dots. A digit or another sign is a typo ("M4rio"), not a letter to
// skip.
bool isNameText(QStringView text) {
    for (const QChar c : text) {
        if (const char16_t u = c.unicode(); u < 0x80) {
            if (kNameChars.kind[u] == kTypo)
                return false;
            continue;
        }
        if (c.isLetter() || c.isMark() || c.isSpace())
            continue;
        switch (c.unicode()) {
        case u'\u00B4': // acute accent
        case u'\u2018':
        case u'\u2019':
        case u'\u2010':
            continue;
        default:
            return false;
        }
    }
    return true;
}

// A name the code can be made of: name text whose every letter has an A-Z form (a letter of
// another script is refused, not left out), with at least one. `forCode` is what the code is
// computed from: a plain ASCII name, the usual one, as typed (the code reads its letters alone,
// in either case, which are its A-Z form), any other its letters, read into `letters`.
bool readLatinName(QStringView typed, engine::NameLetters &letters, QStringView &forCode) {
    unsigned typo = 0, letter = 0;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            letters.clear();
            const bool latin = engine::transliterateName(typed, letters);
            forCode = letters.view();
            return latin && !letters.isEmpty() && isNameText(typed);
        }
        const unsigned kind = kNameChars.kind[u];
        typo |= kind == kTypo;
        letter |= kind & kLetter;
    }
    forCode = typed;
    return !typo && letter;
}

// The day from which a birth is noticed as very old, for the day of the computation: the same
// day is asked for row after row, so the last answer is kept (per thread, as the batch's
// workers each compute).
QDate oldestUnnoticed(QDate today) {
    thread_local QDate lastToday;
    thread_local QDate lastLimit;
    if (today != lastToday) {
        lastLimit = today.addYears(-kOldestAge);
        lastToday = today;
    }
    return lastLimit;
}

} // namespace

Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks) {
    Outcome outcome;
    compute(entries, list, today, outcome, checks);
    return outcome;
}

void compute(const EntryTexts &entries, const municipality::MunicipalityList &list, QDate today,
             Outcome &outcome, Checks checks) {
    // The code is written over the last one, of the same length as a rule, or emptied, with its
    // room kept, at the first problem.
    outcome.problems.clear();
    outcome.birthplace = {};
    if (!outcome.dateNotice.isNull())
        outcome.dateNotice = QString();
    // Records the problem; true when the checks stop there.
    const auto fail = [&](Field field, const QString &message) {
        if (!outcome.code.isEmpty())
            outcome.code.resize(0);
        outcome.problems.push_back({field, message});
        return checks == Checks::StopAtFirst;
    };

    // The code is made of these, not of the typed text: "Noè" is NOE, not NOX.
    engine::NameLetters surnameLetters, nameLetters;
    QStringView surname, name;
    if (!readLatinName(entries.cognome, surnameLetters, surname) &&
        fail(Field::Cognome, kBadSurname))
        return;
    if (!readLatinName(entries.nome, nameLetters, name) && fail(Field::Nome, kBadName))
        return;
    // Read here only: the birthplace's code is the one of this day.
    const std::optional<QDate> date = engine::readDate(entries.data, today, entries.language);
    if (!date && fail(Field::Data, kBadDate))
        return;

    const QStringView sex = engine::trimmedText(entries.sesso);
    // No other character folds to m or f: one letter is compared as it stands.
    const char16_t letter = sex.size() == 1 ? sex[0].unicode() : u'\0';
    const QStringView sesso = letter == u'M' || letter == u'm'   ? QStringView(u"M")
                              : letter == u'F' || letter == u'f' ? QStringView(u"F")
                                                                 : QStringView();
    if (sesso.isEmpty() && fail(Field::Sesso, kBadSex))
        return;
    // An unreadable date is reported on its own; the place is then looked up without one.
    outcome.birthplace = resolveBirthplace(entries.luogo, date, list);
    if (!outcome.birthplace.found() && fail(Field::Luogo, outcome.birthplace.error))
        return;

    if (outcome.problems.empty()) {
        const QString &place = outcome.birthplace.code;
        if (const qsizetype length = engine::fiscalCodeLength(place.size());
            outcome.code.size() != length)
            outcome.code.resize(length);
        engine::writeFiscalCode(surname, name, *date, sesso, place,
                                reinterpret_cast<char16_t *>(outcome.code.data()));
        // Nobody has been known to live so long: a typed 1880 is more likely a 1980.
        if (*date < oldestUnnoticed(today))
            outcome.dateNotice = kVeryOld.arg(engine::dayText(*date));
    }
}

QStringList Outcome::notices() const {
    QStringList all;
    if (!dateNotice.isEmpty())
        all << dateNotice;
    if (!birthplace.notice.isEmpty())
        all << birthplace.notice;
    return all;
}

} // namespace person
