/*
 * Replaces files on POSIX by their exact name bytes. A Temporary makes a uniquely named, locked
 * file beside the target. It is written through its descriptor, given the old file's access or the
 * default mode, and renamed over the target; its destructor unlinks it unless the rename happened.
 * removeStale uses the lock to tell abandoned temporaries from live ones.
 */
#include "app/replace_file.h"

#include "app/file_path.h"

#include <QCoreApplication>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace replace_file {
namespace {

QString systemReason() {
    // Reads errno, so it is called right after the failing call, before anything else can change
    // it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder part of a name, as bytes.
QByteArray folderOf(const QByteArray &name) {
    const qsizetype slash = name.lastIndexOf('/');
    // "a.mdb" gives ".", "/a.mdb" gives "/", "d/a.mdb" gives "d".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

constexpr qsizetype kRandomPart = 6; // mkstemp's XXXXXX

} // namespace

QString resolve(const QString &path) {
    const QByteArray name = files::toSystem(path);
    struct stat info {};
    // lstat sees the link itself; any other name, or one that cannot be read, is returned
    // unchanged.
    if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    if (char *real = ::realpath(name.constData(), nullptr)) {
        const QString resolved = files::decodeKeepingBytes(QByteArray(real));
        std::free(real);
        return resolved;
    }
    // A dangling link: the file it names, which the update then creates.
    QByteArray link(4096, '\0');
    const ssize_t n = ::readlink(name.constData(), link.data(), std::size_t(link.size()));
    if (n <= 0 || n >= link.size())
        return path;
    link.truncate(n);
    // A relative target is taken from the link's own folder: a link d/x to y names d/y.
    if (!link.startsWith('/'))
        link = folderOf(name) + '/' + link;
    return files::decodeKeepingBytes(link);
}

QString refusal(const QString &path) {
    QByteArray name = files::toSystem(path);
    struct stat info {};
    // Each link on the way, as the kernel's own rule for links in shared folders has it.
    for (int hop = 0; hop < 40; ++hop) {
        if (::lstat(name.constData(), &info) != 0)
            return {}; // nothing there yet: the new file is made
        if (!S_ISLNK(info.st_mode))
            break;
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            return QCoreApplication::translate("files",
                                               "è un collegamento simbolico di un altro utente");
        QByteArray link(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), link.data(), std::size_t(link.size()));
        if (n <= 0 || n >= link.size())
            return systemReason();
        link.truncate(n);
        name = link.startsWith('/') ? link : folderOf(name) + '/' + link;
    }
    // Still a link after 40 hops: the system's text for too many links.
    if (S_ISLNK(info.st_mode))
        return QString::fromLocal8Bit(std::strerror(ELOOP));
    if (!S_ISREG(info.st_mode))
        return QCoreApplication::translate(
            "files", "non è un file normale (una cartella, una pipe o un dispositivo)");
    return {};
}

void removeStale(const QString &target) {
    const QByteArray name = files::toSystem(target);
    const QByteArray folder = folderOf(name);
    const QByteArray prefix = name.mid(name.lastIndexOf('/') + 1) + kTemporaryMark;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray found(entry->d_name);
        // The exact length too, so "Comuni.mdb.nuovo-Ab12Cd" matches while longer names that share
        // the prefix do not.
        if (found.size() != prefix.size() + kRandomPart || !found.startsWith(prefix))
            continue;
        const QByteArray path = folder + '/' + found;
        // Not following links, not waiting on a pipe: only a file of ours is a temporary.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info {};
        // Each update holds a lock on its own temporary until it ends.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

struct Temporary::State {
    QByteArray name;
    int fd = -1;
    bool replaced = false;
    QString error;
};

Temporary::Temporary(const QString &target) : state_(std::make_unique<State>()) {
    // mkstemp makes the file for its owner alone; the lock is held until this object goes.
    state_->name = files::toSystem(target) + kTemporaryMark + QByteArray(kRandomPart, 'X');
    state_->fd = ::mkostemp(state_->name.data(), O_CLOEXEC);
    // On failure the reason is kept for error(), and fd stays -1, which open and the destructor
    // check.
    if (state_->fd < 0)
        state_->error = systemReason();
    else
        ::flock(state_->fd, LOCK_EX);
}

Temporary::~Temporary() {
    if (state_->fd < 0)
        return;
    // Unlinking before close keeps the lock held until the name is gone.
    if (!state_->replaced)
        ::unlink(state_->name.constData());
    ::close(state_->fd);
}

QString Temporary::error() const {
    return state_->error;
}

QString Temporary::path() const {
    return files::decodeKeepingBytes(state_->name);
}

bool Temporary::open(QFile &file) {
    // DontCloseHandle leaves the descriptor open after the QFile closes, for the mode calls; the
    // destructor closes it.
    return state_->fd >= 0 &&
           file.open(state_->fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

std::optional<NotKept> Temporary::takeAccessOf(const QString &old) {
    struct stat before {};
    if (::stat(files::toSystem(old).constData(), &before) != 0)
        return std::nullopt;
    std::optional<NotKept> notKept;
    struct stat now {};
    // chown is tried only when the owner or group differ, and its failure is reported without
    // stopping the mode change.
    if (::fstat(state_->fd, &now) == 0 &&
        (now.st_uid != before.st_uid || now.st_gid != before.st_gid) &&
        ::fchown(state_->fd, before.st_uid, before.st_gid) != 0)
        notKept =
            NotKept{QString::number(before.st_uid), QString::number(before.st_gid), systemReason()};
    ::fchmod(state_->fd, before.st_mode & 07777);
    return notKept;
}

void Temporary::makeReadable() {
    ::fchmod(state_->fd, 0644);
}

void Temporary::useDefaultMode() {
    // umask can only be read by setting it, so it is set and put straight back; with mask 022 the
    // mode is 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ::fchmod(state_->fd, 0666 & ~mask);
}

QString Temporary::replace(const QString &target) {
    // rename puts the new name in place in one step; afterwards the destructor no longer unlinks.
    if (::rename(state_->name.constData(), files::toSystem(target).constData()) != 0)
        return systemReason();
    state_->replaced = true;
    return {};
}

} // namespace replace_file
