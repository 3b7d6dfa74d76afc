/*
 * Declares the table-driven completion tests. initTestCase fills fixture with the register path
 * inside fixtures, which completeOnFixture reopens for each row.
 */
#pragma once

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include "main_window/birthplace_completion.h"

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyRelease_data();
    void keyRelease();
    void unchangedRelease_data();
    void unchangedRelease();
    void afterSelection_data();
    void afterSelection();
    void shippedRegister_data();
    void shippedRegister();
    void unopenedRegister();
    void registerThatWentAway();
    void trimBlanksOnly_data();
    void trimBlanksOnly();

private:
    // One key release on the fixture register, its writes as text.
    QString completeOnFixture(const completion::BirthplaceField &field);
    // Owns the directory holding the fixture register; the directory is removed with the test
    // object.
    QTemporaryDir fixtures;
    QString fixture;
};
