#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

// File names as the system gives them. On Linux a name is bytes and need not be UTF-8 (a folder
// copied from an old disk, an archive from another system): the QString form keeps each byte
// that is not part of UTF-8 as U+DC80-U+DCFF, and toSystem gives it back, so a name read from the
// command line or from the system reaches its file again. Qt's own conversions would turn such
// bytes into U+FFFD and look for another file.
namespace files {

// UTF-8, with the kept bytes written back as they were: for names in messages too.
QByteArray encodeKeepingBytes(const QString &text);
QString decodeKeepingBytes(const QByteArray &bytes);

// The name's bytes for the system's calls, and for SQLite's open.
QByteArray toSystem(const QString &path);
QByteArray sqlitePath(const QString &path);

enum class Kind { Missing, File, Directory, Other }; // Other: a FIFO, a device, a socket
struct Status {
    Kind kind = Kind::Missing;
    bool readable = false;
    bool writable = false;
    qint64 size = 0;
};
Status status(const QString &path);

// Opens for reading bytes as they are; null with errno set when it cannot.
std::FILE *openForReading(const QString &path);

// The arguments after the program's name, and the folder that holds the running program.
QStringList commandArguments(int argc, char **argv);
QString programFolder();
// The working folder, for naming the folder of a relative name in full.
QString currentFolder();

// The register's file name, and the register beside the running program, in the platform's
// notation: where the window, quendra-cf and the builder find it.
inline const QString kRegisterFile = QStringLiteral("Comuni.mdb");
QString registerBesideProgram();

} // namespace files
