#include "cli/decode_report.h"

namespace cli {

DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today) {
    DecodedCode d{engine::readFields(analysis, today), nullptr, std::nullopt};
    d.place = list.findCode(d.placeCode);
    d.placeName = list.nameOn(d.placeCode, d.birthDate.isValid() ? d.birthDate : today);
    return d;
}

QStringList registerProblems(const engine::CodeAnalysis &analysis,
                             const municipality::MunicipalityList &list, QDate today) {
    const engine::CodeFields fields = engine::readFields(analysis, today);
    const municipality::Municipality *place = list.findCode(fields.placeCode);
    if (!place)
        return {u"codice catastale "_qs + fields.placeCode +
                u" non presente nel registro dei comuni"_qs};
    if (!fields.birthDate.isValid())
        return {};
    // The code does not write the century: any day it can stand for since the register began.
    using Validity = municipality::MunicipalityList::Validity;
    for (QDate day = fields.birthDate; day.year() >= 1861; day = day.addYears(-100))
        if (list.validityOn(fields.placeCode, day) != Validity::NotValid)
            return {};
    return {u"codice catastale "_qs + fields.placeCode + u" di "_qs +
            municipality::plainName(*place) + u" ("_qs + place->province + u") non valido il "_qs +
            fields.birthDate.toString(u"dd/MM/yyyy"_qs)};
}

QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded) {
    QString text = u"Codice fiscale: "_qs + analysis.code + u"\n"_qs;
    text += u"Lettere del cognome: "_qs + decoded.surnameLetters + u"\n"_qs;
    text += u"Lettere del nome: "_qs + decoded.nameLetters + u"\n"_qs;
    text += u"Data di nascita: "_qs +
            (decoded.birthDate.isValid() ? decoded.birthDate.toString(u"dd/MM/yyyy"_qs)
                                         : u"non determinabile"_qs) +
            u"\n"_qs;
    text += u"Sesso: "_qs + decoded.sex +
            (decoded.sex == u'F' ? u" (femmina)\n"_qs : u" (maschio)\n"_qs);
    text += u"Luogo di nascita: "_qs;
    if (decoded.place && decoded.placeName) {
        const municipality::DatedName &name = *decoded.placeName;
        text += name.name;
        if (!name.otherName.isEmpty() && name.otherName != name.name)
            text += u" / "_qs + name.otherName;
        if (name.province == u"EE")
            text += u" (stato estero)"_qs;
        else if (!name.province.isEmpty())
            text += u" ("_qs + name.province + u")"_qs;
        if (!decoded.place->active)
            text += u", non più attivo"_qs;
        text += u"\n"_qs;
    } else {
        text += u"non in elenco\n"_qs;
    }
    text += u"Codice catastale: "_qs + decoded.placeCode + u"\n"_qs;
    if (analysis.omocode())
        text += u"Omocodia: "_qs + engine::omocodeExplanation(analysis) + u"\nCodice di base: "_qs +
                analysis.baseCode + u"\n"_qs;
    return text;
}

} // namespace cli
