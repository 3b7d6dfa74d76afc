/*
 * Carries out one quendra-cf command. run() parses the arguments, rejects a wrong command line or
 * a closed standard output, then dispatches on the mode to help, version, single, batch, check or
 * decode. Each of the last four loads the municipality register only where it needs one. Each
 * writes answers to the output stream and problems to the error stream. Paths that printed to
 * output end through finish(), so a write that did not get through becomes status 2 rather than
 * success.
 */
#include "cli/run.h"

#include "app/app_info.h"
#include "app/file_path.h"
#include "app/language.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/decode_report.h"
#include "cli/person_code.h"
#include "cli/sheet_batch.h"
#include "cli/terminal.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace cli {
namespace {

// Writes the bytes as they are, with no newline added and no flush; finish() flushes and checks
// the output stream once, at the end.
void print(std::FILE *stream, const QString &text) {
    // A file name that is not UTF-8 is shown with its own bytes.
    const QByteArray bytes = files::encodeKeepingBytes(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// An empty optional means the register's error has already been printed, so callers only turn it
// into status 2.
std::optional<municipality::MunicipalityList> loadRegister(const QString &path,
                                                           const Streams &streams) {
    try {
        return municipality::MunicipalityList::load(path);
    } catch (const municipality::StoreError &e) {
        // The same words as the window's start-up message.
        print(streams.err, e.message() + u"\n"_qs);
        return std::nullopt;
    }
}

// reason: ": " and the system's words, when known.
int writeFailed(const Streams &streams, const QString &reason = {}) {
    print(streams.err,
          QCoreApplication::translate("message", "quendra-cf: impossibile scrivere il risultato") +
              reason + u"\n"_qs);
    return kExitFailure;
}

// stdio may hold back a write error until the buffer is flushed, so the given status stands only
// if the output really went out.
int finish(const Streams &streams, int status) {
    if (std::fflush(streams.out) != 0 || std::ferror(streams.out))
        return writeFailed(streams);
    return status;
}

// Needs at least five values in command.values, taken in Field order: surname, name, date, sex,
// place.
int single(const CommandLine &command, const QString &registerPath, QDate today,
           const Streams &streams) {
    const auto list = loadRegister(registerPath, streams);
    if (!list)
        return kExitFailure;
    const QStringList &v = command.values;
    // Dates are typed in the language quendra-cf speaks.
    const person::Entries entries{v[0], v[1], v[2],
                                  v[3], v[4], app::localeLanguage(app::currentLanguage())};
    const person::Outcome outcome = person::compute(entries, *list, today);
    // Any problem makes the run invalid, and nothing goes to output; each wrong field gets its own
    // line on standard error.
    if (!outcome.problems.empty()) {
        for (const QString &line : describe(outcome, entries))
            print(streams.err, line + u"\n"_qs);
        return kExitInvalid;
    }
    // Only the code goes to output, so notices printed on error after it leave both the output and
    // the exit status unchanged.
    print(streams.out, outcome.code + u"\n"_qs);
    // A very old birth date, the agency's code for a place that was no municipality that day:
    // notices, not errors.
    for (const QString &notice : outcome.notices())
        print(streams.err, notice + u"\n"_qs);
    return finish(streams, kExitOk);
}

// Takes one of two routes: a sheet, or any --out, goes to runSheetBatch; otherwise runBatch reads
// rows from the named file or from standard input and answers them on output.
int batch(const CommandLine &command, const QString &registerPath, QDate today,
          const Streams &streams) {
    const auto list = loadRegister(registerPath, streams);
    if (!list)
        return kExitFailure;

    // For example, values[0] "Elenco.XLSX" gives the suffix "xlsx" and the sheet route, while "-"
    // or no value at all means standard input and an empty suffix.
    const bool fromFile = !command.values.isEmpty() && command.values[0] != u"-";
    const QString suffix = fromFile ? QFileInfo(command.values[0]).suffix().toLower() : QString();
    const bool sheet = suffix == u"xlsx" || suffix == u"ods";
    if (sheet && command.outPath.isEmpty()) {
        print(streams.err, u"quendra-cf: "_qs +
                               QCoreApplication::translate(
                                   "message", "un foglio .xlsx o .ods si scrive con --out FILE") +
                               u"\n"_qs);
        return kExitFailure;
    }
    if (!command.sheet.isEmpty() && !sheet) {
        print(streams.err, u"quendra-cf: "_qs +
                               QCoreApplication::translate(
                                   "message", "--foglio vale solo per un foglio .xlsx o .ods") +
                               u"\n"_qs);
        return kExitFailure;
    }
    // With --out, even a CSV or text list takes the sheet route and is written to that file in its
    // own format, not to output.
    if (!command.outPath.isEmpty()) {
        if (!fromFile) {
            print(streams.err, u"quendra-cf: "_qs +
                                   QCoreApplication::translate(
                                       "message", "--out vuole il file dell'elenco dopo --batch") +
                                   u"\n"_qs);
            return kExitFailure;
        }
        return runSheetBatch(command.values[0], command.outPath, command.sheet, *list, today,
                             streams.err);
    }

    std::FILE *in = streams.in;
    std::FILE *opened = nullptr;
    BatchOptions options;
    if (fromFile) {
        const QString &path = command.values[0];
        const files::Status status = files::status(path);
        // Checked before opening, so a directory gets a message of its own rather than whatever
        // the open reports.
        if (status.kind == files::Kind::Directory) {
            print(streams.err,
                  QCoreApplication::translate(
                      "message", "quendra-cf: impossibile aprire il file '%1': è una cartella")
                          .arg(path) +
                      u"\n"_qs);
            return kExitFailure;
        }
        opened = files::openForReading(path);
        if (!opened) {
            print(streams.err, QCoreApplication::translate(
                                   "message", "quendra-cf: impossibile aprire il file '%1': %2")
                                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))) +
                                   u"\n"_qs);
            return kExitFailure;
        }
        in = opened;
        // Only a regular file has its size passed on as inputSize; a pipe or a device leaves it
        // unset.
        if (status.kind == files::Kind::File)
            options.inputSize = status.size;
    } else {
        // A standard input that was closed at start is held by the null device and would read as
        // an empty list, so it is refused instead.
        if (streams.inClosed) {
            print(streams.err,
                  QCoreApplication::translate("message", "quendra-cf: input chiuso") + u"\n"_qs);
            return kExitFailure;
        }
        setBinaryMode(in);
    }
    setBinaryMode(streams.out);
    // A pipe or a terminal may be a program waiting for each answer.
    options.answerEachRow = !isRegularFile(in);
    // Progress only where it cannot mix with the rows.
    options.progress = isTerminal(streams.err) && !sameFile(streams.err, streams.out);

