#include "app/replace_file.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Windows names are UTF-16, which Qt keeps whole: Qt's own file calls serve. Stale temporaries
// are left: without the POSIX lock no update can tell one from a running update's.
namespace replace_file {
namespace {

std::wstring nativePath(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

QString resolve(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.symLinkTarget() : real; // a dangling link: the file it names
}

QString refusal(const QString &path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate(
            "files", "non è un file normale (una cartella, una pipe o un dispositivo)");
    return {};
}

void removeStale(const QString &) {}

struct Temporary::State {
    QString path;
    QString error;
    bool replaced = false;
};

Temporary::Temporary(const QString &target) : state_(std::make_unique<State>()) {
    // Only the name is kept: a QTemporaryFile holds its file open until it goes, and Windows
    // renames no file that is open without shared delete access.
    QTemporaryFile file(target + QLatin1String(kTemporaryMark) + u"XXXXXX"_qs);
    if (file.open()) {
        file.setAutoRemove(false);
        state_->path = file.fileName();
    } else {
        state_->error = file.errorString();
    }
}

Temporary::~Temporary() {
    if (!state_->path.isEmpty() && !state_->replaced)
        QFile::remove(state_->path);
}

QString Temporary::error() const {
    return state_->error;
}

QString Temporary::path() const {
    return state_->path;
}

bool Temporary::open(QFile &file) {
    file.setFileName(path());
    return state_->error.isEmpty() && file.open(QIODevice::WriteOnly);
}

std::optional<NotKept> Temporary::takeAccessOf(const QString &old) {
    QFile::setPermissions(path(), QFileInfo(old).permissions());
    return std::nullopt;
}

void Temporary::makeReadable() {
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void Temporary::useDefaultMode() {
    makeReadable();
}

QString Temporary::replace(const QString &target) {
    // Beside the target, so never a copy: the rename is one step. The system's words when it
    // refuses, such as for a register that a running program holds open.
    if (!MoveFileExW(nativePath(path()).c_str(), nativePath(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return qt_error_string(int(GetLastError()));
    state_->replaced = true;
    return {};
}

} // namespace replace_file
