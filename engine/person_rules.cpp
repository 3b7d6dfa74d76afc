#include "engine/person_rules.h"

#include "engine/date_reader.h"
#include "engine/fiscal_code.h"
#include "engine/transliteration.h"

#include <QRegularExpression>
#include <QStringList>

namespace person {
namespace {

Birthplace fromMatch(const municipality::NameMatch &match) {
    using Kind = municipality::NameMatch::Kind;
    if (match.kind == Kind::Found)
        return {match.municipality, match.code(), {}};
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
Birthplace withProvince(QStringView trimmed, const municipality::MunicipalityList &list) {
    static const QRegularExpression namedProvince(u"^(.*\\S)\\s*\\(\\s*(\\w\\w)\\s*\\)$"_qs);
    const QRegularExpressionMatch parts = namedProvince.match(trimmed.toString());
    if (!parts.hasMatch())
        return {nullptr, {}, kUnknownBirthplace};
    const QStringView province = parts.capturedView(2);
    const municipality::NameMatch &match = list.findName(parts.capturedView(1));
    std::vector<const municipality::Municipality *> rows = match.candidates;
    if (match.kind == municipality::NameMatch::Kind::Found)
        rows = {match.municipality};
    for (const municipality::Municipality *row : rows) {
        if (province.compare(row->province, Qt::CaseInsensitive) == 0)
            return {row, row->code, {}};
    }
    return {nullptr, {}, kUnknownBirthplace};
}

} // namespace

Birthplace resolveBirthplace(const BirthplaceQuery &query,
                             const municipality::MunicipalityList &list) {
    const QStringView trimmed = query.luogo.trimmed();
    if (trimmed.isEmpty())
        return {nullptr, {}, kNoBirthplace};
    Birthplace place = fromMatch(list.findName(trimmed));
    if (!place.found() && place.error == kUnknownBirthplace)
        place = withProvince(trimmed, list);
    return place;
}

Birthplace resolveCadastralCode(QStringView code, const municipality::MunicipalityList &list) {
    const municipality::Municipality *row = list.findCode(code.trimmed().toString().toUpper());
    if (!row)
        return {nullptr, {}, kUnknownBirthplace};
    return {row, row->code, {}};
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
    const QString *sesso = sex.compare(male, Qt::CaseInsensitive) == 0     ? &male
                           : sex.compare(female, Qt::CaseInsensitive) == 0 ? &female
                                                                           : nullptr;
    if (!sesso && fail(Field::Sesso, kBadSex))
        return outcome;
    if (!birthplace.found() && fail(Field::Luogo, birthplace.error))
        return outcome;

    if (outcome.problems.empty())
        outcome.code = CalcoloCodFis(surname, name, *date, *sesso, birthplace.code);
    return outcome;
}

Outcome compute(const Entries &entries, const municipality::MunicipalityList &list, QDate today,
                Checks checks) {
    return compute(entries, resolveBirthplace({entries.luogo}, list), today, checks);
}

} // namespace person
