/*
 * Checks one list row of person data against the fiscal code rules. checkRow skips rows that hold
 * no person, builds the person entries and computes a code. Along the way, sexLetter turns sex
 * words into letters and provincesNamed turns a province column into a "PLACE (PROV)" birthplace.
 * compare sets out how a written code differs, as bits of Part. For a differing code, explain
 * recomputes with one entry changed at a time to find a likely cause. outcomeText turns the
 * verdict, parts, notice and cause into the result column's text, and codeKey gives two codes of
 * one person a shared key.
 */
#include "lists/row_check.h"

#include "app/language.h"
#include "engine/code_reader.h"
#include "engine/date_reader.h"
#include "engine/fiscal_code.h"
#include "person/birthplace.h"
#include "person/person_rules.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace lists {
namespace {

bool isBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

// The code as written, blanks dropped and upper-cased; the digit positions with their omocode
// letters read back, for comparing the parts.
QString withDigits(const QString &code) {
    // Indexes out[position - 1] with no bounds check, so callers pass codes already known to be 16
    // characters. Positions in kDigitPositions count from 1. A letter found at index 3 of
    // kOmocodeLetters becomes '3'. A real digit is not in that string and stays as it is.
    QString out = code;
    for (const int position : engine::kDigitPositions) {
        const QChar c = out[position - 1];
        const qsizetype digit = QStringView(engine::kOmocodeLetters).indexOf(c);
        if (digit >= 0)
            out[position - 1] = QChar(char16_t(u'0' + digit));
    }
    return out;
}

bool isCodeShape(const QString &code) {
    // Lower-case letters fail the range test, so callers upper-case the code first.
    if (code.size() != 16)
        return false;
    for (const QChar c : code) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

RowVerdict compare(const QString &written, const QString &computed) {
    // v.code is set to the computed code before any branch returns, so every verdict from here
    // carries it for the result text.
    RowVerdict v;
    v.code = computed;
    QString code = written;
    code.remove(u' ');
    code = code.toUpper();
    // The agency's numeric code of a person awaiting a fiscal code (or an organisation's): its
    // own check, and the person's code to put in its place.
    if (code.size() == 11 &&
        std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        v.verdict = Verdict::Different;
        // A valid 11-digit code gives kNumeric alone, and an invalid one gives kNumeric |
        // kCheckPart. verdictText words these two cases differently.
        v.parts = kNumeric | (engine::analyseCode(code).valid() ? 0 : kCheckPart);
        return v;
    }
    if (!isCodeShape(code)) {
        v.verdict = Verdict::Different;
        v.parts = kUnreadable;
        return v;
    }
    if (code == computed) {
        v.verdict = Verdict::Correct;
        return v;
    }
    // Spans are compared in digit form, so letters that stand for the computed digits make no
    // difference.
    const QString digits = withDigits(code);
    struct Span {
        int from, length;
        Part part;
    };
    // Surname letters 0–2, name letters 3–5, date and sex 6–10, place 11–14. Character 15, the
    // check letter, is tested apart from these spans.
    static constexpr Span spans[] = {
        {0, 3, kSurnamePart}, {3, 3, kNamePart}, {6, 5, kDateSexPart}, {11, 4, kPlacePart}};
    for (const Span &s : spans) {
        if (QStringView(digits).mid(s.from, s.length) !=
            QStringView(computed).mid(s.from, s.length))
            v.parts |= s.part;
    }
    // The check letter is the one of the code as written, omocode letters included.
    const bool checkRight = engine::checkLetter(QStringView(code).left(15)) == code[15];
    if (!checkRight)
        v.parts |= kCheckPart;
    // The exact text already failed to match, so parts of 0 can only mean an omocode variant. An
    // example is a code with one date digit written as its letter and the check letter recomputed
    // for that letter.
    v.verdict = v.parts == 0 ? Verdict::CorrectOmocode : Verdict::Different;
    return v;
}

} // namespace

QString codeKey(QStringView code) {
    // Upper-casing before dropping blanks gives the same text as compare's order. An 11-digit
    // numeric code fails isCodeShape and gets no key. Two codes that differ only in omocode
    // letters or in the check letter share one key.
    QString text = code.toString().toUpper();
    text.remove(u' ');
    if (!isCodeShape(text))
        return {};
    return withDigits(text).left(15);
}

QString sexLetter(QStringView text) {
    // Lower case, accents and everything but letters off: "M." is m, "männlich" mannlich.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString word;
    for (const QChar c : decomposed) {
        if (c.isLetter() && c.category() != QChar::Mark_NonSpacing)
            word += c.toLower();
    }
    static const QStringList male = {u"m"_qs,    u"maschio"_qs,   u"maschile"_qs,  u"masc"_qs,
                                     u"uomo"_qs, u"mannlich"_qs,  u"maennlich"_qs, u"mann"_qs,
                                     u"male"_qs, u"masculine"_qs, u"man"_qs};
    static const QStringList female = {u"f"_qs,      u"femmina"_qs,  u"femminile"_qs, u"fem"_qs,
                                       u"donna"_qs,  u"w"_qs,        u"weiblich"_qs,  u"frau"_qs,
                                       u"female"_qs, u"feminine"_qs, u"woman"_qs};
    if (male.contains(word))
        return u"M"_qs;
    if (female.contains(word))
        return u"F"_qs;
    // The typed text comes back untouched, not the cleaned word, so the rules see what was
    // written.
    return text.toString();
}

namespace {

bool isProvinceLetters(QStringView text) {
    // Any two letters pass, with no register lookup; provincesNamed upper-cases them.
    return text.size() == 2 && text[0].isLetter() && text[1].isLetter();
}

// The provinces of the places a name has today and on the birth day; none when on either day
// it is the name of more than one place (CASTRO).
QStringList provincesOfPlace(QStringView name, const municipality::MunicipalityList &list,
                             std::optional<QDate> birthDate, QDate today) {
    QStringList provinces;
    // Today comes first, so today's province leads the result. A province found on both days is
    // listed once, and a missing birth day is skipped.
    for (const std::optional<QDate> day : {std::optional<QDate>(today), birthDate}) {
        if (!day)
            continue;
        QString code;
        QString province;
        for (const municipality::PlaceName *place : list.namesMatching(name)) {
            if (place->from.isNull() || !place->contains(*day))
                continue; // a foreign state, or a name of other days
            // Two entries with different codes for the same name on one day empty the whole
            // result, including a province already found for the other day.
            if (!code.isEmpty() && place->code != code)
                return {};
            code = place->code;
            province = place->province;
        }
        // A name that matches no place on a day adds nothing for that day.
        if (!province.isEmpty() && !provinces.contains(province))
            provinces << province;
    }
    return provinces;
}

// The first town of a province named after two or three: what comes before the first "-", "/"
// or word "e", blanks around it dropped. By hand, not by a regular expression: the rows are
// checked on worker threads, and Qt's per-thread state of regular expressions crashes such a
// thread's exit on Windows.
QStringView firstTown(QStringView name) {
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; };
    // For "Pesaro e Urbino" the standalone 'e' at index 7 stops the scan. The blank at index 6 is
    // trimmed, which gives "Pesaro". A 'e' inside a word, as in "Cesena", is passed over, and
    // "Forlì-Cesena" stops at '-' and gives "Forlì".
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool word = (c == u'e' || c == u'E') && (i == 0 || !isWordChar(name[i - 1])) &&
                          (i + 1 == name.size() || !isWordChar(name[i + 1]));
        if (c == u'-' || c == u'/' || word) {
            qsizetype end = i;
            while (end > 0 && name[end - 1].isSpace())
                --end;
            return name.first(end);
        }
    }
    return name;
}

} // namespace

