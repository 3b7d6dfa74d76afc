// Prints where the program finds its register, with the name's bytes as they are: the test copies
// this program into folders whose names are not UTF-8 and runs it there.
#include "app/file_path.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    const QCoreApplication application(argc, argv);
    std::fputs(files::encodeKeepingBytes(files::registerBesideProgram()).append('\n').constData(),
               stdout);
    return 0;
}
