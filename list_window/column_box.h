#pragma once

#include <QComboBox>

namespace list_window {

// A drop-down of the mapping bar that chooses only when told to: the arrows, Home, End and
// letters move through the columns without choosing (a choice reads the list again), Return
// or a click in the open list chooses, the wheel does nothing.
class ColumnBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColumnBox(QWidget *parent = nullptr);

signals:
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace list_window
