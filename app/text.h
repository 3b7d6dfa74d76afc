#pragma once

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace app {

// A fixed text of the program kept as its Italian source and read in the program's language
// each time it is used: a constant made before the language was chosen still speaks it.
// Mark the source for lupdate, in the context "message":
//   inline const app::Text kBadDate{QT_TRANSLATE_NOOP("message", "Data di nascita non valida.")};
struct Text {
    const char *source;

    QString toString() const { return QCoreApplication::translate("message", source); }
    operator QString() const { return toString(); }
    template <typename... Args> QString arg(Args &&...args) const {
        return toString().arg(std::forward<Args>(args)...);
    }
};

} // namespace app
