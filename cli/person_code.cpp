/*
 * Turns the person rules' problems into one readable line each. ProblemTexts translates the line
 * format and the five field labels once, when it is built. line() fills the format with the
 * field's label and the problem's message, then adds the entry the field was typed as when
 * quoted() finds one. describe() calls line() for each of an outcome's problems in order.
 */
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
    // labels must keep the order of Field's values, because labels_ is read by casting a field to
    // its index.
    for (int i = 0; i < kFieldCount; ++i)
        labels_[std::size_t(i)] = QCoreApplication::translate("message", labels[i]);
}

QStringView ProblemTexts::quoted(const person::Problem &problem,
                                 const person::EntryTexts &entries) {
    // A surname or a name gets nothing quoted: the empty view after the switch makes line() add
    // nothing to the message.
    switch (problem.field) {
    case Field::Data:
        return entries.data;
    case Field::Sesso:
        return entries.sesso;
    case Field::Luogo:
        return entries.luogo;
    case Field::Cognome:
    case Field::Nome:
        break;
    }
    return {};
}

QString ProblemTexts::line(const person::Problem &problem,
                           const person::EntryTexts &entries) const {
    QString line = format_.arg(labels_[std::size_t(problem.field)], problem.message);
    if (const QStringView value = quoted(problem, entries); !value.isEmpty())
        line += u" (\""_qs + engine::printable(value) + u"\")"_qs;
    return line;
}

std::vector<QString> describe(const person::Outcome &outcome, const person::EntryTexts &entries,
                              const ProblemTexts &texts) {
    std::vector<QString> lines;
    for (const person::Problem &problem : outcome.problems)
        lines.push_back(texts.line(problem, entries));
    return lines;
}

} // namespace cli
