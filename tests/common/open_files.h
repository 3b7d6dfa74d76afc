#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace testing {

// Whether this process holds the file open: what a program that closed its register no longer
// does. Read from /proc, so Linux only.
inline bool heldOpen(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QFileInfoList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System);
    for (const QFileInfo &descriptor : descriptors) {
        if (!target.isEmpty() && descriptor.symLinkTarget() == target)
            return true;
    }
    return false;
}

} // namespace testing
