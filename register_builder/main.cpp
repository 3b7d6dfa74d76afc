// Builds the register "Comuni.mdb" from its sources, at build time and when an administrator
// updates it from a newer ANPR archive:
//   quendra-register-builder [--fonti DIR] [--aggiorna ARCHIVIO.csv [--forza]] [--out FILE]
// The sources are read from DIR (default: "fonti" beside the program), the archive from
// ARCHIVIO.csv when given; the register goes to FILE (default: "Comuni.mdb" beside the program).
// The new register is written to a temporary file beside FILE, loaded as the programs load it,
// and only then put in FILE's place in one rename: on any failure FILE stays as it was. An
// archive that would lose codes or current municipalities of FILE is refused unless --forza.

#include "app/language.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register_builder/register_sources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using municipality::sources::SourceError;

void print(std::FILE *to, const QString &text) {
    std::fputs(text.toUtf8().append('\n').constData(), to);
    std::fflush(to);
}

int usage() {
    print(stderr, QCoreApplication::translate(
                      "message", "uso: quendra-register-builder [--fonti CARTELLA] "
                                 "[--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out FILE]"));
    return 2;
}

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// The file the register is: a symbolic link is followed, so that the file it points to is
// replaced and the link stays.
QString resolveTarget(const QString &target) {
    const QFileInfo info(target);
    if (!info.isSymLink())
        return target;
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.symLinkTarget() : real; // a dangling link: the file it names
}

// The codes of a register and the count of its current Italian municipalities.
struct Coverage {
    std::map<QString, QString> codes; // code -> a name of it
    std::size_t current = 0;
};

Coverage coverageOf(const std::vector<municipality::Municipality> &rows) {
    Coverage c;
    std::set<QString> current;
    for (const auto &row : rows) {
        c.codes.try_emplace(row.code, municipality::plainName(row));
        if (row.active && row.province != u"EE")
            current.insert(row.code);
    }
    c.current = current.size();
    return c;
}

Coverage coverageOf(const municipality::sources::Content &content) {
    std::vector<municipality::Municipality> rows;
    rows.reserve(content.rows.size());
    for (const auto &r : content.rows)
        rows.push_back({QString::fromStdString(r.name), QString::fromStdString(r.province),
                        QString::fromStdString(r.code), r.active});
    return coverageOf(rows);
}

// The official archive only ever grows: a new register without a code of the old one, or with
// fewer current municipalities, comes from a cut or wrong file, unless the administrator says
// otherwise with --forza. An old register that cannot be read is no measure.
void checkNothingLost(const municipality::sources::Content &content, const QString &target,
                      const QString &archive, bool force) {
    Coverage old;
    try {
        old = coverageOf(municipality::MunicipalityList::load(target).rows());
    } catch (const municipality::StoreError &) {
        return;
    }
    const Coverage fresh = coverageOf(content);
    QStringList dropped;
    for (const auto &[code, name] : old.codes)
        if (!fresh.codes.contains(code))
            dropped << code + u' ' + name;
    if (dropped.isEmpty() && fresh.current >= old.current)
        return;
    QStringList shown = dropped.mid(0, 5);
    if (dropped.size() > shown.size())
        shown << QCoreApplication::translate("message", "e altri %1").arg(dropped.size() - 5);
    const QString what =
        QCoreApplication::translate("message", "%1 codici del registro attuale mancano%2; "
                                               "comuni attuali: %3 invece di %4")
            .arg(QString::number(dropped.size()),
                 dropped.isEmpty() ? QString() : u" ("_qs + shown.join(u", "_qs) + u")"_qs,
                 QString::number(fresh.current), QString::number(old.current));
    if (!force)
        throw SourceError{archive, QCoreApplication::translate(
                                       "message", "l'archivio è incompleto: %1 (--forza per "
                                                  "accettarlo)")
                                       .arg(what)};
    print(stdout, QCoreApplication::translate("message", "--forza: %1").arg(what));
}

