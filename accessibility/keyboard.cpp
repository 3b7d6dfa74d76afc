#include "accessibility/keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

namespace accessibility {
namespace {

// A key press only arrives once no shortcut or access key took it: what is left of Alt with a
// plain letter or digit is a stray access key.
bool isStrayAltKey(const QKeyEvent &key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!(modifiers & Qt::AltModifier) ||
        (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier)))
        return false;
    const QString text = key.text();
    return text.size() == 1 && text[0].unicode() < 0x80 && text[0].isLetterOrNumber();
}

class StrayAltKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && isStrayAltKey(static_cast<QKeyEvent &>(*event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepStrayAltKeysFromTyping() {
    // Gone with the application it filters for; a later application gets its own.
    static QPointer<StrayAltKeys> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || installed)
        return;
    installed = new StrayAltKeys(application); // owned by the application
    application->installEventFilter(installed);
}

} // namespace accessibility
