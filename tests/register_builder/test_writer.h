#pragma once

#include <QObject>
#include <QTemporaryDir>

// The builder's writer: what it refuses to write is what the programs refuse to read.
class TestRegisterWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedValue_data();
    void damagedValue();
    void nothingToWrite();
    void nonUtf8FileName();

private:
    QTemporaryDir dir_;
};
