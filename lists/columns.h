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
    bool operator==(const ColumnMap &) const = default;
};

// The role a header cell names, in Italian, German or English ("Data di nascita",
// "Geburtsdatum", "Date of birth"); case, accents, punctuation and blanks ignored.
// Returns false when the text names none.
bool roleOfHeader(QStringView text, Role &role);

// The role's name, in the program's language, for the mapping bar.
QString roleName(Role role);

} // namespace lists
