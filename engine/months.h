#pragma once

#include <QStringView>

#include <array>

namespace engine {

// Month n (1-12) is the n-th letter of the code's month letters and the n-th Italian name.
inline constexpr QStringView kMonthLetters = u"ABCDEHLMPRST";
inline constexpr std::array<QStringView, 12> kMonthNames = {
    u"gennaio", u"febbraio", u"marzo",     u"aprile",  u"maggio",   u"giugno",
    u"luglio",  u"agosto",   u"settembre", u"ottobre", u"novembre", u"dicembre"};

} // namespace engine