QStringList provincesNamed(QStringView text, const municipality::MunicipalityList &list,
                           std::optional<QDate> birthDate, QDate today) {
    const QStringView trimmed = text.trimmed();
    // The two letters are returned upper-cased whether or not the register has that province.
    if (isProvinceLetters(trimmed))
        return {trimmed.toString().toUpper()};
    QStringList provinces = provincesOfPlace(trimmed, list, birthDate, today);
    if (!provinces.isEmpty())
        return provinces;
    // A province named after two or three towns, "Forlì-Cesena", "Pesaro e Urbino": the first.
    const QStringView first = firstTown(trimmed);
    // The name is retried only when firstTown cut something off. An unmatched plain name gives an
    // empty list.
    if (first.size() < trimmed.size())
        provinces = provincesOfPlace(first, list, birthDate, today);
    return provinces;
}

namespace {

QString dayText(QDate day) {
    // Day and month get leading zeros: this is the text explain writes into the date entry before
    // recomputing.
    return day.toString(u"dd/MM/yyyy"_qs);
}

// The likely cause of a difference, into v.cause. A code whose only difference is a code the
// birthplace had in another period is right: v becomes Correct, and the notice to give with it
// is returned.
QString explain(RowVerdict &v, const QString &written, const person::Entries &entries,
                const person::Outcome &outcome, const municipality::MunicipalityList &list,
                QDate today) {
    // Each attempt changes one entry and recomputes with StopAtFirst. Only the first fifteen
    // characters of the digit form are compared, so an omocode spelling of the other code counts
    // too. The first cause found wins, in this order: swapped names, other century, place code of
    // another period, omocode with a wrong check letter, one wrong character.
    const QString digits = withDigits(written);
    const auto sameAs = [&](const QString &code) {
        // A refused recomputation yields an empty code, which fails the size test.
        return code.size() == 16 && QStringView(digits).left(15) == QStringView(code).left(15);
    };
    // When the date cannot be read this is empty, and the century and place attempts are skipped.
    const std::optional<QDate> born = engine::readDate(entries.data, today, entries.language);
    const auto computeWith = [&](const person::Entries &e) {
        return person::compute(e, list, today, person::Checks::StopAtFirst).code;
    };
    if (v.parts & (kSurnamePart | kNamePart)) {
        person::Entries swapped = entries;
        std::swap(swapped.cognome, swapped.nome);
        if (sameAs(computeWith(swapped))) {
            v.cause = QCoreApplication::translate("lists", "cognome e nome scambiati");
            return {};
        }
    }
    if (born && (v.parts & (kPlacePart | kDateSexPart))) {
        // Someone typed as born 05/03/1915 whose code was made for 2015 is found by +100, as long
        // as that day is not after today. A day that would fall after today is skipped.
        for (const int years : {-100, 100}) {
            const QDate other = born->addYears(years);
            if (!other.isValid() || other > today)
                continue;
            person::Entries e = entries;
            e.data = dayText(other);
            if (sameAs(computeWith(e))) {
                v.cause = QCoreApplication::translate(
                              "lists", "la data nell'altro secolo: il codice è di chi è nato il %1")
                              .arg(e.data);
                return {};
            }
        }
    }
    // A code the birthplace had on other days: the code of a place renamed or merged.
    if (v.parts == kPlacePart && born) {
        const QString used = digits.mid(11, 4);
        if (const std::optional<municipality::DatedName> name =
                list.nameOn(outcome.birthplace.code, *born)) {
            for (const municipality::PlaceName *place : list.namesMatching(name->name)) {
                if (place->code != used || place->from.isNull() || place->contains(*born))
                    continue;
                // The row becomes Correct with no parts and no cause. The returned notice is added
                // by checkRow, and a non-empty notice still makes toCheck true.
                v.verdict = Verdict::Correct;
                v.parts = 0;
                const QString period =
                    place->to.isNull()
                        ? QCoreApplication::translate("lists", "dal %1").arg(dayText(place->from))
                        : QCoreApplication::translate("lists", "dal %1 al %2")
                              .arg(dayText(place->from), dayText(place->to));
                return QCoreApplication::translate(
                           "lists",
                           "il codice usa %1, il codice di %2 %3; alla data di nascita il "
                           "comune aveva %4, che Quendra usa. Un codice fiscale già attribuito "
                           "resta valido: controllare che sia quello del tesserino.")
                    .arg(used, place->name, period, outcome.birthplace.code);
            }
        }
    }
    // Only the check letter differs, and the written text holds omocode letters because its digit
    // form differs from it. The cause quotes the check letter that the written fifteen characters
    // need.
    if (v.parts == kCheckPart && digits != written) {
        v.cause = QCoreApplication::translate(
                      "lists", "variante per omocodia con il carattere di controllo errato (%1)")
                      .arg(engine::checkLetter(QStringView(written).left(15)));
        return {};
    }
    // One character of the first fifteen, whatever the check letter says.
    int wrong = -1;
    // A second difference ends the search with no cause. With written and computed differing only
    // at index 4, the cause reads "il 5° è X invece di Y", where X is the character as written and
    // may be an omocode letter.
    for (int i = 0; i < 15; ++i) {
        if (digits[i] == v.code[i])
            continue;
        if (wrong >= 0)
            return {};
        wrong = i;
    }
    // wrong stays -1 when the first fifteen agree, for example a plain code with only its check
    // letter wrong, and then no cause is set.
    if (wrong >= 0)
        v.cause =
            QCoreApplication::translate("lists", "un carattere errato: il %1° è %2 invece di %3")
                .arg(wrong + 1)
                .arg(written[wrong])
                .arg(v.code[wrong]);
    return {};
}

} // namespace