    const BatchResult result = runBatch(in, streams.out, streams.err, *list, today, options);
    // Only a file opened here is closed; a standard input stream stays open.
    if (opened)
        std::fclose(opened);
    // Adds the system's words only when runBatch recorded an error number, for example a failed
    // write to a pipe whose reader has gone.
    const auto reason = [&] {
        return result.errorNumber
                   ? u": "_qs + QString::fromLocal8Bit(std::strerror(result.errorNumber))
                   : QString();
    };
    // The order of these checks matters: unreadable input, then a write error, then a read error
    // each give status 2, and only with none of them can failed rows give 1.
    if (!result.unreadable.isEmpty()) {
        print(streams.err, u"quendra-cf: "_qs + result.unreadable + u"\n"_qs);
        return kExitFailure;
    }
    if (result.writeError)
        return writeFailed(streams, reason());
    if (result.readError) {
        print(streams.err, QCoreApplication::translate(
                               "message", "quendra-cf: errore di lettura dei dati in ingresso") +
                               reason() + u"\n"_qs);
        return kExitFailure;
    }
    return result.failed > 0 ? kExitInvalid : kExitOk;
}

// Analyses every code first, so the register is loaded at most once, and only if some code needs
// its place looked up.
int check(const CommandLine &command, const QString &registerPath, QDate today,
          const Streams &streams) {
    std::vector<engine::CodeAnalysis> analyses;
    for (const QString &code : command.values)
        analyses.push_back(engine::analyseCode(code));
    // Only a fiscal code valid on its own has a place to look up; without a readable register it
    // is never called valid.
    const bool placesToCheck = std::any_of(analyses.begin(), analyses.end(),
                                           [](const auto &a) { return a.valid() && !a.numeric; });
    const auto list = placesToCheck ? loadRegister(registerPath, streams) : std::nullopt;
    if (placesToCheck && !list)
        print(streams.err,
              QCoreApplication::translate(
                  "message", "quendra-cf: luogo di nascita non controllato nel registro") +
                  u"\n"_qs);
    // Together these pick the status. For example, one invalid code next to an unchecked one gives
    // 1, unchecked codes alone give 2, and all codes checked and valid give 0.
    bool allValid = true;
    bool unchecked = false;
    for (engine::CodeAnalysis &analysis : analyses) {
        const bool hasPlace = analysis.valid() && !analysis.numeric;
        QString notice;
        // The register's problems are assigned only when the register was read, and they can turn
        // a code valid on its own into an invalid one.
        if (hasPlace && list) {
            analysis.problems = registerProblems(analysis, *list, today);
            notice = registerNotice(analysis, *list, today);
        }
        allValid = allValid && analysis.valid();
        // Without the register, such a code is printed as unchecked, and status 2 follows unless
        // another code is invalid.
        if (hasPlace && !list) {
            unchecked = true;
            print(streams.out, uncheckedReport(analysis));
        } else {
            print(streams.out, engine::checkReport(analysis));
        }
        // Valid as the agency gives it, with why the place was no municipality that day.
        if (analysis.valid() && !notice.isEmpty())
            print(streams.out, notice + u"\n"_qs);
    }
    // A code wrong on its own is a sure answer; the others could not be verified.
    return finish(streams, !allValid ? kExitInvalid : unchecked ? kExitFailure : kExitOk);
}

