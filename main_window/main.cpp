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
    return application.exec();
}
