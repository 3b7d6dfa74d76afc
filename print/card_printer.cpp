/*
 * Prints a window's image on the default printer without a dialog. SystemCardPrinter checks the
 * default queue, opens a high-resolution QPrinter and draws through renderOnto, which scales
 * widget pixels to the printer's dots. Success needs the painter to end cleanly, the printer to be
 * in neither the Error nor the Aborted state, and lastJobAccepted() to confirm that the spooler
 * took the job.
 */
#include "print/card_printer.h"

#include "app/app_info.h"
#include "print/print_job.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace printing {
namespace {

// Widget geometry is in device-independent pixels: 96 of them to the inch, 15 twips each.
constexpr double layoutDpi = 96.0;

bool failed(const QPrinter &printer) {
    const QPrinter::PrinterState state = printer.printerState();
    return state == QPrinter::Error || state == QPrinter::Aborted;
}

class SystemCardPrinter final : public CardPrinter {
public:
    bool print(QWidget &window) override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // A stopped queue would hold the job without telling anyone.
        if (info.isNull() || info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
            return false;
        QPrinter printer(info, QPrinter::HighResolution);
        if (!printer.isValid())
            return false;
        printer.setDocName(app::title());
        printer.setCopyCount(1);
        printer.setFullPage(false); // the painter's origin is the printable area's top left

        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        // A printer already in a failed state after begin() gets no drawing, and its job is
        // aborted.
        bool ok = !failed(printer);
        if (ok) {
            painter.save();
            // save() and restore() keep the scale that renderOnto sets from staying on the
            // painter.
            ok = renderOnto(window, painter, printer.logicalDpiX(), printer.logicalDpiY());
            painter.restore();
        }
        if (!ok)
            printer.abort();
        // end() runs first, so lastJobAccepted() sees the status of the submitting call.
        return painter.end() && ok && !failed(printer) && lastJobAccepted();
    }
};

} // namespace

std::unique_ptr<CardPrinter> CardPrinter::makeDefault() {
    return std::make_unique<SystemCardPrinter>();
}

bool renderOnto(QWidget &window, QPainter &painter, int dpiX, int dpiY) {
    if (dpiX <= 0 || dpiY <= 0)
        return false;
    // At 600 dpi the scale is 600 / 96 = 6.25, so a window 400 pixels wide spans 2500 dots, about
    // 4.17 inches.
    painter.scale(dpiX / layoutDpi, dpiY / layoutDpi);
    window.render(&painter, QPoint(), QRegion(window.rect()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return true;
}

} // namespace printing
