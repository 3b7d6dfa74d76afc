/*
 * Tests of the registry lookup and system information tool start, mostly on a fake platform.
 */
#pragma once

#include <QObject>

class TestSysInfo : public QObject {
    Q_OBJECT

private slots:
    void getKeyValue_data();
    void getKeyValue();
    void valueWithoutDataFailsAndClosesKey();
    void keyIsOpenedForReadingOnly();
    void startSysInfo_data();
    void startSysInfo();
    void withoutRegistryTheMessageShows();
};
