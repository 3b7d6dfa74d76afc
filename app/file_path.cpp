/*
 * Converts between QString and the system's name bytes without losing bytes that are not UTF-8.
 * Bytes that cannot be decoded become lone surrogates U+DC80–U+DCFF and go back out as the same
 * byte. Also names the register beside the program.
 */
#include "app/file_path.h"

#include <QDir>

namespace files {

QByteArray encodeKeepingBytes(const QString &text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        // A lone low surrogate in the kept range stands for one byte: U+DCE9 gives back 0xE9.
        if (u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate())) {
            bytes += char(u - 0xDC00);
            continue;
        }
        // A surrogate pair is encoded as one character, so it yields a single four-byte UTF-8
        // sequence.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() ? 2 : 1;
        bytes += QStringView(text).mid(i, length).toUtf8();
        i += length - 1;
    }
    return bytes;
}

QString decodeKeepingBytes(const QByteArray &bytes) {
    QString text;
    text.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char c = p[i];
        qsizetype length = 0;
        char32_t value = 0;
        char32_t min = 0;
        if (c < 0x80) {
            length = 1, value = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, value = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, value = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, value = c & 0x07, min = 0x10000;
        }
        bool valid = length > 0 && i + length <= size;
        for (qsizetype k = 1; valid && k < length; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            value = value << 6 | (p[i + k] & 0x3F);
        }
        // Overlong forms (C0 80), values past U+10FFFF and encoded surrogates are rejected like
        // broken sequences.
        valid = valid && value >= min && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        if (!valid) {
            // Only the lead byte is kept and consumed, and each following byte is then read on its
            // own: E9 41 gives U+DCE9, then A.
            text += QChar(char16_t(0xDC00 + c));
            ++i;
            continue;
        }
        text += QString::fromUcs4(&value, 1);
        i += length;
    }
    return text;
}

QString registerBesideProgram() {
    return QDir::toNativeSeparators(programFolder() + u'/' + kRegisterFile);
}

} // namespace files
