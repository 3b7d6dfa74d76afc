#include "engine/date_reader.h"

#include "engine/months.h"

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

std::optional<int> monthFromName(QStringView name) {
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        const QStringView full = kMonthNames[m];
        if (name.compare(full, Qt::CaseInsensitive) == 0 ||
            name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return static_cast<int>(m) + 1;
    }
    return std::nullopt;
}

std::optional<QDate> makeDate(int year, int month, int day, QDate today) {
    if (year < 1000 || year > 9999)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || date > today)
        return std::nullopt;
    return date;
}

} // namespace

int fullYear(int twoDigits, QDate today) {
    const int year = today.year() - today.year() % 100 + twoDigits;
    return year > today.year() ? year - 100 : year;
}

std::optional<QDate> readDate(QStringView text, QDate today) {
    const auto tokens = tokenize(text.trimmed());
    if (!tokens)
        return std::nullopt;
    const auto &[first, sep1, second, sep2, third] = *tokens;
    if (sep1.kind != Token::Separator || sep2.kind != Token::Separator || sep1.text != sep2.text)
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
        second.kind == Token::Letters ? monthFromName(second.text) : number(second, 1, 2);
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
