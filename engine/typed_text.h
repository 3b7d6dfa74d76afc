#pragma once

#include <QStringView>

namespace engine {

// QStringView::trimmed, at once for the usual typed text, which begins and ends with a printable
// ASCII character: a batch trims every field of every row.
inline QStringView trimmedText(QStringView text) {
    if (!text.isEmpty()) {
        const char16_t first = text.front().unicode(), last = text.back().unicode();
        if (first > u' ' && first < 0x7F && last > u' ' && last < 0x7F)
            return text;
    }
    return text.trimmed();
}

} // namespace engine
