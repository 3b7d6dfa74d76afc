#include "engine/date_reader.h"

#include "engine/day_count.h"
#include "engine/months.h"
#include "engine/typed_text.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// A text split into runs: digits, letters, or one separator.
struct Token {
    enum Kind { Digits, Letters, Separator } kind;
    QStringView text;
};

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isPunctuation(QChar c) {
    return c == u'/' || c == u'-' || c == u'.';
}

// Splits into digit runs, letter runs and separators. A separator is one of "/-." with
// blanks allowed around it, or a run of blanks alone (kept as a single blank).
// Anything else makes the text unreadable.
std::optional<std::array<Token, 5>> tokenize(QStringView s) {
    std::array<Token, 5> tokens{};
    qsizetype count = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        if (count == 5)
            return std::nullopt;
        const qsizetype start = i;
        if (isAsciiDigit(s[i])) {
            while (i < s.size() && isAsciiDigit(s[i]))
                ++i;
            tokens[count++] = {Token::Digits, s.mid(start, i - start)};
        } else if (s[i].isLetter()) {
            while (i < s.size() && s[i].isLetter())
                ++i;
            tokens[count++] = {Token::Letters, s.mid(start, i - start)};
        } else if (isBlank(s[i]) || isPunctuation(s[i])) {
            while (i < s.size() && isBlank(s[i]))
                ++i;
            QStringView separator = u" ";
            if (i < s.size() && isPunctuation(s[i])) {
                separator = s.mid(i++, 1);
                while (i < s.size() && isBlank(s[i]))
                    ++i;
            }
            tokens[count++] = {Token::Separator, separator};
        } else {
            return std::nullopt;
        }
    }
    if (count != 5)
        return std::nullopt;
    return tokens;
}

std::optional<int> number(const Token &t, qsizetype minDigits, qsizetype maxDigits) {
    if (t.kind != Token::Digits || t.text.size() < minDigits || t.text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : t.text)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// A month's full name or its first three letters.
std::optional<int> monthFromNames(QStringView name, const std::array<QStringView, 12> &names) {
    for (std::size_t m = 0; m < names.size(); ++m) {
        const QStringView full = names[m];
        if (name.compare(full, Qt::CaseInsensitive) == 0 ||
            name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return static_cast<int>(m) + 1;
    }
    return std::nullopt;
}

template <std::size_t N>
std::optional<int> monthFromSpellings(QStringView name, const std::array<MonthSpelling, N> &list) {
    for (const MonthSpelling &spelling : list) {
        if (name.compare(spelling.text, Qt::CaseInsensitive) == 0)
            return spelling.month;
    }
    return std::nullopt;
}

// Italian names always; German or English ones beside them in that language. No abbreviation
// of one language names another month in the others.
std::optional<int> monthFromName(QStringView name, QLocale::Language language) {
    if (const auto month = monthFromNames(name, kMonthNames))
        return month;
    if (const auto month = monthFromSpellings(name, kItalianMonthSpellings))
        return month;
    if (language == QLocale::German) {
        if (const auto month = monthFromNames(name, kGermanMonthNames))
            return month;
        return monthFromSpellings(name, kGermanMonthSpellings);
    }
    if (language == QLocale::English) {
        if (const auto month = monthFromNames(name, kEnglishMonthNames))
            return month;
        return monthFromSpellings(name, kEnglishMonthSpellings);
    }
    return std::nullopt;
}

bool isDotOrBlank(const Token &separator) {
    return separator.text == u"." || separator.text == u" ";
}

std::optional<QDate> makeDate(int year, int month, int day, QDate today) {
    if (year < 1000 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    const QDate date = QDate::fromJulianDay(julianDay(year, month, day));
    if (date > today)
        return std::nullopt;
    return date;
}

// "15/03/1980", "1-3-84", "5.3.1980": day, month and year of digits between two alike "/", "-" or
// ".", the form nearly every list holds, read without the tokenizer. False when the text has
// another form; then the general reading decides.
bool readNumericDate(QStringView s, QDate today, std::optional<QDate> &date) {
    // "15/03/1980" itself, by position.
    if (s.size() == 10 && isPunctuation(s[2]) && s[5] == s[2]) {
        const auto digit = [&](qsizetype i) { return int(s[i].unicode()) - u'0'; };
        bool digits = true;
        for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9})
            digits = digits && isAsciiDigit(s[i]);
        if (digits) {
            date = makeDate(digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9),
                            digit(3) * 10 + digit(4), digit(0) * 10 + digit(1), today);
            return true;
        }
    }
    int values[3] = {};
    qsizetype digits[3] = {};
    QChar separator;
    qsizetype i = 0;
    for (int part = 0; part < 3; ++part) {
        while (i < s.size() && isAsciiDigit(s[i]) && digits[part] < 4) {
            values[part] = values[part] * 10 + (s[i].unicode() - u'0');
            ++digits[part];
            ++i;
        }
        if (part == 2)
            break;
        if (i == s.size() || !isPunctuation(s[i]) || (part == 1 && s[i] != separator))
            return false;
        separator = s[i++];
    }
    if (i != s.size() || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
        (digits[2] != 2 && digits[2] != 4))
        return false;
    const int year = digits[2] == 4 ? values[2] : fullYear(values[2], today);
    date = makeDate(year, values[1], values[0], today);
    return true;
}

