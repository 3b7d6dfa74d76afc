// CalcoloCodFis on any text in every argument and any date, valid or not.
// Property: the code has 12 + length(Provincia) characters, begins with six letters A-Z and
// ends in a check letter A-Z.
#include "engine/fiscal_code.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool isUpperLatin(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// Mostly UTF-8 as typed; sometimes raw UTF-16, so that lone surrogates reach the engine too.
QString text(FuzzedDataProvider &in, bool rawUtf16) {
    const std::string bytes = in.ConsumeRandomLengthString(256);
    if (!rawUtf16)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString s(static_cast<qsizetype>(bytes.size() / 2), Qt::Uninitialized);
    std::memcpy(s.data(), bytes.data(), static_cast<std::size_t>(s.size()) * 2);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool rawUtf16 = in.ConsumeBool();
    // Any Julian day: most are outside QDate's range and give an invalid date.
    const QDate date = in.ConsumeBool()
                           ? QDate::fromJulianDay(in.ConsumeIntegral<qint64>())
                           : QDate::fromJulianDay(in.ConsumeIntegralInRange<qint64>(
                                 QDate(1, 1, 1).toJulianDay(), QDate(9999, 12, 31).toJulianDay()));
    const QString cognome = text(in, rawUtf16);
    const QString nome = text(in, rawUtf16);
    const QString sesso = text(in, rawUtf16);
    const QString provincia = text(in, rawUtf16);

    const QString code = CalcoloCodFis(cognome, nome, date, sesso, provincia);

    bool ok = code.size() == 12 + provincia.size() && isUpperLatin(code.back());
    for (qsizetype i = 0; ok && i < 6; ++i)
        ok = isUpperLatin(code[i]);
    if (!ok)
        std::abort();
    return 0;
}
