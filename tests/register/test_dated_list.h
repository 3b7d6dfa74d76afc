#pragma once

#include <QObject>

// The names of the shipped register and the birth date: which code a name had on a day.
class TestDatedList : public QObject {
    Q_OBJECT

private slots:
    void placeOnDay_data();
    void placeOnDay();
    void whyNoPlace_data();
    void whyNoPlace();
    void withoutDate_data();
    void withoutDate();
    void secondLanguage();
    void nameOnDay_data();
    void nameOnDay();
    void nameWithoutHistory_data();
    void nameWithoutHistory();
};
