#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace engine {

// What a fiscal code says about itself, without the register.
struct CodeAnalysis {
    QString code;                      // as read: blanks around removed, upper-cased
    QStringList problems;              // one per fault, in the program's language; empty if valid
    std::vector<int> omocodePositions; // 1-based positions where a letter stands for a digit
    QString baseCode;                  // the code with those digits back and its check letter
    // Eleven characters: the agency's numeric code, of a person awaiting a fiscal code or of an
    // organisation; it says nothing of a person.
    bool numeric = false;
    bool valid() const { return problems.isEmpty(); }
    bool omocode() const { return !omocodePositions.empty(); }
};

// Positions (1-based) that hold digits; in an omocode the agency writes some of them as letters.
inline constexpr int kDigitPositions[] = {7, 8, 10, 11, 13, 14, 15};
// The letters that stand for 0-9 in an omocode.
inline constexpr char16_t kOmocodeLetters[] = u"LMNPQRSTUV";

CodeAnalysis analyseCode(QStringView text);

// The check digit of the first ten digits of a numeric code: the odd positions' digits, the even
// positions' doubled (less 9 above 9), and the digit that makes the sum a multiple of 10.
QChar numericCheckDigit(QStringView tenDigits);

// "PVRGFR75P07H501A: valido", or "...: non valido" followed by the faults, one per line.
QString checkReport(const CodeAnalysis &analysis);
// What a numeric code is: "codice numerico di 11 cifre: ...".
QString numericKind();

// For a code valid on its own whose place could not be looked up: never "valido".
QString uncheckedReport(const CodeAnalysis &analysis);

// The birth date of a valid code of 16 characters: the year read as typed dates read it (fullYear),
// a century earlier when that date is after today, since a code names someone already born. Invalid
// for an invalid code.
QDate birthDate(const CodeAnalysis &analysis, QDate today);

// What a valid code says of its person; the place only as its cadastral code.
struct CodeFields {
    QString surnameLetters, nameLetters;
    QDate birthDate;   // invalid when no century puts it on or before today
    QChar sex;         // 'M' or 'F'
    QString placeCode; // omocode letters read back as digits
};
// Requires a valid analysis of a code of 16 characters.
CodeFields readFields(const CodeAnalysis &analysis, QDate today);

// "T in posizione 7 sta per 7, ...": what each omocode letter stands for.
QString omocodeExplanation(const CodeAnalysis &analysis);

// The text with control characters replaced, cut to 80 characters: safe to echo on a terminal.
QString printable(QStringView text);

} // namespace engine
