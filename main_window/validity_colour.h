#pragma once

#include "main_window/birthplace_completion.h"

#include <QColor>

class QLineEdit;

// The text colour that tells whether an entry is usable. A field starts with the window's
// default colour, a state of its own: it counts as neither black nor dark red, even where the
// default happens to be black.
namespace validity {

// The same three states as the birthplace completion works with.
using TextColour = completion::TextColour;

inline constexpr QRgb kBlack = 0xFF000000;   // usable entry (ForeColor 0)
inline constexpr QRgb kDarkRed = 0xFF800000; // unusable entry, RGB (128, 0, 0) (ForeColor &H80)

TextColour textColour(const QLineEdit &field);
void setTextColour(QLineEdit &field, TextColour colour);

} // namespace validity
