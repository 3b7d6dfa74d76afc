/*
 * Checks a person's typed entries in field order and computes the fiscal code from them, resolving
 * the birthplace to a register row first. A typed birthplace is looked up by its whole name, and
 * only if that finds nothing, as "NAME (PROV)". Either way the found match goes through
 * placeOnBirthDate, which keeps the row whose code was valid on the birth date or explains why
 * none was. compute records each problem through one lambda, which also decides whether the checks
 * stop at the first problem or go on to report every field.
 */
#include "engine/person_rules.h"

#include "engine/date_reader.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"

#include <QRegularExpression>
#include <QStringList>

namespace person {
namespace {

// Turns a name look-up into a Birthplace. An ambiguous name yields a message listing every
// candidate's name, so the user can add the province.
Birthplace fromMatch(const municipality::NameMatch &match, std::optional<QDate> birthDate,
                     const municipality::MunicipalityList &list) {
    using Kind = municipality::NameMatch::Kind;
    if (match.kind == Kind::Found)
        return placeOnBirthDate(match, birthDate, list);
    if (match.kind == Kind::Ambiguous) {
        QStringList names;
        for (const municipality::Municipality *candidate : match.candidates)
            names << candidate->name;
        return {
            nullptr, {}, u"Comune non univoco, indicare la provincia: "_qs + names.join(u", "_qs)};
    }
    return {nullptr, {}, kUnknownBirthplace};
}

// "Roma (RM)" for a name that the register writes without its province.
Birthplace withProvince(QStringView trimmed, std::optional<QDate> birthDate,
                        const municipality::MunicipalityList &list) {
    // Splits "Roma (RM)" into "Roma" and "RM": the name must end in a non-blank, and the two word
    // characters may have blanks inside the parentheses.
    static const QRegularExpression namedProvince(u"^(.*\\S)\\s*\\(\\s*(\\w\\w)\\s*\\)$"_qs);
    const QRegularExpressionMatch parts = namedProvince.match(trimmed.toString());
    if (!parts.hasMatch())
        return {nullptr, {}, kUnknownBirthplace};
    const QStringView province = parts.capturedView(2);
    const municipality::NameMatch &match = list.findName(parts.capturedView(1));
    std::vector<const municipality::Municipality *> rows = match.candidates;
    // A single match is accepted only when its province agrees; otherwise the name is unknown, and
    // the candidates are not searched.
    if (match.kind == municipality::NameMatch::Kind::Found)
        return province.compare(match.municipality->province, Qt::CaseInsensitive) == 0
                   ? placeOnBirthDate(match, birthDate, list)
                   : Birthplace{nullptr, {}, kUnknownBirthplace};
    // For an ambiguous name, the first candidate whose province matches, case ignored, is wrapped
    // as a found match.
    for (const municipality::Municipality *row : rows) {
        if (province.compare(row->province, Qt::CaseInsensitive) == 0) {
            municipality::NameMatch one;
            one.kind = municipality::NameMatch::Kind::Found;
            one.municipality = row;
            return placeOnBirthDate(one, birthDate, list);
        }
    }
    return {nullptr, {}, kUnknownBirthplace};
}

} // namespace

Birthplace placeOnBirthDate(const municipality::NameMatch &match, std::optional<QDate> birthDate,
                            const municipality::MunicipalityList &list) {
    using Kind = municipality::MunicipalityList::DatedPlace::Kind;
    if (match.kind != municipality::NameMatch::Kind::Found)
        return {nullptr, {}, kUnknownBirthplace};
    // Without a birth date, the found row and its code are taken as they are.
    if (!birthDate)
        return {match.municipality, match.code(), {}};
    const auto dated = list.placeOnDay(match, *birthDate);
    if (dated.kind == Kind::Found) {
        // The usual case, one code: the match's own copy of it.
        if (dated.place == match.municipality)
            return {dated.place, match.code(), {}};
        // Another row was valid on that day, so its own code is used.
        return {dated.place, dated.place->code, {}};
    }
    // Each message names the place as "NAME (PROV)" with the date written dd/MM/yyyy.
    const QString place =
        municipality::plainName(*dated.place) + u" ("_qs + dated.place->province + u')';
    const QString day = dated.date.toString(u"dd/MM/yyyy"_qs);
    switch (dated.kind) {
    case Kind::NotYetFounded:
        return {nullptr, {}, kFoundedLater.arg(place, day)};
    case Kind::Ceased:
        return {nullptr, {}, kCeasedBefore.arg(place, day)};
    // Found has already returned above, so only Gap reaches kDidNotExist.
    case Kind::Gap:
    case Kind::Found:
        break;
    }
    return {nullptr, {}, kDidNotExist.arg(place, day)};
}

Birthplace resolveBirthplace(const BirthplaceQuery &query,
                             const municipality::MunicipalityList &list) {
    const QStringView trimmed = query.luogo.trimmed();
    if (trimmed.isEmpty())
        return {nullptr, {}, kNoBirthplace};
    Birthplace place = fromMatch(list.findName(trimmed), query.birthDate, list);
    // The province form is tried only when the plain name was unknown; an ambiguity or a date
    // error from the first look-up stands.
    if (!place.found() && place.error == kUnknownBirthplace)
        place = withProvince(trimmed, query.birthDate, list);
    return place;
}

Birthplace resolveCadastralCode(QStringView code, const municipality::MunicipalityList &list,
                                std::optional<QDate> birthDate) {
    // The code is trimmed and upper-cased before the look-up, so " h501 " is looked up as "H501".
    const municipality::Municipality *row = list.findCode(code.trimmed().toString().toUpper());
    if (!row)
        return {nullptr, {}, kUnknownBirthplace};
    municipality::NameMatch alone;
    alone.kind = municipality::NameMatch::Kind::Found;
    alone.municipality = row;
    return placeOnBirthDate(alone, birthDate, list);
}

Outcome compute(const Entries &entries, const Birthplace &birthplace, QDate today, Checks checks) {
    Outcome outcome;
    outcome.birthplace = birthplace;
    // Records the problem; true when the checks stop there.
    const auto fail = [&](Field field, const QString &message) {
        outcome.problems.push_back({field, message});
        return checks == Checks::StopAtFirst;
    };

    // The code is made of these, not of the typed text: "Noè" is NOE, not NOX.
    const QString surname = engine::transliterateName(entries.cognome);
    if (surname.isEmpty() && fail(Field::Cognome, kBadSurname))
        return outcome;
    const QString name = engine::transliterateName(entries.nome);
    if (name.isEmpty() && fail(Field::Nome, kBadName))
        return outcome;
    const std::optional<QDate> date = engine::readDate(entries.data, today);
    if (!date && fail(Field::Data, kBadDate))
        return outcome;

    static const QString male = u"M"_qs;
    static const QString female = u"F"_qs;
    const QStringView sex = QStringView(entries.sesso).trimmed();
    // The sex points at one of the static "M" or "F" strings, so the code always gets the capital
    // letter, whatever case was typed.
    const QString *sesso = sex.compare(male, Qt::CaseInsensitive) == 0     ? &male
                           : sex.compare(female, Qt::CaseInsensitive) == 0 ? &female
                                                                           : nullptr;
    if (!sesso && fail(Field::Sesso, kBadSex))
        return outcome;
    if (!birthplace.found() && fail(Field::Luogo, birthplace.error))
        return outcome;

    // Under ReportAll the checks run past failures, leaving date or sesso possibly empty; the code
    // is computed only when no problem was recorded, so neither is dereferenced empty.
    if (outcome.problems.empty())
        outcome.code = CalcoloCodFis(surname, name, *date, *sesso, birthplace.code);
    return outcome;
}

Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks) {
    // The birth date picks the birthplace's code; an unreadable date is reported on its own.
    return compute(entries,
                   resolveBirthplace({entries.luogo, engine::readDate(entries.data, today)}, list),
                   today, checks);
}

} // namespace person
