/*
 * Gives the desktop's notifier: the system beep through QApplication, and a modal box with one OK
 * button, no icon and the program's title, shown with exec until it is closed.
 */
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

} // namespace

std::unique_ptr<Notifier> Notifier::makeDefault() {
    return std::make_unique<DesktopNotifier>();
}

} // namespace app
