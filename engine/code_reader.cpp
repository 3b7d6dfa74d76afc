/*
 * Checks Italian fiscal codes in two forms. The first is an 11-digit numeric code with a check
 * digit. The second is a 16-character personal code: position kinds, month letter, day (40 added
 * for women), the 29 February rule, and a check character. analyseCode trims and uppercases the
 * text into a CodeAnalysis and collects translated problem messages. It also notes omocode letters
 * standing in digit positions, and for a valid omocode code it builds a base code with those
 * letters turned back into digits. The report, birth-date and field functions all read from that
 * analysis. printable keeps shown text short and visible.
 */
#include "engine/code_reader.h"

#include "engine/date_reader.h"
#include "engine/fiscal_code.h"
#include "engine/months.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Linear search of kDigitPositions, the 1-based positions that hold a digit in the 16-character
// code.
bool isDigitPosition(int position) {
    return std::find(std::begin(kDigitPositions), std::end(kDigitPositions), position) !=
           std::end(kDigitPositions);
}

bool isAsciiLetter(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digit a character of a digit position stands for (itself, or an omocode letter), or -1.
int digitValue(QChar c) {
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    // An omocode letter stands for its index in kOmocodeLetters. A character in neither set gets
    // -1 from indexOf.
    const QStringView letters(kOmocodeLetters);
    return static_cast<int>(letters.indexOf(c));
}

QString quotedChar(QChar c) {
    return u"'"_qs + c + u"'"_qs;
}

// The code's digits as numbers, omocode letters read back: positions 7-8, 10-11.
int twoDigits(const QString &code, int firstPosition) {
    // Reads the characters at 1-based positions firstPosition and firstPosition + 1; either one
    // may be an omocode letter. analyseCode calls it only where both positions were found to be of
    // the right kind.
    return digitValue(code[firstPosition - 1]) * 10 + digitValue(code[firstPosition]);
}

} // namespace

// Digits 1, 3, 5, 7 and 9 are added as they are. Digits 2, 4, 6, 8 and 10 are doubled, with 9
// taken off a result above 9. Example: 1234567890 sums 1+4+3+8+5+3+7+7+9+0 = 47, so the check
// digit is (10 - 7) % 10 = 3. The input must be ten ASCII digits.
QChar numericCheckDigit(QStringView tenDigits) {
    int sum = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        const int digit = tenDigits[i].unicode() - u'0';
        const int doubled = 2 * digit;
        sum += i % 2 == 0 ? digit : doubled > 9 ? doubled - 9 : doubled;
    }
    // The outer % 10 turns a sum that is already a multiple of 10 into '0' rather than 10.
    return QChar(char16_t(u'0' + (10 - sum % 10) % 10));
}

namespace {

void analyseNumeric(CodeAnalysis &a) {
    a.numeric = true;
    bool allDigits = true;
    // Every non-digit is reported, not just the first. The check digit is tested only when all
    // eleven characters are digits.
    for (int position = 1; position <= 11; ++position) {
        const QChar c = a.code[position - 1];
        if (!isAsciiDigit(c)) {
            a.problems << QCoreApplication::translate(
                              "message", "posizione %1: %2 in un codice numerico di 11 cifre")
                              .arg(QString::number(position),
                                   quotedChar(printable(QString(c)).at(0)));
            allDigits = false;
        }
    }
    if (!allDigits)
        return;
    const QChar expected = numericCheckDigit(QStringView(a.code).left(10));
    if (a.code[10] != expected)
        a.problems << QCoreApplication::translate(
                          "message", "cifra di controllo %1 errata: dovrebbe essere %2")
                          .arg(quotedChar(a.code[10]), quotedChar(expected));
}

} // namespace

