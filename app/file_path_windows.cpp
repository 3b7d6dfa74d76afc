/*
 * The Windows file-name functions: names are UTF-16, so each conversion goes through Qt or the
 * wide C runtime call, with no bytes to keep aside.
 */
#include "app/file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace files {

// Windows names are UTF-16: every name converts losslessly.

QByteArray toSystem(const QString &path) {
    return QFile::encodeName(path);
}

QByteArray sqlitePath(const QString &path) {
    return path.toUtf8(); // SQLite's Windows open takes UTF-8
}

Status status(const QString &path) {
    const QFileInfo info(path);
    Status result;
    if (path.isEmpty() || !info.exists())
        return result;
    result.kind = info.isFile() ? Kind::File : info.isDir() ? Kind::Directory : Kind::Other;
    result.readable = info.isReadable();
    result.writable = info.isWritable();
    result.size = info.size();
    return result;
}

std::FILE *openForReading(const QString &path) {
    // _wfopen takes the UTF-16 name with backslashes, so names outside the local code page still
    // open.
    return ::_wfopen(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                     L"rb");
}

QStringList commandArguments(int, char **) {
    // argc and argv go unused; Qt's argument list, less the program's name, stands in for them.
    return QCoreApplication::arguments().mid(1);
}

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString currentFolder() {
    return QDir::currentPath();
}

} // namespace files
