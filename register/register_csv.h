#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace municipality {

// One row of the register's CSV source: COMU_DESCR;COMU_PROV;COMU_COD;COMU_ATTIVO
struct CsvRow {
    std::string descr;
    std::string prov;
    std::string cod;
    int attivo = 0;
};

constexpr std::string_view kCsvHeader = "COMU_DESCR;COMU_PROV;COMU_COD;COMU_ATTIVO";

// Parses one line (without its line end). On a malformed line returns nothing and says why in
// `why` (Italian, for the build log).
std::optional<CsvRow> parseCsvRow(std::string_view line, std::string &why);

} // namespace municipality
