#pragma once

#include <memory>

class QPaintDevice;
class QWidget;

namespace printing {

// The printer seam: prints an image of a window's client area on the default printer, as one
// job, without a dialog. Tests install a fake that keeps the image instead.
class CardPrinter {
public:
    virtual ~CardPrinter() = default;
    // False when nothing was printed: no default printer, printer unreachable, job refused.
    virtual bool print(QWidget &window) = 0;

    static CardPrinter &instance();
    // Replaces the printer for the whole program; returns the previous one.
    static std::unique_ptr<CardPrinter> install(std::unique_ptr<CardPrinter> printer);
};

// Draws the window's client area (its background and visible children) onto the device at
// 1440 twips to the inch, whatever the screen's scale: the widgets themselves are rendered at the
// device's resolution, so text and edges stay sharp. The image starts at the device's origin.
// False when the device cannot be painted on.
bool renderClientArea(QWidget &window, QPaintDevice &device);

} // namespace printing
