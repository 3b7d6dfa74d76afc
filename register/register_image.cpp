#include "register/register_image.h"

#include <QtEndian>

#include <sqlite3.h>

#include <cstring>

namespace municipality::image {

std::optional<std::uint32_t> changeCounter(sqlite3 *db) {
    // Read through SQLite's own handle on the file: the very file the tables are read from,
    // even if another has since taken its name.
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    unsigned char header[100] = {};
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
        return std::nullopt;
    static const char magic[] = "SQLite format 3";
    if (std::memcmp(header, magic, sizeof magic) != 0)
        return std::nullopt;
    // Bytes 18 and 19: 1 in rollback mode, 2 in write-ahead mode. Bytes 92-95: the counter's
    // value when SQLite last wrote the header itself; another means a writer that did not
    // keep the counter.
    const std::uint32_t counter = qFromBigEndian<std::uint32_t>(header + 24);
    if (header[18] != 1 || header[19] != 1 || qFromBigEndian<std::uint32_t>(header + 92) != counter)
        return std::nullopt;
    return counter;
}

std::uint64_t checksum(QByteArrayView bytes) {
    // Eight bytes at a time, each mixed in by a multiplication and a rotation: any changed
    // byte changes the sum, at a fraction of a cryptographic hash's cost on every start.
    constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ull, k2 = 0xc2b2ae3d27d4eb4full;
    std::uint64_t sum = k2 ^ std::uint64_t(bytes.size());
    const auto mix = [&sum](std::uint64_t word) {
        word *= k1;
        word = (word << 31) | (word >> 33);
        sum ^= word * k2;
        sum = ((sum << 27) | (sum >> 37)) * k1 + 0x52dce729;
    };
    const char *data = bytes.data();
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
        mix(qFromLittleEndian<std::uint64_t>(data + i));
    std::uint64_t tail = 0;
    for (qsizetype j = bytes.size() - 1; j >= i; --j)
        tail = (tail << 8) | static_cast<unsigned char>(data[j]);
    mix(tail);
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdull;
    sum ^= sum >> 33;
    return sum;
}

} // namespace municipality::image
