/*
 * Holds the value rules shared by reading and writing the register, and the Italian fault texts
 * that go with them. Each ...Fault function runs its checks in a fixed order and returns the text
 * of the first one that fails, or an empty QString. faultAt then wraps such a text with the table
 * and row.
 */
#include "register/register_values.h"

#include "register/sqlite_statement.h"

#include <QCoreApplication>

namespace municipality {
namespace {

// The same text serves placeFault, otherNameFault and otherNameRowFault.
QString controlInName() {
    return QCoreApplication::translate("message", "un nome con caratteri di controllo");
}

} // namespace

bool isCadastralCode(QStringView code) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return code.size() == 4 && code[0] >= u'A' && code[0] <= u'Z' && digit(code[1]) &&
           digit(code[2]) && digit(code[3]);
}

bool hasControlCharacters(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Printable ASCII is settled by a single comparison pair; only other characters reach the
        // longer test below. UTF-16 surrogate units pass, since none of the ranges covers them.
        if (u >= 0x20 && u < 0x7f) // printable ASCII, nearly every character of the register
            continue;
        // C0, DEL and C1, the line and paragraph separators, and the bidirectional controls
        // that would make a terminal show the text in another order.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 ||
            (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

std::optional<QDate> readIsoDate(QStringView text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // Every position except the two dashes must be a digit, so signs, spaces and letters are
    // refused before any number is built.
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    // Read by hand: every start reads the register's tens of thousands of dates twice, and
    // QDate's parser costs ten times the digits.
    const auto number = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (text[i].unicode() - u'0');
        return n;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    // The digits can still name no day: "2024-02-30" builds QDate(2024, 2, 30), which is invalid
    // and refused.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isFlag(QStringView text) {
    return text == u"0" || text == u"1";
}

QString notText(const QString &field) {
    return QCoreApplication::translate("message", "un valore mancante o non di testo in %1")
        .arg(field);
}

QString notACode() {
    return QCoreApplication::translate("message",
                                       "un codice catastale che non è una lettera e tre cifre");
}

QString notAnIsoDate() {
    return QCoreApplication::translate("message", "una data che non è nella forma AAAA-MM-GG");
}

QString placeFault(QStringView name, QStringView province, QStringView code) {
    // A name made only of spaces passes here, unlike in otherNameRowFault, which trims first.
    if (name.isEmpty())
        return notText(u"COMU_DESCR"_qs);
    if (hasControlCharacters(name))
        return controlInName();
    if (hasControlCharacters(province))
        return QCoreApplication::translate("message", "una provincia con caratteri di controllo");
    if (!isCadastralCode(code))
        return notACode();
    return {};
}

QString otherNameFault(QStringView otherName) {
    return hasControlCharacters(otherName) ? controlInName() : QString();
}

QString otherNameRowFault(QStringView name, QStringView code, QStringView language) {
    if (name.trimmed().isEmpty())
        return notText(u"NOME"_qs);
    if (hasControlCharacters(name))
        return controlInName();
    if (!isCadastralCode(code))
        return notACode();
    if (language != u"it" && language != u"en" && language != u"de")
        return QCoreApplication::translate("message", "una lingua che non è it, en o de");
    return {};
}

QString periodFault(QStringView from, std::optional<QStringView> to, QDate *start, QDate *end) {
    const std::optional<QDate> first = readIsoDate(from);
    // An absent end becomes a null QDate rather than nothing, so an open period passes the check
    // below and hands a null date to end.
    const std::optional<QDate> last = to ? readIsoDate(*to) : std::optional<QDate>(QDate());
    if (!first || !last)
        return notAnIsoDate();
    // From "2020-01-01" to "2019-12-31" is refused; equal dates are accepted.
    if (last->isValid() && *last < *first)
        return QCoreApplication::translate("message", "un periodo che finisce prima di cominciare");
    if (start)
        *start = *first;
    if (end)
        *end = *last;
    return {};
}

QString dateFault(QStringView date) {
    return readIsoDate(date) ? QString() : notAnIsoDate();
}

QString flagFault(QStringView value, const QString &field) {
    return isFlag(value)
               ? QString()
               : QCoreApplication::translate("message", "un valore diverso da 0 e 1 in %1")
                     .arg(field);
}

// Yields e.g. "una data ... nella tabella 'Comuni', riga 12", with the table in the quotes
// quoted() gives.
QString faultAt(const QString &fault, const QString &table, qint64 row) {
    return QCoreApplication::translate("message", "%1 nella tabella %2, riga %3")
        .arg(fault, quoted(table), QString::number(row));
}

} // namespace municipality
