#include "main_window/birthplace_completion.h"

#include "register/municipality_store.h"
#include "register/sqlite_statement.h"

#include "engine/transliteration.h"

#include <QCoreApplication>

#include <algorithm>

namespace municipality {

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
    if (field.afterLastRelease && *field.afterLastRelease == field.state())
        return actions;
    const QString trimmed = trimBlanks(field.text);
    if (trimmed.isEmpty()) {
        actions.push_back({CompletionAction::SetTag, QString()});
        return actions;
    }

    TextColour target = TextColour::Black;
    try {
        if (!recordset)
            failNotOpen();
        const QString key = engine::foldPlaceName(trimmed);
        recordset->seekGreaterOrEqual(key);
        // Both tests are read, as the store offers them; either means no name at or after.
        const bool noMatch = recordset->noMatch();
        const bool eof = recordset->eof();
        if (!noMatch && !eof) {
            const QString name = recordset->field(u"COMU_DESCR"_qs);
            if (name.left(key.size()).toUpper() == key) {
                if (key.size() > engine::foldPlaceName(field.tag).size()) {
                    // The field holds at most maxLength characters: a longer name is cut.
                    const QString written = name.left(field.maxLength);
                    const qsizetype typed = std::min(key.size(), written.size());
                    actions.push_back({CompletionAction::SetText, written});
                    actions.push_back(
                        {CompletionAction::SetSelection, QString(), typed, written.size() - typed});
                    actions.push_back(
                        {CompletionAction::SetProvince, recordset->field(u"COMU_PROV"_qs)});
                    actions.push_back(
                        {CompletionAction::SetCode, recordset->field(u"COMU_COD"_qs)});
                }
            } else {
                // The first name at or after the text does not begin with it: none does.
                if (field.colour == TextColour::Black)
                    actions.push_back({CompletionAction::ShowMissMessage});
                target = TextColour::DarkRed;
                actions.push_back({CompletionAction::SetProvince, u"?"_qs});
                actions.push_back({CompletionAction::SetCode, u"?"_qs});
                actions.push_back({CompletionAction::FocusField});
            }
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

} // namespace municipality
