#pragma once

#include <QObject>
#include <QTemporaryDir>

// The birthplace completion as the user meets it: keys typed into Text1 of the real window.
class TestBirthplace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typing_data();
    void typing();
    void textSetWithoutKeysIsNotLookedUp();
    void unopenedRegister();
    void secondLanguageNames_data();
    void secondLanguageNames();

private:
    QTemporaryDir dir;
    QString fixture;
};