RowVerdict checkRow(const RowEntries &row, const municipality::MunicipalityList &list,
                    QDate today) {
    // Neither surname, nor name, nor date: a blank row, a total or a note, no person. A word
    // alone in the surname column ("Totale") is no person either.
    if (isBlank(row.name) && isBlank(row.date) &&
        (isBlank(row.surname) || (isBlank(row.sex) && isBlank(row.place) && isBlank(row.code)))) {
        RowVerdict v;
        v.verdict = Verdict::Skipped;
        return v;
    }
    // Dates in the language the program speaks, as typed in the window.
    const QLocale::Language language = app::localeLanguage(app::currentLanguage());
    person::Entries entries{row.surname.toString(),
                            row.name.toString(),
                            row.date.toString(),
                            sexLetter(row.sex),
                            row.place.trimmed().toString(),
                            language};
    person::Outcome outcome;
    // The province column is used only when the place has no "(" of its own and is not a typed
    // cadastral code.
    if (!isBlank(row.province) && !entries.luogo.contains(u'(') &&
        !person::isTypedCadastralCode(row.place)) {
        // Each province the text may mean, until one gives the place.
        QStringList provinces =
            provincesNamed(row.province, list, engine::readDate(row.date, today, language), today);
        // When no province is found, the column's text goes in as typed, upper-cased, for the
        // rules to report.
        if (provinces.isEmpty())
            provinces << row.province.trimmed().toString().toUpper();
        const QString place = entries.luogo;
        // The first province that yields a code wins. If none does, outcome holds the last
        // attempt's problems.
        for (const QString &province : provinces) {
            entries.luogo = place + u" ("_qs + province + u')';
            outcome = person::compute(entries, list, today, person::Checks::ReportAll);
            if (!outcome.code.isEmpty())
                break;
        }
    } else {
        outcome = person::compute(entries, list, today, person::Checks::ReportAll);
    }
    if (outcome.code.isEmpty()) {
        RowVerdict v;
        v.verdict = Verdict::Refused;
        QStringList messages;
        for (const person::Problem &p : outcome.problems)
            messages << p.message;
        v.problems = messages.join(u"; "_qs);
        return v;
    }
    RowVerdict v;
    if (isBlank(row.code)) {
        v.verdict = Verdict::Computed;
        v.code = outcome.code;
    } else {
        v = compare(row.code.trimmed().toString(), outcome.code);
    }
    QStringList notices = outcome.notices();
    // Unreadable and numeric codes are not explained, because explain reads fifteen characters
    // that such codes may lack.
    if (v.verdict == Verdict::Different && !(v.parts & (kUnreadable | kNumeric))) {
        QString written = row.code.toString().toUpper();
        written.remove(u' ');
        // explain may have turned v into Correct. A notice it returns joins the rules' notices,
        // separated by "; ".
        const QString placeNotice = explain(v, written, entries, outcome, list, today);
        if (!placeNotice.isEmpty())
            notices << placeNotice;
    }
    v.notice = notices.join(u"; "_qs);
    return v;
}

