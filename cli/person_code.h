#pragma once

#include "person/person_rules.h"

#include <QString>

#include <array>
#include <vector>

namespace cli {

// The five values of one person, in the order of the command line and of a batch row.
using Field = person::Field;
constexpr int kFieldCount = 5;

// The texts describe() puts together, translated when made: a batch describes many rows with
// one of them.
class ProblemTexts {
public:
    ProblemTexts();
    QString line(const person::Problem &problem, const person::EntryTexts &entries) const;

    // What a line is made of: "campo %1: %2", the field's name, and the entry it quotes (empty:
    // none, as for a name, whose text says nothing more than the message).
    const QString &format() const { return format_; }
    const QString &label(Field field) const { return labels_[std::size_t(field)]; }
    static QStringView quoted(const person::Problem &problem, const person::EntryTexts &entries);

private:
    QString format_;
    std::array<QString, kFieldCount> labels_;
};

// The person rules' outcome as quendra-cf reports it: one line for standard error per wrong
// field, e.g. "campo luogo: Comune non in elenco (\"Xyz\")", quoting the offending value where it
// says something, control characters made harmless for a terminal.
std::vector<QString> describe(const person::Outcome &outcome, const person::EntryTexts &entries,
                              const ProblemTexts &texts = ProblemTexts());

} // namespace cli
