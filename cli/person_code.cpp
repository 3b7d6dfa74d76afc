#include "cli/person_code.h"

#include "engine/code_reader.h"

#include <QCoreApplication>

namespace cli {

ProblemTexts::ProblemTexts() : format_(QCoreApplication::translate("message", "campo %1: %2")) {
    // The field as a message names it: its column name, in the program's language.
    static const char *const labels[kFieldCount] = {
        QT_TRANSLATE_NOOP("message", "cognome"), QT_TRANSLATE_NOOP("message", "nome"),
        QT_TRANSLATE_NOOP("message", "data"), QT_TRANSLATE_NOOP("message", "sesso"),
        QT_TRANSLATE_NOOP("message", "luogo")};
    for (int i = 0; i < kFieldCount; ++i)
        labels_[std::size_t(i)] = QCoreApplication::translate("message", labels[i]);
}

QString ProblemTexts::line(const person::Problem &problem, const person::Entries &entries) const {
    // A name's own text says nothing more than the message (and may be long).
    QString value;
    if (problem.field == Field::Data)
        value = entries.data;
    else if (problem.field == Field::Sesso)
        value = entries.sesso;
    else if (problem.field == Field::Luogo)
        value = entries.luogo;
    QString line = format_.arg(labels_[std::size_t(problem.field)], problem.message);
    if (!value.isEmpty())
        line += u" (\""_qs + engine::printable(value) + u"\")"_qs;
    return line;
}

std::vector<QString> describe(const person::Outcome &outcome, const person::Entries &entries,
                              const ProblemTexts &texts) {
    std::vector<QString> lines;
    for (const person::Problem &problem : outcome.problems)
        lines.push_back(texts.line(problem, entries));
    return lines;
}

} // namespace cli
