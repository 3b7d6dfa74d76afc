// quendra-register-builder --aggiorna: a newer archive replaces the register in one step; a bad
// one leaves it byte for byte as it was.
#include "test_update.h"

#include "app/file_path.h"
#include "cases_day.h"
#include "register/municipality_list.h"
#include "register_builder/register_sources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using municipality::MunicipalityList;

namespace {

// The codes a name had in a register, any day: each once, in order.
QStringList codesNamed(const MunicipalityList &list, const QString &name) {
    // One code can match through several records. Sorting and removeDuplicates give each code
    // once, whatever order namesMatching returns. Callers pass names in another case than the
    // archive's ("borgo nuovo"), so the checks rely on namesMatching matching across case.
    QStringList codes;
    for (const municipality::PlaceName *place : list.namesMatching(name))
        codes << place->code;
    codes.sort();
    codes.removeDuplicates();
    return codes;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true; // its shadow memory needs more address space than any limit
#else
// When false, badUpdate runs the /dev/zero case under the ulimit wrapper; under AddressSanitizer
// it runs the builder directly.
constexpr bool kSanitized = false;
#endif

// There are 18 column names; the "row cut short" case expects "3 campi invece di 18" against this
// count.
const QByteArray kHeader =
    "\xEF\xBB\xBF\"ID\",\"DATAISTITUZIONE\",\"DATACESSAZIONE\",\"CODISTAT\",\"CODCATASTALE\","
    "\"DENOMINAZIONE_IT\",\"DENOMTRASLITTERATA\",\"ALTRADENOMINAZIONE\","
    "\"ALTRADENOMTRASLITTERATA\",\"ID_PROVINCIA\",\"IDPROVINCIAISTAT\",\"IDREGIONE\","
    "\"IDPREFETTURA\",\"STATO\",\"SIGLAPROVINCIA\",\"FONTE\",\"DATAULTIMOAGG\",\"COD_DENOM\"\n";

// One archive record in the archive's own format.
QByteArray record(const char *from, const char *to, const char *code, const char *name,
                  const char *province, const char *updated, const char *other = "") {
    // The state is "A" for an open row (end 9999-12-31) and "C" for any other end.
    const QByteArray state = QByteArray(to) == "9999-12-31" ? "A" : "C";
    // Eighteen fields in header order. The name fills both name columns and other fills both
    // other-name columns. The numeric, province-id and region columns get the same fixed values in
    // every record.
    return QByteArray("1,\"") + from + "\",\"" + to + "\",\"000001\",\"" + code + "\",\"" + name +
           "\",\"" + name + "\",\"" + other + "\",\"" + other + "\",1,\"001\",\"01\",\"\",\"" +
           state + "\",\"" + province + "\",\"\",\"" + updated + "\",\"\"\n";
}

// The archive an administrator had: three municipalities, one of which has a German name.
const QByteArray kOldArchive =
    kHeader + record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "2016-06-17") +
    record("1900-01-01", "9999-12-31", "B001", "BORGO VECCHIO", "TO", "2016-06-17") +
    record("1920-10-16", "9999-12-31", "A952", "BOLZANO", "BZ", "2016-06-17", "BOZEN");

// A year later: BORGO VECCHIO has ceased and BORGO NUOVO took its place.
const QByteArray kNewArchive =
    kHeader + record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "2016-06-17") +
    record("1900-01-01", "2026-12-31", "B001", "BORGO VECCHIO", "TO", "2027-01-01") +
    record("2027-01-01", "9999-12-31", "M999", "BORGO NUOVO", "TO", "2027-01-01") +
    record("1920-10-16", "9999-12-31", "A952", "BOLZANO", "BZ", "2016-06-17", "BOZEN");

bool write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // Truncate, so a rewritten file keeps none of its old bytes. The result is true only when the
    // file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file;
    // registerBesideTheProgram checks for non-empty to tell them apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a folder holds, names and bytes.
QMap<QString, QByteArray> snapshot(const QString &folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden and System widen the listing so dot-files and other leftovers are compared too.
    // Subfolders are not listed.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, read(dir.filePath(name)));
    return files;
}

} // namespace

// Qt cannot remove what it cannot name.
void TestRegisterUpdate::cleanup() {
    // "$DIR" is set by shell() to the temporary folder. The shell's glob does not match names that
    // begin with a dot.
    shell(u"rm -rf \"$DIR\"/*"_qs);
}

