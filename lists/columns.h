#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace lists {

// What a column of a list holds, for the person rules.
enum class Role { Surname, Name, Date, Sex, Place, Province, Code };
inline constexpr int kRoleCount = 7;
// The five a code is computed from: without any of them no row can be computed.
inline constexpr Role kRequiredRoles[] = {Role::Surname, Role::Name, Role::Date, Role::Sex,
                                          Role::Place};

// The column of each role, -1 when the list has none.
struct ColumnMap {
    std::array<int, kRoleCount> column{-1, -1, -1, -1, -1, -1, -1};
    int &operator[](Role role) { return column[std::size_t(role)]; }
    int operator[](Role role) const { return column[std::size_t(role)]; }
    bool complete() const;
    // The role of a column, false when it has none.
    bool roleOf(int columnIndex, Role &role) const;
    bool operator==(const ColumnMap &) const = default;
};

// How sure a title is.
enum class TitleMatch {
    None,
    Loose, // a known title with more words after it ("Codice fiscale dipendente")
    Exact, // a known title, case, accents, dots and blanks aside ("Cod. Fisc.", "CODFISC")
};

// The role a header cell names, in Italian, German or English ("Data di nascita",
// "Geburtsdatum", "Date of birth"); case, accents, punctuation and blanks ignored, and words
// after a title that cannot be mistaken ("Cognome dipendente", but not "Data assunzione").
TitleMatch matchTitle(QStringView text, Role &role);
inline bool roleOfHeader(QStringView text, Role &role) {
    return matchTitle(text, role) != TitleMatch::None;
}

// The text has the shape of a 16-character fiscal code, blanks and case aside; its check
// letter is not checked, so that a wrong code still counts as one.
bool looksLikeCode(QStringView text);

// The role's name, in the program's language, for the mapping bar.
QString roleName(Role role);

// The titles of the two columns Quendra adds: the same in every language (they are data), and
// such that no list has them as its own. A list saved again gets its codes in them.
inline constexpr char16_t kAddedCodeTitle[] = u"Codice fiscale (Quendra)";
inline constexpr char16_t kAddedOutcomeTitle[] = u"Esito (Quendra)";

} // namespace lists
