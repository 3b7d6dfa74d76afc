#pragma once

#include "app/clock.h"

#include <QString>

// The author's credit and addresses, shown by the main window's credit line and link labels,
// the About dialog and the mail link. Placeholders: kept here only, so they change in one place.
namespace app::author {

inline QString name() {
    return QStringLiteral("Mario Esempio");
}
inline QString email() {
    return QStringLiteral("autore@example.org");
}
inline QString site() {
    return QStringLiteral("https://quendra.example.org");
}

// "Copyright © 2001-<this year>", the blanks each window puts before the name, the name.
inline QString credit(int blanks) {
    return QStringLiteral("Copyright \u00A9 2001-") + endYear() + QString(blanks, u' ') + name();
}

} // namespace app::author
