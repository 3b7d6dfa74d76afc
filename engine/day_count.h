#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// A date's day count as QDate keeps it (the Julian day), and back, by arithmetic for the years 1
// to 9999 of the Gregorian calendar: a row's date made and taken apart without the calendar's
// general code, which costs more than the rest of reading it.
namespace engine {

constexpr bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int daysInMonth(int year, int month) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The Julian day of a date of the years 1-9999 (month 1-12, day 1 to the month's last).
constexpr qint64 julianDay(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400; // y >= 0
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra + 1721120;
}

// The date as QDate::getDate gives it, for the years 1-9999; false (nothing written) otherwise.
constexpr bool dateParts(qint64 julian, int &year, int &month, int &day) {
    if (julian < julianDay(1, 1, 1) || julian > julianDay(9999, 12, 31))
        return false;
    const qint64 z = julian - 1721120;
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shifted = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return true;
}

// A date as QDate::toString(u"dd/MM/yyyy") writes it, by hand for the years 1000-9999: the
// locale's formatter costs more than the rest of a sentence that names a date.
inline QString dayText(QDate date) {
    int y = 0, m = 0, d = 0;
    if (!dateParts(date.toJulianDay(), y, m, d) || y < 1000)
        return date.toString(QStringView(u"dd/MM/yyyy"));
    QString text(10, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto two = [&out](int n) {
        *out++ = char16_t(u'0' + n / 10);
        *out++ = char16_t(u'0' + n % 10);
    };
    two(d);
    *out++ = u'/';
    two(m);
    *out++ = u'/';
    two(y / 100);
    two(y % 100);
    return text;
}

} // namespace engine
