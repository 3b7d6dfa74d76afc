#include "main_window/birthplace_completion.h"

#include "register/municipality_store.h"
#include "register/sqlite_statement.h"

#include "engine/transliteration.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <bit>

namespace completion {

using municipality::RegisterRecordset;
using municipality::StoreError;

namespace {

// A name the completion writes: the register's name, what it fills in, and how much of the name
// the typed text stands for (the caret goes there, the rest is selected).
struct Completion {
    QString name;
    QString province;
    QString code;
    qsizetype typed = 0;
};

bool isVowel(QChar c) {
    return QStringView(u"AEIOU").contains(c);
}

// The key as typed, then with the register's apostrophe after vowels that end a word (and after
// the last one when `last` is set), fewest apostrophes first: "SAN DONA D" also as
// "SAN DONA' D". A handful of word ends at most are tried.
QStringList apostropheForms(const QString &key, bool last) {
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < key.size() && ends.size() < 4; ++i) {
        const bool wordEnd = i + 1 == key.size() ? last : key[i + 1] == u' ';
        if (wordEnd && isVowel(key[i]))
            ends.push_back(i + 1);
    }
    QStringList forms{key};
    const unsigned subsets = 1u << ends.size();
    for (int count = 1; count <= int(ends.size()); ++count) {
        for (unsigned subset = 1; subset < subsets; ++subset) {
            if (std::popcount(subset) != count)
                continue;
            QString form = key;
            // From the right, so that the earlier positions stay where they are.
            for (qsizetype e = qsizetype(ends.size()) - 1; e >= 0; --e) {
                if (subset & (1u << e))
                    form.insert(ends[std::size_t(e)], u'\'');
            }
            forms << form;
        }
    }
    return forms;
}

std::optional<Completion> recordCompletion(RegisterRecordset &recordset, qsizetype typed) {
    if (recordset.noMatch())
        return std::nullopt;
    Completion found{recordset.field(u"COMU_DESCR"_qs), recordset.field(u"COMU_PROV"_qs),
                     recordset.field(u"COMU_COD"_qs), typed};
    // "CASTRO (BG)" is one of several CASTRO: the label is the clerk's to choose, not the first
    // row's to impose, until the text reaches into it.
    static const QRegularExpression label(uR"(^(.*[^ ]) \(([A-Z]{2})(?: [A-Z][0-9]{3})?\)$)"_qs);
    const QRegularExpressionMatch match = label.match(found.name);
    if (match.hasMatch() && match.captured(2) == found.province && typed <= match.capturedLength(1))
        found.name = match.captured(1);
    return found;
}

// "NAME (" and the start of a province, or "NAME (PROV)", when NAME had that province today
// or in an earlier period: the completion to "NAME (PROV)" with that record's code.
std::optional<Completion> provinceCompletion(RegisterRecordset &recordset, const QString &key) {
    static const QRegularExpression form(uR"(^(.*[^ ]) *\(([A-Z]{0,2})(\)?)$)"_qs);
    const QRegularExpressionMatch match = form.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    const QString typedProvince = match.captured(2);
    const bool closed = !match.captured(3).isEmpty();
    for (const QString &name : apostropheForms(match.captured(1), true)) {
        for (const RegisterRecordset::NamedPlace &place : recordset.placesNamed(name)) {
            if (closed ? place.province != typedProvince
                       : !place.province.startsWith(typedProvince))
                continue;
            const qsizetype typed = name.size() + 2 + typedProvince.size() + (closed ? 1 : 0);
            return Completion{name + u" ("_qs + place.province + u')', place.province, place.code,
                              typed};
        }
    }
    return std::nullopt;
}

// What the key finds: a completion, or nothing; `afterEveryName` tells a text that sorts after
// every name (no miss) from one that no name begins with.
std::optional<Completion> lookUp(RegisterRecordset &recordset, const QString &key,
                                 bool &afterEveryName) {
    afterEveryName = false;
    for (const QString &form : apostropheForms(key, false)) {
        recordset.seekPrefix(form);
        if (auto found = recordCompletion(recordset, form.size()))
            return found;
    }
    // The register writes "Verrès" as VERRES, and the accent last typed may be such a one:
    // every accent's apostrophe out ("VERRE'" is sought as VERRE).
    if (const QString plain = engine::loosePlaceNameKey(key); plain != key) {
        recordset.seekPrefix(plain);
        if (auto found = recordCompletion(recordset, plain.size()))
            return found;
    }
    if (auto found = provinceCompletion(recordset, key))
        return found;
    recordset.seekGreaterOrEqual(key);
    // No match: no name at or after the text.
    afterEveryName = recordset.noMatch();
    return std::nullopt;
}

// A letter and up to three digits: a cadastral code being typed, which no name looks like.
// Elabora reads the code; until then the field names no place.
bool startsACode(const QString &key) {
    static const QRegularExpression code(uR"(^[A-Z][0-9]{1,3}$)"_qs);
    return code.match(key).hasMatch();
}

bool wholeTextSelected(const FieldState &state) {
    return !state.text.isEmpty() && state.selectionStart == 0 &&
           state.selectionLength == state.text.size();
}

} // namespace