void TestRegisterUpdate::init() {
    // A fresh folder for every test function and every data row, since init runs before each of
    // them.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    sources_ = dir_->filePath(u"fonti"_qs);
    QVERIFY(QDir().mkpath(sources_));
    // The sources get the old archive, a supplement holding only the header, one foreign state
    // (FRANCIA, Z110), an empty spellings file, one everyday name for H501, and France as Z110's
    // English name.
    QVERIFY(write(sources_ + u"/ANPR_archivio_comuni.csv"_qs, kOldArchive));
    QVERIFY(write(sources_ + u"/anpr_supplemento.csv"_qs, kHeader));
    QVERIFY(write(sources_ + u"/stati_esteri.csv"_qs,
                  "NOME;COD;ATTIVO;PRINCIPALE\nFRANCIA;Z110;1;1\n"));
    QVERIFY(write(sources_ + u"/grafie_agenzia.csv"_qs, "NOME;PROV;COD\n"));
    QVERIFY(write(sources_ + u"/nomi_in_uso.csv"_qs, "NOME;COD\nCAPITALE;H501\n"));
    QVERIFY(write(sources_ + u"/stati_iso.csv"_qs, "COD;ISO3;NOME_EN\nZ110;FRA;France\n"));
    // The newer archive used by the update tests; badUpdate replaces or removes it.
    QVERIFY(write(dir_->filePath(u"nuovo.csv"_qs), kNewArchive));
    registerPath_ = dir_->filePath(u"registro/Comuni.mdb"_qs);
    QVERIFY(QDir().mkpath(dir_->filePath(u"registro"_qs)));
    // Every test starts from this first register, built from the sources.
    QCOMPARE(build({u"--fonti"_qs, sources_, u"--out"_qs, registerPath_}), 0);
}

int TestRegisterUpdate::build(const QStringList &arguments, const QString &program) {
    QProcess builder;
    // An empty program means the builder whose path the build configured; registerBesideTheProgram
    // passes its own copy instead.
    builder.start(program.isEmpty() ? QStringLiteral(QUENDRA_REGISTER_BUILDER) : program,
                  arguments);
    // Gives up after sixty seconds and returns -1.
    if (!builder.waitForFinished(60000))
        return -1;
    out_ = QString::fromUtf8(builder.readAllStandardOutput());
    err_ = QString::fromUtf8(builder.readAllStandardError());
    // A crash returns -1, so only a normal exit can match the statuses the tests expect (0, 1 or
    // 2).
    return builder.exitStatus() == QProcess::NormalExit ? builder.exitCode() : -1;
}

void TestRegisterUpdate::newerArchive() {
    const MunicipalityList before = MunicipalityList::load(registerPath_);
    QCOMPARE(codesNamed(before, u"borgo nuovo"_qs), QStringList());
    QCOMPARE(before.updatedOn(), std::optional(QDate(2026, 8, 17)));
    // The other names of the sources: the everyday list, ISTAT's English name, and iso-codes'
    // German one (the system's, the sources having no copy).
    QCOMPARE(codesNamed(before, u"capitale"_qs), QStringList{u"H501"_qs});
    QCOMPARE(codesNamed(before, u"France"_qs), QStringList{u"Z110"_qs});
    // Checked only where the system's German file exists, since the sources carry no copy.
    if (QFile::exists(municipality::sources::kSystemIsoCodesGerman))
        QCOMPARE(codesNamed(before, u"Frankreich"_qs), QStringList{u"Z110"_qs});

    // --aggiorna without --fonti updates the existing register from the new archive alone.
    QCOMPARE(build({u"--aggiorna"_qs, dir_->filePath(u"nuovo.csv"_qs), u"--out"_qs, registerPath_}),
             0);
    // 2027-01-01 is the latest DATAULTIMOAGG in kNewArchive.
    QVERIFY2(out_.contains(u"aggiornato al 2027-01-01"_qs), qPrintable(out_));

    const MunicipalityList after = MunicipalityList::load(registerPath_);
    QCOMPARE(codesNamed(after, u"borgo nuovo"_qs), QStringList{u"M999"_qs});
    QVERIFY(after.findCode(u"M999"_qs)->active);
    QCOMPARE(codesNamed(after, u"Borgo Vecchio"_qs), QStringList{u"B001"_qs});
    QVERIFY(!after.findCode(u"B001"_qs)->active);
    using V = MunicipalityList::Validity;
    // B001 ends on 2026-12-31 and is valid on that day, so ends are inclusive. On the next day it
    // is not.
    QCOMPARE(after.validityOn(u"B001"_qs, QDate(2026, 12, 31)), V::Valid);
    QCOMPARE(after.validityOn(u"B001"_qs, QDate(2027, 1, 1)), V::NotValid);
    // M999 starts on 2027-01-01, so the day before gives NotValid.
    QCOMPARE(after.validityOn(u"M999"_qs, QDate(2026, 12, 31)), V::NotValid);
    // For Z110, a foreign state, a date as early as 1800 gives Unknown rather than NotValid.
    QCOMPARE(after.validityOn(u"Z110"_qs, QDate(1800, 1, 1)), V::Unknown);
    QCOMPARE(after.updatedOn(), std::optional(QDate(2027, 1, 1)));
    // The second-language name of the archive is a name of the register.
    QCOMPARE(codesNamed(after, u"bozen"_qs), QStringList{u"A952"_qs});
    // Nothing left beside it but the register.
    QCOMPARE(QDir(dir_->filePath(u"registro"_qs)).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"Comuni.mdb"_qs});
}

