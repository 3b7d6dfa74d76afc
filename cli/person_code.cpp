#include "cli/person_code.h"

#include "app/language.h"
#include "engine/code_reader.h"
#include "engine/date_reader.h"

#include <QCoreApplication>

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
    // The register's shape, with the letter typed in either case.
    const char16_t first = text[0].unicode();
    const QChar typed[4] = {first >= u'a' && first <= u'z' ? QChar(char16_t(first - u'a' + u'A'))
                                                           : text[0],
                            text[1], text[2], text[3]};
    return municipality::isCadastralCode(QStringView(typed, 4));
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
    // Dates are typed in the language quendra-cf speaks.
    person::Entries entries = input;
    entries.language = app::localeLanguage(app::currentLanguage());
    const person::Outcome outcome =
        person::compute(entries, place, today, person::Checks::ReportAll);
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

// The field as a message names it: its column name, in the program's language.
QString fieldLabel(Field field) {
    static const char *const labels[kFieldCount] = {
        QT_TRANSLATE_NOOP("message", "cognome"), QT_TRANSLATE_NOOP("message", "nome"),
        QT_TRANSLATE_NOOP("message", "data"), QT_TRANSLATE_NOOP("message", "sesso"),
        QT_TRANSLATE_NOOP("message", "luogo")};
    return QCoreApplication::translate("message", labels[static_cast<int>(field)]);
}

QString describe(const FieldError &error) {
    QString line = QCoreApplication::translate("message", "campo %1: %2")
                       .arg(fieldLabel(error.field), error.message);
    if (!error.value.isEmpty())
        line += u" (\""_qs + engine::printable(error.value) + u"\")"_qs;
    return line;
}

} // namespace cli
