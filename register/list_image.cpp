// The name list as the register's image holds it (register/register_image.h). Little-endian
// 32-bit words: a header, every text once (UTF-16), then the list's parts by the texts'
// positions, in the order the list holds them, so that a list read back answers as the one
// written: the rows, the periods and the names through time of each code, the other names, the
// update date, the names by period, their order by key and the four keys' indexes.

#include "register/municipality_list.h"

#include "register/register_values.h"

#include <QHash>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace municipality {
namespace {

constexpr std::uint32_t kMagic = 0x474d4951; // "QIMG"
constexpr std::uint32_t kFormat = 1;
// Longer than any text the register's checks let through (200 characters, some of two units).
constexpr std::uint32_t kMaxText = 400;

// Every cadastral code's four characters, in the order of their slots: a code read from an image
// is a string over these, which last as long as the program, instead of one of its own.
constexpr int kCodes = 26 * 1000;
constexpr auto kAllCodes = [] {
    std::array<char16_t, kCodes * 4> codes{};
    for (int slot = 0; slot < kCodes; ++slot) {
        codes[std::size_t(slot) * 4] = char16_t(u'A' + slot / 1000);
        codes[std::size_t(slot) * 4 + 1] = char16_t(u'0' + slot / 100 % 10);
        codes[std::size_t(slot) * 4 + 2] = char16_t(u'0' + slot / 10 % 10);
        codes[std::size_t(slot) * 4 + 3] = char16_t(u'0' + slot % 10);
    }
    return codes;
}();

QString codeText(QStringView code) {
    const int slot = (code[0].unicode() - u'A') * 1000 + (code[1].unicode() - u'0') * 100 +
                     (code[2].unicode() - u'0') * 10 + (code[3].unicode() - u'0');
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(kAllCodes.data() + std::size_t(slot) * 4), 4);
}

// Every province's two capital letters, the same way: the provinces are copied with each place
// found, and a string over these has no count to keep.
constexpr int kProvinces = 26 * 26;
constexpr auto kAllProvinces = [] {
    std::array<char16_t, kProvinces * 2> provinces{};
    for (int slot = 0; slot < kProvinces; ++slot) {
        provinces[std::size_t(slot) * 2] = char16_t(u'A' + slot / 26);
        provinces[std::size_t(slot) * 2 + 1] = char16_t(u'A' + slot % 26);
    }
    return provinces;
}();

bool isProvinceLetters(QStringView text) {
    return text.size() == 2 && text[0] >= u'A' && text[0] <= u'Z' && text[1] >= u'A' &&
           text[1] <= u'Z';
}

QString provinceText(QStringView province) {
    const int slot = (province[0].unicode() - u'A') * 26 + (province[1].unicode() - u'A');
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(kAllProvinces.data() + std::size_t(slot) * 2), 2);
}

std::uint32_t dayNumber(QDate day) {
    return day.isNull() ? 0 : std::uint32_t(day.toJulianDay());
}

class Writer {
public:
    std::uint32_t text(const QString &text) {
        const auto it = ids_.constFind(text);
        if (it != ids_.constEnd())
            return *it;
        const auto id = std::uint32_t(texts_.size());
        ids_.insert(text, id);
        texts_.push_back(text);
        return id;
    }
    void word(std::uint32_t value) { body_.push_back(value); }
    void day(QDate day) { word(dayNumber(day)); }
    void units(std::u16string_view units) {
        word(std::uint32_t(units.size()));
        for (std::size_t i = 0; i < units.size(); i += 2)
            word(units[i] | (i + 1 < units.size() ? std::uint32_t(units[i + 1]) << 16 : 0));
    }

    QByteArray finish() const {
        std::vector<std::uint32_t> words = {kMagic, kFormat, std::uint32_t(texts_.size())};
        std::u16string all;
        words.push_back(0);
        for (const QString &text : texts_) {
            all.append(reinterpret_cast<const char16_t *>(text.constData()),
                       std::size_t(text.size()));
            words.push_back(std::uint32_t(all.size()));
        }
        words.push_back(std::uint32_t(all.size()));
        for (std::size_t i = 0; i < all.size(); i += 2)
            words.push_back(all[i] | (i + 1 < all.size() ? std::uint32_t(all[i + 1]) << 16 : 0));
        words.insert(words.end(), body_.begin(), body_.end());
        QByteArray bytes(qsizetype(words.size() * 4), Qt::Uninitialized);
        qToLittleEndian<std::uint32_t>(words.data(), qsizetype(words.size()), bytes.data());
        return bytes;
    }

private:
    QHash<QString, std::uint32_t> ids_;
    std::vector<QString> texts_;
    std::vector<std::uint32_t> body_;
};