CodeAnalysis analyseCode(QStringView text) {
    CodeAnalysis a;
    // Surrounding spaces are dropped and letters uppercased, so a lowercase code is judged in its
    // uppercase form.
    a.code = text.trimmed().toString().toUpper();
    // Eleven characters take the numeric path. Any length other than 11 or 16 gives one problem
    // and no further checks.
    if (a.code.size() == 11) {
        analyseNumeric(a);
        return a;
    }
    if (a.code.size() != 16) {
        a.problems << QCoreApplication::translate("message", "lunghezza %1 invece di 16 caratteri")
                          .arg(a.code.size());
        return a;
    }

    bool allAllowed = true;
    // right[p] is true when position p holds the kind it should, with an omocode letter counting
    // as a digit; index 0 is unused. The month and day checks below use only such positions, so a
    // misplaced character is reported once and not again as a bad month or day.
    std::array<bool, 17> right{}; // by 1-based position: a character of the kind it should be
    for (int position = 1; position <= 16; ++position) {
        const QChar c = a.code[position - 1];
        if (!isAsciiLetter(c) && !isAsciiDigit(c)) {
            a.problems << QCoreApplication::translate("message",
                                                      "posizione %1: carattere %2 non ammesso")
                              .arg(QString::number(position),
                                   quotedChar(printable(QString(c)).at(0)));
            allAllowed = false;
        } else if (isDigitPosition(position) && isAsciiLetter(c)) {
            // A letter that digitValue knows is an omocode letter; its position is recorded for
            // the base code. Any other letter in a digit position is a problem.
            if (digitValue(c) >= 0) {
                a.omocodePositions.push_back(position);
                right[std::size_t(position)] = true;
            } else {
                a.problems << QCoreApplication::translate(
                                  "message", "posizione %1: lettera %2 dove va una cifra")
                                  .arg(QString::number(position), quotedChar(c));
            }
        } else if (!isDigitPosition(position) && isAsciiDigit(c)) {
            a.problems << QCoreApplication::translate("message",
                                                      "posizione %1: cifra %2 dove va una lettera")
                              .arg(QString::number(position), quotedChar(c));
        } else {
            right[std::size_t(position)] = true;
        }
    }

    qsizetype month = -1;
    if (right[9]) {
        // The index is 0 for the first month letter, and the QDate below adds 1 to it.
        month = kMonthLetters.indexOf(a.code[8]);
        if (month < 0)
            a.problems << QCoreApplication::translate(
                              "message", "posizione 9: %1 non è una lettera di mese (%2)")
                              .arg(quotedChar(a.code[8]), kMonthLetters.toString());
    }
    if (right[10] && right[11]) {
        const int rawDay = twoDigits(a.code, 10);
        // Women's days have 40 added: 45 is day 5 and 41-71 are days 1-31. Raw days 00, 32-40 and
        // above 71 fail.
        const int day = rawDay > 40 ? rawDay - 40 : rawDay;
        if (day < 1 || day > 31) {
            a.problems << QCoreApplication::translate(
                              "message",
                              "posizioni 10-11: giorno %1 non valido (01-31 per un uomo, "
                              "41-71 per una donna)")
                              .arg(rawDay, 2, 10, QChar(u'0'));
        } else if (month >= 0) {
            // The century is not in the code: 29 February stands in the years divisible by 4
            // (1900 is not a leap year, but 2000 is).
            const bool yearRead = right[7] && right[8];
            // A year that cannot be read counts as 0. That is divisible by 4, so February then
            // allows 29 days.
            const int year = yearRead ? twoDigits(a.code, 7) : 0;
            // 2000 and 2001 stand for any leap and non-leap year. Example: month index 1, day 29
            // and year digits 23 pick 2001, which has 28 days, so the February message is given.
            const int days = QDate(year % 4 == 0 ? 2000 : 2001, int(month) + 1, 1).daysInMonth();
            if (day > days)
                a.problems << (month == 1 && day == 29
                                   ? QCoreApplication::translate(
                                         "message",
                                         "posizioni 10-11: il giorno 29 febbraio non esiste "
                                         "in un anno che termina per %1")
                                         .arg(year, 2, 10, QChar(u'0'))
                                   : QCoreApplication::translate(
                                         "message", "posizioni 10-11: il giorno %1 %2 non esiste")
                                         .arg(QString::number(day), monthName(int(month) + 1)));
        }
    }

    if (allAllowed) {
        // The check character is computed over the first 15 characters as written, omocode letters
        // included. It is skipped when any character is not an ASCII letter or digit.
        const QChar expected = engine::checkLetter(QStringView(a.code).left(15));
        if (a.code[15] != expected)
            a.problems << QCoreApplication::translate(
                              "message", "carattere di controllo %1 errato: dovrebbe essere %2")
                              .arg(quotedChar(a.code[15]), quotedChar(expected));
    }

    if (a.valid() && a.omocode()) {
        // Each omocode letter is replaced by its digit, and the check character is computed again
        // for the changed first 15 characters.
        a.baseCode = a.code.left(15);
        for (const int position : a.omocodePositions)
            a.baseCode[position - 1] = QChar(char16_t(u'0' + digitValue(a.code[position - 1])));
        a.baseCode += engine::checkLetter(a.baseCode);
    }
    return a;
}

QString omocodeExplanation(const CodeAnalysis &analysis) {
    QStringList parts;
    // One phrase for each omocode position, in the order they appear in the code, joined with
    // commas.
    for (const int position : analysis.omocodePositions) {
        const QChar letter = analysis.code[position - 1];
        parts << QCoreApplication::translate("message", "%1 in posizione %2 sta per %3")
                     .arg(QString(letter), QString::number(position),
                          QString::number(digitValue(letter)));
    }
    return parts.join(u", "_qs);
}