void TestRegisterUpdate::badUpdate_data() {
    QTest::addColumn<QByteArray>("archive"); // written to nuovo.csv; empty: no such file
    QTest::addColumn<QString>("target");     // relative to the temporary folder
    QTest::addColumn<QString>("says");
    const QString target = u"registro/Comuni.mdb"_qs;
    QTest::newRow("not the archive's format")
        << QByteArray("COMU_DESCR;COMU_PROV;COMU_COD\nROMA;RM;H501\n") << target
        << u"nuovo.csv:1: errore: non \u00E8 un archivio dei comuni ANPR: manca la colonna "
           u"DATAISTITUZIONE"_qs;
    QTest::newRow("bad code on line 3")
        << QByteArray(kHeader + record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "") +
                      record("1900-01-01", "9999-12-31", "B01", "BORGO", "TO", ""))
        << target << u"nuovo.csv:3: errore: CODCATASTALE non valido"_qs;
    // A date written day first is refused in its field.
    QTest::newRow("day first on line 2")
        << QByteArray(kHeader + record("01/01/1871", "9999-12-31", "H501", "ROMA", "RM", ""))
        << target << u"nuovo.csv:2: errore: DATAISTITUZIONE non valida"_qs;
    // The cut row has only 3 fields against the header's 18.
    QTest::newRow("row cut short on line 3")
        << QByteArray(kHeader + record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "") +
                      "1,\"1900-01-01\",\"9999-12-31\"\n")
        << target << u"nuovo.csv:3: errore: 3 campi invece di 18"_qs;
    // Only the prefix is checked, because the quote opened before 1871 never closes.
    QTest::newRow("unterminated quote on line 2")
        << QByteArray(kHeader + "1,\"1871-01-01,\"9999-12-31\"\n") << target
        << u"nuovo.csv:2: errore: "_qs;
    // A header with no records is an error for the whole file, so there is no line number.
    QTest::newRow("header alone") << kHeader << target
                                  << u"nuovo.csv: errore: nessun comune nel file"_qs;
    // An empty archive makes badUpdate delete nuovo.csv.
    QTest::newRow("no such file") << QByteArray() << target
                                  << u"nuovo.csv: errore: impossibile leggere il file"_qs;
    // The folder altrove does not exist.
    QTest::newRow("no such folder")
        << kNewArchive << u"altrove/Comuni.mdb"_qs << u"errore: la cartella non esiste"_qs;
    // badUpdate recognises this tag by its name and makes the register folder read-only.
    QTest::newRow("no write permission")
        << kNewArchive << target << u"errore: impossibile scrivere nella cartella"_qs;
    // --out names the register folder itself.
    QTest::newRow("--out names a folder")
        << kNewArchive << u"registro"_qs << u"errore: è una cartella"_qs;
    // An archive that would lose data: a download cut at a line end, implausible values.
    QFile shipped(QStringLiteral(QUENDRA_SHIPPED_ARCHIVE));
    // The archive shipped with the builder must be readable; the check runs while the data table
    // is built.
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray head;
    // Fifty-one lines are the header and the first 50 records. The expected message says none of
    // the register's three codes is among them, so all three are listed by code.
    for (int line = 0; line < 51; ++line)
        head += shipped.readLine();
    QTest::newRow("truncated archive (head -51)")
        << head << target
        << u"nuovo.csv: errore: l'archivio è incompleto: 3 codici del registro attuale mancano"
           u" (A952 BOLZANO, B001 BORGO VECCHIO, H501 ROMA)"_qs;
    // kNewArchive is const, so a copy is edited: the BOLZANO line is removed, leaving the other
    // codes.
    QTest::newRow("a code missing")
        << QByteArray(kNewArchive)
               .replace(record("1920-10-16", "9999-12-31", "A952", "BOLZANO", "BZ", "2016-06-17",
                               "BOZEN"),
                        "")
        << target << u"1 codici del registro attuale mancano (A952 BOLZANO)"_qs;
    QTest::newRow("update date in year 9999")
        << QByteArray(kNewArchive +
                      record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "9999-12-31"))
        << target << u"nuovo.csv:6: errore: DATAULTIMOAGG fuori dal periodo 1861-01-01 - "_qs;
    // 1700 falls before the start of that same period.
    QTest::newRow("founded before 1861")
        << QByteArray(kNewArchive + record("1700-01-01", "9999-12-31", "H501", "ROMA", "RM", ""))
        << target << u"nuovo.csv:6: errore: DATAISTITUZIONE fuori dal periodo"_qs;
    QTest::newRow("name in lower case")
        << QByteArray(kNewArchive + record("1871-01-01", "9999-12-31", "F205", "roma", "MI", ""))
        << target << u"nuovo.csv:6: errore: nome con lettere minuscole: «roma»"_qs;
    QTest::newRow("name with a province label")
        << QByteArray(kNewArchive +
                      record("1871-01-01", "9999-12-31", "F205", "ROMA (RM)", "MI", ""))
        << target << u"nuovo.csv:6: errore: nome con parentesi"_qs;
    // The name is 101 'A's, one more than the 100-character limit.
    QTest::newRow("name of 101 characters")
        << QByteArray(kNewArchive + record("1871-01-01", "9999-12-31", "F205",
                                           QByteArray(101, 'A').constData(), "MI", ""))
        << target << u"nuovo.csv:6: errore: nome di oltre 100 caratteri"_qs;
    // Endless: refused at a bound, under a memory limit that reading it whole would break.
    QTest::newRow("/dev/zero under a memory limit")
        << QByteArray("/dev/zero") << target << u"/dev/zero: errore: file di oltre 64 MB"_qs;
}

