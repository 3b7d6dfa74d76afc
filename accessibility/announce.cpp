#include "accessibility/announce.h"

#include "accessibility/roles.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace accessibility {
namespace {

constexpr char kAnnouncer[] = "quendraAnnouncer";

// The field whose focus is on its way, and what it told before it.
struct Arriving {
    QPointer<QWidget> field;
    QAccessible::UpdateHandler before = nullptr;
    bool caretMoved = false;
    bool selectionChanged = false;
};
Arriving arriving;

void holdUntilFocus(QAccessibleEvent *event);

// To the bridge (or the handler that was there). Only a field's own focus-in handlers run while
// this handler is in place, so no table change is told twice.
void forward(QAccessibleEvent *event) {
    QAccessible::installUpdateHandler(arriving.before);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&holdUntilFocus);
}

// The held caret and selection, told after the focus (or alone, where no focus came).
void release() {
    if (QAccessible::installUpdateHandler(arriving.before) != &holdUntilFocus)
        return;
    QWidget *field = arriving.field;
    QAccessibleInterface *face = field ? QAccessible::queryAccessibleInterface(field) : nullptr;
    QAccessibleTextInterface *text = face ? face->textInterface() : nullptr;
    if (text && arriving.caretMoved) {
        QAccessibleTextCursorEvent caret(field, text->cursorPosition());
        QAccessible::updateAccessibility(&caret);
    }
    if (text && arriving.selectionChanged) {
        int start = -1;
        int end = -1;
        if (text->selectionCount() > 0)
            text->selection(0, &start, &end);
        QAccessibleTextSelectionEvent selection(field, start, end);
        QAccessible::updateAccessibility(&selection);
    }
    arriving = {};
}

void holdUntilFocus(QAccessibleEvent *event) {
    if (event->object() != arriving.field || arriving.field.isNull())
        return forward(event);
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        arriving.caretMoved = true;
        break;
    case QAccessible::TextSelectionChanged:
        arriving.selectionChanged = true;
        break;
    case QAccessible::Focus:
        forward(event);
        release();
        break;
    default:
        forward(event);
    }
}

class FocusFirst final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive() ||
            !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(widget);
        if (!widget->hasFocus() || !field || !field->textInterface())
            return false;
        release();
        arriving.field = widget;
        arriving.before = QAccessible::installUpdateHandler(&holdUntilFocus);
        // Qt tells the focus right after the focus-in handlers; should it not (a window not
        // active), the field's events go out as they came, on the next turn of the loop.
        QTimer::singleShot(0, qApp, &release);
        return false;
    }
};

} // namespace

void announce(QWidget *window, const QString &text) {
    auto *notice = window->findChild<QWidget *>(QLatin1String(kAnnouncer));
    if (!notice) {
        // No room on screen: what it says is on the window already. In a status bar, so that
        // the reader says the message without the word "notification" before it.
        auto *bar = new QWidget(window);
        bar->setGeometry(0, 0, 0, 0);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        exposeAsStatusBar(bar);
        bar->show();
        notice = new QWidget(bar);
        notice->setObjectName(QLatin1String(kAnnouncer));
        notice->setGeometry(0, 0, 0, 0);
        exposeAsNotice(notice);
    }
    notice->hide();
    notice->setAccessibleName(text);
    // Shown again for each message, the same text included: each is an appearance the reader
    // speaks.
    notice->show();
}

void tellFocusBeforeCaret() {
    static const bool installed = [] {
        qApp->installEventFilter(new FocusFirst(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace accessibility
