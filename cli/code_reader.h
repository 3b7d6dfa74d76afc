#pragma once

#include "register/municipality_list.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace cli {

// What a fiscal code says about itself, without the register.
struct CodeAnalysis {
    QString code;                      // as read: blanks around removed, upper-cased
    QStringList problems;              // Italian, one per fault; empty for a valid code
    std::vector<int> omocodePositions; // 1-based positions where a letter stands for a digit
    QString baseCode;                  // the code with those digits back and its check letter
    bool valid() const { return problems.isEmpty(); }
    bool omocode() const { return !omocodePositions.empty(); }
};

// Positions (1-based) that hold digits; in an omocode the agency writes some of them as letters.
inline constexpr int kDigitPositions[] = {7, 8, 10, 11, 13, 14, 15};
// The letters that stand for 0-9 in an omocode.
inline constexpr char16_t kOmocodeLetters[] = u"LMNPQRSTUV";

CodeAnalysis analyseCode(QStringView text);

// "PVRGFR75P07H501A: valido", or "...: non valido" followed by the faults, one per line.
QString checkReport(const CodeAnalysis &analysis);

struct DecodedCode {
    QString surnameLetters, nameLetters;
    QDate birthDate;
    QChar sex;                                         // 'M' or 'F'
    QString placeCode;                                 // digits restored
    const municipality::Municipality *place = nullptr; // null: not in the register
};

// The birth date of a valid code: for its two-digit year the latest date that is not after
// today. Invalid for an invalid code.
QDate birthDate(const CodeAnalysis &analysis, QDate today);

// Requires a valid analysis.
DecodedCode decodeCode(const CodeAnalysis &analysis, const municipality::MunicipalityList &list,
                       QDate today);

// The lines --decode prints.
QString decodeReport(const CodeAnalysis &analysis, const DecodedCode &decoded);

} // namespace cli
