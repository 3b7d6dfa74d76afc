#pragma once

#include <QString>

namespace engine {

// A typed place name written as the register writes its names: upper case, the Italian
// accented vowels À È Ì Ò Ù as the vowel and an apostrophe, other accents dropped (Ä Ö Ü as
// AE OE UE, ß as SS), typographic apostrophes and the backtick as "'". Blanks are kept as typed.
// "forlì" gives FORLI'.
QString foldPlaceName(QStringView typed);

// foldPlaceName with blanks trimmed and inner runs of blanks made one: "  forlì  del  sannio"
// gives FORLI' DEL SANNIO.
QString placeNameWords(QStringView name);

// The key a place name is compared by, typed or from the register: placeNameWords, and an accent
// inside a word read as the plain vowel (the apostrophe form is only for a final accent): "Verrès",
// "VERRE'S" and "VERRES" give VERRES, "forlì" gives FORLI'.
QString placeNameKey(QStringView name);

// placeNameKey with the apostrophe of a final accent left out, as most people type: "San Dona di
// Piave" and "SAN DONA' DI PIAVE" give SAN DONA DI PIAVE, "Forli" FORLI. An elision's apostrophe
// (SANT'ANGELO, D'AMPEZZO) stays. For a look-up that falls back on it, and for the completion.
QString loosePlaceNameKey(QStringView name);

// A surname or given name as the revenue agency reads it: the letters A-Z only, accents
// transliterated (Â→A, Ä→AE, Æ→AE, Ö→OE, Œ→OE, Ü→UE, ß→SS, any acute or grave vowel → the
// vowel), any other letter whose decomposition starts with A-Z as that letter; everything else
// (blanks, apostrophes, digits, other scripts) dropped. "Noè" gives NOE, "Müller" MUELLER.
QString transliterateName(QStringView typed);

} // namespace engine
