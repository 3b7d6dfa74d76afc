#include "app/replace_file.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

// Windows names are UTF-16, which Qt keeps whole: Qt's own file calls serve. Stale temporaries
// are left: without the POSIX lock no update can tell one from a running update's.
namespace replace_file {
namespace {

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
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
    QTemporaryFile file;
    QString error;
};

Temporary::Temporary(const QString &target) : state_(std::make_unique<State>()) {
    state_->file.setFileTemplate(target + QLatin1String(kTemporaryMark) + u"XXXXXX"_qs);
    if (state_->file.open())
        state_->file.close();
    else
        state_->error = state_->file.errorString();
}

Temporary::~Temporary() = default;

QString Temporary::error() const {
    return state_->error;
}

QString Temporary::path() const {
    return state_->file.fileName();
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
    std::error_code error;
    std::filesystem::rename(fsPath(path()), fsPath(target), error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    state_->file.setAutoRemove(false);
    return {};
}

} // namespace replace_file
