// Builds the register "Comuni.mdb" from its sources, at build time and when an administrator
// updates it from a newer ANPR archive:
//   quendra-register-builder [--fonti DIR] [--aggiorna ARCHIVIO.csv] [--out FILE]
// The sources are read from DIR (default: "fonti" beside the program), the archive from
// ARCHIVIO.csv when given; the register goes to FILE (default: "Comuni.mdb" beside the program).
// The new register is written to a temporary file beside FILE, loaded as the programs load it,
// and only then put in FILE's place in one rename: on any failure FILE stays as it was.

#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register/register_sources.h"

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
    print(stderr, u"uso: quendra-register-builder [--fonti CARTELLA] [--aggiorna "
                  u"ANPR_archivio_comuni.csv] [--out FILE]"_qs);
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
        throw SourceError{folder, u"la cartella non esiste"_qs};
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw SourceError{target, u"permesso di scrittura negato"_qs};

    QTemporaryFile temporary(info.absoluteFilePath() + u".XXXXXX"_qs);
    if (!temporary.open())
        throw SourceError{folder, u"impossibile scrivere nella cartella ("_qs +
                                      temporary.errorString() + u")"_qs};
    const QString temporaryPath = temporary.fileName();
    temporary.close();

    municipality::sources::writeDatabase(content, temporaryPath);
    try {
        const auto list = municipality::MunicipalityList::load(temporaryPath);
        if (list.rows().size() != content.rows.size())
            throw SourceError{temporaryPath, u"il registro scritto non rilegge tutti i comuni"_qs};
    } catch (const municipality::StoreError &e) {
        throw SourceError{temporaryPath,
                          u"il registro scritto non supera il controllo: "_qs + e.description};
    }

    // A temporary file is for its owner alone; the register is read by everyone.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporaryPath, info.exists() ? info.permissions() : readable);

    std::error_code error;
    std::filesystem::rename(fsPath(temporaryPath), fsPath(target), error);
    if (error)
        throw SourceError{target, u"impossibile sostituire il registro ("_qs +
                                      QString::fromLocal8Bit(error.message()) + u")"_qs};
    temporary.setAutoRemove(false);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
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
            throw SourceError{archive, u"nessun comune nel file"_qs};
        const Content content = makeContent(
            std::move(records), readArchive(dir.filePath(kSupplementFile)),
            readSpellings(dir.filePath(kSpellingsFile)), readStates(dir.filePath(kStatesFile)));
        install(content, target);
        print(stdout, target + u": "_qs + QString::number(content.rows.size()) + u" nomi, "_qs +
                          QString::number(content.validity.size()) +
                          u" periodi di validit\u00E0, aggiornato al "_qs +
                          QString::fromStdString(content.updatedTo));
        return 0;
    } catch (const SourceError &e) {
        print(stderr, e.where + u": errore: "_qs + e.what);
        print(stderr, u"Il registro "_qs + target + u" non \u00E8 stato modificato."_qs);
        return 1;
    }
}
