#pragma once

#include <QObject>

// The person rules on the shipped register: the table of cases, and the sweep of the archive.
class TestBirthDatePlace : public QObject {
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void withoutDate();
    void archiveSweep();
};
