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

PlaceResult resolvePlace(QStringView luogo, const municipality::MunicipalityList &list) {
    const QStringView trimmed = luogo.trimmed();
    if (trimmed.isEmpty())
        return {{}, u"Immettere il luogo di nascita."_qs};
    if (isCadastralCode(trimmed))
        return {trimmed.toString().toUpper(), {}};

    const municipality::NameMatch match = list.findName(trimmed);
    using Kind = municipality::NameMatch::Kind;
    if (match.kind == Kind::Found)
        return {match.municipality->code, {}};
    if (match.kind == Kind::Ambiguous) {
        QStringList names;
        for (const municipality::Municipality *candidate : match.candidates)
            names << candidate->name;
        return {{}, u"Comune non univoco, indicare la provincia: "_qs + names.join(u", "_qs)};
    }
    return {{}, u"Comune non in elenco"_qs};
}

PersonResult computePersonCode(const PersonInput &person,
                               const municipality::MunicipalityList &list) {
    PersonResult result;
    // A name of blanks only is as empty as no name: it would give XXX.
    if (person.cognome.trimmed().isEmpty())
        result.errors.push_back({Field::Cognome, u"Cognome non valido."_qs, {}});
    if (person.nome.trimmed().isEmpty())
        result.errors.push_back({Field::Nome, u"Nome non valido."_qs, {}});

    const std::optional<QDate> date = engine::readDate(person.data);
    if (!date)
        result.errors.push_back({Field::Data, u"Data di nascita non valida."_qs, person.data});

    const QString sesso = person.sesso.trimmed().toUpper();
    if (sesso != u"M" && sesso != u"F")
        result.errors.push_back(
            {Field::Sesso, u"Sesso non valido: indicare M o F."_qs, person.sesso});

    const PlaceResult place = resolvePlace(person.luogo, list);
    if (place.code.isEmpty())
        result.errors.push_back({Field::Luogo, place.error, person.luogo});

    if (result.errors.empty())
        result.code = CalcoloCodFis(person.cognome, person.nome, *date, sesso, place.code);
    return result;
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