#ifdef Q_OS_UNIX
// Temporary files of this register that no update holds any more (one killed midway): each
// update holds a lock on its own until it ends.
void removeStaleTemporaries(const QString &target) {
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QString prefix = info.fileName() + u'.';
    for (const QString &name :
         folder.entryList({prefix + u"??????"_qs}, QDir::Files | QDir::Hidden)) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Holds the lock that tells a later update this temporary file is in use.
class TemporaryLock {
public:
    explicit TemporaryLock(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~TemporaryLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TemporaryLock(const TemporaryLock &) = delete;
    TemporaryLock &operator=(const TemporaryLock &) = delete;

private:
    int fd_;
};

// Gives the new file the old one's owner, group and mode; what cannot be kept (owner and group
// need root) is said, and the update goes on.
void keepOwnership(const QString &from, const QString &to) {
    struct stat old {};
    if (::stat(QFile::encodeName(from).constData(), &old) != 0)
        return;
    const QByteArray path = QFile::encodeName(to);
    struct stat now {};
    if (::stat(path.constData(), &now) == 0 &&
        (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::chown(path.constData(), old.st_uid, old.st_gid) != 0)
        print(stderr, QCoreApplication::translate(
                          "message", "%1: avviso: proprietario e gruppo non mantenuti (%2:%3): %4")
                          .arg(from, QString::number(old.st_uid), QString::number(old.st_gid),
                               QString::fromLocal8Bit(std::strerror(errno))));
    ::chmod(path.constData(), old.st_mode & 07777);
}
#endif

// Writes the content to a temporary file beside target, checks it and renames it over target.
void install(const municipality::sources::Content &content, const QString &requested,
             const QString &archive, bool force) {
    const QString target = resolveTarget(requested);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw SourceError{folder, QCoreApplication::translate("message", "la cartella non esiste")};
    if (info.isDir())
        throw SourceError{target, QCoreApplication::translate(
                                      "message", "è una cartella, non il file del registro")};
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw SourceError{target,
                          QCoreApplication::translate("message", "permesso di scrittura negato")};
    if (info.exists())
        checkNothingLost(content, target, archive, force);

#ifdef Q_OS_UNIX
    removeStaleTemporaries(target);
#endif
    QTemporaryFile temporary(info.absoluteFilePath() + u".XXXXXX"_qs);
    if (!temporary.open())
        throw SourceError{folder, QCoreApplication::translate(
                                      "message", "impossibile scrivere nella cartella (%1)")
                                      .arg(temporary.errorString())};
    const QString temporaryPath = temporary.fileName();
    temporary.close();
#ifdef Q_OS_UNIX
    const TemporaryLock held(temporaryPath);
#endif

    try {
        municipality::sources::writeDatabase(content, temporaryPath);
    } catch (SourceError &e) {
        e.where = target; // the temporary file goes with the failure
        throw;
    }
    try {
        const auto list = municipality::MunicipalityList::load(temporaryPath);
        if (list.rows().size() != content.rows.size())
            throw SourceError{target,
                              QCoreApplication::translate(
                                  "message", "il registro scritto non rilegge tutti i comuni")};
    } catch (const municipality::StoreError &e) {
        throw SourceError{target, QCoreApplication::translate(
                                      "message", "il registro scritto non supera il controllo: %1")
                                      .arg(e.description)};
    }

    // A temporary file is for its owner alone; the register is read by everyone.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
#ifdef Q_OS_UNIX
    if (info.exists())
        keepOwnership(target, temporaryPath);
    else
        QFile::setPermissions(temporaryPath, readable);
#else
    QFile::setPermissions(temporaryPath, info.exists() ? info.permissions() : readable);
#endif

    std::error_code error;
    std::filesystem::rename(fsPath(temporaryPath), fsPath(target), error);
    if (error)
        throw SourceError{target, QCoreApplication::translate(
                                      "message", "impossibile sostituire il registro (%1)")
                                      .arg(QString::fromLocal8Bit(error.message()))};
    temporary.setAutoRemove(false);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    app::useLanguage(app::desktopLanguage());
    const QString programDir = QCoreApplication::applicationDirPath();
    QString sourcesDir = programDir + u"/fonti"_qs;
    QString archive;
    QString target = programDir + u'/' + municipality::kRegisterFile;

    bool force = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--forza") {
            force = true;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return usage();
        if (arg == u"--fonti")
            sourcesDir = args[++i];
        else if (arg == u"--aggiorna")
            archive = args[++i];
        else if (arg == u"--out")
            target = args[++i];
        else
            return usage();
    }
    if (archive.isEmpty())
        archive = sourcesDir + u'/' + municipality::sources::kArchiveFile;

    try {
        using namespace municipality::sources;
        const QDir dir(sourcesDir);
        std::vector<ArchiveRecord> records = readArchive(archive);
        if (records.empty())
            throw SourceError{archive,
                              QCoreApplication::translate("message", "nessun comune nel file")};
        const Content content = makeContent(
            std::move(records), readArchive(dir.filePath(kSupplementFile)),
            readSpellings(dir.filePath(kSpellingsFile)), readStates(dir.filePath(kStatesFile)));
        install(content, target, archive, force);
        print(stdout, QCoreApplication::translate(
                          "message", "%1: %2 nomi, %3 periodi di validità, aggiornato al %4")
                          .arg(target, QString::number(content.rows.size()),
                               QString::number(content.validity.size()),
                               QString::fromStdString(content.updatedTo)));
        return 0;
    } catch (const SourceError &e) {
        print(stderr,
              QCoreApplication::translate("message", "%1: errore: %2").arg(e.where, e.what));
        print(stderr,
              QCoreApplication::translate("message", "Il registro %1 non è stato modificato.")
                  .arg(target));
        return 1;
    }
}