// Where a spreadsheet's midnight begins at the end of a date-time text ("15/03/1980 00:00",
// "1980-03-15T00:00:00.000"), or -1. By hand, not by a regular expression: this runs on the
// batch's worker threads, and Qt's per-thread state of regular expressions crashes such a
// thread's exit on Windows.
qsizetype midnightAt(QStringView s) {
    const auto endsWith = [&](qsizetype end, QStringView tail) {
        return end >= tail.size() && s.sliced(end - tail.size(), tail.size()) == tail;
    };
    // The time's beginning, once the clock's hour is met: blanks before it, or "T" after a digit.
    const auto separatorBefore = [&](qsizetype hour) -> qsizetype {
        if (hour > 0 && s[hour - 1].isSpace()) {
            while (hour > 0 && s[hour - 1].isSpace())
                --hour;
            return hour;
        }
        if (hour > 1 && s[hour - 1] == u'T' && isAsciiDigit(s[hour - 2]))
            return hour - 1;
        return -1;
    };
    qsizetype end = s.size();
    bool fraction = false;
    qsizetype zeros = end;
    while (zeros > 0 && s[zeros - 1] == u'0')
        --zeros;
    if (zeros < end && zeros > 0 && s[zeros - 1] == u'.') {
        end = zeros - 1;
        fraction = true;
    }
    qsizetype best = -1;
    // "H:MM" then "H:MM:SS"; the seconds are needed under a fraction.
    for (int fields = fraction ? 2 : 1; fields <= 2; ++fields) {
        qsizetype at = end;
        bool clock = true;
        for (int f = 0; f < fields && clock; ++f) {
            clock = endsWith(at, u":00");
            at -= 3;
        }
        if (!clock || !endsWith(at, u"0"))
            continue;
        for (qsizetype hour : {at - 1, at - 2}) {
            if (hour < 0 || (hour == at - 2 && s[hour] != u'0'))
                continue;
            if (const qsizetype start = separatorBefore(hour);
                start >= 0 && (best < 0 || start < best))
                best = start;
        }
    }
    return best;
}

// "1° maggio 1930": the day's digits and where the month begins, or nothing.
std::optional<std::pair<QStringView, QStringView>> dayOrdinal(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && i < 2 && isAsciiDigit(s[i]))
        ++i;
    if (i == 0 || i == s.size() || (s[i] != u'\u00B0' && s[i] != u'\u00BA'))
        return std::nullopt;
    qsizetype rest = i + 1;
    while (rest < s.size() && s[rest].isSpace())
        ++rest;
    if (rest == s.size() || !s[rest].isLetter())
        return std::nullopt;
    return std::pair{s.first(i), s.sliced(rest)};
}

} // namespace

int fullYear(int twoDigits, QDate today) {
    int todayYear = 0, month = 0, day = 0;
    if (!dateParts(today.toJulianDay(), todayYear, month, day))
        todayYear = today.year();
    const int year = todayYear - todayYear % 100 + twoDigits;
    return year > todayYear ? year - 100 : year;
}

std::optional<QDate> readDate(QStringView text, QDate today, QLocale::Language language) {
    QStringView trimmed = engine::trimmedText(text);
    if (std::optional<QDate> date; readNumericDate(trimmed, today, date))
        return date;
    // A spreadsheet's date-time text of a date: "15/03/1980 00:00", "1980-03-15T00:00:00".
    if (trimmed.contains(u':')) {
        if (const qsizetype start = midnightAt(trimmed); start >= 0)
            trimmed = trimmed.left(start);
    }
    // Eight digits, day, month and year: "15031980".
    if (trimmed.size() == 8 && std::all_of(trimmed.begin(), trimmed.end(), isAsciiDigit)) {
        const auto digits = [&](qsizetype from, qsizetype count) {
            return *number({Token::Digits, trimmed.mid(from, count)}, count, count);
        };
        return makeDate(digits(4, 4), digits(2, 2), digits(0, 2), today);
    }
    // "1° maggio 1930": the first of the month as Italians write it.
    QString ordinal;
    if (const auto parts = dayOrdinal(trimmed)) {
        ordinal = parts->first.toString() + u' ' + parts->second.toString();
        trimmed = ordinal;
    }
    const auto tokens = tokenize(trimmed);
    if (!tokens)
        return std::nullopt;
    const auto &[first, sep1, second, sep2, third] = *tokens;
    if (sep1.kind != Token::Separator || sep2.kind != Token::Separator)
        return std::nullopt;
    // The German day takes a dot ("15. März"), an abbreviation may take one ("Oct.", "ott."):
    // around a month name in those languages, blanks and dots mix; in Italian only the
    // abbreviation's dot.
    const bool looseSeparators =
        second.kind == Token::Letters && isDotOrBlank(sep1) && isDotOrBlank(sep2) &&
        (language != QLocale::Italian || (sep1.text == u" " && sep2.text == u"."));
    if (sep1.text != sep2.text && !looseSeparators)
        return std::nullopt;

    // ISO: four-digit year first, dashes only.
    if (first.kind == Token::Digits && first.text.size() == 4) {
        if (sep1.text != u"-")
            return std::nullopt;
        const auto year = number(first, 4, 4);
        const auto month = number(second, 1, 2);
        const auto day = number(third, 1, 2);
        if (!year || !month || !day)
            return std::nullopt;
        return makeDate(*year, *month, *day, today);
    }

    const auto day = number(first, 1, 2);
    const auto month =
        second.kind == Token::Letters ? monthFromName(second.text, language) : number(second, 1, 2);
    if (!day || !month || third.kind != Token::Digits)
        return std::nullopt;
    int year;
    if (third.text.size() == 4) {
        year = *number(third, 4, 4);
    } else if (third.text.size() == 2) {
        year = fullYear(*number(third, 2, 2), today);
    } else {
        return std::nullopt;
    }
    return makeDate(year, *month, *day, today);
}

} // namespace engine
