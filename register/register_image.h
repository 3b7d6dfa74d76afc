#pragma once

// The register's image: the name list (municipality_list.h) as its load computes it from the
// tables, computed once by the builder and kept in the table Indice of the same file, so that a
// start reads it in one piece instead of every row of every table. The tables stay what the
// register is; the image counts only for the file as the builder left it (its change counter
// at the value the builder's last write gave it), whole (its checksum) and sound (every value
// checked as the tables' are). Otherwise it is left aside and the tables are read and checked.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;

namespace municipality::image {

inline const QString kTable = QStringLiteral("Indice");
// Raised whenever what the image holds, or how, changes: an image of another format is left
// aside.
constexpr int kFormat = 1;
// An image larger than this is no image of a register (the shipped one's is about 3 MB).
constexpr qint64 kMaxSize = 64 * 1024 * 1024;

// The change counter in the header of the file open on db: SQLite raises it by one with every
// change it commits to a file in rollback mode. Nothing for a file in write-ahead mode, whose
// changes need not raise it, or whose header does not vouch for it.
std::optional<std::uint32_t> changeCounter(sqlite3 *db);

// The checksum of an image, 64 bits, stored beside it.
std::uint64_t checksum(QByteArrayView bytes);

} // namespace municipality::image
