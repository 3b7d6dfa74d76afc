#pragma once

#include "engine/code_reader.h"
#include "register/municipality_list.h"

#include <QDate>
#include <QString>

namespace cli {

struct DecodedCode : engine::CodeFields {
    const municipality::Municipality *place = nullptr; // null: not in the register
};

// Requires a valid analysis.
DecodedCode decodeCode(const engine::CodeAnalysis &analysis,
                       const municipality::MunicipalityList &list, QDate today);

// The lines --decode prints.
QString decodeReport(const engine::CodeAnalysis &analysis, const DecodedCode &decoded);

} // namespace cli
