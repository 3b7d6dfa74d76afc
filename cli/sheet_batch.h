#pragma once

#include "register/municipality_list.h"

#include <QDate>
#include <QString>

#include <cstdio>

namespace cli {

// The batch of a list in a sheet (.xlsx, .ods) or a CSV written to a file: every row computed or
// its code verified as in the list window, the file written to out in its own format with
// "Codice fiscale" and "Esito" added. Each row to check gets a line on err, then a summary.
// sheet picks the workbook's sheet by number (1 the first) or name; empty: the first.
// Returns the exit status: 0 all rows right, 1 rows to check, 2 nothing written.
int runSheetBatch(const QString &in, const QString &out, const QString &sheet,
                  const municipality::MunicipalityList &list, QDate today, std::FILE *err);

} // namespace cli
