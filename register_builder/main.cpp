// Builds the register "Comuni.mdb" from its sources, at build time and when an administrator
// updates it from a newer ANPR archive:
//   quendra-register-builder [--fonti DIR] [--aggiorna ARCHIVIO.csv] [--out FILE]
// The sources are read from DIR (default: "fonti" beside the program), the archive from
// ARCHIVIO.csv when given; the register goes to FILE (default: "Comuni.mdb" beside the program).
// The new register is written to a temporary file beside FILE, loaded as the programs load it,
// and only then put in FILE's place in one rename: on any failure FILE stays as it was.

#include "app/language.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register_builder/register_sources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

using municipality::sources::SourceError;

void print(std::FILE *to, const QString &text) {
    std::fputs(text.toUtf8().append('\n').constData(), to);
    std::fflush(to);
}

int usage() {
    print(stderr, QCoreApplication::translate(
                      "message", "uso: quendra-register-builder [--fonti CARTELLA] "
                                 "[--aggiorna ANPR_archivio_comuni.csv] [--out FILE]"));
    return 2;
}

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

// Writes the content to a temporary file beside target, checks it and renames it over target.
void install(const municipality::sources::Content &content, const QString &target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw SourceError{folder, QCoreApplication::translate("message", "la cartella non esiste")};
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw SourceError{target,
                          QCoreApplication::translate("message", "permesso di scrittura negato")};

    QTemporaryFile temporary(info.absoluteFilePath() + u".XXXXXX"_qs);
    if (!temporary.open())
        throw SourceError{folder, QCoreApplication::translate(
                                      "message", "impossibile scrivere nella cartella (%1)")
                                      .arg(temporary.errorString())};
    const QString temporaryPath = temporary.fileName();
    temporary.close();

    municipality::sources::writeDatabase(content, temporaryPath);
    try {
        const auto list = municipality::MunicipalityList::load(temporaryPath);
        if (list.rows().size() != content.rows.size())
            throw SourceError{temporaryPath,
                              QCoreApplication::translate(
                                  "message", "il registro scritto non rilegge tutti i comuni")};
    } catch (const municipality::StoreError &e) {
        throw SourceError{temporaryPath,
                          QCoreApplication::translate(
                              "message", "il registro scritto non supera il controllo: %1")
                              .arg(e.description)};
    }

    // A temporary file is for its owner alone; the register is read by everyone.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporaryPath, info.exists() ? info.permissions() : readable);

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

    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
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
        install(content, target);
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
