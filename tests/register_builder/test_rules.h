#pragma once

#include <QObject>

// The builder's rules one step at a time, on a few records each.
class TestRegisterRules : public QObject {
    Q_OBJECT

private slots:
    void mergeSupplement_data();
    void mergeSupplement();
    void periods_data();
    void periods();
    void namePairs_data();
    void namePairs();
    void labelHomonyms_data();
    void labelHomonyms();
    void currentTo();
    void otherNames_data();
    void otherNames();
};
