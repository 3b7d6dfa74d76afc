#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's own pictures.
namespace art {

QPixmap aboutPicture(); // 157 x 68, opens the About dialog from the main window's band
QIcon windowIcon();     // 16 x 16 miniature card
QCursor handCursor();   // 32 x 32 pointing hand, for everything that reacts to a click

} // namespace art
