#include "resources/art.h"

namespace art {

QPixmap aboutPicture() {
    return QPixmap(QStringLiteral(":/art/picture.png"));
}

QIcon windowIcon() {
    return QIcon(QStringLiteral(":/art/icon.png"));
}

QCursor handCursor() {
    // The hot spot is the tip of the index finger.
    return QCursor(QPixmap(QStringLiteral(":/art/hand.png")), 11, 1);
}

} // namespace art
