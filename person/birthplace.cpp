#include "person/birthplace.h"

#include "engine/day_count.h"
#include "engine/transliteration.h"
#include "engine/typed_text.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace person {
namespace {

using municipality::MunicipalityList;
using municipality::PlaceName;

// Codes were first given to everyone alive in 1976-77: a place that was a municipality again by
// then has the code the agency gave its people.
const QDate kCodesAssigned(1977, 1, 1);
// The last day of the municipalities the peace treaty ceded (Pola, Fiume, Zara, Briga, Tenda...).
const QDate kTreatyCession(1947, 9, 15);

QString day(QDate date) {
    return engine::dayText(date);
}
QString placeText(const QString &name, const QString &province) {
    if (province.isEmpty())
        return name;
    QString text;
    text.reserve(name.size() + province.size() + 3);
    text.append(name).append(QStringView(u" (")).append(province).append(u')');
    return text;
}

// "NAME (PR)", "NAME (PR CODE)", or a label still being typed, "NAME (", "NAME (P".
struct Label {
    QStringView name;
    QStringView province; // none, one or two ASCII letters
    QStringView code;     // a letter and three digits, or none
    bool closed = false;
};

// By hand, not by a regular expression: the batch reads labels on its worker threads, and Qt's
// per-thread state of regular expressions crashes such a thread's exit on Windows.
std::optional<Label> readLabel(QStringView s) {
    const auto isLetter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype open = s.lastIndexOf(u'(');
    if (open < 0)
        return std::nullopt;
    Label label;
    qsizetype nameEnd = open;
    while (nameEnd > 0 && s[nameEnd - 1].isSpace())
        --nameEnd;
    label.name = s.first(nameEnd);
    if (label.name.isEmpty() || label.name.contains(u'\n'))
        return std::nullopt;
    qsizetype i = open + 1;
    const auto skipSpace = [&] {
        const qsizetype from = i;
        while (i < s.size() && s[i].isSpace())
            ++i;
        return i > from;
    };
    skipSpace();
    const qsizetype letters = i;
    while (i < s.size() && i - letters < 2 && isLetter(s[i]))
        ++i;
    label.province = s.sliced(letters, i - letters);
    const qsizetype beforeCode = i;
    if (skipSpace() && i + 4 <= s.size() && isLetter(s[i]) && isDigit(s[i + 1]) &&
        isDigit(s[i + 2]) && isDigit(s[i + 3])) {
        label.code = s.sliced(i, 4);
        i += 4;
    } else {
        i = beforeCode;
    }
    skipSpace();
    if (i < s.size() && s[i] == u')') {
        label.closed = true;
        ++i;
    }
    if (i != s.size())
        return std::nullopt;
    return label;
}

// Names found for one text: a handful as a rule, kept without allocating.
using Names = QVarLengthArray<const PlaceName *, 8>;
// Names as they are read: a run of the list's own, or some kept in Names.
using NameSpan = std::span<const PlaceName *const>;

// The distinct codes of some names, each with the first of its names, in the names' order.
Names byCode(NameSpan names) {
    Names codes;
    // A few names: the codes kept are searched; many (one name of many records) are hashed.
    if (names.size() <= 32) {
        for (const PlaceName *name : names)
            if (std::none_of(codes.begin(), codes.end(),
                             [&](const PlaceName *kept) { return kept->code == name->code; }))
                codes.push_back(name);
        return codes;
    }
    QSet<QString> seen;
    for (const PlaceName *name : names)
        if (!seen.contains(name->code)) {
            seen.insert(name->code);
            codes.push_back(name);
        }
    return codes;
}

// The province a code had on a day by the register's dated names; empty when it had none then.
QString provinceOn(const QString &code, QDate day, const MunicipalityList &list) {
    const municipality::DatedName *named = list.datedNameOn(code, day);
    return named && !named->from.isNull() ? named->province : QString();
}

// Whether "NAME (PROV)" reaches a name: the province of the name's period, its place's today, or
// its place's on the birth date.
bool reachedBy(const PlaceName &name, QStringView province, std::optional<QDate> birthDate,
               const MunicipalityList &list) {
    return name.province == province || list.currentProvince(name.code) == province ||
           (birthDate && provinceOn(name.code, *birthDate, list) == province);
}

// "AMPEZZO (BL), AMPEZZO (UD)": each place by its name and a province that reaches no other of
// them (that day's, its name's, today's), else by a province and its code ("MALS (BZ E862)"), so
// that every form typed back gives one place.
Birthplace ask(NameSpan places, NameSpan names, std::optional<QDate> birthDate,
               const MunicipalityList &list) {
    // Every province by which each place can be reached with this name.
    QHash<QString, QSet<QString>> reach;
    const auto add = [&](const PlaceName *name) {
        QSet<QString> &provinces = reach[name->code];
        provinces.insert(name->province);
        provinces.insert(list.currentProvince(name->code));
        if (birthDate)
            provinces.insert(provinceOn(name->code, *birthDate, list));
    };
    QSet<QString> codes;
    for (const PlaceName *place : places)
        codes.insert(place->code);
    for (const PlaceName *name : names)
        if (codes.contains(name->code))
            add(name);
    for (const PlaceName *place : places)
        for (const PlaceName *name : list.namesMatching(place->name))
            if (codes.contains(name->code))
                add(name);
    QStringList forms;
    for (const PlaceName *place : places) {
        QStringList provinces;
        if (birthDate)
            provinces << provinceOn(place->code, *birthDate, list);
        provinces << place->province << list.currentProvince(place->code);
        provinces.removeAll(QString());
        QString form;
        for (const QString &province : provinces) {
            const bool alone = std::none_of(places.begin(), places.end(), [&](auto *other) {
                return other->code != place->code && reach.value(other->code).contains(province);
            });
            if (alone) {
                form = placeText(place->name, province);
                break;
            }
        }
        if (form.isEmpty())
            form = placeText(place->name,
                             (provinces.isEmpty() ? QString() : provinces.front() + u' ') +
                                 place->code);
        forms << form;
    }
    forms.sort();
    return {{}, {}, {}, kAmbiguousBirthplace.arg(forms.join(u", "_qs))};
}

// Whether a code's last period ended with the peace treaty's cessions.
bool ceded(const QString &code, const MunicipalityList &list) {
    const std::vector<municipality::ValidityInterval> *periods = list.intervals(code);
    return periods && !periods->empty() && periods->back().to == kTreatyCession;
}

// A place reached by a name it did not have on the birth date: its name that day, and, where the
// name was a place ceded before the birth too, that this one may be meant.
QString renamedNotice(const PlaceName &place, QDate birthDate, NameSpan names,
                      const MunicipalityList &list) {
    // The dated name itself: nameOn's other answer, the code's row, has no date.
    const municipality::DatedName *named = list.datedNameOn(place.code, birthDate);
    if (!named || named->from.isNull())
        return {};
    engine::PlaceKey namedKey, placeKey;
    engine::placeNameKey(named->name, namedKey);
    engine::placeNameKey(place.name, placeKey);
    if (namedKey == placeKey)
        return {};
    QString notice =
        kRenamed.arg(placeText(place.name, place.province), named->name, day(birthDate));
    for (const PlaceName *other : names)
        if (other->code != place.code && ceded(other->code, list) && birthDate > kTreatyCession) {
            notice +=
                u' ' + kCededToo.arg(placeText(other->name, other->province), day(kTreatyCession));
            break;
        }
    return notice;
}

// A place reached by one of its other names: its official name that day.
QString otherNameNotice(const PlaceName &place, const QString &province,
                        std::optional<QDate> birthDate, const MunicipalityList &list) {
    // Without a birth date, the name it has today: the last one.
    const auto named = list.nameOn(place.code, birthDate.value_or(QDate(9999, 12, 31)));
    if (!named)
        return {};
    return kOtherName.arg(place.name, placeText(named->name, province));
}

// The one code of these names, or the question which one. `all`: every name the text matched.
Birthplace oneOf(NameSpan names, std::optional<QDate> birthDate, const MunicipalityList &list,
                 NameSpan all = {}) {
    const Names codes = byCode(names);
    if (codes.size() > 1)
        return ask(codes, names, birthDate, list);
    const PlaceName *place = codes.front();
    // The province of that day: this name's, or the code's under the name it then had.
    QString province = place->province;
    if (!birthDate)
        province = list.currentProvince(place->code);
    else if (!place->contains(*birthDate)) {
        // As nameOn gives it: the dated name's, else the code's row's.
        if (const municipality::DatedName *named = list.datedNameOn(place->code, *birthDate))
            province = named->province;
        else if (const municipality::Municipality *row = list.findCode(place->code))
            province = row->province;
    }
    QString notice;
    if (birthDate && !place->contains(*birthDate))
        notice = renamedNotice(*place, *birthDate, all, list);
    if (notice.isEmpty() && place->other)
        notice = otherNameNotice(*place, province, birthDate, list);
    return {place->code, province, notice, {}};
}

// The agency's code for a place that was no municipality on the birth date (see
// resolveBirthplace); nothing beyond the tolerance. `names` names it, for the notice.
std::optional<Birthplace> tolerated(const QString &code, QDate birthDate, NameSpan names,
                                    const MunicipalityList &list) {
    const std::optional<QDate> again =
        list.firstValidDay(code, birthDate, std::max(birthDate, kCodesAssigned));
    if (!again)
        return std::nullopt;
    QDate until; // the last day it was one before the birth
    if (const std::vector<municipality::ValidityInterval> *periods = list.intervals(code))
        for (const municipality::ValidityInterval &period : *periods)
            if (!period.to.isNull() && period.to < birthDate)
                until = period.to;
    // The name as the documents give it: the typed one matched, of the period it came back in.
    QString name;
    for (const PlaceName *candidate : names)
        if (candidate->code == code && (name.isEmpty() || candidate->contains(*again)))
            name = candidate->name;
    const auto named = list.nameOn(code, *again);
    const QString province = named ? named->province : list.currentProvince(code);
    if (name.isEmpty() && named)
        name = named->name;
    const QString when = until.isValid() ? kWasUntilAndAgain.arg(day(until), day(*again))
                                         : kWasFrom.arg(day(*again));
    return Birthplace{code,
                      province,
                      kAgencyCode.arg(placeText(name, province), day(birthDate), when, code, name),
                      {}};
}

// Why none of the codes was a municipality on the birth date.
Birthplace refusal(NameSpan names, QDate birthDate, const MunicipalityList &list) {
    municipality::ValiditySpan span;
    const PlaceName *latest = names.front();
    for (const PlaceName *place : byCode(names)) {
        if (const auto *periods = list.intervals(place->code))
            for (const municipality::ValidityInterval &period : *periods)
                span.add(period);
    }
    for (const PlaceName *place : names)
        if (place->from > latest->from)
            latest = place;
    const QString place = placeText(latest->name, latest->province);
    if (span.after(birthDate) && span.last == kTreatyCession)
        return {{}, {}, {}, kCeded.arg(place, day(span.last))};
    if (span.before(birthDate))
        return {{}, {}, {}, kFoundedLater.arg(place, day(span.first))};
    if (span.after(birthDate))
        return {{}, {}, {}, kCeasedBefore.arg(place, day(span.last))};
    return {{}, {}, {}, kDidNotExist.arg(place, day(birthDate))};
}

Birthplace resolveNames(NameSpan names, std::optional<QDate> birthDate,
                        const MunicipalityList &list) {
    if (names.empty())
        return {{}, {}, {}, kUnknownBirthplace};
    // The names of that day (without a date, those in use today).
    Names thatDay;
    for (const PlaceName *name : names)
        if (birthDate ? name->contains(*birthDate) : name->to.isNull())
            thatDay.push_back(name);
    // Rows of unknown validity (an older register) keep their own rule: a whole name before the
    // same text as the bare name of homonyms.
    if (thatDay.size() > 1 && byCode(thatDay).size() > 1 &&
        std::all_of(thatDay.begin(), thatDay.end(), [](auto *n) { return n->from.isNull(); })) {
        Names whole;
        std::copy_if(thatDay.begin(), thatDay.end(), std::back_inserter(whole),
                     [](auto *n) { return !n->labelled; });
        if (!whole.empty())
            thatDay = whole;
    }
    if (!birthDate)
        return oneOf(thatDay.empty() ? names : NameSpan(thatDay), birthDate, list);
    if (!thatDay.empty())
        return oneOf(thatDay, birthDate, list);

    // A code the name had at another time, valid that day under another name.
    Names renamed;
    for (const PlaceName *place : byCode(names))
        if (list.validityOn(place->code, *birthDate) != MunicipalityList::Validity::NotValid)
            renamed.push_back(place);
    if (!renamed.empty())
        return oneOf(renamed, birthDate, list, names);

    // The agency's tolerance.
    Names agencyCodes;
    for (const PlaceName *place : byCode(names))
        if (list.firstValidDay(place->code, *birthDate, std::max(*birthDate, kCodesAssigned)))
            agencyCodes.push_back(place);
    if (agencyCodes.size() > 1)
        return ask(agencyCodes, names, birthDate, list);
    if (agencyCodes.size() == 1)
        return *tolerated(agencyCodes.front()->code, *birthDate, names, list);
    return refusal(names, *birthDate, list);
}

// The names a text matches: as a whole, else as the bilingual form "ITALIAN/GERMAN" that South
// Tyrol and other bilingual places write ("Bolzano/Bozen"): the names of the codes both halves
// name, kept in `joined`.
NameSpan namesOf(QStringView text, const MunicipalityList &list, Names &joined) {
    const NameSpan matched = list.namesMatching(text);
    if (!matched.empty())
        return matched;
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0 || text.indexOf(u'/', slash + 1) >= 0)
        return matched;
    const QStringView first = text.left(slash).trimmed();
    const QStringView second = text.mid(slash + 1).trimmed();
    if (first.isEmpty() || second.isEmpty())
        return matched;
    const auto firstNames = list.namesMatching(first);
    const auto secondNames = list.namesMatching(second);
    QSet<QString> firstCodes, bothCodes;
    for (const PlaceName *name : firstNames)
        firstCodes.insert(name->code);
    for (const PlaceName *name : secondNames)
        if (firstCodes.contains(name->code))
            bothCodes.insert(name->code);
    for (const auto *side : {&firstNames, &secondNames})
        for (const PlaceName *name : *side)
            if (bothCodes.contains(name->code))
                joined.push_back(name);
    return joined;
}

} // namespace

