#pragma once

#include "register/municipality_list.h"

#include <QString>

#include <string_view>
#include <vector>

namespace cli {

// The five values of one person, in the order of the command line and of a batch row.
enum class Field { Cognome, Nome, Data, Sesso, Luogo };
constexpr int kFieldCount = 5;

// "cognome", "nome", "data", "sesso", "luogo": the batch header's column names too.
QString fieldName(Field field);

struct FieldError {
    Field field;
    QString message; // Italian, as the user reads it
    QString value;   // the offending text, quoted in reports; empty when it says nothing
};

struct PersonInput {
    QString cognome, nome, data, sesso, luogo;
};

struct PersonResult {
    QString code;                   // empty when any field is wrong
    std::vector<FieldError> errors; // every wrong field, in field order
};

// The cadastral code a birthplace stands for: a letter and three digits taken as they are
// (upper-cased), or a name looked up whole in the register.
struct PlaceResult {
    QString code;
    QString error; // Italian message when there is no code
};
PlaceResult resolvePlace(QStringView luogo, const municipality::MunicipalityList &list);
// The same from UTF-8 bytes, as a batch reads them.
PlaceResult resolvePlaceUtf8(std::string_view luogo, const municipality::MunicipalityList &list);

bool isCadastralCode(QStringView text);

// Validates what the engine takes on trust, then asks it for the code.
PersonResult computePersonCode(const PersonInput &person,
                               const municipality::MunicipalityList &list);
// The same with the birthplace already resolved; person.luogo only names it in the error.
PersonResult computePersonCode(const PersonInput &person, const PlaceResult &place);

// "campo luogo: Comune non in elenco (\"Xyz\")": one error as a line for standard error, control
// characters of the value made harmless for a terminal.
QString describe(const FieldError &error);

// The text with control characters replaced, cut to 80 characters: safe to echo on a terminal.
QString printable(const QString &text);

} // namespace cli
