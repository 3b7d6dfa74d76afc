#include "app/clock.h"
#include "app/console.h"
#include "app/file_path.h"
#include "app/language.h"
#include "cli/run.h"
#include "cli/terminal.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    const cli::ClosedDescriptors closed = cli::holdClosedStandardDescriptors();
    cli::ignoreBrokenPipes();
    console::useUtf8();
    QCoreApplication application(argc, argv);
    app::useLanguage(app::desktopLanguage()); // --lingua may change it
    if (const QDate fixed = app::todayFromEnvironment(); fixed.isValid())
        app::Clock::install(app::makeFixedClock(fixed));
    // Names as the system gives them, so that one that is not UTF-8 still reaches its file.
    return cli::run(files::commandArguments(argc, argv), files::registerBesideProgram(),
                    app::Clock::instance().today(),
                    {stdin, stdout, stderr, closed.in, closed.out || closed.err});
}
