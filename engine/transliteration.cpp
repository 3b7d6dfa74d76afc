#include "engine/transliteration.h"

#include <optional>

namespace engine {
namespace {

bool isAsciiUpper(char16_t u) {
    return u >= u'A' && u <= u'Z';
}

bool hasCombiningMark(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F)
            return true;
    }
    return false;
}

// Letters both folds write the same way; null when the letter is not one of them.
const char16_t *commonFold(char16_t upper) {
    switch (upper) {
    case u'Á':
    case u'Â':
        return u"A";
    case u'É':
    case u'Ê':
        return u"E";
    case u'Í':
    case u'Î':
        return u"I";
    case u'Ó':
    case u'Ô':
        return u"O";
    case u'Ú':
    case u'Û':
        return u"U";
    case u'Ä':
        return u"AE";
    case u'Ö':
        return u"OE";
    case u'Ü':
        return u"UE";
    case u'ß':
    case u'ẞ':
        return u"SS";
    case u'Ç':
    case u'Č':
        return u"C";
    case u'Š':
        return u"S";
    case u'Ž':
        return u"Z";
    default:
        return nullptr;
    }
}

bool isVowel(QChar c) {
    switch (c.unicode()) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
        return true;
    default:
        return false;
    }
}

// An apostrophe after a vowel: the register's way of writing that vowel's accent.
bool isAccentMark(const QString &key, qsizetype i) {
    return key[i] == u'\'' && i > 0 && isVowel(key[i - 1]);
}

} // namespace

QString placeNameWords(QStringView name) {
    const QString folded = foldPlaceName(name);
    QString key;
    key.reserve(folded.size());
    bool blankPending = false;
    for (const QChar c : folded) {
        if (c.isSpace()) {
            blankPending = !key.isEmpty();
            continue;
        }
        if (blankPending) {
            key += u' ';
            blankPending = false;
        }
        key += c;
    }
    return key;
}

QString placeNameKey(QStringView name) {
    QString key = placeNameWords(name);
    // Inside a word (a letter follows) the accent is dropped: VERRE'S is VERRES.
    qsizetype out = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (isAccentMark(key, i) && i + 1 < key.size() && key[i + 1].isLetter())
            continue;
        key[out++] = key[i];
    }
    key.truncate(out);
    return key;
}

QString loosePlaceNameKey(QStringView name) {
    QString key = placeNameKey(name);
    qsizetype out = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (isAccentMark(key, i))
            continue; // no letter follows: a final accent
        key[out++] = key[i];
    }
    key.truncate(out);
    return key;
}

namespace {

// placeNameKey for a name of at most 64 characters of Latin-1 and typographic apostrophes (the
// accented names as people type them: "Forlì", "Cantù", "Sankt Löwen"), folded into `folded`
// (kStackKeyRoom) as the general way does it; its length, or -1 for any other name.
qsizetype latinPlaceNameKey(QStringView name, char16_t *folded) {
    if (name.size() > 64)
        return -1;
    // Each character gives at most two ("Ä" AE), a blank at most one in place of its own.
    qsizetype size = 0;
    bool blankPending = false;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u == u' ' || (u >= u'\t' && u <= u'\r') || u == 0x85 || u == 0xA0) {
            blankPending = size > 0;
            continue;
        }
        if (u >= 0x100 && u != 0x2018 && u != 0x2019)
            return -1;
        if (blankPending) {
            folded[size++] = u' ';
            blankPending = false;
        }
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - u'a' + u'A');
            else if (u == u'`')
                u = u'\'';
            folded[size++] = u;
            continue;
        }
        if (u == 0x2019 || u == 0x2018 || u == 0x00B4) {
            folded[size++] = u'\'';
            continue;
        }
        const char16_t upper = c.toUpper().unicode();
        char16_t vowel = 0;
        switch (upper) {
        case u'À':
            vowel = u'A';
            break;
        case u'È':
            vowel = u'E';
            break;
        case u'Ì':
            vowel = u'I';
            break;
        case u'Ò':
            vowel = u'O';
            break;
        case u'Ù':
            vowel = u'U';
            break;
        default:
            break;
        }
        if (vowel) {
            folded[size++] = vowel;
            folded[size++] = u'\'';
        } else if (const char16_t *plain = commonFold(upper)) {
            for (; *plain; ++plain)
                folded[size++] = *plain;
        } else {
            folded[size++] = upper;
        }
    }
    // Inside a word (a letter follows) the accent is dropped: VERRE'S is VERRES.
    qsizetype out = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (folded[i] == u'\'' && i > 0 && isVowel(QChar(folded[i - 1])) && i + 1 < size &&
            QChar(folded[i + 1]).isLetter())
            continue;
        folded[out++] = folded[i];
    }
    return out;
}

} // namespace