namespace {

QString shownCode(const CodeAnalysis &analysis) {
    return analysis.code.isEmpty() ? QCoreApplication::translate("message", "(codice vuoto)")
                                   : printable(analysis.code);
}

} // namespace

QString numericKind() {
    return QCoreApplication::translate(
        "message", "codice numerico di 11 cifre: il codice provvisorio di una persona in attesa "
                   "del codice fiscale, o il codice fiscale di un'organizzazione (società, ente)");
}

// A valid code gets one line, plus the numeric kind or the omocode details where they apply. An
// invalid one gets one indented line for each problem.
QString checkReport(const CodeAnalysis &analysis) {
    if (analysis.valid()) {
        QString text =
            QCoreApplication::translate("message", "%1: valido\n").arg(shownCode(analysis));
        if (analysis.numeric)
            text += u"  "_qs + numericKind() + u"\n"_qs;
        if (analysis.omocode())
            text += QCoreApplication::translate("message", "  omocodia: %1\n  codice di base: %2\n")
                        .arg(omocodeExplanation(analysis), analysis.baseCode);
        return text;
    }
    QString text =
        QCoreApplication::translate("message", "%1: non valido\n").arg(shownCode(analysis));
    for (const QString &problem : analysis.problems)
        text += u"  - "_qs + problem + u"\n"_qs;
    return text;
}

// Reports the code as correct in form whatever analysis.valid() says. Omocode details are added
// when there are any.
QString uncheckedReport(const CodeAnalysis &analysis) {
    QString text = QCoreApplication::translate(
                       "message", "%1: corretto nella forma, luogo di nascita non verificato\n")
                       .arg(shownCode(analysis));
    if (analysis.omocode())
        text += QCoreApplication::translate("message", "  omocodia: %1\n  codice di base: %2\n")
                    .arg(omocodeExplanation(analysis), analysis.baseCode);
    return text;
}

QDate birthDate(const CodeAnalysis &analysis, QDate today) {
    // An analysis that is not valid gives an invalid QDate.
    if (!analysis.valid())
        return {};
    const QString &code = analysis.code;
    const int yy = twoDigits(code, 7);
    const int month = int(kMonthLetters.indexOf(code[8])) + 1;
    const int rawDay = twoDigits(code, 10);
    const int day = rawDay > 40 ? rawDay - 40 : rawDay;
    // A code names someone already born: a date after today is a century earlier.
    for (int year = fullYear(yy, today); year > today.year() - 300; year -= 100) {
        // Starting from fullYear's reading of the two digits, the year goes back 100 years at a
        // time until the date is valid and not after today. Leap years differ between centuries,
        // so 29 February can become valid one step back. Once the year is no longer above today's
        // year less 300, it gives up and returns an invalid date.
        const QDate date(year, month, day);
        if (date.isValid() && date <= today)
            return date;
    }
    return {};
}

CodeFields readFields(const CodeAnalysis &analysis, QDate today) {
    // Expects a 16-character code; the analysis itself is not checked here.
    CodeFields f;
    const QString &code = analysis.code;
    f.surnameLetters = code.left(3);
    f.nameLetters = code.mid(3, 3);
    f.birthDate = birthDate(analysis, today);
    // A raw day above 40 gives F, matching how analyseCode reads the day.
    f.sex = twoDigits(code, 10) > 40 ? u'F' : u'M';
    f.placeCode = code.mid(11, 4);
    // Positions 13-15 are the digit part of the place code. Any omocode letters there are turned
    // back into digits, with position 13 going to index 1 of the four-character place code.
    for (int position = 13; position <= 15; ++position)
        f.placeCode[position - 12] = QChar(char16_t(u'0' + digitValue(code[position - 1])));
    return f;
}

QString printable(QStringView text) {
    QString shown;
    // Room for 80 characters plus the ellipsis.
    shown.reserve(qMin(text.size(), qsizetype(81)));
    for (const QChar c : text) {
        // The length is tested before appending, so a text of exactly 80 characters is shown
        // whole. The ellipsis appears only when an 81st character exists.
        if (shown.size() == 80) {
            shown += u"…"_qs;
            break;
        }
        // Control and format characters, such as a line feed, a tab or a zero-width mark, become
        // '?' so the shown text stays on one line and visible.
        const bool control =
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        shown += control ? QChar(u'?') : c;
    }
    return shown;
}

} // namespace engine
