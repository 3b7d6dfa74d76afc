#pragma once

// What the register may hold, checked where it is read (the store) and where it is written (the
// builder), so that the builder never writes a register the programs would refuse. Each fault
// is an Italian text in the words of the damaged-file message, or empty when the value is good.

#include <QDate>
#include <QString>

#include <optional>

namespace municipality {

bool isCadastralCode(QStringView code); // a capital letter and three digits
bool hasControlCharacters(QStringView text);
std::optional<QDate> readIsoDate(QStringView text); // YYYY-MM-DD, a day of the calendar
bool isFlag(QStringView text);                      // "0" or "1"

// A name, its province and its code: a row of Comuni or of Denominazioni.
QString placeFault(QStringView name, QStringView province, QStringView code);
// The name in the second official language; may be empty.
QString otherNameFault(QStringView otherName);
// A row of AltriNomi: a name a code is also reached by, in the language "it", "en" or "de".
QString otherNameRowFault(QStringView name, QStringView code, QStringView language);
// A period: VALIDO_DAL a date, VALIDO_AL a date not before it or nothing (NULL) while it lasts.
// A good one's days go to start and end where given (end null while it lasts).
QString periodFault(QStringView from, std::optional<QStringView> to, QDate *start = nullptr,
                    QDate *end = nullptr);
// A date on its own, such as AGGIORNATO_AL.
QString dateFault(QStringView date);
// A yes-or-no field.
QString flagFault(QStringView value, const QString &field);

// What the texts above say of a value that is missing or not text, of a code and of a date.
QString notText(const QString &field);
QString notACode();
QString notAnIsoDate();

// "<fault> nella tabella 'Comuni', riga 12": where a damaged value lies.
QString faultAt(const QString &fault, const QString &table, qint64 row);

} // namespace municipality
