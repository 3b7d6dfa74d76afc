/*
 * Checks the program's version text, its title and the year shown as the end of its range, then
 * runs these slots and TestFilePath's in one process. endYear is tested in two ways: with a fixed
 * clock passed in, and with a scoped clock that stands in for the clock used when none is given.
 * Once that scope ends, the default clock must be back in use.
 */
#include "app/app_info.h"
#include "app/clock.h"

#include "run_tests.h"
#include "test_fakes.h"
#include "test_file_path.h"

#include <QTest>

using testing::FixedClock;

class TestApp : public QObject {
    Q_OBJECT

private slots:
    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("revision 0 printed") << 1 << 1 << 0 << u"1.1.0"_qs;
        QTest::newRow("two-digit minor") << 2 << 10 << 3 << u"2.10.3"_qs;
        // The largest 16-bit value in major and revision is printed in full, with no cut or sign.
        QTest::newRow("16-bit limits") << 65535 << 0 << 65535 << u"65535.0.65535"_qs;
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        const app::Version v{static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor),
                             static_cast<std::uint16_t>(revision)};
        QCOMPARE(app::versionText(v), text);
    }
    void runningVersion() {
        QCOMPARE(app::versionText(), testing::projectVersion());
        QCOMPARE(app::title(), u"Quendra"_qs);
    }
    void endYear_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("year");
        QTest::newRow("2007") << QDate(2007, 6, 1) << u"2007"_qs;
        QTest::newRow("2026") << QDate(2026, 12, 12) << u"2026"_qs;
        QTest::newRow("2001") << QDate(2001, 1, 1) << u"2001"_qs;
        // Any date before 2001 gives "2001": the far past and an invalid date do too.
        QTest::newRow("before 2001") << QDate(1999, 12, 31) << u"2001"_qs;
        QTest::newRow("far past") << QDate(980, 1, 1) << u"2001"_qs;
        QTest::newRow("no date") << QDate() << u"2001"_qs;
    }
    void endYear() {
        QFETCH(QDate, today);
        QFETCH(QString, year);
        QCOMPARE(app::endYear(FixedClock(today)), year);
    }
    void installedClockIsUsed() {
        {
            const testing::ScopedClock clock(QDate(2010, 1, 1));
            QCOMPARE(app::endYear(), u"2010"_qs);
        }
        // With the scoped clock gone, the call without a clock must agree with a freshly made
        // default clock.
        QCOMPARE(app::endYear(), app::endYear(*app::Clock::makeDefault()));
    }
};

int main(int argc, char **argv) {
    const QCoreApplication application(argc, argv);
    // Both test classes run under one QCoreApplication and share the command line.
    return testing::runTests<TestApp, TestFilePath>(argc, argv);
}
#include "test_app.moc"
