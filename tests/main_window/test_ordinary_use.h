#pragma once

#include <QObject>

// The window as a clerk uses it, keys pressed and released, and beside quendra-cf.
class TestOrdinaryUse : public QObject {
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void tabSelectsTheWholeText_data();
    void tabSelectsTheWholeText();
    void failedPrintKeepsTheCard();
    void tenPeopleAtSpeed();
    void candidateList_data();
    void candidateList();
    void sexLetters_data();
    void sexLetters();
    void sameAsCommandLine_data();
    void sameAsCommandLine();
};
