#include "app/language.h"
#include "main_window/form1.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    app::useLanguage(app::desktopLanguage());
    // Ties the window to its desktop entry, so the desktop shows the program's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quendra"));
    Form1 form;
    form.show();
    // Asks for the keyboard, so that the focus is in the surname field even where no window
    // manager hands it over (a bare X server, as under Xvfb).
    form.activateWindow();
    return application.exec();
}
