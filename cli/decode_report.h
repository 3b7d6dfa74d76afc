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
};

// Requires a valid analysis.
DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today);

// What the register says against a valid code: a place code it does not know, or one that was
// valid on none of the days the code's date can stand for (the century is not written).
QStringList registerProblems(const engine::CodeAnalysis &analysis,
                             const municipality::MunicipalityList &list, QDate today);

// The lines --decode prints.
QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded);

} // namespace cli
