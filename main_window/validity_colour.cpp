#include "main_window/validity_colour.h"

#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace validity {
namespace {

// Kept beside the palette, because the palette alone cannot tell "default" from "black".
constexpr char kProperty[] = "quendraValidityColour";

} // namespace

TextColour textColour(const QLineEdit &field) {
    const QVariant state = field.property(kProperty);
    return state.isValid() ? static_cast<TextColour>(state.toInt()) : TextColour::Default;
}

void setTextColour(QLineEdit &field, TextColour colour) {
    QPalette palette = field.palette();
    if (colour == TextColour::Default) {
        // Back to what the window gives the field.
        const QPalette inherited =
            field.parentWidget() ? field.parentWidget()->palette() : QPalette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, inherited.color(group, QPalette::Text));
    } else {
        const QColor c = QColor::fromRgb(colour == TextColour::Black ? kBlack : kDarkRed);
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Text, c);
    }
    field.setPalette(palette);
    field.setProperty(kProperty, static_cast<int>(colour));
}

} // namespace validity