namespace {

// An ASCII character as a key writes it: capitals, the backtick as "'", every blank as " ".
struct AsciiFold {
    char16_t to[128] = {};
};
constexpr AsciiFold makeAsciiFold() {
    AsciiFold f;
    for (char16_t u = 0; u < 128; ++u)
        f.to[u] = u >= u'a' && u <= u'z'     ? char16_t(u - u'a' + u'A')
                  : u == u'`'                ? u'\''
                  : u >= u'\t' && u <= u'\r' ? u' '
                                             : u;
    return f;
}
constexpr AsciiFold kAsciiFold = makeAsciiFold();

// placeNameKey for an ASCII name of at most 64 characters, as foldPlaceName, placeNameWords and
// placeNameKey do for these characters, in one pass into `room`; its length, or -1 at the first
// character beyond ASCII.
qsizetype asciiPlaceNameKey(QStringView name, char16_t *room) {
    const qsizetype size = name.size();
    if (size > 64)
        return -1;
    char16_t *out = room;
    char16_t previous = 0; // the last character written
    bool blankPending = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t typed = name[i].unicode();
        if (typed >= 0x80)
            return -1;
        const char16_t u = kAsciiFold.to[typed];
        if (u == u' ') {
            blankPending = out != room;
            continue;
        }
        if (blankPending) {
            *out++ = previous = u' ';
            blankPending = false;
        }
        // An accent inside a word: a letter follows at once.
        if (u == u'\'' && isVowel(QChar(previous)) && i + 1 < size) {
            const char16_t next = name[i + 1].unicode();
            if (next < 0x80 && isAsciiUpper(kAsciiFold.to[next]))
                continue;
        }
        *out++ = previous = u;
    }
    return out - room;
}

} // namespace

qsizetype placeNameKey(QStringView name, char16_t *room) {
    const qsizetype size = asciiPlaceNameKey(name, room);
    return size >= 0 ? size : latinPlaceNameKey(name, room);
}

void placeNameKey(QStringView name, PlaceKey &key) {
    key.clear();
    char16_t room[kStackKeyRoom];
    if (const qsizetype size = placeNameKey(name, room); size >= 0) {
        key.append(room, size);
        return;
    }
    const QString whole = placeNameKey(name);
    key.append(reinterpret_cast<const char16_t *>(whole.constData()), whole.size());
}

void loosenPlaceNameKey(PlaceKey &key) {
    for (const char16_t u : key)
        if (u >= 0x80) {
            const QString loose = loosePlaceNameKey(
                QStringView(reinterpret_cast<const QChar *>(key.constData()), key.size()));
            key.clear();
            key.append(reinterpret_cast<const char16_t *>(loose.constData()), loose.size());
            return;
        }
    // A plain ASCII key is its own placeNameKey: only the final accents go.
    qsizetype out = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i] == u'\'' && i > 0 && isVowel(QChar(key[i - 1])))
            continue;
        key[out++] = key[i];
    }
    key.resize(out);
}

QString foldPlaceName(QStringView typed) {
    QString composed;
    if (hasCombiningMark(typed)) {
        // "i" followed by a combining grave accent is the same name as "ì".
        composed = typed.toString().normalized(QString::NormalizationForm_C);
        typed = composed;
    }
    QString folded;
    folded.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                folded += QChar(char16_t(u - u'a' + u'A'));
            else
                folded += u == u'`' ? QChar(u'\'') : c;
            continue;
        }
        // Apostrophes as word processors and keyboards write them.
        if (u == 0x2019 || u == 0x2018 || u == 0x00B4) {
            folded += u'\'';
            continue;
        }
        const char16_t upper = c.toUpper().unicode();
        switch (upper) {
        // The register writes a grave accent as an apostrophe after the vowel: FORLI'.
        case u'À':
            folded += u"A'";
            continue;
        case u'È':
            folded += u"E'";
            continue;
        case u'Ì':
            folded += u"I'";
            continue;
        case u'Ò':
            folded += u"O'";
            continue;
        case u'Ù':
            folded += u"U'";
            continue;
        default:
            break;
        }
        if (const char16_t *plain = commonFold(upper))
            folded += QStringView(plain);
        else
            folded += QChar(upper);
    }
    return folded;
}

