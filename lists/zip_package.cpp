#include "lists/zip_package.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>

#include <utility>

namespace lists {

bool readZip(const QByteArray &zip, std::vector<ZipEntry> &entries) {
    entries.clear();
    QByteArray copy = zip;
    QBuffer buffer(&copy);
    QuaZip archive(&buffer);
    if (!archive.open(QuaZip::mdUnzip))
        return false;
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!archive.getCurrentFileInfo(&info))
            return false;
        QuaZipFile file(&archive);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        ZipEntry entry{info.name, file.readAll(), info.method == 0};
        const bool ok = file.getZipError() == UNZ_OK;
        file.close();
        if (!ok || file.getZipError() != UNZ_OK)
            return false; // a bad checksum or a cut-off part
        entries.push_back(std::move(entry));
    }
    const bool ok = archive.getZipError() == UNZ_OK;
    archive.close();
    return ok && !entries.empty();
}

const ZipEntry *findEntry(const std::vector<ZipEntry> &entries, const QString &name) {
    for (const ZipEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

ZipEntry *findEntry(std::vector<ZipEntry> &entries, const QString &name) {
    return const_cast<ZipEntry *>(findEntry(std::as_const(entries), name));
}

QByteArray writeZip(const std::vector<ZipEntry> &entries) {
    QByteArray out;
    QBuffer buffer(&out);
    QuaZip archive(&buffer);
    if (!archive.open(QuaZip::mdCreate))
        return {};
    for (const ZipEntry &entry : entries) {
        QuaZipFile file(&archive);
        QuaZipNewInfo info(entry.name);
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, entry.stored ? 0 : Z_DEFLATED,
                       entry.stored ? 0 : 6) ||
            file.write(entry.data) != entry.data.size()) {
            return {};
        }
        file.close();
        if (file.getZipError() != ZIP_OK)
            return {};
    }
    archive.close();
    if (archive.getZipError() != ZIP_OK)
        return {};
    return out;
}

} // namespace lists
