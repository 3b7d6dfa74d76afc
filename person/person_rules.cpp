#include "person/person_rules.h"

#include "engine/date_reader.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace person {
namespace {

Birthplace placeOnBirthDate(const municipality::NameMatch &match, std::optional<QDate> birthDate,
                            const municipality::MunicipalityList &list);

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
            {},
            {},
            QCoreApplication::translate("message", "Comune non univoco, indicare la provincia: %1")
                .arg(names.join(u", "_qs))};
    }
    return {{}, {}, kUnknownBirthplace};
}

// "Roma (RM)" for a name that the register writes without its province.
Birthplace withProvince(QStringView trimmed, std::optional<QDate> birthDate,
                        const municipality::MunicipalityList &list) {
    static const QRegularExpression namedProvince(u"^(.*\\S)\\s*\\(\\s*(\\w\\w)\\s*\\)$"_qs);
    const QRegularExpressionMatch parts = namedProvince.match(trimmed.toString());
    if (!parts.hasMatch())
        return {{}, {}, kUnknownBirthplace};
    const QStringView province = parts.capturedView(2);
    const municipality::NameMatch &match = list.findName(parts.capturedView(1));
    std::vector<const municipality::Municipality *> rows = match.candidates;
    if (match.kind == municipality::NameMatch::Kind::Found)
        return province.compare(match.municipality->province, Qt::CaseInsensitive) == 0
                   ? placeOnBirthDate(match, birthDate, list)
                   : Birthplace{{}, {}, kUnknownBirthplace};
    for (const municipality::Municipality *row : rows) {
        if (province.compare(row->province, Qt::CaseInsensitive) == 0) {
            municipality::NameMatch one;
            one.kind = municipality::NameMatch::Kind::Found;
            one.municipality = row;
            return placeOnBirthDate(one, birthDate, list);
        }
    }
    return {{}, {}, kUnknownBirthplace};
}

Birthplace placeOnBirthDate(const municipality::NameMatch &match, std::optional<QDate> birthDate,
                            const municipality::MunicipalityList &list) {
    using Kind = municipality::MunicipalityList::DatedPlace::Kind;
    if (match.kind != municipality::NameMatch::Kind::Found)
        return {{}, {}, kUnknownBirthplace};
    if (!birthDate)
        return {match.code(), match.municipality->province, {}};
    const auto dated = list.placeOnDay(match, *birthDate);
    if (dated.kind == Kind::Found)
        return {dated.place->code, dated.place->province, {}};
    const QString place =
        municipality::plainName(*dated.place) + u" ("_qs + dated.place->province + u')';
    const QString day = dated.date.toString(u"dd/MM/yyyy"_qs);
    switch (dated.kind) {
    case Kind::NotYetFounded:
        return {{}, {}, kFoundedLater.arg(place, day)};
    case Kind::Ceased:
        return {{}, {}, kCeasedBefore.arg(place, day)};
    case Kind::Gap:
    case Kind::Found:
        break;
    }
    return {{}, {}, kDidNotExist.arg(place, day)};
}

// A cadastral code as typed: a letter in either case and three digits.
bool isCadastralCode(QStringView text) {
    if (text.size() != 4)
        return false;
    const char16_t first = text[0].unicode();
    const QChar typed[4] = {first >= u'a' && first <= u'z' ? QChar(char16_t(first - u'a' + u'A'))
                                                           : text[0],
                            text[1], text[2], text[3]};
    return municipality::isCadastralCode(QStringView(typed, 4));
}

// The register's row that carries a code, the active one of several; a code made up of a letter
// and three digits is not yet a place.
Birthplace resolveCadastralCode(QStringView code, std::optional<QDate> birthDate,
                                const municipality::MunicipalityList &list) {
    const municipality::Municipality *row = list.findCode(code.toString().toUpper());
    if (!row)
        return {{}, {}, kUnknownBirthplace};
    municipality::NameMatch alone;
    alone.kind = municipality::NameMatch::Kind::Found;
    alone.municipality = row;
    return placeOnBirthDate(alone, birthDate, list);
}

} // namespace

Birthplace resolveBirthplace(QStringView luogo, std::optional<QDate> birthDate,
                             const municipality::MunicipalityList &list) {
    const QStringView trimmed = luogo.trimmed();
    if (trimmed.isEmpty())
        return {{}, {}, kNoBirthplace};
    if (isCadastralCode(trimmed))
        return resolveCadastralCode(trimmed, birthDate, list);
    Birthplace place = fromMatch(list.findName(trimmed), birthDate, list);
    if (!place.found() && place.error == kUnknownBirthplace)
        place = withProvince(trimmed, birthDate, list);
    return place;
}

Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks) {
    Outcome outcome;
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
    // Read here only: the birthplace's code is the one of this day.
    const std::optional<QDate> date = engine::readDate(entries.data, today, entries.language);
    if (!date && fail(Field::Data, kBadDate))
        return outcome;

    static const QString male = u"M"_qs;
    static const QString female = u"F"_qs;
    const QStringView sex = QStringView(entries.sesso).trimmed();
    const QString *sesso = sex.compare(male, Qt::CaseInsensitive) == 0     ? &male
                           : sex.compare(female, Qt::CaseInsensitive) == 0 ? &female
                                                                           : nullptr;
    if (!sesso && fail(Field::Sesso, kBadSex))
        return outcome;
    // An unreadable date is reported on its own; the place is then looked up without one.
    outcome.birthplace = resolveBirthplace(entries.luogo, date, list);
    if (!outcome.birthplace.found() && fail(Field::Luogo, outcome.birthplace.error))
        return outcome;

    if (outcome.problems.empty())
        outcome.code = CalcoloCodFis(surname, name, *date, *sesso, outcome.birthplace.code);
    return outcome;
}

} // namespace person
