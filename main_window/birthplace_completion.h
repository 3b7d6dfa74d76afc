#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace municipality {
class RegisterRecordset;
}

namespace completion {

// The text colour of an entry field: the platform's default until first set, then black
// (usable) or dark red (not usable). The default counts as neither.
enum class TextColour { Default, Black, DarkRed };

// Text, caret and selection of the birthplace field.
struct FieldState {
    QString text;
    qsizetype cursor = 0;
    qsizetype selectionStart = 0; // -1 without a selection
    qsizetype selectionLength = 0;
    friend bool operator==(const FieldState &, const FieldState &) = default;
};

// What a key release in the birthplace field starts from, as the field holds it.
struct BirthplaceField {
    QString text;
    TextColour colour = TextColour::Default;
    QString tag; // the trimmed text at the end of the previous key release
    qsizetype maxLength = 40;
    qsizetype cursor = 0;
    qsizetype selectionStart = -1;
    qsizetype selectionLength = 0;
    // The field as the previous key release left it. A release that finds it just so changed
    // nothing (Shift after a capital, the second of two overlapping keys) and does nothing:
    // otherwise it would complete the whole name and drop the selection the next letter needs.
    std::optional<FieldState> afterLastRelease = {};
    // The release was of Ctrl, or came with Ctrl held: it selected, copied or pasted, and
    // completes nothing (Ctrl+A would otherwise lose its selection to a completion).
    bool controlHeld = false;

    FieldState state() const { return {text, cursor, selectionStart, selectionLength}; }
};

// One thing the key release does to the window, in the order it must be done.
struct CompletionAction {
    enum Kind {
        SetText,         // the birthplace field's text
        SetSelection,    // start, length
        SetProvince,     // Text2: "?" after a miss, blank while a code is typed
        SetCode,         // Text3: likewise
        ShowMissMessage, // the name is in no record: the window says so, beside the field
        FocusField,      // give the focus back to the birthplace field
        SetColour,       // the birthplace field's text colour
        SetTag,
        ShowError, // "FasMsg: " + number + " " + description; nothing follows it
    };
    Kind kind;
    QString text = {};
    qsizetype start = 0;
    qsizetype length = 0;
    TextColour colour = TextColour::Default;
};

// The birthplace completion of one key release: looks the trimmed text up in the register,
// folded as the register writes names ("forlì" seeks FORLI'), and says what to write
// (recordset may be null when the register never opened). Lengths are compared folded, so
// the caret after a completion stands after the folded text.
// Of the names that begin with the text, one of today's is offered first; older names are
// reached by typing more of them. A final accent may be left out inside the text ("san dona d"
// reaches SAN DONA' DI PIAVE). "NAME (" and the start of a province NAME had, today or in an
// earlier period, complete to "NAME (PROV)"; a homonym's label is not written until the text
// reaches into it ("castro" completes to CASTRO, not CASTRO (BG)).
// It only proposes a text: the province and code of a hit are not its to say (the card resolves
// the field's text on the birth date, as Elabora does); it writes them only as "?" after a miss.
// A text typed over the whole selected text starts a new name: the tag of the text it replaced
// no longer holds the completion back.
std::vector<CompletionAction> completeBirthplace(const BirthplaceField &field,
                                                 municipality::RegisterRecordset *recordset);

// The text without leading and trailing blanks (blanks only: tabs and the like are kept).
QString trimBlanks(const QString &text);

} // namespace completion
