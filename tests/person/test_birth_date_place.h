#pragma once

#include <QObject>

// The person rules on the shipped register: the table of cases, the sweep of the archive, and
// every question's forms typed back.
class TestBirthDatePlace : public QObject {
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void withoutDate();
    void candidates_data();
    void candidates();
    void archiveSweep();
    void questionsRoundTrip();
};
