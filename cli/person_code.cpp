#include "cli/person_code.h"

#include "engine/code_reader.h"
#include "engine/date_reader.h"

namespace cli {

QString fieldName(Field field) {
    switch (field) {
    case Field::Cognome:
        return u"cognome"_qs;
    case Field::Nome:
        return u"nome"_qs;
    case Field::Data:
        return u"data"_qs;
    case Field::Sesso:
        return u"sesso"_qs;
    case Field::Luogo:
        return u"luogo"_qs;
    }
    return {};
}

bool isCadastralCode(QStringView text) {
    if (text.size() != 4)
        return false;
    const char16_t first = text[0].unicode();
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return false;
    for (qsizetype i = 1; i < 4; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

person::Birthplace resolvePlace(QStringView luogo, const municipality::MunicipalityList &list,
                                std::optional<QDate> birthDate) {
    const QStringView trimmed = luogo.trimmed();
    if (isCadastralCode(trimmed))
        return person::resolveCadastralCode(trimmed, list, birthDate);
    return person::resolveBirthplace({luogo, birthDate}, list);
}

person::Birthplace resolvePlaceUtf8(std::string_view luogo,
                                    const municipality::MunicipalityList &list,
                                    std::optional<QDate> birthDate) {
    const auto first = luogo.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
        const std::string_view trimmed =
            luogo.substr(first, luogo.find_last_not_of(" \t") - first + 1);
        if (trimmed.size() == 4) {
            const QString text = QString::fromLatin1(trimmed.data(), 4);
            if (isCadastralCode(text))
                return person::resolveCadastralCode(text, list, birthDate);
        }
        // The usual row names a place whole in plain ASCII: found without converting it.
        const municipality::NameMatch &match = list.findNameUtf8(trimmed);
        if (match.kind == municipality::NameMatch::Kind::Found)
            return person::placeOnBirthDate(match, birthDate, list);
    }
    return person::resolveBirthplace(
        {QString::fromUtf8(luogo.data(), qsizetype(luogo.size())), birthDate}, list);
}

PersonResult computePersonCode(const PersonInput &input, const person::Birthplace &place,
                               QDate today) {
    const person::Outcome outcome = person::compute(input, place, today, person::Checks::ReportAll);
    PersonResult result;
    result.code = outcome.code;
    for (const person::Problem &problem : outcome.problems) {
        QString value;
        if (problem.field == Field::Data)
            value = input.data;
        else if (problem.field == Field::Sesso)
            value = input.sesso;
        else if (problem.field == Field::Luogo)
            value = input.luogo;
        result.errors.push_back({problem.field, problem.message, value});
    }
    return result;
}

PersonResult computePersonCode(const PersonInput &input, const municipality::MunicipalityList &list,
                               QDate today) {
    return computePersonCode(
        input, resolvePlace(input.luogo, list, engine::readDate(input.data, today)), today);
}

QString describe(const FieldError &error) {
    QString line = u"campo "_qs + fieldName(error.field) + u": "_qs + error.message;
    if (!error.value.isEmpty())
        line += u" (\""_qs + engine::printable(error.value) + u"\")"_qs;
    return line;
}

} // namespace cli