QString partNames(std::uint8_t parts) {
    // The words come in a fixed order: surname, name, date/sex, place, check. kUnreadable and
    // kNumeric add no words.
    QStringList names;
    if (parts & kSurnamePart)
        names << QCoreApplication::translate("lists", "lettere del cognome");
    if (parts & kNamePart)
        names << QCoreApplication::translate("lists", "lettere del nome");
    if (parts & kDateSexPart)
        names << QCoreApplication::translate("lists", "data/sesso");
    if (parts & kPlacePart)
        names << QCoreApplication::translate("lists", "luogo");
    if (parts & kCheckPart)
        names << QCoreApplication::translate("lists", "carattere di controllo");
    return names.join(u", "_qs);
}

namespace {

QString verdictText(Verdict verdict, std::uint8_t parts, const QString &code,
                    const QString &problems) {
    switch (verdict) {
    case Verdict::Blank:
    case Verdict::Skipped:
        return {};
    case Verdict::Computed:
        return QCoreApplication::translate("lists", "calcolato");
    case Verdict::Correct:
        return QCoreApplication::translate("lists", "corretto");
    case Verdict::CorrectOmocode:
        return QCoreApplication::translate("lists", "corretto (omocodia)");
    case Verdict::Different:
        // kNumeric is tested before the generic branch because it can come with kCheckPart, which
        // partNames would otherwise name as a part.
        if (parts & kNumeric)
            return ((parts & kCheckPart)
                        ? QCoreApplication::translate(
                              "lists", "DA CONTROLLARE: codice numerico di 11 cifre con cifra di "
                                       "controllo errata; Quendra calcola %1")
                        : QCoreApplication::translate(
                              "lists", "DA CONTROLLARE: codice numerico di 11 cifre, provvisorio "
                                       "o di un'organizzazione; Quendra calcola %1"))
                .arg(code);
        if (parts & kUnreadable)
            return QCoreApplication::translate(
                       "lists", "DA CONTROLLARE: il codice non è leggibile; Quendra calcola %1")
                .arg(code);
        return QCoreApplication::translate("lists",
                                           "DA CONTROLLARE: diverso in %1; Quendra calcola %2")
            .arg(partNames(parts), code);
    case Verdict::Refused:
        return QCoreApplication::translate("lists", "DA CONTROLLARE: %1").arg(problems);
    }
    return {};
}

} // namespace

