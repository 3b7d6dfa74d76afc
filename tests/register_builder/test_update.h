#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestRegisterUpdate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newerArchive();
    void badUpdate_data();
    void badUpdate();
    void forceAcceptsASmallerRegister();
    void valueTheProgramsWouldRefuse();
    void keepsOwnerGroupAndMode();
    void followsALinkAndClearsStaleFiles();
    void registerBesideTheProgram();
    void namesNotUtf8_data();
    void namesNotUtf8();
    void installedInAFolderNotUtf8();
    void badArguments_data();
    void badArguments();

private:
    // Runs the builder (or program) and keeps what it wrote; the exit status, -1 for a crash.
    int build(const QStringList &arguments, const QString &program = {});
    // Runs a shell script, for names a QProcess argument cannot carry: $BUILDER, $CF, $DIR (the
    // temporary folder), $SRC (the sources), $NEW (the newer archive). Keeps the bytes written.
    struct Shell {
        int status = -1;
        QByteArray out, err;
    };
    Shell shell(const QString &script);

    std::unique_ptr<QTemporaryDir> dir_;
    QString sources_;
    QString registerPath_;
    QString out_, err_;
};
