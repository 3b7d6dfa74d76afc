// File names as the system gives them: the bytes that are not UTF-8 survive the way through a
// QString, and the program finds its register in a folder named with them.
#include "test_file_path.h"

#include "app/file_path.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

void TestFilePath::bytesKept_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("/tmp/Comuni.mdb") << u"/tmp/Comuni.mdb"_qs;
    QTest::newRow("UTF-8") << QByteArray("citt\xC3\xA0") << u"citt\u00E0"_qs;
    QTest::newRow("Latin-1 byte") << QByteArray("registro-\xE9") << u"registro-\xDCE9"_qs;
    // A slash written in two bytes must not become a slash: it would name another folder.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                  "b")
                                    << u"a\xDCC0\xDCAF"
                                       "b"_qs;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << u"\xDCED\xDCA0\xDC80"_qs;
    QTest::newRow("sequence cut at the end") << QByteArray("x\xE2\x82") << u"x\xDCE2\xDC82"_qs;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << u"\U0001F600"_qs;
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << u"\xDCF4\xDC90\xDC80\xDC80"_qs;
}

void TestFilePath::bytesKept() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(files::decodeKeepingBytes(bytes), text);
    QCOMPARE(files::encodeKeepingBytes(text), bytes);
#ifndef Q_OS_WIN // Windows names are UTF-16, never bytes
    QCOMPARE(files::toSystem(text), bytes);
    QCOMPARE(files::sqlitePath(text), bytes);
#endif
}

void TestFilePath::registerBesideProgram_data() {
    QTest::addColumn<QByteArray>("folder"); // where the program is copied
    QTest::addColumn<QByteArray>("link");   // where it is run from through a link; empty: itself
    QTest::newRow("plain folder") << QByteArray("programma") << QByteArray();
    QTest::newRow("byte E9") << QByteArray("programma-\xE9") << QByteArray();
    QTest::newRow("byte FF and a blank") << QByteArray("pro gramma\xFF") << QByteArray();
    QTest::newRow("through a link elsewhere")
        << QByteArray("programma-\xE9") << QByteArray("bin-\xE8/stampa");
}

void TestFilePath::registerBesideProgram() {
#ifndef Q_OS_LINUX
    QSKIP("file names are bytes on Linux only");
#endif
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, link);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names go through the shell as its own bytes: a QProcess argument cannot carry them.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PROGRAM"_qs, QStringLiteral(QUENDRA_PRINT_REGISTER_PATH));
    environment.insert(u"DIR"_qs, dir.path());
    process.setProcessEnvironment(environment);
    const auto octal = [](const QByteArray &bytes) {
        QString text;
        for (const char c : bytes)
            text += u'\\' + QString::number(uchar(c), 8).rightJustified(3, u'0');
        return text;
    };
    QString script =
        u"d=\"$DIR/$(printf '%1')\"; mkdir \"$d\" && cp \"$PROGRAM\" \"$d/p\" || exit 9;"_qs.arg(
            octal(folder));
    if (link.isEmpty()) {
        script += u" \"$d/p\""_qs;
    } else {
        script += u" l=\"$DIR/$(printf '%1')\"; mkdir -p \"${l%/*}\" && ln -s \"$d/p\" \"$l\""
                  u" && \"$l\""_qs.arg(octal(link));
    }
    // Qt cannot remove what it cannot name.
    script += u"; s=$?; rm -rf \"$DIR\"/*; exit $s"_qs;
    process.start(u"/bin/sh"_qs, {u"-c"_qs, script});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), dir.path().toUtf8() + '/' + folder + "/Comuni.mdb\n");
}
