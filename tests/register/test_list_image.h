#pragma once

#include <QObject>
#include <QTemporaryDir>

// The register's image of its name list: read at start in place of the tables where it counts,
// left aside where it does not, never trusted past its end.
class TestListImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void imageAnswersAsTheTables();
    void builderVouchesForItsFile();
    void imageLeftAside_data();
    void imageLeftAside();
    void damagedImageNeverReadAmiss();

private:
    QTemporaryDir dir_;
};
