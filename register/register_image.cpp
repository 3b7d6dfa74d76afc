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
    // Four lanes of eight bytes, each word mixed in by a multiplication and a rotation, the
    // lanes folded together at the end: any changed byte changes the sum, at a fraction of a
    // cryptographic hash's cost on every start.
    constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ull, k2 = 0xc2b2ae3d27d4eb4full;
    const auto rotate = [](std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    const auto mix = [&](std::uint64_t lane, std::uint64_t word) {
        return rotate(lane ^ rotate(word * k1, 31) * k2, 27) * k1 + 0x52dce729;
    };
    std::uint64_t lanes[4] = {k1, k2, ~k1, ~k2 ^ std::uint64_t(bytes.size())};
    const char *data = bytes.data();
    qsizetype i = 0;
    for (; i + 32 <= bytes.size(); i += 32)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = mix(lanes[lane], qFromLittleEndian<std::uint64_t>(data + i + 8 * lane));
    std::uint64_t sum =
        rotate(lanes[0], 1) + rotate(lanes[1], 7) + rotate(lanes[2], 12) + rotate(lanes[3], 18);
    for (; i + 8 <= bytes.size(); i += 8)
        sum = mix(sum, qFromLittleEndian<std::uint64_t>(data + i));
    std::uint64_t tail = 0;
    for (qsizetype j = bytes.size() - 1; j >= i; --j)
        tail = (tail << 8) | static_cast<unsigned char>(data[j]);
    sum = mix(sum, tail);
    sum ^= sum >> 33;
    sum *= 0xff51afd7ed558ccdull;
    sum ^= sum >> 33;
    return sum;
}

} // namespace municipality::image
