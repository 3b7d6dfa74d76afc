/*
 * Recognises a sheet's column titles as the roles of a person's data, and tells whether a text has
 * the shape of a fiscal code. matchTitle normalises a title and tries, in turn, a known title as
 * it stands, the same with blanks removed, a known title followed by more words, and a known title
 * run together with more letters. titles() builds its lookup tables once, on first use. ColumnMap
 * keeps a column for each role, and roleName gives each role the name shown to the user.
 */
#include "lists/columns.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace lists {
namespace {

// Lower case, accents off, anything but letters and digits as one blank.
QString normalised(QStringView text) {
    // Form D splits an accented letter into the letter and a combining mark, which the loop drops:
    // "Città" gives "citta".
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            // A run of other characters becomes one blank only between words, so nothing is left
            // at either end: " Data-di  nascita:" gives "data di nascita".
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

QString compact(QString text) {
    // Applied after normalising: "Codice Fiscale" and "CodiceFiscale" both give "codicefiscale".
    return text.remove(u' ');
}

struct Titles {
    QHash<QString, Role> exact;   // normalised
    QHash<QString, Role> compact; // normalised, blanks out: "CodiceFiscale", "CODFISC"
    // Titles that may have words after them: none of them is a word that other titles start
    // with ("data", "nome", "codice" are not among them).
    QHash<QString, Role> leading;
    QSet<QString> otherWords; // words after a title that make it another thing
};

const Titles &titles() {
    // A static local, so the tables are built once, on the first call, and C++ initialises it once
    // even across threads.
    static const Titles t = [] {
        Titles t;
        // Every name goes into exact and compact; only those added with leading set may also begin
        // a longer title.
        const auto add = [&](Role role, bool leading,
                             std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names) {
                const QString n = QString::fromUtf16(name);
                t.exact.insert(n, role);
                t.compact.insert(compact(n), role);
                if (leading)
                    t.leading.insert(n, role);
            }
        };
        add(Role::Surname, true,
            {u"cognome", u"cognomi", u"nachname", u"familienname", u"zuname", u"surname",
             u"last name", u"lastname", u"family name"});
        add(Role::Name, true,
            {u"nome proprio", u"vorname", u"vornamen", u"first name", u"firstname", u"given name",
             u"given names", u"forename"});
        add(Role::Name, false, {u"nome", u"nomi", u"nome i"});
        add(Role::Date, true,
            {u"data di nascita", u"data nascita", u"data nasc", u"dt nascita", u"nato il",
             u"nata il", u"nato a il", u"nata o il", u"geburtsdatum", u"geboren am",
             u"date of birth", u"birth date", u"birthdate", u"dob"});
        add(Role::Date, false, {u"data", u"date", u"geburtstag"});
        add(Role::Sex, true, {u"sesso", u"geschlecht", u"gender"});
        add(Role::Sex, false, {u"genere", u"m f", u"sex"});
        add(Role::Place, true,
            {u"luogo di nascita", u"luogo nascita", u"comune di nascita", u"comune nascita",
             u"geburtsort", u"geburtsgemeinde", u"place of birth", u"birthplace", u"birth place",
             u"town of birth", u"municipality of birth", u"city of birth"});
        add(Role::Place, false, {u"luogo", u"comune", u"nato a", u"nata a", u"nato a a"});
        add(Role::Province, true,
            {u"provincia di nascita", u"provincia nascita", u"prov di nascita", u"prov nascita",
             u"sigla provincia", u"province of birth"});
        add(Role::Province, false, {u"provincia", u"prov", u"pr", u"provinz", u"province"});
        add(Role::Code, true,
            {u"codice fiscale", u"cod fiscale", u"cod fisc", u"cod fis", u"codice fisc",
             u"c fiscale", u"cf", u"c f", u"steuernummer", u"steuercode", u"steuerkodex",
             u"fiscal code", u"tax code", u"italian tax code", u"tax id"});
        add(Role::Code, false, {u"codice"});
        // After a title these make it a column of something else: "Cognome e nome" holds
        // both, "Provincia di residenza" is not the birth's.
        for (const char16_t *word :
             {u"e",          u"und",      u"and",       u"residenza", u"residente", u"domicilio",
              u"wohnort",    u"wohnsitz", u"residence", u"azienda",   u"ditta",     u"datore",
              u"firma",      u"company",  u"employer",  u"padre",     u"madre",     u"genitore",
              u"coniuge",    u"vater",    u"mutter",    u"father",    u"mother",    u"spouse",
              u"precedente", u"vecchio",  u"old",       u"previous"})
            t.otherWords.insert(QString::fromUtf16(word));
        return t;
    }();
    return t;
}

} // namespace

