/*
 * The POSIX file-name functions. Names go to the system as the exact bytes encodeKeepingBytes
 * gives. Names from the system (arguments, the program's link, the working folder) come back
 * through decodeKeepingBytes, so bytes that are not UTF-8 survive the round trip.
 */
#include "app/file_path.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace files {

QByteArray toSystem(const QString &path) {
    return encodeKeepingBytes(path);
}

QByteArray sqlitePath(const QString &path) {
    return encodeKeepingBytes(path); // SQLite hands the bytes to open() as they are
}

Status status(const QString &path) {
    const QByteArray name = toSystem(path);
    struct stat info {};
    Status result;
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
        return result;
    result.kind = S_ISREG(info.st_mode)   ? Kind::File
                  : S_ISDIR(info.st_mode) ? Kind::Directory
                                          : Kind::Other;
    // access checks with the real user's rights, not the mode bits alone.
    result.readable = ::access(name.constData(), R_OK) == 0;
    result.writable = ::access(name.constData(), W_OK) == 0;
    result.size = qint64(info.st_size);
    return result;
}

std::FILE *openForReading(const QString &path) {
    return std::fopen(toSystem(path).constData(), "rb");
}

QStringList commandArguments(int argc, char **argv) {
    QStringList arguments;
    // Starts at 1: argv[0], the program's name, is left out.
    for (int i = 1; i < argc; ++i)
        arguments << decodeKeepingBytes(QByteArray(argv[i]));
    return arguments;
}

QString programFolder() {
    // The link names the program's file byte for byte, where Qt's answer would have lost the
    // bytes that are not UTF-8.
    QByteArray link(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", link.data(), std::size_t(link.size()));
    // A result that fills the whole buffer may have been cut, so it falls back to Qt's folder.
    if (n > 0 && n < link.size()) {
        link.truncate(n);
        const qsizetype slash = link.lastIndexOf('/');
        // A program in the root folder keeps "/" rather than an empty name.
        if (slash >= 0)
            return decodeKeepingBytes(slash == 0 ? QByteArray("/") : link.left(slash));
    }
    return QCoreApplication::applicationDirPath();
}

QString currentFolder() {
    // getcwd with a null buffer allocates the text; the deleter frees it, and a failure falls back
    // to Qt's path.
    std::unique_ptr<char, void (*)(void *)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? decodeKeepingBytes(QByteArray(folder.get())) : QDir::currentPath();
}

} // namespace files
