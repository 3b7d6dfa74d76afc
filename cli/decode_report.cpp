/*
 * Reads what a valid code says with the help of the municipality register, and formats it for
 * --decode. The code writes only two digits of the year, so daysOf lists every day the date can
 * stand for. decodeCode, registerNotice and registerProblems each walk that list latest first: a
 * day on which the place was valid is preferred, then a day for which the agency gives the place's
 * code with a notice. decodeReport and numericReport only format, translating each label as they
 * run.
 */
#include "cli/decode_report.h"

#include "person/birthplace.h"

#include <QCoreApplication>

namespace cli {

namespace {

// The days a code's date can stand for since the register began, latest first.
std::vector<QDate> daysOf(const engine::CodeFields &fields) {
    // Example: a date of 2005-03-01 gives 2005-03-01, then 1905-03-01; 1805 is before 1861 and
    // ends the list. An invalid date gives an empty list.
    std::vector<QDate> days;
    for (QDate day = fields.birthDate; day.isValid() && day.year() >= 1861;
         day = day.addYears(-100))
        days.push_back(day);
    return days;
}

// The century is not written: the latest day the place was a municipality, else the latest the
// agency gives its code for, else the latest day at all.
QDate placeDay(const engine::CodeFields &fields, const municipality::MunicipalityList &list) {
    // For a code the register does not know, the date read from the code stands, since the
    // register cannot pick a century.
    if (!list.findCode(fields.placeCode))
        return fields.birthDate;
    const std::vector<QDate> days = daysOf(fields);
    using Validity = municipality::MunicipalityList::Validity;
    for (const QDate day : days)
        if (list.validityOn(fields.placeCode, day) != Validity::NotValid)
            return day;
    // This loop is reached only when the place was valid on none of the days.
    for (const QDate day : days)
        if (!person::agencyNotice(fields.placeCode, day, list).isEmpty())
            return day;
    return fields.birthDate;
}

} // namespace

DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today) {
    // The base part holds the fields read from the code alone. The three register fields start
    // empty and are filled below, after placeDay has chosen the century.
    DecodedCode d{engine::readFields(analysis, today), nullptr, std::nullopt, {}};
    d.birthDate = placeDay(d, list);
    d.place = list.findCode(d.placeCode);
    // The name is taken on the chosen day, so a renamed place shows the name it had then; an
    // unreadable date falls back to today's name.
    d.placeName = list.nameOn(d.placeCode, d.birthDate.isValid() ? d.birthDate : today);
    // Without a readable date no day can be checked, so no notice is set.
    if (d.birthDate.isValid())
        d.notice = person::agencyNotice(d.placeCode, d.birthDate, list);
    return d;
}

QString registerNotice(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today) {
    const engine::CodeFields fields = engine::readFields(analysis, today);
    // An unknown code is reported by registerProblems, not as a notice.
    if (!list.findCode(fields.placeCode))
        return {};
    using Validity = municipality::MunicipalityList::Validity;
    const std::vector<QDate> days = daysOf(fields);
    // A notice comes only when the place was valid on none of the days; the latest day that has a
    // notice wins.
    for (const QDate day : days)
        if (list.validityOn(fields.placeCode, day) != Validity::NotValid)
            return {};
    for (const QDate day : days)
        if (QString notice = person::agencyNotice(fields.placeCode, day, list); !notice.isEmpty())
            return notice;
    return {};
}

QStringList registerProblems(const engine::CodeAnalysis &analysis,
                             const municipality::MunicipalityList &list, QDate today) {
    const engine::CodeFields fields = engine::readFields(analysis, today);
    const municipality::Municipality *place = list.findCode(fields.placeCode);
    // A code missing from the register is the one problem that does not need the date.
    if (!place)
        return {QCoreApplication::translate(
                    "message", "codice catastale %1 non presente nel registro dei comuni")
                    .arg(fields.placeCode)};
    if (!fields.birthDate.isValid())
        return {};
    // The code does not write the century: any day it can stand for since the register began.
    using Validity = municipality::MunicipalityList::Validity;
    for (const QDate day : daysOf(fields))
        if (list.validityOn(fields.placeCode, day) != Validity::NotValid)
            return {};
    // A place whose code the agency still gives is reported through registerNotice, not as a
    // fault.
    if (!registerNotice(analysis, list, today).isEmpty())
        return {};
    // The date shown is the one read from the code, which is also the first day tried.
    return {
        QCoreApplication::translate("message", "codice catastale %1 di %2 (%3) non valido il %4")
            .arg(fields.placeCode, municipality::plainName(*place), place->province,
                 fields.birthDate.toString(u"dd/MM/yyyy"_qs))};
}

QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded) {
    // Labels are marked with QT_TRANSLATE_NOOP so the translation tools collect them, and are
    // translated here at run time. The lambda also adds the line end.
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
    // Any sex other than 'F' gets the male label.
    text += line(decoded.sex == u'F' ? QT_TRANSLATE_NOOP("message", "Sesso: %1 (femmina)")
                                     : QT_TRANSLATE_NOOP("message", "Sesso: %1 (maschio)"),
                 decoded.sex);
    QString place;
    // Both are needed: a place found by code but with no name for the date is shown as not listed.
    if (decoded.place && decoded.placeName) {
        const municipality::DatedName &name = *decoded.placeName;
        place = name.name;
        if (!name.otherName.isEmpty() && name.otherName != name.name)
            place += u" / "_qs + name.otherName;
        // "EE" marks a foreign state, which is named as such instead of given a province in
        // brackets.
        if (name.province == u"EE")
            place += QCoreApplication::translate("message", " (stato estero)");
        else if (!name.province.isEmpty())
            place += u" ("_qs + name.province + u")"_qs;
        if (!decoded.place->active)
            place += QCoreApplication::translate("message", ", non più attivo");
    } else {
        place = QCoreApplication::translate("message", "non in elenco");
    }
    text += line(QT_TRANSLATE_NOOP("message", "Luogo di nascita: %1"), place);
    text += line(QT_TRANSLATE_NOOP("message", "Codice catastale: %1"), decoded.placeCode);
    // Only an omocode gets the explanation and the code with its digits restored.
    if (analysis.omocode()) {
        text += line(QT_TRANSLATE_NOOP("message", "Omocodia: %1"),
                     engine::omocodeExplanation(analysis));
        text += line(QT_TRANSLATE_NOOP("message", "Codice di base: %1"), analysis.baseCode);
    }
    if (!decoded.notice.isEmpty())
        text += decoded.notice + u"\n"_qs;
    return text;
}

// Only the last character is read, as the check digit, and nothing is looked up in the register.
QString numericReport(const engine::CodeAnalysis &analysis) {
    return QCoreApplication::translate("message", "Codice fiscale: %1").arg(analysis.code) +
           u"\n"_qs +
           QCoreApplication::translate("message", "Tipo: %1").arg(engine::numericKind()) +
           u"\n"_qs +
           QCoreApplication::translate("message", "Cifra di controllo: %1")
               .arg(analysis.code.right(1)) +
           u"\n"_qs;
}

} // namespace cli
