#include "person/person_rules.h"

#include "engine/date_reader.h"
#include "engine/day_count.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"

namespace person {
namespace {

// Older than this on the day of the computation is noticed (kVeryOld names the number).
constexpr int kOldestAge = 110;

// A surname or given name as documents write one: letters (with their accents), blanks,
// apostrophes, hyphens and dots. A digit or another sign is a typo ("M4rio"), not a letter to
// skip.
bool isNameText(QStringView text) {
    for (const QChar c : text) {
        if (const char16_t u = c.unicode(); u < 0x80) {
            if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u' ' ||
                (u >= u'\t' && u <= u'\r') || u == u'\'' || u == u'`' || u == u'-' || u == u'.')
                continue;
            return false;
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

// What each ASCII character is in a name: a letter, a sign a name may hold (blanks,
// apostrophes, hyphens, dots: isNameText's), or a typo.
enum class NameChar : unsigned char { Typo, Letter, Sign };
struct NameChars {
    NameChar kind[128] = {};
};
constexpr NameChars makeNameChars() {
    NameChars t;
    for (char16_t u = 0; u < 128; ++u)
        t.kind[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ? NameChar::Letter
                    : u == u' ' || (u >= u'\t' && u <= u'\r') || u == u'\'' || u == u'`' ||
                            u == u'-' || u == u'.'
                        ? NameChar::Sign
                        : NameChar::Typo;
    return t;
}
constexpr NameChars kNameChars = makeNameChars();

// A name the code can be made of, its letters read into `letters`: name text whose every letter
// has an A-Z form (a letter of another script is refused, not left out), with at least one.
bool readLatinName(QStringView typed, engine::NameLetters &letters) {
    // A plain ASCII name, the usual one, in one pass: its letters are its A-Z form.
    letters.clear();
    bool nameText = true;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            const bool latin = engine::transliterateName(typed, letters);
            return latin && !letters.isEmpty() && isNameText(typed);
        }
        switch (kNameChars.kind[u]) {
        case NameChar::Letter:
            letters.append(u >= u'a' ? char16_t(u - u'a' + u'A') : u);
            break;
        case NameChar::Sign:
            break;
        case NameChar::Typo:
            nameText = false;
            break;
        }
    }
    return nameText && !letters.isEmpty();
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
    // Records the problem; true when the checks stop there.
    const auto fail = [&](Field field, const QString &message) {
        outcome.problems.push_back({field, message});
        return checks == Checks::StopAtFirst;
    };

    // The code is made of these, not of the typed text: "Noè" is NOE, not NOX.
    engine::NameLetters surname, name;
    if (!readLatinName(entries.cognome, surname) && fail(Field::Cognome, kBadSurname))
        return outcome;
    if (!readLatinName(entries.nome, name) && fail(Field::Nome, kBadName))
        return outcome;
    // Read here only: the birthplace's code is the one of this day.
    const std::optional<QDate> date = engine::readDate(entries.data, today, entries.language);
    if (!date && fail(Field::Data, kBadDate))
        return outcome;

    static const QString male = u"M"_qs;
    static const QString female = u"F"_qs;
    const QStringView sex = QStringView(entries.sesso).trimmed();
    // No other character folds to m or f: one letter is compared as it stands.
    const char16_t letter = sex.size() == 1 ? sex[0].unicode() : u'\0';
    const QString *sesso = letter == u'M' || letter == u'm'   ? &male
                           : letter == u'F' || letter == u'f' ? &female
                                                              : nullptr;
    if (!sesso && fail(Field::Sesso, kBadSex))
        return outcome;
    // An unreadable date is reported on its own; the place is then looked up without one.
    outcome.birthplace = resolveBirthplace(entries.luogo, date, list);
    if (!outcome.birthplace.found() && fail(Field::Luogo, outcome.birthplace.error))
        return outcome;

    if (outcome.problems.empty()) {
        outcome.code =
            CalcoloCodFis(surname.view(), name.view(), *date, *sesso, outcome.birthplace.code);
        // Nobody has been known to live so long: a typed 1880 is more likely a 1980.
        if (*date < oldestUnnoticed(today))
            outcome.dateNotice = kVeryOld.arg(engine::dayText(*date));
    }
    return outcome;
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