void TestRegisterUpdate::badUpdate() {
    QFETCH(QByteArray, archive);
    QFETCH(QString, target);
    QFETCH(QString, says);
    // Only the /dev/zero row holds exactly these bytes.
    const bool device = archive == "/dev/zero";
    const QString archivePath = device ? u"/dev/zero"_qs : dir_->filePath(u"nuovo.csv"_qs);
    if (!device) {
        // init left kNewArchive in nuovo.csv, so it is removed first; an empty archive then leaves
        // no file at all.
        QFile::remove(archivePath);
        if (!archive.isEmpty())
            QVERIFY(write(archivePath, archive));
    }
    const QString folder = dir_->filePath(u"registro"_qs);
    const bool readOnly = QTest::currentDataTag() == QByteArray("no write permission");
    if (readOnly) {
        // Permission bits do not stop root, so this refusal would not happen.
        if (geteuid() == 0)
            QSKIP("running as root: root writes whatever the permissions say");
        // Read and search for the owner only: the old register can still be read, but no file can
        // be created in the folder.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Taken after the permission change and compared after the run.
    const auto before = snapshot(folder);

    const QStringList arguments{u"--aggiorna"_qs, archivePath, u"--out"_qs, dir_->filePath(target)};
    int status;
    // ulimit -v counts kilobytes. With sh -c, the first argument after the script becomes $0, so
    // the builder's path is "$0" and its own arguments are "$@". exec replaces the shell, so the
    // limit and the exit status belong to the builder.
    if (device && !kSanitized) {
        // 1 GB of address space: the builder's own needs and the bound's, not an endless file.
        status = build(QStringList{u"-c"_qs, u"ulimit -v 1000000 && exec \"$0\" \"$@\""_qs,
                                   QStringLiteral(QUENDRA_REGISTER_BUILDER)} +
                           arguments,
                       u"/bin/sh"_qs);
    } else {
        status = build(arguments);
    }
    // Write permission comes back before any check, so a failed check cannot leave a folder that
    // cleanup cannot empty.
    if (readOnly)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    // 1 is the status for a refused update; badArguments expects 2 for bad arguments.
    QCOMPARE(status, 1);
    QVERIFY2(err_.contains(says), qPrintable(err_));
    // Each refusal must say the register was not modified, print nothing on standard output and
    // leave the folder identical.
    QVERIFY2(err_.contains(u"non \u00E8 stato modificato"_qs), qPrintable(err_));
    QCOMPARE(out_, QString());
    QVERIFY2(snapshot(folder) == before, "the register or its folder changed");
}

// An administrator who means it may make the register smaller, and is told what goes.
void TestRegisterUpdate::forceAcceptsASmallerRegister() {
    const QString archive = dir_->filePath(u"nuovo.csv"_qs);
    // An archive of ROMA alone: A952 and B001 from the current register are missing.
    QVERIFY(write(
        archive, kHeader + record("1871-01-01", "9999-12-31", "H501", "ROMA", "RM", "2016-06-17")));
    // --forza turns the missing-codes refusal into a warning on standard output, and the number of
    // current municipalities drops from 3 to 1.
    QCOMPARE(build({u"--fonti"_qs, sources_, u"--aggiorna"_qs, archive, u"--forza"_qs, u"--out"_qs,
                    registerPath_}),
             0);
    QVERIFY2(out_.startsWith(u"--forza: 2 codici del registro attuale mancano (A952 BOLZANO,"
                             u" B001 BORGO VECCHIO); comuni attuali: 1 invece di 3\n"_qs),
             qPrintable(out_));
    QCOMPARE(MunicipalityList::load(registerPath_).findCode(u"A952"_qs), nullptr);
}

// A value no reader of the sources refuses but the programs would (a right-to-left override in
// a state's name): refused before anything is written, naming the register and the record.
void TestRegisterUpdate::valueTheProgramsWouldRefuse() {
    QVERIFY(write(sources_ + u"/stati_esteri.csv"_qs,
                  "NOME;COD;ATTIVO;PRINCIPALE\nFRANCIA\xE2\x80\xAE;Z110;1;1\n"));
    const QString folder = dir_->filePath(u"registro"_qs);
    const auto before = snapshot(folder);
    // A full rebuild from the sources, refused with status 1.
    QCOMPARE(build({u"--fonti"_qs, sources_, u"--out"_qs, registerPath_}), 1);
    // The message begins with the register's path and the table; the row number that follows is
    // not checked.
    QVERIFY2(err_.startsWith(registerPath_ +
                             u": errore: un nome con caratteri di controllo nella tabella"
                             u" 'Comuni', riga "_qs),
             qPrintable(err_));
    // The message names the record by its code.
    QVERIFY2(err_.contains(u" (Z110)\n"_qs), qPrintable(err_));
    QVERIFY2(snapshot(folder) == before, "the register or its folder changed");
}

// The new register has the old one's owner, group and mode: readers of a group keep reading.
void TestRegisterUpdate::keepsOwnerGroupAndMode() {
    if (geteuid() != 0)
        QSKIP("not root: only root can give a file another owner or group");
    const QByteArray path = QFile::encodeName(registerPath_);
    // Root as owner and group 65534. Mode 0440 is read-only for owner and group, with nothing for
    // others.
    QCOMPARE(::chown(path.constData(), 0, 65534), 0); // root:nogroup
    QCOMPARE(::chmod(path.constData(), 0440), 0);
    QCOMPARE(build({u"--aggiorna"_qs, dir_->filePath(u"nuovo.csv"_qs), u"--out"_qs, registerPath_}),
             0);
    QCOMPARE(err_, QString());
    struct stat after {};
    QCOMPARE(::stat(path.constData(), &after), 0);
    QCOMPARE(after.st_uid, uid_t(0));
    QCOMPARE(after.st_gid, gid_t(65534));
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    QCOMPARE(after.st_mode & 07777, mode_t(0440));
    QCOMPARE(codesNamed(MunicipalityList::load(registerPath_), u"BORGO NUOVO"_qs),
             QStringList{u"M999"_qs});
}

// A register reached through a link: the file it points to is replaced, the link stays. A
// temporary file left by a killed update goes at the next one; a copy the administrator keeps
// beside the register stays.
void TestRegisterUpdate::followsALinkAndClearsStaleFiles() {
    const QString link = dir_->filePath(u"Comuni.mdb"_qs);
    // The link sits in the temporary folder, outside registro.
    QVERIFY(QFile::link(registerPath_, link));
    // This name has the pattern of the builder's temporary files, as if an update had been killed.
    QVERIFY(write(registerPath_ + u".nuovo-Ab12Cd"_qs, "a killed update"));
    const QString backup = registerPath_ + u".backup"_qs;
    // ".backup" does not match that pattern and must survive.
    QVERIFY(QFile::copy(registerPath_, backup));
    QCOMPARE(build({u"--aggiorna"_qs, dir_->filePath(u"nuovo.csv"_qs), u"--out"_qs, link}), 0);
    // The link must still be a link, not replaced by a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(codesNamed(MunicipalityList::load(registerPath_), u"BORGO NUOVO"_qs),
             QStringList{u"M999"_qs});
    // The stale temporary is gone, while the register and the backup remain.
    QCOMPARE(QDir(dir_->filePath(u"registro"_qs)).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"Comuni.mdb"_qs, u"Comuni.mdb.backup"_qs}));
    // The backup keeps the old contents: only the link's target was written.
    QCOMPARE(codesNamed(MunicipalityList::load(backup), u"BORGO NUOVO"_qs), QStringList());
}

