#pragma once

#include <QDate>
#include <QString>

// The Italian fiscal code of a person. Validates nothing and always returns a code:
// 12 characters plus the length of Provincia (the cadastral code, appended unchanged).
QString CalcoloCodFis(QStringView Cognome, QStringView Nome, const QDate &DataNascita,
                      QStringView Sesso, QStringView Provincia);

namespace engine {

// The check letter for the first 15 characters of a code (fewer count as empty positions).
QChar checkLetter(QStringView codeWithoutCheck);

} // namespace engine