bool ColumnMap::complete() const {
    // A role without a column holds a negative index, so one required role left unmapped makes the
    // map incomplete.
    return std::all_of(std::begin(kRequiredRoles), std::end(kRequiredRoles),
                       [this](Role role) { return (*this)[role] >= 0; });
}

// Gives the first role mapped to the column; role is left untouched when false is returned, and a
// negative column never matches.
bool ColumnMap::roleOf(int columnIndex, Role &role) const {
    if (columnIndex < 0)
        return false;
    for (int r = 0; r < kRoleCount; ++r) {
        if (column[std::size_t(r)] == columnIndex) {
            role = Role(r);
            return true;
        }
    }
    return false;
}

// role is written only when the result is not None; the two exact lookups give Exact, the two
// looser ones Loose.
TitleMatch matchTitle(QStringView text, Role &role) {
    const Titles &t = titles();
    const QString n = normalised(text);
    if (n.isEmpty())
        return TitleMatch::None;
    if (const auto it = t.exact.constFind(n); it != t.exact.cend()) {
        role = *it;
        return TitleMatch::Exact;
    }
    const QString c = compact(n);
    if (const auto it = t.compact.constFind(c); it != t.compact.cend()) {
        role = *it;
        return TitleMatch::Exact;
    }
    // The longest title the words start with, when none of the words after it says that the
    // column is of something else.
    const QStringList words = n.split(u' ');
    // Prefixes go from the longest down, always leaving at least one word after: "codice fiscale
    // dipendente" first tries "codice fiscale", finds it, and with "dipendente" after it gives
    // Loose with the code's role.
    for (qsizetype k = words.size() - 1; k >= 1; --k) {
        const QStringList rest = words.mid(k);
        const auto it = t.leading.constFind(words.mid(0, k).join(u' '));
        if (it == t.leading.cend())
            continue;
        // A word after the title that is another role's title also rejects it: "cognome nome" has
        // "nome" after the surname's title, so the result is None.
        const bool other = std::any_of(rest.begin(), rest.end(), [&](const QString &word) {
            const auto title = t.exact.constFind(word);
            return t.otherWords.contains(word) || (title != t.exact.cend() && *title != *it);
        });
        // The longest leading prefix found decides; shorter prefixes are not tried after a
        // rejection.
        if (other)
            return TitleMatch::None;
        role = *it;
        return TitleMatch::Loose;
    }
    // Written as one word with more after it: "CodiceFiscaleDipendente".
    qsizetype longest = 0;
    // Reached only when no prefix matched, as with one long word, which has no prefix to split.
    // Keys of at least six letters that start c and are shorter than it qualify, the longest
    // winning: "codicefiscaledipendente" matches "codicefiscale", while "cf" is too short to
    // count.
    for (auto it = t.leading.cbegin(); it != t.leading.cend(); ++it) {
        const QString key = compact(it.key());
        if (key.size() >= 6 && key.size() > longest && c.size() > key.size() && c.startsWith(key)) {
            longest = key.size();
            role = *it;
        }
    }
    return longest > 0 ? TitleMatch::Loose : TitleMatch::None;
}

bool looksLikeCode(QStringView text) {
    // Blanks are skipped and letters raised to upper case; a seventeenth character ends the check
    // at once.
    QString code;
    code.reserve(16);
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (code.size() == 16)
            return false;
        code += c.toUpper();
    }
    if (code.size() != 16)
        return false;
    static constexpr QStringView omocode = u"LMNPQRSTUV";
    static constexpr QStringView months = u"ABCDEHLMPRST";
    const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const auto digit = [&](QChar c) { return (c >= u'0' && c <= u'9') || omocode.contains(c); };
    // Positions 6, 7, 9, 10 and 12 to 14 take a digit or a letter of omocode, position 8 a letter
    // of months, and every other position a letter from A to Z.
    for (int i = 0; i < 16; ++i) {
        const QChar c = code[i];
        bool ok = false;
        switch (i) {
        case 6:
        case 7:
        case 9:
        case 10:
        case 12:
        case 13:
        case 14:
            ok = digit(c);
            break;
        case 8:
            ok = months.contains(c);
            break;
        default:
            ok = letter(c);
        }
        if (!ok)
            return false;
    }
    return true;
}

QString roleName(Role role) {
    // Names go through translate in the "lists" context; a value outside the enum gives an empty
    // string.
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