// Installed, the builder finds its sources and the register beside itself.
void TestRegisterUpdate::registerBesideTheProgram() {
    const QString app = dir_->filePath(u"programma"_qs);
    QVERIFY(QDir().mkpath(app));
    const QString program = app + u"/quendra-register-builder"_qs;
    QVERIFY(QFile::copy(QStringLiteral(QUENDRA_REGISTER_BUILDER), program));
    // The copied builder and its sources now share one folder, as when installed.
    QVERIFY(QDir().rename(sources_, app + u"/fonti"_qs));
    // With no arguments, the sources and the register are both taken from the program's own
    // folder.
    QCOMPARE(build({}, program), 0); // from the shipped archive
    const QString installed = app + u"/Comuni.mdb"_qs;
    // Readable by group and others, so the check at the end can see whether that survives the
    // update.
    QVERIFY(QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = read(installed);
    QVERIFY(!before.isEmpty());

    const QString broken = dir_->filePath(u"rotto.csv"_qs);
    QVERIFY(write(broken, kHeader + "1,\"1871-01-01\",\"9999-12-31\",\"x\"\n"));
    QCOMPARE(build({u"--aggiorna"_qs, broken}, program), 1);
    // The error names the archive by the path it was given.
    QVERIFY2(err_.contains(broken + u":2: errore: "_qs), qPrintable(err_));
    QVERIFY(read(installed) == before);
    // Only the program and the register: the refused update left no temporary file, and fonti is a
    // folder, so it is not counted.
    QCOMPARE(QDir(app).entryList(QDir::Files | QDir::Hidden).size(), 2);

    QCOMPARE(build({u"--aggiorna"_qs, dir_->filePath(u"nuovo.csv"_qs)}, program), 0);
    QVERIFY(read(installed) != before);
    QCOMPARE(codesNamed(MunicipalityList::load(installed), u"BORGO NUOVO"_qs),
             QStringList{u"M999"_qs});
    // Everyone who could read the old register can read the new one.
    QVERIFY(QFile::permissions(installed).testFlag(QFileDevice::ReadOther));
}

TestRegisterUpdate::Shell TestRegisterUpdate::shell(const QString &script) {
    QProcess process;
    QProcessEnvironment environment = testing::onCasesDay();
    // The scripts refer to the programs and folders by these variables.
    environment.insert(u"BUILDER"_qs, QStringLiteral(QUENDRA_REGISTER_BUILDER));
    environment.insert(u"CF"_qs, QStringLiteral(QUENDRA_CF));
    environment.insert(u"DIR"_qs, dir_->path());
    environment.insert(u"SRC"_qs, sources_);
    environment.insert(u"NEW"_qs, dir_->filePath(u"nuovo.csv"_qs));
    process.setProcessEnvironment(environment);
    // The script is passed to the shell as one argument.
    process.start(u"/bin/sh"_qs, {u"-c"_qs, script});
    // On a timeout the shell is killed and waited for, and an empty Shell is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // Output stays in bytes, so names that are not UTF-8 reach the checks unchanged.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Names that are not UTF-8 (a folder copied from an old disk): every file the builder reads,
// writes, locks or renames is the one named, and its messages give the name's own bytes.
void TestRegisterUpdate::namesNotUtf8_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("says");    // in what the builder writes
    QTest::addColumn<QByteArray>("updated"); // the register, in $DIR, that the update made
    // printf '\351' writes byte E9 into the name. The register is copied in and updated there, and
    // the folder must then hold only it. "|| exit 9" marks a failed setup with a status no case
    // expects.
    QTest::newRow("--out in a folder named with byte E9")
        << u"d=\"$DIR/$(printf 'registro-\\351')\"; mkdir \"$d\" && cp \"$DIR/registro/Comuni.mdb\""
           u" \"$d/\" || exit 9; \"$BUILDER\" --aggiorna \"$NEW\" --out \"$d/Comuni.mdb\" &&"
           u" [ \"$(ls -A \"$d\")\" = Comuni.mdb ]"_qs
        << 0 << QByteArray("/registro-\xE9/Comuni.mdb: ") << QByteArray("registro-\xE9/Comuni.mdb");
    // The copied sources have their archive replaced by the new one, so a full build gives M999.
    QTest::newRow("--fonti named with byte E9")
        << u"f=\"$DIR/$(printf 'fonti-\\351')\"; cp -r \"$SRC\" \"$f\" &&"
           u" cp \"$NEW\" \"$f/ANPR_archivio_comuni.csv\" || exit 9;"
           u" \"$BUILDER\" --fonti \"$f\" --out \"$DIR/registro/Comuni.mdb\""_qs
        << 0 << QByteArray("/registro/Comuni.mdb: ") << QByteArray("registro/Comuni.mdb");
    // Only the archive's name carries the byte; the register is the usual one.
    QTest::newRow("--aggiorna named with byte E9")
        << u"a=\"$DIR/$(printf 'nuovo-\\351.csv')\"; cp \"$NEW\" \"$a\" || exit 9;"
           u" \"$BUILDER\" --aggiorna \"$a\" --out \"$DIR/registro/Comuni.mdb\""_qs
        << 0 << QByteArray("/registro/Comuni.mdb: ") << QByteArray("registro/Comuni.mdb");
    // Resolving the link, sweeping the stale temporary, the lock and the rename, all on bytes.
    QTest::newRow("a link named with byte E9, a stale temporary")
        << u"d=\"$DIR/$(printf 'registro-\\351')\"; l=\"$DIR/$(printf 'link-\\351')\";"
           u" mkdir \"$d\" && cp \"$DIR/registro/Comuni.mdb\" \"$d/\" &&"
           u" printf x > \"$d/Comuni.mdb.nuovo-Ab12Cd\" && ln -s \"$d/Comuni.mdb\" \"$l\" || exit "
           u"9;"
           u" \"$BUILDER\" --aggiorna \"$NEW\" --out \"$l\" && [ -L \"$l\" ] &&"
           u" [ \"$(ls -A \"$d\")\" = Comuni.mdb ]"_qs
        << 0 << QByteArray("/link-\xE9: ") << QByteArray("registro-\xE9/Comuni.mdb");
    // chown -h changes the owner of the link itself, not of the register it points to.
    QTest::newRow("a link of another user")
        << u"l=\"$DIR/$(printf 'link-\\351')\"; ln -s \"$DIR/registro/Comuni.mdb\" \"$l\" &&"
           u" chown -h nobody \"$l\" || exit 9; \"$BUILDER\" --aggiorna \"$NEW\" --out \"$l\""_qs
        << 1 << QByteArray("/link-\xE9: errore: è un collegamento simbolico di un altro utente")
        << QByteArray();
    // No file with this name is ever created.
    QTest::newRow("a missing archive named with byte E9")
        << u"\"$BUILDER\" --aggiorna \"$DIR/$(printf 'manca-\\351.csv')\""
           u" --out \"$DIR/registro/Comuni.mdb\""_qs
        << 1 << QByteArray("/manca-\xE9.csv: errore: impossibile leggere il file") << QByteArray();
    // The message names the missing folder, and the next line starts the notice about the
    // register.
    QTest::newRow("--out in a missing folder named with byte E9")
        << u"\"$BUILDER\" --aggiorna \"$NEW\" --out \"$DIR/$(printf 'altrove-\\351')/Comuni.mdb\""_qs
        << 1 << QByteArray("/altrove-\xE9: errore: la cartella non esiste\nIl registro ")
        << QByteArray();
    // The folder named in full, from a working folder named with the byte too.
    QTest::newRow("--out relative, in a missing folder")
        << u"w=\"$DIR/$(printf 'lavoro-\\351')\"; mkdir \"$w\" && cd \"$w\" || exit 9;"
           u" \"$BUILDER\" --aggiorna \"$NEW\" --out \"$(printf 'altrove-\\351')/Comuni.mdb\""_qs
        << 1 << QByteArray("/lavoro-\xE9/altrove-\xE9: errore: la cartella non esiste\n")
        << QByteArray();
}

void TestRegisterUpdate::namesNotUtf8() {
#ifndef Q_OS_LINUX
    QSKIP("file names are bytes on Linux only");
#endif
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QByteArray, says);
    QFETCH(QByteArray, updated);
    if (script.contains(u"chown") && geteuid() != 0)
        QSKIP("only root can give a link to another user");
    // Used when a case expects no update: the register at its usual path must keep these bytes.
    const QByteArray before = read(registerPath_);
    const Shell result = shell(script);
    QCOMPARE(result.status, status);
    // Successes print the path on standard output and failures on standard error, so both are
    // searched together.
    QVERIFY2((result.out + result.err).contains(says), (result.out + result.err).constData());
    if (updated.isEmpty()) {
        QVERIFY(read(registerPath_) == before);
        return;
    }
    // The path of the updated register is built from bytes, then turned into a QString by
    // decodeKeepingBytes before loading.
    const QString path = files::decodeKeepingBytes(dir_->path().toUtf8() + '/' + updated);
    QCOMPARE(codesNamed(MunicipalityList::load(path), u"BORGO NUOVO"_qs), QStringList{u"M999"_qs});
}

