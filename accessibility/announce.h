#pragma once

#include <QString>

class QWidget;

// What a screen reader (Orca 43 on Qt 6.4) is told beyond what the toolkit sends by itself.
namespace accessibility {

// Says the text through the reader while the focus stays where it is: a notification in the
// window shows with it. Qt 6.4 sends a description change with the object instead of the new
// text, which Orca 43 cannot speak; a notification that shows is what Orca speaks.
void announce(QWidget *window, const QString &text);

// Qt 6.4 tells a text field's caret and selection before its focus; Orca 43 then takes the
// field for focused already and never says its name. Once installed, a field's focus is told
// first. Once per application; nothing happens while no reader listens.
void tellFocusBeforeCaret();

} // namespace accessibility
