#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace lists {

// A spreadsheet's date serial (days since 30/12/1899, or since 1/1/1904 in that workbook
// mode) as the text dates are read, "15/01/1980"; the time of day ignored. Serial 60 is the
// 29/02/1900 that the 1900 system counts and the calendar does not: its text names it.
QString serialDateText(double serial, bool system1904);
// A date as "15/01/1980", as QDate::toString(u"dd/MM/yyyy") writes it, without its cost.
QString dateText(QDate date);
// A number as a person reads it, never in exponent form: 120000, 0.5, 1234567890123.
QString numberText(double value);
// "B" -> 1, "AA" -> 26; -1 when the text has no column letters.
int columnIndex(QStringView letters);
QString columnLetters(int index);
// The error of a sheet number (0 the first) past the file's last sheet.
QString missingSheet(int sheet);

} // namespace lists
