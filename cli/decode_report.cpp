#include "cli/decode_report.h"

namespace cli {

DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today) {
    DecodedCode d{engine::readFields(analysis, today)};
    d.place = list.findCode(d.placeCode);
    return d;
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
    if (const municipality::Municipality *place = decoded.place) {
        text += place->name;
        if (place->province == u"EE")
            text += u" (stato estero)"_qs;
        else if (!place->province.isEmpty() &&
                 !place->name.endsWith(u"("_qs + place->province + u")"_qs))
            text += u" ("_qs + place->province + u")"_qs;
        if (!place->active)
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