// Reads the words, each read checked against the end; a failed read leaves the reader failed.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    std::uint32_t word() {
        if (failed_ || bytes_.size() - at_ < 4) {
            failed_ = true;
            return 0;
        }
        const auto value = qFromLittleEndian<std::uint32_t>(bytes_.data() + at_);
        at_ += 4;
        return value;
    }
    // A count of items of so many words each, no more than the words left.
    std::uint32_t count(std::uint32_t wordsEach) {
        const std::uint32_t n = word();
        if (std::uint64_t(n) * std::max<std::uint32_t>(wordsEach, 1) * 4 >
            std::uint64_t(bytes_.size() - at_))
            failed_ = true;
        return failed_ ? 0 : n;
    }
    // A count of UTF-16 units packed two to a word, no more than the words left hold.
    std::uint32_t unitCount() {
        const std::uint32_t n = word();
        if ((std::uint64_t(n) + 1) / 2 * 4 > std::uint64_t(bytes_.size() - at_))
            failed_ = true;
        return failed_ ? 0 : n;
    }
    // n UTF-16 units, packed two to a word: in place where the machine's order and the bytes'
    // alignment allow, else copied into room.
    std::u16string_view units(std::uint32_t n, std::u16string &room) {
        const std::uint64_t size = (std::uint64_t(n) + 1) / 2 * 4;
        if (failed_ || size > std::uint64_t(bytes_.size() - at_)) {
            failed_ = true;
            return {};
        }
        const char *from = bytes_.data() + at_;
        at_ += qsizetype(size);
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian &&
            reinterpret_cast<quintptr>(from) % alignof(char16_t) == 0)
            return std::u16string_view(reinterpret_cast<const char16_t *>(from), n);
        room.assign(n, u'\0');
        qFromLittleEndian<char16_t>(from, n, room.data());
        return room;
    }
    void fail() { failed_ = true; }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool failed_ = false;
};

} // namespace

QByteArray MunicipalityList::image() const {
    Writer w;
    w.word(std::uint32_t(rows_.size()));
    for (const Municipality &row : rows_) {
        w.word(w.text(row.name));
        w.word(w.text(row.province));
        w.word(w.text(row.code));
        w.word((row.active ? 1u : 0u) | (row.secondLanguage ? 2u : 0u) | (row.principal ? 4u : 0u));
    }
    // The periods and names by code, in the codes' order (the same register gives the same image
    // every time); a code of another form, which no register that passed its checks holds,
    // is not written.
    const auto codeOf = [](int slot) {
        const QChar code[] = {QChar(u'A' + slot / 1000), QChar(u'0' + slot / 100 % 10),
                              QChar(u'0' + slot / 10 % 10), QChar(u'0' + slot % 10)};
        return QString(code, 4);
    };
    const auto present = [](const auto &bySlot) {
        return std::uint32_t(std::count_if(bySlot.begin(), bySlot.end(),
                                           [](const auto *held) { return held != nullptr; }));
    };
    w.word(present(validityBySlot_));
    for (int slot = 0; slot < int(validityBySlot_.size()); ++slot) {
        if (const std::vector<ValidityInterval> *periods = validityBySlot_[std::size_t(slot)]) {
            w.word(w.text(codeOf(slot)));
            w.word(std::uint32_t(periods->size()));
            for (const ValidityInterval &period : *periods) {
                w.day(period.from);
                w.day(period.to);
            }
        }
    }
    w.word(present(namesBySlot_));
    for (int slot = 0; slot < int(namesBySlot_.size()); ++slot) {
        if (const std::vector<DatedName> *names = namesBySlot_[std::size_t(slot)]) {
            w.word(w.text(codeOf(slot)));
            w.word(std::uint32_t(names->size()));
            for (const DatedName &name : *names) {
                w.word(w.text(name.name));
                w.word(w.text(name.otherName));
                w.word(w.text(name.province));
                w.day(name.from);
                w.day(name.to);
            }
        }
    }
    w.word(std::uint32_t(otherNames_.size()));
    for (const OtherName &other : otherNames_) {
        w.word(w.text(other.code));
        w.word(w.text(other.name));
        w.word(w.text(other.language));
    }
    w.day(updatedOn_.value_or(QDate()));
    w.word(std::uint32_t(placeNames_.size()));
    for (const PlaceName &name : placeNames_) {
        w.word(w.text(name.name));
        w.word(w.text(name.province));
        w.word(w.text(name.code));
        w.day(name.from);
        w.day(name.to);
        w.word((name.labelled ? 1u : 0u) | (name.other ? 2u : 0u));
    }
    w.word(std::uint32_t(placeNamesInKeyOrder_.size()));
    for (const PlaceName *name : placeNamesInKeyOrder_)
        w.word(std::uint32_t(name - placeNames_.data()));
    for (const KeyIndex *index :
         {&placeNamesByKey_, &placeNamesByLooseKey_, &otherNamesByKey_, &otherNamesByLooseKey_}) {
        w.units(index->chars);
        w.word(std::uint32_t(index->entries.size()));
        for (const KeyIndex::Entry &entry : index->entries) {
            w.word(entry.offset);
            w.word(entry.size);
            w.word(entry.range.begin);
            w.word(entry.range.end);
        }
    }
    return w.finish();
}

