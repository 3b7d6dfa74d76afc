// engine::readDate on any text.
// Property: a text it accepts is a date not after today that, written back as dd/MM/yyyy,
// reads again as the same date.
#include "engine/date_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // First byte odd: the rest is raw UTF-16 (lone surrogates and all); else UTF-8 as typed.
    if (size == 0)
        return 0;
    const bool rawUtf16 = data[0] & 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    QString typed;
    if (rawUtf16) {
        typed.resize(length / 2);
        std::memcpy(typed.data(), bytes, static_cast<std::size_t>(typed.size()) * 2);
    } else {
        typed = QString::fromUtf8(bytes, length);
    }

    const QDate today(2026, 12, 12);
    const std::optional<QDate> date = engine::readDate(typed, today);
    if (!date)
        return 0;
    if (!date->isValid() || *date > today)
        std::abort();
    const QString written = date->toString(u"dd/MM/yyyy");
    const std::optional<QDate> again = engine::readDate(written, today);
    if (!again || *again != *date)
        std::abort();
    return 0;
}
