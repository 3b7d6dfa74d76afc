#include "cli/person_code.h"

#include "engine/code_reader.h"

#include <QCoreApplication>

namespace cli {

namespace {

// The field as a message names it: its column name, in the program's language.
QString fieldLabel(Field field) {
    static const char *const labels[kFieldCount] = {
        QT_TRANSLATE_NOOP("message", "cognome"), QT_TRANSLATE_NOOP("message", "nome"),
        QT_TRANSLATE_NOOP("message", "data"), QT_TRANSLATE_NOOP("message", "sesso"),
        QT_TRANSLATE_NOOP("message", "luogo")};
    return QCoreApplication::translate("message", labels[static_cast<int>(field)]);
}

} // namespace

std::vector<QString> describe(const person::Outcome &outcome, const person::Entries &entries) {
    std::vector<QString> lines;
    for (const person::Problem &problem : outcome.problems) {
        // A name's own text says nothing more than the message (and may be long).
        QString value;
        if (problem.field == Field::Data)
            value = entries.data;
        else if (problem.field == Field::Sesso)
            value = entries.sesso;
        else if (problem.field == Field::Luogo)
            value = entries.luogo;
        QString line = QCoreApplication::translate("message", "campo %1: %2")
                           .arg(fieldLabel(problem.field), problem.message);
        if (!value.isEmpty())
            line += u" (\""_qs + engine::printable(value) + u"\")"_qs;
        lines.push_back(line);
    }
    return lines;
}

} // namespace cli
