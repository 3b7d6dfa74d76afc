/*
 * Qt test slots for byte-preserving file names and the register's location.
 */
#pragma once

#include <QObject>

class TestFilePath : public QObject {
    Q_OBJECT

private slots:
    void bytesKept_data();
    void bytesKept();
    void registerBesideProgram_data();
    void registerBesideProgram();
};