bool isTypedCadastralCode(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.size() != 4)
        return false;
    const char16_t first = t[0].unicode();
    const QChar typed[4] = {first >= u'a' && first <= u'z' ? QChar(char16_t(first - u'a' + u'A'))
                                                           : t[0],
                            t[1], t[2], t[3]};
    return municipality::isCadastralCode(QStringView(typed, 4));
}

Birthplace resolveBirthplace(QStringView luogo, std::optional<QDate> birthDate,
                             const MunicipalityList &list) {
    const QStringView trimmed = engine::trimmedText(luogo);
    if (trimmed.isEmpty())
        return {{}, {}, {}, kNoBirthplace};

    // (Four characters at most: a name is not trimmed again to learn that it is none.)
    if (trimmed.size() == 4 && isTypedCadastralCode(trimmed)) {
        const QChar typed[4] = {trimmed[0].toUpper(), trimmed[1], trimmed[2], trimmed[3]};
        const municipality::Municipality *row = list.findCode(QStringView(typed, 4));
        if (!row)
            return {{}, {}, {}, kUnknownBirthplace};
        const QString &code = row->code;
        const auto named = list.nameOn(code, birthDate.value_or(kCodesAssigned));
        const QString province = named ? named->province : list.currentProvince(code);
        if (!birthDate || list.validityOn(code, *birthDate) != MunicipalityList::Validity::NotValid)
            return {code, birthDate ? province : list.currentProvince(code), {}, {}};
        // Named as the register last named it, for the notice or the refusal.
        PlaceName place{named ? named->name : code, province, code, {}, {}, false};
        if (const auto last = list.nameOn(code, list.intervals(code)->back().from)) {
            place.name = last->name;
            place.province = last->province;
            place.from = last->from;
        }
        if (auto agency = tolerated(code, *birthDate, {}, list))
            return *agency;
        const PlaceName *const places[] = {&place};
        return refusal(places, *birthDate, list);
    }

    // The whole text as a name, else "NAME (PROV)" or "NAME (PROV CODE)".
    Names joined;
    NameSpan names = namesOf(trimmed, list, joined);
    Names labelled;
    if (names.empty()) {
        const std::optional<Label> label = readLabel(trimmed);
        if (!label || !label->closed || label->province.size() != 2)
            return {{}, {}, {}, kUnknownBirthplace};
        const QString province = label->province.toString().toUpper();
        const QString code = label->code.toString().toUpper();
        Names joinedByLabel;
        for (const PlaceName *name : namesOf(label->name, list, joinedByLabel))
            if ((code.isEmpty() || name->code == code) &&
                reachedBy(*name, province, birthDate, list))
                labelled.push_back(name);
        names = labelled;
    }
    return resolveNames(names, birthDate, list);
}