// A numeric code is reported without the register. A code with a place needs the register both to
// name the place and to check it.
int decode(const CommandLine &command, const QString &registerPath, QDate today,
           const Streams &streams) {
    engine::CodeAnalysis analysis = engine::analyseCode(command.values[0]);
    if (!analysis.valid()) {
        print(streams.err, engine::checkReport(analysis));
        return kExitInvalid;
    }
    if (analysis.numeric) {
        print(streams.out, numericReport(analysis));
        return finish(streams, kExitOk);
    }
    const auto list = loadRegister(registerPath, streams);
    if (!list) {
        print(streams.err,
              QCoreApplication::translate(
                  "message", "quendra-cf: luogo di nascita non controllato nel registro") +
                  u"\n"_qs);
        return kExitFailure;
    }
    // The decoding is printed before the register's problems are checked. A code whose place is
    // wrong therefore still shows its decoding on output, with the reasons on error and status 1.
    print(streams.out, decodeReport(analysis, decodeCode(analysis, *list, today)));
    // What --check calls invalid is no valid code here either.
    analysis.problems = registerProblems(analysis, *list, today);
    if (!analysis.valid()) {
        print(streams.err, engine::checkReport(analysis));
        return finish(streams, kExitInvalid);
    }
    return finish(streams, kExitOk);
}

} // namespace

int run(const QStringList &arguments, const QString &defaultRegister, QDate today,
        const Streams &streams) {
    CommandLine command = parseCommandLine(arguments);
    // The first parse is needed to learn --lingua. The second runs only when the language actually
    // changes, and it only redoes the parse so that its messages are translated.
    if (command.language && *command.language != app::currentLanguage()) {
        app::useLanguage(*command.language);
        command = parseCommandLine(arguments); // its messages now in that language
    }
    if (!command.error.isEmpty()) {
        print(streams.err, u"quendra-cf: "_qs + command.error + u"\n"_qs +
                               QCoreApplication::translate(
                                   "message", "Per l'elenco delle forme: quendra-cf --help") +
                               u"\n"_qs);
        return kExitFailure;
    }
    // Checked after the command-line error, so a wrong command is still reported as such; help and
    // version are refused too.
    if (streams.outClosed) {
        // Whatever the command, its answer would be lost.
        print(streams.err,
              QCoreApplication::translate("message", "quendra-cf: output chiuso") + u"\n"_qs);
        return kExitFailure;
    }
    const QString registerPath =
        command.registerPath.isEmpty() ? defaultRegister : command.registerPath;
    switch (command.mode) {
    case CommandLine::Mode::Help:
        print(streams.out, helpText() + u"\n"_qs + sheetHelpText());
        return finish(streams, kExitOk);
    case CommandLine::Mode::Version:
        print(streams.out, u"quendra-cf "_qs + app::versionText() + u"\n"_qs);
        return finish(streams, kExitOk);
    case CommandLine::Mode::Single:
        return single(command, registerPath, today, streams);
    case CommandLine::Mode::Batch:
        return batch(command, registerPath, today, streams);
    case CommandLine::Mode::Check:
        return check(command, registerPath, today, streams);
    case CommandLine::Mode::Decode:
        return decode(command, registerPath, today, streams);
    }
    // Reached only if mode holds a value outside the cases above.
    return kExitFailure;
}

} // namespace cli