std::optional<MunicipalityList> MunicipalityList::fromImage(QByteArrayView image) {
    Reader r(image);
    if (r.word() != kMagic || r.word() != kFormat)
        return std::nullopt;

    // Every text once, each checked as the tables' texts are.
    const std::uint32_t textCount = r.count(1);
    std::vector<std::uint32_t> ends(textCount + 1);
    for (std::uint32_t &end : ends)
        end = r.word();
    const std::uint32_t unitCount = r.unitCount();
    if (r.failed() || ends.back() != unitCount || ends.front() != 0)
        return std::nullopt;
    std::u16string room;
    const std::u16string_view units = r.units(unitCount, room);
    if (r.failed())
        return std::nullopt;
    std::vector<QString> texts;
    texts.reserve(textCount);
    // What each text may stand for, told once: a name (not blank), a cadastral code.
    enum : std::uint8_t { Name = 1, Code = 2 };
    std::vector<std::uint8_t> kinds(textCount);
    for (std::uint32_t i = 0; i < textCount; ++i) {
        if (ends[i + 1] < ends[i] || ends[i + 1] > unitCount || ends[i + 1] - ends[i] > kMaxText)
            return std::nullopt;
        const QStringView text(units.data() + ends[i], qsizetype(ends[i + 1] - ends[i]));
        if (hasControlCharacters(text))
            return std::nullopt;
        const bool isCode = isCadastralCode(text);
        kinds[i] = std::uint8_t((text.trimmed().isEmpty() ? 0 : Name) | (isCode ? Code : 0));
        texts.push_back(isCode                    ? codeText(text)
                        : isProvinceLetters(text) ? provinceText(text)
                                                  : text.toString());
    }

    const auto textOf = [&](std::uint8_t kind) -> const QString & {
        static const QString none;
        const std::uint32_t id = r.word();
        if (id >= texts.size() || (kinds[id] & kind) != kind) {
            r.fail();
            return none;
        }
        return texts[id];
    };
    const auto text = [&](bool nonEmpty = false) -> const QString & {
        return textOf(nonEmpty ? Name : 0);
    };
    const auto code = [&]() -> const QString & { return textOf(Code); };
    // A code's slot, where its text is one (a failed read gives slot 0, never used).
    const auto slotOf = [](const QString &code) {
        return code.size() == 4
                   ? (code[0].unicode() - u'A') * 1000 + (code[1].unicode() - u'0') * 100 +
                         (code[2].unicode() - u'0') * 10 + (code[3].unicode() - u'0')
                   : 0;
    };
    // A day of the calendar as the tables' dates are, else null where allowed.
    const auto day = [&](bool mayBeNull) {
        const std::uint32_t number = r.word();
        if (number == 0) {
            if (!mayBeNull)
                r.fail();
            return QDate();
        }
        // The days of the years 1 to 9999, the tables' four digits.
        static const qint64 first = QDate(1, 1, 1).toJulianDay();
        static const qint64 last = QDate(9999, 12, 31).toJulianDay();
        if (number < first || number > last) {
            r.fail();
            return QDate();
        }
        return QDate::fromJulianDay(number);
    };
    const auto period = [&](bool mayBeOpenBothEnds, QDate &from, QDate &to) {
        from = day(mayBeOpenBothEnds);
        to = day(true);
        if ((from.isNull() && !to.isNull()) || (!to.isNull() && to < from))
            r.fail();
    };

    MunicipalityList list;
    const std::uint32_t rowCount = r.count(4);
    if (rowCount == 0)
        return std::nullopt;
    list.rows_.reserve(rowCount);
    for (std::uint32_t i = 0; i < rowCount && !r.failed(); ++i) {
        Municipality &row = list.rows_.emplace_back(Municipality{text(), text(), code()});
        const std::uint32_t flags = r.word();
        if (flags > 7)
            r.fail();
        row.active = flags & 1;
        row.secondLanguage = flags & 2;
        row.principal = flags & 4;
    }
    // The periods and names of each code go into stores of their own, by slot, not into the
    // hashes: a code of the image is always of the usual form.
    std::vector<std::pair<int, std::size_t>> periodSlots, nameSlots;
    const std::uint32_t validityCount = r.count(3);
    list.validityStore_.reserve(validityCount);
    for (std::uint32_t i = 0; i < validityCount && !r.failed(); ++i) {
        const int slot = slotOf(code());
        std::vector<ValidityInterval> &periods = list.validityStore_.emplace_back(r.count(2));
        for (ValidityInterval &p : periods)
            period(false, p.from, p.to);
        if (periods.empty())
            r.fail();
        periodSlots.emplace_back(slot, list.validityStore_.size() - 1);
    }
    const std::uint32_t historyCount = r.count(7);
    list.namesStore_.reserve(historyCount);
    for (std::uint32_t i = 0; i < historyCount && !r.failed(); ++i) {
        const int slot = slotOf(code());
        std::vector<DatedName> &names = list.namesStore_.emplace_back(r.count(5));
        for (DatedName &n : names) {
            n.name = text(true);
            n.otherName = text();
            n.province = text();
            period(false, n.from, n.to);
        }
        nameSlots.emplace_back(slot, list.namesStore_.size() - 1);
    }
    const std::uint32_t otherCount = r.count(3);
    list.otherNames_.reserve(otherCount);
    for (std::uint32_t i = 0; i < otherCount && !r.failed(); ++i) {
        OtherName other;
        other.code = code();
        other.name = text(true);
        other.language = text();
        if (!otherNameRowFault(other.name, other.code, other.language).isEmpty())
            r.fail();
        list.otherNames_.push_back(std::move(other));
    }
    if (const QDate updated = day(true); updated.isValid())
        list.updatedOn_ = updated;

    const std::uint32_t placeCount = r.count(6);
    list.placeNames_.reserve(placeCount);
    for (std::uint32_t i = 0; i < placeCount && !r.failed(); ++i) {
        PlaceName &name =
            list.placeNames_.emplace_back(PlaceName{text(true), text(), code(), {}, {}});
        period(true, name.from, name.to);
        const std::uint32_t flags = r.word();
        if (flags > 3)
            r.fail();
        name.labelled = flags & 1;
        name.other = flags & 2;
    }
    const std::uint32_t orderCount = r.count(1);
    list.placeNamesInKeyOrder_.reserve(orderCount);
    for (std::uint32_t i = 0; i < orderCount && !r.failed(); ++i) {
        const std::uint32_t at = r.word();
        if (at >= list.placeNames_.size()) {
            r.fail();
            break;
        }
        list.placeNamesInKeyOrder_.push_back(&list.placeNames_[at]);
    }
    for (KeyIndex *index : {&list.placeNamesByKey_, &list.placeNamesByLooseKey_,
                            &list.otherNamesByKey_, &list.otherNamesByLooseKey_}) {
        const std::uint32_t charCount = r.unitCount();
        std::u16string room;
        index->chars = r.units(charCount, room);
        const std::uint32_t entryCount = r.count(4);
        index->entries.reserve(entryCount);
        for (std::uint32_t i = 0; i < entryCount && !r.failed(); ++i) {
            KeyIndex::Entry entry{r.word(), r.word(), {r.word(), r.word()}};
            if (entry.offset > charCount || entry.size > charCount - entry.offset ||
                entry.range.begin > entry.range.end || entry.range.end > orderCount)
                r.fail();
            index->entries.push_back(entry);
        }
        if (r.failed())
            return std::nullopt;
        index->seal();
    }
    if (r.failed() || !r.atEnd())
        return std::nullopt;
    list.indexCodes();
    // A code twice is no image the builder writes.
    for (const auto &[slot, at] : periodSlots) {
        auto &held = list.validityBySlot_[std::size_t(slot)];
        if (held)
            return std::nullopt;
        held = &list.validityStore_[at];
    }
    for (const auto &[slot, at] : nameSlots) {
        auto &held = list.namesBySlot_[std::size_t(slot)];
        if (held)
            return std::nullopt;
        held = &list.namesStore_[at];
    }
    return list;
}

} // namespace municipality
