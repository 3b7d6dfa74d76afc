/*
 * Computes WCAG contrast from sRGB colours and picks the colours a label is drawn in: the
 * described pair while it passes, otherwise the desktop's window colours or black on white, but
 * only when the desktop asks for high contrast.
 */
#include "accessibility/contrast.h"

#include "accessibility/desktop_contrast.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace accessibility {
namespace {

double linear(double channel) {
    // Undoes the sRGB curve: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const ColourPair &pair) {
    const double a = relativeLuminance(pair.text);
    const double b = relativeLuminance(pair.background);
    // White (1) on a 128,255,128 green (about 0.777) gives 1.05 / 0.827, about 1.27.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool isLargeText(const QFont &font) {
    // Fonts here are sized in pixels; a point size is taken at 96 dots per inch.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    // A 13 px bold font is below 18.67 px, so it needs 4.5:1.
    return pixels >= 24 || (font.bold() && pixels >= 14 * 96.0 / 72);
}

double requiredRatio(const QFont &font) {
    return isLargeText(font) ? 3.0 : 4.5;
}

bool meetsAA(const ColourPair &pair, const QFont &font) {
    return contrastRatio(pair) >= requiredRatio(font);
}

ColourPair readablePair(const ColourPair &described, const QFont &font) {
    if (meetsAA(described, font) || !DesktopContrast::instance().highContrast())
        return described;
    const QPalette desktop = QGuiApplication::palette();
    const ColourPair window{desktop.color(QPalette::WindowText), desktop.color(QPalette::Window)};
    if (meetsAA(window, font))
        return window;
    return {Qt::black, Qt::white};
}

} // namespace accessibility
