#pragma once

#include "app/seam.h"

#include <memory>

class QPainter;
class QWidget;

namespace printing {

// The printer seam: prints an image of a window's client area on the default printer, as one
// job, without a dialog. Tests install a fake that keeps the image instead.
class CardPrinter : public app::Seam<CardPrinter> {
public:
    virtual ~CardPrinter() = default;
    // False when nothing was printed: no default printer, printer unreachable, job refused.
    virtual bool print(QWidget &window) = 0;

    // The desktop's default printer.
    static std::unique_ptr<CardPrinter> makeDefault();
};

// Draws the window's client area (its background and visible children) with the painter, on a
// device of dpiX x dpiY dots per inch, at 1440 twips to the inch whatever the screen's scale:
// the widgets themselves are rendered at the device's resolution, so text and edges stay sharp.
// The image starts at the painter's origin. False for a resolution that is not positive.
bool renderOnto(QWidget &window, QPainter &painter, int dpiX, int dpiY);

} // namespace printing
