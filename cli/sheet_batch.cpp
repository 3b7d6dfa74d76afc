/*
 * Runs a list file through lists::PersonList: it opens the chosen sheet, checks its columns,
 * computes or verifies every row against the register, and saves the result to out. The checks run
 * in order and stop at the first failure, before anything is written: known and matching formats,
 * out not being the input itself, the sheet found, the required columns present, and no unnamed
 * column of codes. The rows to check and a summary then go to err.
 */
#include "cli/sheet_batch.h"

#include "app/file_path.h"
#include "cli/run.h"
#include "lists/person_list.h"
#include "lists/sheet_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace cli {
namespace {

// Flushes after every write, so row lines and the summary appear as they are produced, even when
// err is buffered.
void print(std::FILE *stream, const QString &text) {
    const QByteArray bytes = files::encodeKeepingBytes(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The index of the sheet a number (1 the first) or a name picks; -1 for none. A number past the
// last sheet may still be a sheet's name ("2026").
qsizetype sheetIndex(const QStringList &names, const QString &choice) {
    bool number = false;
    const int n = choice.toInt(&number);
    // For example, with names {"2025", "2026"}, the choice "2" gives 1 here, while "2026" is out
    // of range and is found by name below, also giving 1.
    if (number && n >= 1 && n <= names.size())
        return n - 1;
    const qsizetype exact = names.indexOf(choice);
    if (exact >= 0)
        return exact;
    // An exact name wins over a case-insensitive match; among the latter, the first sheet in order
    // is taken.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(choice, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

int runSheetBatch(const QString &in, const QString &out, const QString &sheet,
                  const municipality::MunicipalityList &list, QDate today, std::FILE *err) {
    const auto fail = [&](const QString &message) {
        print(err, u"quendra-cf: "_qs + message + u"\n"_qs);
        return kExitFailure;
    };
    lists::Format inFormat, outFormat;
    if (!lists::PersonList::formatOf(in, inFormat))
        return fail(QCoreApplication::translate(
            "lists", "Formato non riconosciuto: si aprono file .csv, .txt, .xlsx e .ods."));
    if (!lists::PersonList::formatOf(out, outFormat) || outFormat != inFormat)
        return fail(QCoreApplication::translate("message",
                                                "--out vuole un file dello stesso formato di '%1'")
                        .arg(in));
    // A file that does not exist has an empty canonical path, so exists(out) is needed to keep two
    // missing files from counting as the same one.
    if (QFileInfo(in).canonicalFilePath() == QFileInfo(out).canonicalFilePath() &&
        QFileInfo::exists(out))
        return fail(QCoreApplication::translate(
            "message", "--out non può essere il file letto: l'elenco resta com'è"));

    QString error;
    // 0, the first sheet, when no sheet is given.
    qsizetype sheetNumber = 0;
    if (!sheet.isEmpty()) {
        QStringList names;
        if (!lists::PersonList::sheetNamesOf(in, names, error))
            return fail(error);
        sheetNumber = sheetIndex(names, sheet);
        if (sheetNumber < 0) {
            QStringList quoted;
            for (const QString &name : names)
                quoted << u'\'' + name + u'\'';
            return fail(
                QCoreApplication::translate("message", "foglio '%1' non trovato in '%2'; fogli: %3")
                    .arg(sheet, in, quoted.join(u", "_qs)));
        }
    }
    lists::PersonList people;
    if (!people.open(in, error, nullptr, int(sheetNumber)))
        return fail(error);
    QStringList missing;
    // Every missing required column is collected, so all of them are named in one message.
    for (const lists::Role role : lists::kRequiredRoles) {
        if (people.columns()[role] < 0)
            missing << lists::roleName(role);
    }
    if (!missing.isEmpty())
        return fail(QCoreApplication::translate("message", "colonne non trovate in '%1': %2")
                        .arg(in, missing.join(u", "_qs)));
    if (people.unmappedCodeColumn() >= 0) {
        // Computing now would write "calcolato" beside codes nobody compared.
        const int column = people.unmappedCodeColumn();
        const QString title = people.headerText(column).trimmed();
        return fail(QCoreApplication::translate(
                        "message",
                        "la colonna %1%2 di '%3' contiene codici fiscali, ma nessuna colonna è "
                        "intitolata come codice fiscale: intitolarla \"Codice fiscale\"")
                        .arg(lists::columnLetters(column),
                             title.isEmpty() ? QString() : u" (\""_qs + title + u"\")"_qs, in));
    }
    // On failure the list is reset before returning, which drops whatever was opened and computed.
    if (!people.computeAll(list, today, nullptr, &error)) {
        people = lists::PersonList();
        return fail(error);
    }

    QString lines;
    for (int row = people.firstPersonRow(); row < people.cells().rowCount(); ++row) {
        // A row is reported when it needs checking or repeats an earlier person (sameAs > 0); row
        // numbers are shown from one, so index 4 prints "riga 5".
        if (people.toCheck(row) || people.verdict(row).sameAs > 0)
            lines += QCoreApplication::translate("message", "riga %1, ").arg(row + 1) +
                     people.outcome(row) + u'\n';
        // Lines collect and are written in pieces of a little over 32768 characters, so a long
        // list is reported in few writes without being held whole.
        if (lines.size() > 32768) { // a list of many rows to tell is told as it goes
            print(err, lines);
            lines.clear();
        }
    }
    print(err, lines);
    // The rows are reported before the save, so a failed save still exits with 2 after they have
    // been shown.
    if (!people.save(out, error))
        return fail(error);
    const lists::Counts counts = people.counts();
    // Correct rows and omocode rows are shown together as one count of correct rows.
    print(err,
          QCoreApplication::translate(
              "message", "quendra-cf: %1 righe: %2 calcolate, %3 corrette, %4 da controllare\n")
              .arg(counts.rows)
              .arg(counts.computed)
              .arg(counts.correct + counts.omocode)
              .arg(counts.toCheck()));
    // As the CSV batch: notices counted apart, and a code with a notice is no failure.
    if (counts.notices > 0)
        print(err, QCoreApplication::translate("message", "%1 righe su %2 elaborate con un avviso")
                           .arg(QString::number(counts.notices), QString::number(counts.rows)) +
                       u'\n');
    if (counts.duplicates > 0)
        print(err, QCoreApplication::translate(
                       "message", "%1 righe della stessa persona di una riga precedente\n")
                       .arg(counts.duplicates));
    if (counts.skipped > 0)
        print(err, QCoreApplication::translate(
                       "message", "%1 righe saltate: né cognome, né nome, né data di nascita\n")
                       .arg(counts.skipped));
    // Only rows whose code differs, or that were refused, make the status 1; notices, duplicates
    // and skipped rows do not.
    return counts.different + counts.refused > 0 ? kExitInvalid : kExitOk;
}

} // namespace cli
