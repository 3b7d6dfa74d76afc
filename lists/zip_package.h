#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace lists {

// The parts of a zip container (.xlsx, .ods) in their order, read whole: the sheets are
// patched and everything else written back as it came.
struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false; // kept uncompressed (an .ods's "mimetype" must be)
};

bool readZip(const QByteArray &zip, std::vector<ZipEntry> &entries);
const ZipEntry *findEntry(const std::vector<ZipEntry> &entries, const QString &name);
ZipEntry *findEntry(std::vector<ZipEntry> &entries, const QString &name); // to patch it
// The container, or an empty array when it cannot be made.
QByteArray writeZip(const std::vector<ZipEntry> &entries);

} // namespace lists
