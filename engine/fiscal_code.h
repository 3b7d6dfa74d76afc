#pragma once

#include <QDate>
#include <QString>

// The Italian fiscal code of a person. Validates nothing and always returns a code:
// 12 characters plus the length of Provincia (the cadastral code, appended unchanged).
QString CalcoloCodFis(QStringView Cognome, QStringView Nome, const QDate &DataNascita,
                      QStringView Sesso, QStringView Provincia);

namespace engine {

// The length of the code CalcoloCodFis gives for a cadastral code of this length.
constexpr qsizetype fiscalCodeLength(qsizetype provinciaSize) {
    return 12 + provinciaSize;
}

// CalcoloCodFis written into `out`, room for fiscalCodeLength(Provincia.size()) characters: codes
// by the thousand, with no string made for each.
void writeFiscalCode(QStringView Cognome, QStringView Nome, const QDate &DataNascita,
                     QStringView Sesso, QStringView Provincia, char16_t *out);

// The check letter for the first 15 characters of a code (fewer count as empty positions).
QChar checkLetter(QStringView codeWithoutCheck);

} // namespace engine
