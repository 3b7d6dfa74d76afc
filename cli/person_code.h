#pragma once

#include "engine/person_rules.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace cli {

// The five values of one person, in the order of the command line and of a batch row.
using Field = person::Field;
constexpr int kFieldCount = 5;

// "cognome", "nome", "data", "sesso", "luogo": the batch header's column names too.
QString fieldName(Field field);

struct FieldError {
    Field field;
    QString message; // Italian, as the user reads it
    QString value;   // the offending text, quoted in reports; empty when it says nothing
};

using PersonInput = person::Entries;

struct PersonResult {
    QString code;                   // empty when any field is wrong
    std::vector<FieldError> errors; // every wrong field, in field order
};

// The birthplace of the command line: a letter and three digits taken as they are
// (upper-cased), otherwise the window's look-up by name (person::resolveBirthplace); the birth
// date picks the code the place had then. A code the register knows is refused, as a name
// would be, for a birth date on which it was not valid.
person::Birthplace resolvePlace(QStringView luogo, const municipality::MunicipalityList &list,
                                std::optional<QDate> birthDate = {});
// The same from UTF-8 bytes, as a batch reads them.
person::Birthplace resolvePlaceUtf8(std::string_view luogo,
                                    const municipality::MunicipalityList &list,
                                    std::optional<QDate> birthDate = {});

// A cadastral code as typed: a letter in either case and three digits.
bool isCadastralCode(QStringView text);

// The person rules with every wrong field reported; today decides two-digit years and
// dates in the future.
PersonResult computePersonCode(const PersonInput &person,
                               const municipality::MunicipalityList &list, QDate today);
// The same with the birthplace already resolved; person.luogo only names it in the error.
PersonResult computePersonCode(const PersonInput &person, const person::Birthplace &place,
                               QDate today);

// "campo luogo: Comune non in elenco (\"Xyz\")": one error as a line for standard error, control
// characters of the value made harmless for a terminal.
QString describe(const FieldError &error);

} // namespace cli
