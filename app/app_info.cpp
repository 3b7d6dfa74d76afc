/*
 * Gives the program's fixed name and its version, from the build's numbers, written as
 * major.minor.revision.
 */
#include "app/app_info.h"

#include "app_version.h"

namespace app {

QString title() {
    return QStringLiteral("Quendra");
}

Version version() {
    return {QUENDRA_VERSION_MAJOR, QUENDRA_VERSION_MINOR, QUENDRA_VERSION_PATCH};
}

QString versionText(Version v) {
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString versionText() {
    return versionText(version());
}

} // namespace app
