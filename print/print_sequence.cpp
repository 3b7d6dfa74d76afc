#include "print/print_sequence.h"

#include "app/notifier.h"
#include "print/card_printer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace printing {
namespace {

PrintStep visibility(QWidget &window, const QString &control, bool visible) {
    QPointer<QWidget> owner(&window);
    return {(visible ? u"show "_qs : u"hide "_qs) + control, [owner, control, visible] {
                QWidget *widget =
                    owner ? owner->findChild<QWidget *>(control) : static_cast<QWidget *>(nullptr);
                if (!widget)
                    return false;
                widget->setVisible(visible);
                return true;
            }};
}

PrintStep border(QWidget &window, BorderStyle style) {
    QPointer<QWidget> owner(&window);
    return {style == BorderStyle::None ? u"border none"_qs : u"border fixed single"_qs,
            [owner, style] { return owner && setBorderStyle(*owner, style); }};
}

PrintStep repaint(QWidget &window) {
    QPointer<QWidget> owner(&window);
    return {u"repaint"_qs, [owner] {
                if (!owner)
                    return false;
                owner->repaint();
                return true;
            }};
}

PrintStep print(QWidget &window) {
    QPointer<QWidget> owner(&window);
    return {u"print"_qs, [owner] { return owner && CardPrinter::instance().print(*owner); }};
}

} // namespace

bool setBorderStyle(QWidget &window, BorderStyle style) {
    if (!window.isWindow())
        return false;
    const bool frameless = style == BorderStyle::None;
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint) == frameless)
        return true;
    // Qt drops the frameless hint while title-bar buttons are asked for, so the window goes
    // bare, and the flags of its fixed border are kept on it to be put back.
    const char *const borderFlags = "fixedBorderFlags";
    Qt::WindowFlags flags;
    if (frameless) {
        window.setProperty(borderFlags, int(window.windowFlags()));
        flags = Qt::Window | Qt::FramelessWindowHint;
    } else {
        const QVariant kept = window.property(borderFlags);
        flags = kept.isValid() ? Qt::WindowFlags(kept.toInt())
                               : window.windowFlags() & ~Qt::FramelessWindowHint;
        window.setProperty(borderFlags, QVariant());
    }
    // Told to the window system in place: QWidget::setWindowFlags() would unmap and map the
    // window again, and a window manager then puts it back by its old frame's corner, a title
    // bar higher than it was.
    const QPointer<QWidget> focused = window.focusWidget();
    window.overrideWindowFlags(flags);
    if (QWindow *native = window.windowHandle())
        native->setFlags(flags);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) == frameless;
}

PrintSequence cardPrintSequence(QWidget &window) {
    const QString stampa = u"cmdStampa"_qs, elabora = u"cmdElabora"_qs, esci = u"cmdEsci"_qs,
                  label6 = u"Label6"_qs;
    return {
        visibility(window, stampa, false),
        visibility(window, elabora, false),
        visibility(window, esci, false),
        border(window, BorderStyle::None),
        visibility(window, label6, false),
        repaint(window),
        print(window),
        visibility(window, stampa, true),
        visibility(window, elabora, true),
        visibility(window, esci, true),
        border(window, BorderStyle::FixedSingle),
        visibility(window, label6, true),
        repaint(window),
    };
}

int runPrintSequence(const PrintSequence &steps, QWidget *window) {
    int failures = 0;
    for (const PrintStep &step : steps) {
        bool ok = false;
        try {
            ok = step.run && step.run();
        } catch (...) {
            ok = false;
        }
        if (!ok)
            ++failures;
    }
    // Told once the window is whole again: a box opened halfway would stand over a card without
    // its frame and buttons, and the frame put back behind it moves the window.
    for (int i = 0; i < failures; ++i) {
        app::Notifier::instance().beep();
        app::Notifier::instance().message(
            window, QCoreApplication::translate("printing", "Impossibile stampare."));
    }
    return failures;
}

void printCard(QWidget &window) {
    // Hiding the focused button would hand the focus on by tab, and a text box that takes it
    // that way selects all its text, which would then be printed. Park the focus on the window
    // meanwhile and give it back afterwards.
    const QPointer<QWidget> focused = window.focusWidget();
    if (focused)
        window.setFocus(Qt::OtherFocusReason);
    runPrintSequence(cardPrintSequence(window), &window);
    if (focused && focused->isVisible() && focused->isEnabled())
        focused->setFocus(Qt::OtherFocusReason);
}

} // namespace printing
