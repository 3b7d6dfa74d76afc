#include "links/links.h"

#include "app/author.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

void ApriLink(QWidget *window, QString link) {
    // The asking window only matters as a live owner; without one nothing is opened.
    if (window == nullptr) {
        return;
    }
    // Tolerant parsing keeps the composed text as it is (blanks included); the handler gets
    // back the same link.
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid()) {
        return;
    }
    QDesktopServices::openUrl(url);
}

namespace links {

QString mailLink(app::Version version) {
    return u"mailto:"_qs + app::author::email() + u"?SUBJECT="_qs + app::title() + u" - vers."_qs +
           app::versionText(version);
}

QString mailLink() {
    return mailLink(app::version());
}

QString siteToolTip() {
    return QCoreApplication::translate("links", "Fai clic per visitare il sito");
}

namespace {

class ClickFilter final : public QObject {
public:
    ClickFilter(QLabel *label, std::function<void()> onClick)
        : QObject(label), label_(label), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != label_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            // A label that takes the focus opens with the keys a button presses with.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onClick_();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // A label draws no focus of its own: it shows it in the desktop's selection colours.
            unfocused_ = label_->palette();
            unfocusedFill_ = label_->autoFillBackground();
            QPalette focused = unfocused_;
            focused.setColor(QPalette::Window, focused.color(QPalette::Highlight));
            focused.setColor(QPalette::WindowText, focused.color(QPalette::HighlightedText));
            label_->setPalette(focused);
            label_->setAutoFillBackground(true);
        } else if (event->type() == QEvent::FocusOut) {
            label_->setPalette(unfocused_);
            label_->setAutoFillBackground(unfocusedFill_);
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            pressed_ = mouse->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A click is a press and a release on the label, as a button would count it.
            const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                               label_->rect().contains(mouse->position().toPoint());
            pressed_ = false;
            if (click) {
                onClick_();
            }
        }
        return false;
    }

private:
    QLabel *label_;
    std::function<void()> onClick_;
    bool pressed_ = false;
    QPalette unfocused_;
    bool unfocusedFill_ = false;
};

} // namespace

void onClick(QLabel *label, std::function<void()> onClick) {
    label->installEventFilter(new ClickFilter(label, std::move(onClick)));
}

} // namespace links
