#include "engine/fiscal_code.h"

#include "engine/day_count.h"
#include "engine/months.h"

namespace {

constexpr QStringView kVowels = u"AEIOU";
constexpr QStringView kConsonants = u"BCDFGHJKLMNPQRSTVWXYZ";
constexpr QStringView kOddTable = u"B1A0KKPPLLC2QQD3RRE4VVOOSSF5TTG6UUH7MMI8NNJ9WWZZYYXX";
constexpr QStringView kEvenTable = u"A0B1C2D3E4F5G6H7I8J9KKLLMMNNOOPPQQRRSSTTUUVVWWXXYYZZ";
constexpr QStringView kCheckLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Letter by letter, as the locale's case mapping does it for single characters.
char16_t upper(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? char16_t(u - 0x20) : u;
    return c.toUpper().unicode();
}

// The first consonants (at most four: enough for every rule) and the first three vowels of a
// name, in the order they stand. Counting stops early once `stopAt` consonants are found.
struct Letters {
    char16_t consonants[4] = {};
    char16_t vowels[3] = {};
    int consonantCount = 0;
    int vowelCount = 0;
};

// What each ASCII character is to classify, by itself or its capital: a table made of kVowels
// and kConsonants.
enum class Kind : unsigned char { Other, Vowel, Consonant };
struct KindTable {
    Kind kind[128] = {};
};
constexpr KindTable makeKindTable() {
    KindTable t;
    for (qsizetype i = 0; i < kVowels.size(); ++i) {
        t.kind[kVowels[i].unicode()] = Kind::Vowel;
        t.kind[kVowels[i].unicode() + 0x20] = Kind::Vowel;
    }
    for (qsizetype i = 0; i < kConsonants.size(); ++i) {
        t.kind[kConsonants[i].unicode()] = Kind::Consonant;
        t.kind[kConsonants[i].unicode() + 0x20] = Kind::Consonant;
    }
    return t;
}
constexpr KindTable kKinds = makeKindTable();

Letters classify(QStringView name, int stopAt) {
    Letters l;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80) {
            u = upper(c);
            if (u >= 0x80)
                continue;
        }
        const Kind kind = kKinds.kind[u];
        if (kind == Kind::Other)
            continue;
        if (u >= u'a') // a letter of the table: its capital
            u = char16_t(u - 0x20);
        if (kind == Kind::Vowel) {
            if (l.vowelCount < 3)
                l.vowels[l.vowelCount++] = u;
        } else {
            l.consonants[l.consonantCount++] = u;
            if (l.consonantCount == stopAt)
                break;
        }
    }
    return l;
}

// Consonants, then vowels, then X, up to three letters.
void appendThree(char16_t *&out, const Letters &l) {
    int written = 0;
    for (int i = 0; i < l.consonantCount && written < 3; ++i, ++written)
        *out++ = l.consonants[i];
    for (int i = 0; i < l.vowelCount && written < 3; ++i, ++written)
        *out++ = l.vowels[i];
    for (; written < 3; ++written)
        *out++ = u'X';
}

void appendTwoDigits(char16_t *&out, int n) {
    *out++ = char16_t(u'0' + (n / 10) % 10);
    *out++ = char16_t(u'0' + n % 10);
}

// Value of one position: with p the 1-based place of the character in the table (0 when the
// table lacks it, 1 for an empty position), ((p - 1) AND 32766) / 2. So a listed character is
// worth the index of its pair, a missing one 16383, an empty position 0.
constexpr int kMissing = 16383;

struct ValueTable {
    int value[128] = {};
};

constexpr ValueTable makeValueTable(QStringView table) {
    ValueTable t;
    for (int &v : t.value)
        v = kMissing;
    for (qsizetype i = table.size() - 1; i >= 0; --i) // first occurrence wins
        t.value[table[i].unicode()] = static_cast<int>(i & 32766) / 2;
    return t;
}

constexpr ValueTable kOddValues = makeValueTable(kOddTable);
constexpr ValueTable kEvenValues = makeValueTable(kEvenTable);

int positionValue(const ValueTable &table, char16_t c) {
    return c < 128 ? table.value[c] : kMissing;
}

// The check letter of the first 15 characters (fewer count as empty positions).
char16_t checkLetterOf(const char16_t *code, qsizetype size) {
    // A whole code of ASCII, the usual one: its fifteen values summed at once.
    if (size >= 15) {
        unsigned beyondAscii = 0;
        const auto value = [&](int i) {
            beyondAscii |= code[i] & ~0x7Fu;
            return (i % 2 == 0 ? kOddValues : kEvenValues).value[code[i] & 0x7F];
        };
        const int whole = value(0) + value(1) + value(2) + value(3) + value(4) + value(5) +
                          value(6) + value(7) + value(8) + value(9) + value(10) + value(11) +
                          value(12) + value(13) + value(14);
        if (beyondAscii == 0)
            return kCheckLetters[whole % 26].unicode();
    }
    int sum = 0;
    const qsizetype counted = size < 15 ? size : 15;
    qsizetype i = 0;
    for (; i + 1 < counted; i += 2) // i is 0-based: even i is an odd position
        sum += positionValue(kOddValues, code[i]) + positionValue(kEvenValues, code[i + 1]);
    if (i < counted)
        sum += positionValue(kOddValues, code[i]);
    return kCheckLetters[sum % 26].unicode();
}

} // namespace

namespace engine {

QChar checkLetter(QStringView code) {
    return QChar(checkLetterOf(reinterpret_cast<const char16_t *>(code.data()), code.size()));
}

} // namespace engine

void engine::writeFiscalCode(QStringView Cognome, QStringView Nome, const QDate &DataNascita,
                             QStringView Sesso, QStringView Provincia, char16_t *const begin) {
    char16_t *out = begin;

    // Surname: the walk stops at the third consonant.
    appendThree(out, classify(Cognome, 3));

    // Given name: four or more consonants give the 1st, 3rd and 4th.
    const Letters nome = classify(Nome, 4);
    if (nome.consonantCount >= 4) {
        *out++ = nome.consonants[0];
        *out++ = nome.consonants[2];
        *out++ = nome.consonants[3];
    } else {
        appendThree(out, nome);
    }

    // An invalid QDate has year, month and day 0: the result stays well formed all the same.
    int year = 0, month = 0, day = 0;
    if (!engine::dateParts(DataNascita.toJulianDay(), year, month, day))
        DataNascita.getDate(&year, &month, &day);
    const bool female = Sesso.size() == 1 && upper(Sesso[0]) == u'F';
    appendTwoDigits(out, year < 0 ? -year : year);
    *out++ = month >= 1 && month <= 12 ? engine::kMonthLetters[month - 1].unicode() : u'?';
    appendTwoDigits(out, day + (female ? 40 : 0));

    for (const QChar c : Provincia)
        *out++ = c.unicode();
    *out = checkLetterOf(begin, out - begin);
}

QString CalcoloCodFis(QStringView Cognome, QStringView Nome, const QDate &DataNascita,
                      QStringView Sesso, QStringView Provincia) {
    QString code(engine::fiscalCodeLength(Provincia.size()), Qt::Uninitialized);
    engine::writeFiscalCode(Cognome, Nome, DataNascita, Sesso, Provincia,
                            reinterpret_cast<char16_t *>(code.data()));
    return code;
}
