#pragma once

#include <QObject>

// The names of the shipped register through time: the name a code had on a day.
class TestDatedList : public QObject {
    Q_OBJECT

private slots:
    void nameOnDay_data();
    void nameOnDay();
    void nameWithoutHistory_data();
    void nameWithoutHistory();
};
