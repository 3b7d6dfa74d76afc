#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestRegisterUpdate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void newerArchive();
    void badUpdate_data();
    void badUpdate();
    void forceAcceptsASmallerRegister();
    void valueTheProgramsWouldRefuse();
    void keepsOwnerGroupAndMode();
    void followsALinkAndClearsStaleFiles();
    void registerBesideTheProgram();
    void badArguments_data();
    void badArguments();

private:
    // Runs the builder (or program) and keeps what it wrote; the exit status, -1 for a crash.
    int build(const QStringList &arguments, const QString &program = {});

    std::unique_ptr<QTemporaryDir> dir_;
    QString sources_;
    QString registerPath_;
    QString out_, err_;
};
