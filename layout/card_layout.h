#pragma once

// The units both windows are drawn in: positions in twips, colours by role, MS Sans Serif.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace layout {

// Twips, 15 to a device-independent pixel, so the windows keep their proportions on every
// screen scale.
constexpr int px(int twips) {
    return (twips + 7) / 15;
}
constexpr QRect twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
constexpr QRectF twipsF(int left, int top, int width, int height) {
    return QRectF(left / 15.0, top / 15.0, width / 15.0, height / 15.0);
}

// MS Sans Serif where it exists, otherwise the nearest sans-serif face. Sizes in pixels, so
// that text keeps to boxes given in twips: 8.25 pt is 11 px and 9.75 pt is 13 px at 96 dpi.
inline QFont sansSerif(int pixelSize, bool bold = false, bool underline = false) {
    QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                           QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                           QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Sets a text colour, and a background colour when it is valid, in every colour group.
inline void setColours(QWidget &widget, QPalette::ColorRole backgroundRole,
                       const QColor &background, QPalette::ColorRole textRole, const QColor &text) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (background.isValid())
            palette.setColor(group, backgroundRole, background);
        palette.setColor(group, textRole, text);
    }
    widget.setPalette(palette);
}

} // namespace layout
