/*
 * Gives chosen widgets a screen-reader interface other than their kind's. Each public call stores
 * a role number in a dynamic property on the widget. One factory, installed with Qt's
 * accessibility on the first marking, reads that property whenever Qt asks for a widget's
 * interface and builds the matching class. A widget without a role gets null from the factory, so
 * Qt falls back to its usual interface.
 */
#include "accessibility/roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace accessibility {
namespace {

// Role numbers stored on the widget; an unset property reads as 0, which the factory's default
// case turns into null.
constexpr char kRoleProperty[] = "quendraAccessibleRole";
constexpr int kLink = 1;
constexpr int kDecorative = 2;
constexpr int kNotice = 3;
constexpr int kStatusBar = 4;

class LinkInterface final : public QAccessibleWidget {
public:
    explicit LinkInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    // One action, Qt's press action, which doAction alone answers; any other action name does
    // nothing.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override {
        if (action != pressAction())
            return;
        // The click the label's owner listens for: press and release inside it.
        QWidget *label = widget();
        const QPointF centre = QRectF(label->rect()).center();
        const QPointF global = label->mapToGlobal(centre);
        // The press carries the left button as held and the release carries none, both at the
        // label's centre, in local and global coordinates.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, centre, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(label, &event);
        }
    }
};

class DecorativeInterface final : public QAccessibleWidget {
public:
    explicit DecorativeInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QString text(QAccessible::Text) const override { return {}; }
    // Invisible and not focusable, with empty text, so that a reader skips the picture.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

class NoticeInterface final : public QAccessibleWidget {
public:
    explicit NoticeInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        // A notice cut to its one line on screen is read whole: its name, when set, says it all.
        const auto *label = qobject_cast<const QLabel *>(widget());
        // A set accessible name wins; only without one does a label's full text become the name.
        if (t == QAccessible::Name && label && widget()->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

class StatusBarInterface final : public QAccessibleWidget {
public:
    explicit StatusBarInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StatusBar) {}
};

QAccessibleInterface *factory(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    switch (widget->property(kRoleProperty).toInt()) {
    case kLink:
        return new LinkInterface(widget);
    case kDecorative:
        return new DecorativeInterface(widget);
    case kNotice:
        return new NoticeInterface(widget);
    case kStatusBar:
        return new StatusBarInterface(widget);
    default:
        return nullptr;
    }
}

void mark(QWidget *widget, int role) {
    // The static's initialiser runs once, so the factory is installed on the first marking only.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kRoleProperty, role);
    // An interface made before (a change event while the widget was built) would be kept for
    // the widget's life; drop it, so that the next question gets the new one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    // Only an interface of another class is deleted; one of these four classes already came from
    // the property.
    if (made && !dynamic_cast<LinkInterface *>(made) &&
        !dynamic_cast<DecorativeInterface *>(made) && !dynamic_cast<NoticeInterface *>(made) &&
        !dynamic_cast<StatusBarInterface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void exposeAsLink(QLabel *label, const QString &target, QLabel *caption) {
    mark(label, kLink);
    if (caption) {
        caption->setBuddy(label);
        // A caption "Per informazioni:" and a text "Sito" give the name "Per informazioni: Sito".
        label->setAccessibleName(caption->text().trimmed() + u' ' + label->text());
    } else {
        label->setAccessibleName(label->text());
    }
    label->setAccessibleDescription(target);
}

void hideFromReader(QWidget *widget) {
    mark(widget, kDecorative);
}

void exposeAsStatusBar(QWidget *widget) {
    mark(widget, kStatusBar);
}

void exposeAsNotice(QWidget *widget) {
    mark(widget, kNotice);
}

} // namespace accessibility
