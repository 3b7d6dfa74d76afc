#include "engine/transliteration.h"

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

QString transliterateName(QStringView typed) {
    QString letters;
    letters.reserve(typed.size() + 2);
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                letters += QChar(char16_t(u - u'a' + u'A'));
            else if (isAsciiUpper(u))
                letters += c;
            continue;
        }
        const char16_t upper = c.toUpper().unicode();
        if (isAsciiUpper(upper)) { // a few letters upper-case into A-Z (dotless i)
            letters += QChar(upper);
            continue;
        }
        switch (upper) {
        case u'À':
            letters += u'A';
            continue;
        case u'Æ':
            letters += u"AE";
            continue;
        case u'È':
        case u'Ë':
            letters += u'E';
            continue;
        case u'Ì':
        case u'Ï':
            letters += u'I';
            continue;
        case u'Ò':
            letters += u'O';
            continue;
        case u'Œ':
            letters += u"OE";
            continue;
        case u'Ù':
            letters += u'U';
            continue;
        default:
            break;
        }
        if (const char16_t *plain = commonFold(upper)) {
            letters += QStringView(plain);
            continue;
        }
        // Ñ, Å, Ý and other letters with marks: the base letter.
        const QString decomposed = QString(QChar(upper)).normalized(QString::NormalizationForm_D);
        if (!decomposed.isEmpty() && isAsciiUpper(decomposed[0].unicode()))
            letters += decomposed[0];
    }
    return letters;
}

} // namespace engine
