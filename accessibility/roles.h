#pragma once

#include <QString>

class QLabel;
class QWidget;

// What a screen reader is told about controls whose kind alone says the wrong thing.
namespace accessibility {

// A label that opens a link: role link, named by its text, the link's target as its
// description, and a press action that clicks it as the mouse would. A caption shown before it
// ("Per informazioni:") starts its name, since a reader says a link by its name alone.
void exposeAsLink(QLabel *label, const QString &target, QLabel *caption = nullptr);

// A notice that shows beside a field without taking the focus: role notification, named by its
// text (a label's) or by its accessible name, when set (the whole of a text shown cut). Orca
// speaks an object that appears only when it is a notification (not an alert).
void exposeAsNotice(QWidget *widget);

// A holder of notices that is a status bar to the reader.
void exposeAsStatusBar(QWidget *widget);

// A picture that only decorates: left out of what the reader presents (no name, not showing).
void hideFromReader(QWidget *widget);

} // namespace accessibility
