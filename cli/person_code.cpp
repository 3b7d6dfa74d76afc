#include "cli/person_code.h"

#include "engine/date_reader.h"
#include "engine/fiscal_code.h"

#include <QStringList>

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

namespace {

PlaceResult fromMatch(const municipality::NameMatch &match) {
    using Kind = municipality::NameMatch::Kind;
    if (match.kind == Kind::Found)
        return {match.code(), {}};
    if (match.kind == Kind::Ambiguous) {
        QStringList names;
        for (const municipality::Municipality *candidate : match.candidates)
            names << candidate->name;
        return {{}, u"Comune non univoco, indicare la provincia: "_qs + names.join(u", "_qs)};
    }
    return {{}, u"Comune non in elenco"_qs};
}

PlaceResult noPlace() {
    return {{}, u"Immettere il luogo di nascita."_qs};
}

} // namespace

PlaceResult resolvePlace(QStringView luogo, const municipality::MunicipalityList &list) {
    const QStringView trimmed = luogo.trimmed();
    if (trimmed.isEmpty())
        return noPlace();
    if (isCadastralCode(trimmed))
        return {trimmed.toString().toUpper(), {}};
    return fromMatch(list.findName(trimmed));
}

PlaceResult resolvePlaceUtf8(std::string_view luogo, const municipality::MunicipalityList &list) {
    const auto first = luogo.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return noPlace();
    const std::string_view trimmed = luogo.substr(first, luogo.find_last_not_of(" \t") - first + 1);
    if (trimmed.size() == 4) {
        const QString text = QString::fromLatin1(trimmed.data(), 4);
        if (isCadastralCode(text))
            return {text.toUpper(), {}};
    }
    return fromMatch(list.findNameUtf8(trimmed));
}

PersonResult computePersonCode(const PersonInput &person, const PlaceResult &place) {
    PersonResult result;
    // A name of blanks only is as empty as no name: it would give XXX.
    if (QStringView(person.cognome).trimmed().isEmpty())
        result.errors.push_back({Field::Cognome, u"Cognome non valido."_qs, {}});
    if (QStringView(person.nome).trimmed().isEmpty())
        result.errors.push_back({Field::Nome, u"Nome non valido."_qs, {}});

    const std::optional<QDate> date = engine::readDate(person.data);
    if (!date)
        result.errors.push_back({Field::Data, u"Data di nascita non valida."_qs, person.data});

    static const QString male = u"M"_qs;
    static const QString female = u"F"_qs;
    const QStringView sex = QStringView(person.sesso).trimmed();
    const QString *sesso = nullptr;
    if (sex.compare(male, Qt::CaseInsensitive) == 0)
        sesso = &male;
    else if (sex.compare(female, Qt::CaseInsensitive) == 0)
        sesso = &female;
    else
        result.errors.push_back(
            {Field::Sesso, u"Sesso non valido: indicare M o F."_qs, person.sesso});

    if (place.code.isEmpty())
        result.errors.push_back({Field::Luogo, place.error, person.luogo});

    if (result.errors.empty())
        result.code = CalcoloCodFis(person.cognome, person.nome, *date, *sesso, place.code);
    return result;
}

PersonResult computePersonCode(const PersonInput &person,
                               const municipality::MunicipalityList &list) {
    return computePersonCode(person, resolvePlace(person.luogo, list));
}

QString printable(const QString &text) {
    QString shown;
    shown.reserve(qMin(text.size(), qsizetype(81)));
    for (const QChar c : text) {
        if (shown.size() == 80) {
            shown += u"…"_qs;
            break;
        }
        const bool control =
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        shown += control ? QChar(u'?') : c;
    }
    return shown;
}

QString describe(const FieldError &error) {
    QString line = u"campo "_qs + fieldName(error.field) + u": "_qs + error.message;
    if (!error.value.isEmpty())
        line += u" (\""_qs + printable(error.value) + u"\")"_qs;
    return line;
}

} // namespace cli
