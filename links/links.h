#pragma once

#include "app/app_info.h"

#include <QString>

#include <functional>

class QLabel;
class QWidget;

// Hands a link text to the desktop's default handler for its scheme and returns at once.
// No result and no message: whatever goes wrong stays silent.
void ApriLink(QWidget *window, QString link);

namespace links {

// "mailto:" + the author's address + "?SUBJECT=Quendra - vers." + the version text.
// Blanks stay as they are; the text is never percent-encoded here.
QString mailLink(app::Version version);
QString mailLink();

// The tooltip of every label that opens the author's site.
QString siteToolTip();

// Calls onClick when the label is clicked with the left button (press and release on it), or,
// when it has the focus, on Return, Enter or Space; it then shows the focus in the selection
// colours. The filter is a child of the label and goes with it.
void onClick(QLabel *label, std::function<void()> onClick);

} // namespace links
