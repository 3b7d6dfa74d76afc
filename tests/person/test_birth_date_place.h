#pragma once

#include <QObject>

// The birth date decides the birthplace's code: the person rules on the shipped register.
class TestBirthDatePlace : public QObject {
    Q_OBJECT

private slots:
    void resolution_data();
    void resolution();
    void withoutDate();
};
