/*
 * Declares a QtTest class whose slots run in declaration order after initTestCase, each _data slot
 * feeding the test of the same name.
 */
#pragma once

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyRelease_data();
    void keyRelease();
    void unchangedRelease_data();
    void unchangedRelease();
    void unopenedRegister();
    void registerThatWentAway();
    void trimBlanksOnly_data();
    void trimBlanksOnly();

private:
    static void makeFixture(const QString &path);
    QTemporaryDir fixtures;
};
