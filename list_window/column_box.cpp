#include "list_window/column_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace list_window {

ColumnBox::ColumnBox(QWidget *parent) : QComboBox(parent) {
    // Only the open list's own choice arrives here: the closed box's keys are kept below.
    connect(this, &QComboBox::activated, this, &ColumnBox::chosen);
}

void ColumnBox::keyPressEvent(QKeyEvent *event) {
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier) || count() == 0) {
        QComboBox::keyPressEvent(event); // Alt+Down opens the list
        return;
    }
    int index = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit chosen(index);
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        index = std::max(0, index - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        index = std::min(count() - 1, index + 1);
        break;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        index = 0;
        break;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        index = count() - 1;
        break;
    default: {
        const QString text = event->text();
        if (text.isEmpty() || !text.front().isLetterOrNumber()) {
            QComboBox::keyPressEvent(event);
            return;
        }
        // The next item that starts with the letter, as the closed box finds it.
        for (int step = 1; step <= count(); ++step) {
            const int i = (currentIndex() + step) % count();
            if (itemText(i).startsWith(text, Qt::CaseInsensitive)) {
                index = i;
                break;
            }
        }
    }
    }
    setCurrentIndex(index);
    event->accept();
}

void ColumnBox::wheelEvent(QWheelEvent *event) {
    event->ignore();
}

} // namespace list_window
