#pragma once

#include <QString>

namespace engine {

// A typed place name written as the register writes its names: upper case, the Italian
// accented vowels À È Ì Ò Ù as the vowel and an apostrophe, other accents dropped (Ä Ö Ü as
// AE OE UE, ß as SS), typographic apostrophes and the backtick as "'". Blanks are kept as typed.
// "forlì" gives FORLI'.
QString foldPlaceName(QStringView typed);

// A surname or given name as the revenue agency reads it: the letters A-Z only, accents
// transliterated (Â→A, Ä→AE, Æ→AE, Ö→OE, Œ→OE, Ü→UE, ß→SS, any acute or grave vowel → the
// vowel), any other letter whose decomposition starts with A-Z as that letter; everything else
// (blanks, apostrophes, digits, other scripts) dropped. "Noè" gives NOE, "Müller" MUELLER.
QString transliterateName(QStringView typed);

} // namespace engine
