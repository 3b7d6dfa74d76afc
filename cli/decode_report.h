#pragma once

#include "engine/code_reader.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct DecodedCode : engine::CodeFields {
    const municipality::Municipality *place = nullptr; // null: not in the register
    // The place as it was named on the birth date (today's name for an unreadable date).
    std::optional<municipality::DatedName> placeName;
    // The agency's code for a place that was no municipality on the birth date: why.
    QString notice;
};

// Requires a valid analysis.
DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today);

// What the register says against a valid code: a place code it does not know, or one that was
// valid on none of the days the code's date can stand for (the century is not written) and is
// not the agency's code for such a day either.
QStringList registerProblems(const engine::CodeAnalysis &analysis,
                             const municipality::MunicipalityList &list, QDate today);

// For a code whose place was no municipality on any day its date can stand for, but whose code
// the agency gives people born there then: the notice saying so; empty otherwise.
QString registerNotice(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today);

// The lines --decode prints.
QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded);
// For a valid numeric code of 11 digits, which tells no person's data.
QString numericReport(const engine::CodeAnalysis &analysis);

} // namespace cli
