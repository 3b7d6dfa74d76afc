// Builds the register "Comuni.mdb" from its sources, at build time and when an administrator
// updates it from a newer ANPR archive:
//   quendra-register-builder [--fonti DIR] [--aggiorna ARCHIVIO.csv [--forza]] [--out FILE]
// The sources are read from DIR (default: "fonti" beside the program), the archive from
// ARCHIVIO.csv when given; the register goes to FILE (default: "Comuni.mdb" beside the program).
// The new register is written to a temporary file beside FILE, loaded as the programs load it,
// and only then put in FILE's place in one rename: on any failure FILE stays as it was. An
// archive that would lose codes or current municipalities of FILE is refused unless --forza.

#include "app/console.h"
#include "app/file_path.h"
#include "app/language.h"
#include "app/replace_file.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"
#include "register_builder/register_rules.h"
#include "register_builder/register_writer.h"
#include "register_builder/source_readers.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

using municipality::sources::SourceError;

// Names keep their bytes as the system gave them, readable or not.
void print(std::FILE *to, const QString &text) {
    std::fputs(files::encodeKeepingBytes(text).append('\n').constData(), to);
    std::fflush(to);
}

int usage() {
    print(stderr, QCoreApplication::translate(
                      "message", "uso: quendra-register-builder [--fonti CARTELLA] "
                                 "[--aggiorna ANPR_archivio_comuni.csv [--forza]] [--out FILE]"));
    return 2;
}

// The folder a name is in, named in full: the messages say where.
QString absoluteFolderOf(const QString &path) {
    const QString full =
        QDir::isAbsolutePath(path) ? path : files::currentFolder() + QDir::separator() + path;
    const qsizetype slash = std::max(full.lastIndexOf(u'/'), full.lastIndexOf(QDir::separator()));
    return slash <= 0 ? QString(QDir::separator()) : full.left(slash);
}

// A file in a folder, the folder named as given ("fonti/" or "fonti").
QString inFolder(const QString &folder, const QString &name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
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

// Writes the content to a temporary file beside target, checks it and renames it over target.
void install(const municipality::sources::Content &content, const QString &requested,
             const QString &archive, bool force) {
    const QString target = replace_file::resolve(requested);
    const QString folder = absoluteFolderOf(target);
    if (files::status(folder).kind != files::Kind::Directory)
        throw SourceError{folder, QCoreApplication::translate("message", "la cartella non esiste")};
    const files::Status old = files::status(target);
    if (old.kind == files::Kind::Directory)
        throw SourceError{target, QCoreApplication::translate(
                                      "message", "è una cartella, non il file del registro")};
    const bool exists = old.kind != files::Kind::Missing;
    if (exists && (old.kind != files::Kind::File || !old.writable))
        throw SourceError{target,
                          QCoreApplication::translate("message", "permesso di scrittura negato")};
    // A link planted by another user is not followed.
    if (const QString refused = replace_file::refusal(requested); !refused.isEmpty())
        throw SourceError{requested, refused};
    if (exists)
        checkNothingLost(content, target, archive, force);

    replace_file::removeStale(target);
    replace_file::Temporary temporary(target);
    if (!temporary.error().isEmpty())
        throw SourceError{folder, QCoreApplication::translate(
                                      "message", "impossibile scrivere nella cartella (%1)")
                                      .arg(temporary.error())};

    try {
        municipality::sources::writeDatabase(content, temporary.path());
    } catch (SourceError &e) {
        e.where = target; // the temporary file goes with the failure
        throw;
    }
    try {
        const auto list = municipality::MunicipalityList::load(temporary.path());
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
    if (!exists)
        temporary.makeReadable();
    else if (const auto notKept = temporary.takeAccessOf(target))
        print(stderr, QCoreApplication::translate(
                          "message", "%1: avviso: proprietario e gruppo non mantenuti (%2:%3): %4")
                          .arg(target, notKept->user, notKept->group, notKept->reason));

    const QString failed = temporary.replace(target);
    if (!failed.isEmpty())
        throw SourceError{target, QCoreApplication::translate(
                                      "message", "impossibile sostituire il registro (%1)")
                                      .arg(failed)};
}

// The states' names of iso-codes: the copy among the sources, else the system's (Debian's
// iso-codes package); none where neither is.
municipality::sources::IsoNames isoNames(const QString &sourcesDir) {
    using namespace municipality::sources;
    for (const auto &[json, german] :
         {std::pair(inFolder(sourcesDir, kIsoCodesFile), inFolder(sourcesDir, kIsoCodesGermanFile)),
          std::pair(kSystemIsoCodes, kSystemIsoCodesGerman)}) {
        if (files::status(json).kind == files::Kind::Missing)
            continue;
        return readIsoCodes(json, files::status(german).kind == files::Kind::Missing ? QString()
                                                                                     : german);
    }
    return {};
}

} // namespace

int main(int argc, char **argv) {
    console::useUtf8();
    QCoreApplication app(argc, argv);
    app::useLanguage(app::desktopLanguage());
    // Names as the system gives them, so that one that is not UTF-8 still reaches its file.
    QString sourcesDir = files::programFolder() + u"/fonti"_qs;
    QString archive;
    QString target = files::registerBesideProgram();

    bool force = false;
    const QStringList args = files::commandArguments(argc, argv);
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
        archive = inFolder(sourcesDir, municipality::sources::kArchiveFile);

    try {
        using namespace municipality::sources;
        std::vector<ArchiveRecord> records = readArchive(archive);
        if (records.empty())
            throw SourceError{archive,
                              QCoreApplication::translate("message", "nessun comune nel file")};
        Content content =
            makeContent(std::move(records), readArchive(inFolder(sourcesDir, kSupplementFile)),
                        readSpellings(inFolder(sourcesDir, kSpellingsFile)),
                        readStates(inFolder(sourcesDir, kStatesFile)));
        addOtherNames(content, readEverydayNames(inFolder(sourcesDir, kEverydayNamesFile)),
                      readStatesIso(inFolder(sourcesDir, kStatesIsoFile)), isoNames(sourcesDir));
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
