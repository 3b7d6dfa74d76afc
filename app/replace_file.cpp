/*
 * Writes a whole file by way of a locked temporary beside its target, which is renamed over the
 * target once written.
 */
#include "app/replace_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace replace_file {

QString writeFile(const QString &path, const std::function<bool(QFile &)> &write) {
    const QString refused = refusal(path);
    if (!refused.isEmpty())
        return refused;
    const QString target = resolve(path);
    const bool exists = QFileInfo::exists(target);
    Temporary temporary(target);
    if (!temporary.error().isEmpty())
        return temporary.error();
    QFile file;
    if (!temporary.open(file))
        return file.errorString();
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        // A write that failed without a file error still returns a reason, the system's text for
        // EIO, so a failed write never returns the empty success answer.
        return reason.isEmpty() ? qt_error_string(EIO) : reason;
    }
    file.close();
    if (exists)
        temporary.takeAccessOf(target);
    else
        temporary.useDefaultMode();
    return temporary.replace(target);
}

} // namespace replace_file