namespace {

// Latin letters that no decomposition brings to A-Z, as the agency writes them (upper case;
// a lower-case letter is looked up by its upper case, or as itself where it has none).
struct Transliteration {
    char16_t letter;
    const char16_t *letters;
};
constexpr Transliteration kLatinLetters[] = {
    {u'À', u"A"},
    {u'È', u"E"},
    {u'Ë', u"E"},
    {u'Ì', u"I"},
    {u'Ï', u"I"},
    {u'Ò', u"O"},
    {u'Ù', u"U"},
    {u'Æ', u"AE"},
    {u'Œ', u"OE"},
    {u'Ø', u"O"},
    {u'Ł', u"L"},
    {u'Ŀ', u"L"},
    {u'Đ', u"D"},
    {u'Ð', u"D"},
    {u'Ħ', u"H"},
    {u'Þ', u"TH"},
    {u'Ŧ', u"T"},
    {u'Ŋ', u"N"},
    {u'Ĳ', u"IJ"},
    {u'ĸ', u"K"},
    // Letters with a stroke or a hook of African and other alphabets: their base letter.
    {u'Ƀ', u"B"},
    {u'Ɓ', u"B"},
    {u'Ƈ', u"C"},
    {u'Ɗ', u"D"},
    {u'Ɖ', u"D"},
    {u'Ƒ', u"F"},
    {u'Ɠ', u"G"},
    {u'Ǥ', u"G"},
    {u'Ɨ', u"I"},
    {u'Ƙ', u"K"},
    {u'Ƚ', u"L"},
    {u'Ɲ', u"N"},
    {u'Ɵ', u"O"},
    {u'Ƥ', u"P"},
    {u'Ƭ', u"T"},
    {u'Ʈ', u"T"},
    {u'Ʋ', u"V"},
    {u'Ƴ', u"Y"},
    {u'Ƶ', u"Z"},
    {u'Ȥ', u"Z"},
};

// A letter of the table, by its upper case; null when it is not one.
const char16_t *tableLetters(char16_t upper) {
    for (const Transliteration &t : kLatinLetters)
        if (t.letter == upper)
            return t.letters;
    return nullptr;
}

// The A-Z letters one letter stands for; empty for a sign or mark that is no letter; null for a
// letter that has none (another script, or a Latin letter outside the table).
std::optional<QString> latinLetters(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        if (u >= u'a' && u <= u'z')
            return QString(QChar(char16_t(u - u'a' + u'A')));
        return isAsciiUpper(u) ? QString(c) : QString();
    }
    if (!c.isLetter())
        return QString();
    const char16_t upper = c.toUpper().unicode();
    if (isAsciiUpper(upper)) // a few letters upper-case into A-Z (dotless i, long s)
        return QString(QChar(upper));
    if (const char16_t *letters = tableLetters(upper))
        return QString::fromUtf16(letters);
    if (const char16_t *plain = commonFold(upper))
        return QString::fromUtf16(plain);
    // Ñ, Å, Ý, ǅ, Ǿ and other letters with marks or ligatures: the letters of their parts.
    QString letters;
    for (const QChar part : QString(QChar(upper)).normalized(QString::NormalizationForm_KD)) {
        const char16_t partUpper = part.toUpper().unicode();
        if (isAsciiUpper(partUpper))
            letters += QChar(partUpper);
        else if (const char16_t *fromTable = tableLetters(partUpper))
            letters += QStringView(fromTable);
        else if (!part.isMark())
            return std::nullopt;
    }
    if (letters.isEmpty())
        return std::nullopt;
    return letters;
}

// latinLetters(c) for a character beyond ASCII, appended; false for a letter without an A-Z form.
bool appendLatinLetters(QChar c, NameLetters &letters) {
    if (!c.isLetter())
        return true;
    const char16_t upper = c.toUpper().unicode();
    if (isAsciiUpper(upper)) {
        letters.append(upper);
        return true;
    }
    const char16_t *fixed = tableLetters(upper);
    if (!fixed)
        fixed = commonFold(upper);
    if (fixed) {
        for (; *fixed; ++fixed)
            letters.append(*fixed);
        return true;
    }
    const std::optional<QString> parts = latinLetters(c);
    if (!parts)
        return false;
    letters.append(*parts);
    return true;
}

} // namespace

bool transliterateName(QStringView typed, NameLetters &letters) {
    letters.clear();
    bool latin = true;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                letters.append(char16_t(u - u'a' + u'A'));
            else if (isAsciiUpper(u))
                letters.append(u);
            continue;
        }
        if (!appendLatinLetters(c, letters))
            latin = false;
    }
    return latin;
}

QString transliterateName(QStringView typed) {
    NameLetters letters;
    transliterateName(typed, letters);
    return letters.view().toString();
}

std::optional<QChar> letterWithoutLatinForm(QStringView typed) {
    for (const QChar c : typed)
        if (c.unicode() >= 0x80 && !latinLetters(c)) // every ASCII sign has one, or is dropped
            return c;
    return std::nullopt;
}

} // namespace engine
