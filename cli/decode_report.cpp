#include "cli/decode_report.h"

#include <QCoreApplication>

namespace cli {

DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today) {
    DecodedCode d{engine::readFields(analysis, today)};
    d.place = list.findCode(d.placeCode);
    return d;
}

QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded) {
    const auto line = [](const char *label, const QString &value) {
        return QCoreApplication::translate("message", label).arg(value) + u"\n"_qs;
    };
    QString text = line(QT_TRANSLATE_NOOP("message", "Codice fiscale: %1"), analysis.code);
    text += line(QT_TRANSLATE_NOOP("message", "Lettere del cognome: %1"), decoded.surnameLetters);
    text += line(QT_TRANSLATE_NOOP("message", "Lettere del nome: %1"), decoded.nameLetters);
    text += line(QT_TRANSLATE_NOOP("message", "Data di nascita: %1"),
                 decoded.birthDate.isValid()
                     ? decoded.birthDate.toString(u"dd/MM/yyyy"_qs)
                     : QCoreApplication::translate("message", "non determinabile"));
    text += line(decoded.sex == u'F' ? QT_TRANSLATE_NOOP("message", "Sesso: %1 (femmina)")
                                     : QT_TRANSLATE_NOOP("message", "Sesso: %1 (maschio)"),
                 decoded.sex);
    QString place;
    if (const municipality::Municipality *row = decoded.place) {
        place = row->name;
        if (row->province == u"EE")
            place += QCoreApplication::translate("message", " (stato estero)");
        else if (!row->province.isEmpty() && !row->name.endsWith(u"("_qs + row->province + u")"_qs))
            place += u" ("_qs + row->province + u")"_qs;
        if (!row->active)
            place += QCoreApplication::translate("message", ", non più attivo");
    } else {
        place = QCoreApplication::translate("message", "non in elenco");
    }
    text += line(QT_TRANSLATE_NOOP("message", "Luogo di nascita: %1"), place);
    text += line(QT_TRANSLATE_NOOP("message", "Codice catastale: %1"), decoded.placeCode);
    if (analysis.omocode()) {
        text += line(QT_TRANSLATE_NOOP("message", "Omocodia: %1"),
                     engine::omocodeExplanation(analysis));
        text += line(QT_TRANSLATE_NOOP("message", "Codice di base: %1"), analysis.baseCode);
    }
    return text;
}

} // namespace cli
