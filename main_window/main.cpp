#include "app/file_path.h"
#include "app/language.h"
#include "list_window/list_window.h"
#include "main_window/form1.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    app::useLanguage(app::desktopLanguage());
    // Ties the window to its desktop entry, so the desktop shows the program's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quendra"));
    // "quendra --elenco [FILE]": the list window alone (the desktop entry "Quendra - Elenchi").
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype lists = arguments.indexOf(u"--elenco"_qs);
    if (lists > 0) {
        list_window::ListWindow window(files::registerBesideProgram());
        window.show();
        if (lists + 1 < arguments.size())
            window.openList(arguments[lists + 1]);
        return application.exec();
    }
    Form1 form;
    form.show();
    // Asks for the keyboard, so that the focus is in the surname field even where no window
    // manager hands it over (a bare X server, as under Xvfb).
    form.activateWindow();
    return application.exec();
}