std::vector<Candidate> birthplaceCandidates(QStringView typed, std::optional<QDate> birthDate,
                                            const MunicipalityList &list) {
    std::vector<Candidate> out;
    const QStringView trimmed = typed.trimmed();
    if (trimmed.isEmpty() || isTypedCadastralCode(trimmed))
        return out;
    const auto ofTheDay = [&](const PlaceName *name) {
        return birthDate ? name->contains(*birthDate) : name->to.isNull();
    };
    Names names;
    // "NAME (" with none, one or both letters of a province, the bracket closed or not.
    if (const std::optional<Label> label = readLabel(trimmed); label && label->code.isEmpty()) {
        const QString province = label->province.toString().toUpper();
        for (const PlaceName *name : list.namesMatching(label->name))
            if (ofTheDay(name) && (name->province.startsWith(province) ||
                                   list.currentProvince(name->code).startsWith(province)))
                names.push_back(name);
    } else {
        for (const PlaceName *name : list.namesBeginningWith(trimmed))
            if (ofTheDay(name))
                names.push_back(name);
    }
    // A place once, by the first of its names in order (BOLZANO before BOZEN).
    std::sort(names.begin(), names.end(), [](const PlaceName *a, const PlaceName *b) {
        return std::tie(a->name, a->province, a->code) < std::tie(b->name, b->province, b->code);
    });
    for (const PlaceName *place : byCode(names)) {
        Candidate candidate{place->name, place->province, place->code, {}};
        if (!birthDate)
            candidate.province = list.currentProvince(place->code);
        // The shortest form that names it alone, as the question's forms do.
        for (const QString &form :
             {candidate.name, placeText(candidate.name, candidate.province),
              placeText(candidate.name, candidate.province + u' ' + candidate.code)}) {
            if (resolveBirthplace(form, birthDate, list).code == candidate.code) {
                candidate.text = form;
                break;
            }
        }
        if (candidate.text.isEmpty())
            candidate.text = candidate.code;
        out.push_back(std::move(candidate));
    }
    return out;
}

QString agencyNotice(QStringView code, QDate birthDate, const MunicipalityList &list) {
    if (!list.findCode(code) ||
        list.validityOn(code, birthDate) != MunicipalityList::Validity::NotValid)
        return {};
    const auto agency = tolerated(code.toString(), birthDate, {}, list);
    return agency ? agency->notice : QString();
}

} // namespace person