QString outcomeText(Verdict verdict, std::uint8_t parts, const QString &code,
                    const QString &problems, const QString &notice, const QString &cause,
                    int sameAs) {
    if (verdict == Verdict::Blank || verdict == Verdict::Skipped)
        return {};
    QString text = verdictText(verdict, parts, code, problems);
    // A cause is shown only for a Different verdict.
    if (verdict == Verdict::Different && !cause.isEmpty())
        text = QCoreApplication::translate("lists", "%1; probabile causa: %2").arg(text, cause);
    // A notice turns a good verdict into a row to check: "corretto" becomes "DA CONTROLLARE:
    // corretto, con avviso: …". Refused rows do not show notices.
    if (!notice.isEmpty() && verdict != Verdict::Refused) {
        text = verdict == Verdict::Different
                   ? QCoreApplication::translate("lists", "%1; avviso: %2").arg(text, notice)
                   : QCoreApplication::translate("lists", "DA CONTROLLARE: %1, con avviso: %2")
                         .arg(text, notice);
    }
    // sameAs counts rows from 1, and 0 means no earlier row of this person.
    if (sameAs > 0)
        text = QCoreApplication::translate("lists", "%1; stessa persona della riga %2")
                   .arg(text)
                   .arg(sameAs);
    return text;
}

} // namespace lists
