#include "cli/sheet_batch.h"

#include "app/file_path.h"
#include "cli/run.h"
#include "lists/person_list.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace cli {
namespace {

void print(std::FILE *stream, const QString &text) {
    const QByteArray bytes = files::encodeKeepingBytes(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int runSheetBatch(const QString &in, const QString &out, const municipality::MunicipalityList &list,
                  QDate today, std::FILE *err) {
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
    if (QFileInfo(in).canonicalFilePath() == QFileInfo(out).canonicalFilePath() &&
        QFileInfo::exists(out))
        return fail(QCoreApplication::translate(
            "message", "--out non può essere il file letto: l'elenco resta com'è"));

    lists::PersonList people;
    QString error;
    if (!people.open(in, error))
        return fail(error);
    QStringList missing;
    for (const lists::Role role : lists::kRequiredRoles) {
        if (people.columns()[role] < 0)
            missing << lists::roleName(role);
    }
    if (!missing.isEmpty())
        return fail(QCoreApplication::translate("message", "colonne non trovate in '%1': %2")
                        .arg(in, missing.join(u", "_qs)));
    people.computeAll(list, today);

    QString lines;
    for (int row = people.firstPersonRow(); row < people.cells().rowCount(); ++row) {
        if (people.toCheck(row))
            lines += QCoreApplication::translate("message", "riga %1, ").arg(row + 1) +
                     people.outcome(row) + u'\n';
    }
    print(err, lines);
    if (!people.save(out, error))
        return fail(error);
    const lists::Counts counts = people.counts();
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
    return counts.different + counts.refused > 0 ? kExitInvalid : kExitOk;
}

} // namespace cli