QString trimBlanks(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

std::vector<CompletionAction> completeBirthplace(const BirthplaceField &field,
                                                 RegisterRecordset *recordset) {
    std::vector<CompletionAction> actions;
    if (field.controlHeld)
        return actions;
    if (field.afterLastRelease && *field.afterLastRelease == field.state())
        return actions;
    const QString trimmed = trimBlanks(field.text);
    if (trimmed.isEmpty()) {
        actions.push_back({CompletionAction::SetTag, QString()});
        return actions;
    }
    const bool typedOverAll = field.afterLastRelease &&
                              wholeTextSelected(*field.afterLastRelease) &&
                              field.afterLastRelease->text != field.text;
    const QString tag = typedOverAll ? QString() : field.tag;

    TextColour target = TextColour::Black;
    try {
        if (!recordset)
            municipality::failNotOpen();
        const QString key = engine::foldPlaceName(trimmed);
        bool afterEveryName = false;
        if (const std::optional<Completion> found = lookUp(*recordset, key, afterEveryName)) {
            // More letters, or more of the register's form: "VERREs" after "Verrè" is a letter
            // more, though both fold to six characters (VERRES, VERRE').
            const QString foldedTag = engine::foldPlaceName(tag);
            if (key.size() > foldedTag.size() || engine::loosePlaceNameKey(key).size() >
                                                     engine::loosePlaceNameKey(foldedTag).size()) {
                // The field holds at most maxLength characters: a longer name is cut.
                const QString written = found->name.left(field.maxLength);
                const qsizetype typed = std::min(found->typed, written.size());
                actions.push_back({CompletionAction::SetText, written});
                actions.push_back(
                    {CompletionAction::SetSelection, QString(), typed, written.size() - typed});
            }
        } else if (startsACode(key)) {
            actions.push_back({CompletionAction::SetProvince, QString()});
            actions.push_back({CompletionAction::SetCode, QString()});
        } else if (!afterEveryName) {
            // No name begins with the text.
            if (field.colour == TextColour::Black)
                actions.push_back({CompletionAction::ShowMissMessage});
            target = TextColour::DarkRed;
            actions.push_back({CompletionAction::SetProvince, u"?"_qs});
            actions.push_back({CompletionAction::SetCode, u"?"_qs});
            actions.push_back({CompletionAction::FocusField});
        }
    } catch (const StoreError &e) {
        actions.push_back(
            {CompletionAction::ShowError, QCoreApplication::translate("message", "FasMsg: %1 %2")
                                              .arg(QString::number(e.number), e.description)});
        return actions;
    }

    if (field.colour != target)
        actions.push_back({CompletionAction::SetColour, QString(), 0, 0, target});
    actions.push_back({CompletionAction::SetTag, trimmed});
    return actions;
}

} // namespace completion