// Installed in a folder whose name is not UTF-8, the builder makes the register beside itself
// from the sources beside itself, and quendra-cf there reads it.
void TestRegisterUpdate::installedInAFolderNotUtf8() {
#ifndef Q_OS_LINUX
    QSKIP("file names are bytes on Linux only");
#endif
    // The first run builds the register from the sources beside the copied program, the second
    // updates it from NEW, and the third asks quendra-cf for a code for someone born in Borgo
    // Vecchio.
    const Shell result = shell(u"d=\"$DIR/$(printf 'programma-\\351')\"; mkdir \"$d\" && cp "
                               u"\"$BUILDER\" \"$CF\" \"$d/\" &&"
                               u" cp -r \"$SRC\" \"$d/fonti\" || exit 9;"
                               u" \"$d/quendra-register-builder\" && "
                               u"\"$d/quendra-register-builder\" --aggiorna \"$NEW\" &&"
                               u" \"$d/quendra-cf\" Lo Ida 1/3/1984 F \"Borgo Vecchio\""_qs);
    QVERIFY2(result.status == 0, result.err.constData());
    const QByteArray registerAt = dir_->path().toUtf8() + "/programma-\xE9/Comuni.mdb: ";
    const QList<QByteArray> lines = result.out.split('\n');
    // Three lines of output plus the empty piece after the final newline make four.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith(registerAt), lines[0].constData());
    QVERIFY2(lines[1].startsWith(registerAt) && lines[1].endsWith("aggiornato al 2027-01-01"),
             lines[1].constData());
    // The last four of these 15 characters, B001, are the code Borgo Vecchio had in March 1984;
    // the final character of the output is not compared.
    QCOMPARE(lines[2].left(15), QByteArray("LOXDIA84C41B001"));
}

void TestRegisterUpdate::badArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{u"--sorgenti"_qs, u"x"_qs};
    QTest::newRow("option without value") << QStringList{u"--aggiorna"_qs};
    QTest::newRow("bare file") << QStringList{u"nuovo.csv"_qs};
}

void TestRegisterUpdate::badArguments() {
    QFETCH(QStringList, arguments);
    const auto before = snapshot(dir_->filePath(u"registro"_qs));
    // Bad arguments give status 2 and the usage text, and leave the register folder as it was.
    QCOMPARE(build(arguments), 2);
    QVERIFY2(err_.startsWith(u"uso: quendra-register-builder"_qs), qPrintable(err_));
    QVERIFY(snapshot(dir_->filePath(u"registro"_qs)) == before);
}
