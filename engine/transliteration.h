#pragma once

#include <QString>
#include <QVarLengthArray>

#include <optional>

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

// A key built in place, for look-ups by the thousand: the usual typed name (plain ASCII, up to 64
// characters) takes no allocation.
using PlaceKey = QVarLengthArray<char16_t, 64>;
// placeNameKey(name) into `key`.
void placeNameKey(QStringView name, PlaceKey &key);
// placeNameKey(name) into `room`, of kStackKeyRoom characters, for the usual typed name (at most
// 64 characters of ASCII and Latin-1); its length, or -1 (nothing meant) for any other name.
inline constexpr qsizetype kStackKeyRoom = 128;
qsizetype placeNameKey(QStringView name, char16_t *room);
// A placeNameKey made loosePlaceNameKey's, in place.
void loosenPlaceNameKey(PlaceKey &key);

// A surname or given name as the revenue agency reads it: the letters A-Z only. Accents are
// transliterated (Â→A, Ä→AE, Ö→OE, Ü→UE, ß→SS, any acute or grave vowel → the vowel), and so
// are the Latin letters that no decomposition brings to A-Z:
//   Æ AE   Œ OE   Ø O   Ł L   Ŀ L   Đ D   Ð D   Ħ H   Þ TH   Ŧ T   Ŋ N   Ĳ IJ   ĸ K   ı I
// and the letters with a stroke or hook of African and other alphabets as their base letter
// (Ɓ B, Ɗ D, Ƙ K, Ƴ Y, Ɨ I...); any other letter whose (compatibility) decomposition is made of
// those letters and marks as those letters (Ñ N, ǅ DZ, Ǿ O, ǽ AE). Blanks,
// apostrophes and other signs are dropped, and so is a letter without an A-Z form (see
// letterWithoutLatinForm). "Noè" gives NOE, "Müller" MUELLER, "Łukasz" LUKASZ.
QString transliterateName(QStringView typed);
// The same into `letters`, for names by the thousand: the usual name takes no allocation. False
// when a letter has no A-Z form (letterWithoutLatinForm finds one); the others are written all
// the same.
class NameLetters {
public:
    QStringView view() const { return spilled_ ? QStringView(more_) : QStringView(room_, size_); }
    bool isEmpty() const { return view().isEmpty(); }
    void clear() {
        size_ = 0;
        spilled_ = false;
        more_.clear();
    }
    void append(char16_t letter) {
        if (!spilled_ && size_ < kRoom)
            room_[size_++] = letter;
        else
            spill().append(QChar(letter));
    }
    void append(QStringView letters) {
        for (const QChar c : letters)
            append(c.unicode());
    }

private:
    static constexpr qsizetype kRoom = 64;
    QString &spill() {
        if (!spilled_) {
            more_ = QStringView(room_, size_).toString();
            spilled_ = true;
        }
        return more_;
    }
    char16_t room_[kRoom];
    qsizetype size_ = 0;
    bool spilled_ = false;
    QString more_; // the letters once they outgrow the room
};
bool transliterateName(QStringView typed, NameLetters &letters);

// The first letter of a name that has no A-Z form (another script, "Иван", "王"): such a name is
// refused, never read without that letter. Nothing when every letter has one.
std::optional<QChar> letterWithoutLatinForm(QStringView typed);

} // namespace engine
