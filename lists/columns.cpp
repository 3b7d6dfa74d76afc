#include "lists/columns.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace lists {
namespace {

// Lower case, accents off, anything but letters and digits as one blank.
QString normalised(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            if (blank && !out.isEmpty())
                out += u' ';
            blank = false;
            out += c.toLower();
        } else {
            blank = true;
        }
    }
    return out;
}

const QHash<QString, Role> &headerWords() {
    static const QHash<QString, Role> words = [] {
        QHash<QString, Role> w;
        const auto add = [&](Role role, std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names)
                w.insert(QString::fromUtf16(name), role);
        };
        add(Role::Surname, {u"cognome", u"cognomi", u"nachname", u"familienname", u"zuname",
                            u"surname", u"last name", u"lastname", u"family name"});
        add(Role::Name, {u"nome", u"nomi", u"nome proprio", u"vorname", u"vornamen", u"first name",
                         u"firstname", u"given name", u"given names", u"forename"});
        add(Role::Date, {u"data di nascita", u"data nascita", u"data", u"nato il", u"nata il",
                         u"nato a il", u"geburtsdatum", u"geboren am", u"geburtstag",
                         u"date of birth", u"birth date", u"birthdate", u"dob", u"date"});
        add(Role::Sex, {u"sesso", u"genere", u"m f", u"geschlecht", u"sex", u"gender"});
        add(Role::Place,
            {u"luogo di nascita", u"luogo nascita", u"comune di nascita", u"comune nascita",
             u"luogo", u"comune", u"nato a", u"nata a", u"geburtsort", u"geburtsgemeinde",
             u"place of birth", u"birthplace", u"birth place", u"town of birth",
             u"municipality of birth", u"city of birth"});
        add(Role::Province, {u"provincia", u"provincia di nascita", u"prov", u"pr",
                             u"prov di nascita", u"provinz", u"province", u"province of birth"});
        add(Role::Code, {u"codice fiscale", u"cod fiscale", u"cf", u"c f", u"codice",
                         u"steuernummer", u"steuercode", u"steuerkodex", u"fiscal code",
                         u"tax code", u"italian tax code", u"codice fiscale attuale"});
        return w;
    }();
    return words;
}

} // namespace

bool ColumnMap::complete() const {
    return std::all_of(std::begin(kRequiredRoles), std::end(kRequiredRoles),
                       [this](Role role) { return (*this)[role] >= 0; });
}

bool roleOfHeader(QStringView text, Role &role) {
    const auto it = headerWords().constFind(normalised(text));
    if (it == headerWords().cend())
        return false;
    role = *it;
    return true;
}

QString roleName(Role role) {
    switch (role) {
    case Role::Surname:
        return QCoreApplication::translate("lists", "Cognome");
    case Role::Name:
        return QCoreApplication::translate("lists", "Nome");
    case Role::Date:
        return QCoreApplication::translate("lists", "Data di nascita");
    case Role::Sex:
        return QCoreApplication::translate("lists", "Sesso");
    case Role::Place:
        return QCoreApplication::translate("lists", "Luogo di nascita");
    case Role::Province:
        return QCoreApplication::translate("lists", "Provincia");
    case Role::Code:
        return QCoreApplication::translate("lists", "Codice fiscale");
    }
    return {};
}

} // namespace lists
