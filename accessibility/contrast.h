#pragma once

#include <QColor>
#include <QFont>

// Text contrast by WCAG 2.1: the relative luminance of the sRGB colours and the level AA asks
// for. A colour pair that falls short keeps its look unless the desktop asks for high contrast.
namespace accessibility {

struct ColourPair {
    QColor text;
    QColor background;
    bool operator==(const ColourPair &) const = default;
};

// 0 (black) to 1 (white).
double relativeLuminance(const QColor &colour);
// 1 (no contrast) to 21 (black on white), whichever of the two is lighter.
double contrastRatio(const ColourPair &pair);

// Large text is 18 pt, or 14 pt bold, at 96 dots per inch (24 px, 18.67 px bold).
bool isLargeText(const QFont &font);
// 4.5:1 for normal text, 3:1 for large text.
double requiredRatio(const QFont &font);
bool meetsAA(const ColourPair &pair, const QFont &font);

// The pair to draw text in: the given one where it meets AA or the desktop asks for no high
// contrast; otherwise the desktop's window text on its window colour (black on white when even
// those fall short).
ColourPair readablePair(const ColourPair &described, const QFont &font);

} // namespace accessibility
