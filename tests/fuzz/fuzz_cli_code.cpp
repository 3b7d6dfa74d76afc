// quendra-cf --check on any text, then the decoding of what it accepts.
// Property: --check without a register refuses exactly what the code reader finds invalid and
// calls no other fiscal code valid, and a code the reader accepts decodes without error: a birth
// date on or before today, a sex, a four-character place code.
#include "cli/decode_report.h"
#include "cli/run.h"
#include "fixture_register.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const municipality::MunicipalityList &smallRegister() {
    static const municipality::MunicipalityList list = testing::fixtureList();
    return list;
}

std::FILE *devNull() {
    static std::FILE *const file = std::fopen("/dev/null", "w");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Any day of the years the program runs in: two-digit years are read against it.
    const QDate today = QDate(2026, 1, 1).addDays(in.ConsumeIntegralInRange(0, 75 * 366));
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));

    const cli::Streams streams{nullptr, devNull(), devNull()};
    // "--" so that a text that begins with "-" is a code, not an option.
    // Without a register no fiscal code is valid: one wrong on its own is 1, the others
    // unverified; a numeric code has no place to verify.
    const int status = cli::run({u"--check"_qs, u"--"_qs, text}, QString(), today, streams);
    const engine::CodeAnalysis analysis = engine::analyseCode(text);
    const int expected = !analysis.valid()  ? cli::kExitInvalid
                         : analysis.numeric ? cli::kExitOk
                                            : cli::kExitFailure;
    if (status != expected || engine::checkReport(analysis).isEmpty())
        std::abort();
    if (!analysis.valid())
        return 0;
    if (analysis.numeric) {
        if (cli::numericReport(analysis).isEmpty())
            std::abort();
        return 0;
    }

    const cli::DecodedCode decoded = cli::decodeCode(analysis, smallRegister(), today);
    if (!decoded.birthDate.isValid() || decoded.birthDate > today ||
        (decoded.sex != u'M' && decoded.sex != u'F') || decoded.placeCode.size() != 4 ||
        cli::decodeReport(analysis, decoded).isEmpty())
        std::abort();
    return 0;
}
