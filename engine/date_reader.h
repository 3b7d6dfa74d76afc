#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace engine {

// The birth date a typed text reads as, the Italian way (day, month, year), or nothing. A date
// after today is nothing: nobody is born tomorrow. The same text reads the same on every
// machine, whatever its locale.
//   05/03/1980  5-3-1980  5.3.80  5 3 1980   day and month of 1-2 digits, 4-digit year or a
//                                            2-digit one (see fullYear)
//   5 marzo 1980  05-mar-1980  5 Dic 80      Italian month names, full or three letters
//   1980-03-05                               ISO, year first
std::optional<QDate> readDate(QStringView text, QDate today);

// The year a two-digit year (0-99) stands for: the latest that is not after today's year
// (in 2026, 26 is 2026 and 27 is 1927).
int fullYear(int twoDigits, QDate today);

} // namespace engine
