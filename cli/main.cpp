#include "app/clock.h"
#include "app/language.h"
#include "cli/run.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    app::useLanguage(app::desktopLanguage()); // --lingua may change it
    return cli::run(QCoreApplication::arguments().mid(1),
                    QCoreApplication::applicationDirPath() + u"/Comuni.mdb"_qs,
                    app::Clock::instance().today());
}
