#include "app/notifier.h"

#include "app/app_info.h"

#include <QApplication>
#include <QMessageBox>

namespace app {
namespace {

class DesktopNotifier final : public Notifier {
public:
    void beep() override { QApplication::beep(); }

    void message(QWidget *parent, const QString &text) override {
        QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parent);
        box.exec();
    }
};

std::unique_ptr<Notifier> &current() {
    static std::unique_ptr<Notifier> notifier = std::make_unique<DesktopNotifier>();
    return notifier;
}

} // namespace

Notifier &Notifier::instance() {
    return *current();
}

std::unique_ptr<Notifier> Notifier::install(std::unique_ptr<Notifier> notifier) {
    std::unique_ptr<Notifier> previous = std::move(current());
    current() = notifier ? std::move(notifier) : std::make_unique<DesktopNotifier>();
    return previous;
}

} // namespace app
