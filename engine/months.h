#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>

namespace engine {

// Month n (1-12) is the n-th letter of the code's month letters and the n-th Italian name.
inline constexpr QStringView kMonthLetters = u"ABCDEHLMPRST";
inline constexpr std::array<QStringView, 12> kMonthNames = {
    u"gennaio", u"febbraio", u"marzo",     u"aprile",  u"maggio",   u"giugno",
    u"luglio",  u"agosto",   u"settembre", u"ottobre", u"novembre", u"dicembre"};

// Abbreviations beyond the first three letters, read in every language: "15 sett. 1930".
struct MonthSpelling {
    QStringView text;
    int month;
};
inline constexpr std::array<MonthSpelling, 1> kItalianMonthSpellings = {{{u"sett", 9}}};

// Read as well where the program speaks German or English: the full names, and the spellings
// and abbreviations people write beyond the first three letters (South Tyrol's "Jänner").
inline constexpr std::array<QStringView, 12> kGermanMonthNames = {
    u"januar", u"februar", u"märz",      u"april",   u"mai",      u"juni",
    u"juli",   u"august",  u"september", u"oktober", u"november", u"dezember"};
inline constexpr std::array<MonthSpelling, 5> kGermanMonthSpellings = {
    {{u"jänner", 1}, {u"jän", 1}, {u"maerz", 3}, {u"mrz", 3}, {u"sept", 9}}};
inline constexpr std::array<QStringView, 12> kEnglishMonthNames = {
    u"january", u"february", u"march",     u"april",   u"may",      u"june",
    u"july",    u"august",   u"september", u"october", u"november", u"december"};
inline constexpr std::array<MonthSpelling, 1> kEnglishMonthSpellings = {{{u"sept", 9}}};

// Month n (1-12) as the program's language writes it in a sentence: the Italian name as above
// without a translation, else the name in the translation's own locale.
inline QString monthName(int month) {
    //: The locale of this translation (de_DE, en_GB): month names are written its way.
    const QLocale locale(QCoreApplication::translate("message", "it_IT"));
    if (locale.language() == QLocale::Italian)
        return kMonthNames[std::size_t(month - 1)].toString();
    return locale.monthName(month);
}

} // namespace engine
