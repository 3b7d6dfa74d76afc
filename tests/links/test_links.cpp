/*
 * Checks the links the program opens: links::mailLink builds a mailto link whose subject carries a
 * version, and ApriLink hands a link's text, unchanged, to the opener that UrlRecorder records.
 * The main window's two labels are wired through links::onClick, which runs its handler only on a
 * full left click inside the label. Each test keeps a UrlRecorder alive while the links are opened
 * and then compares the texts it collected.
 */
#include "app/author.h"
#include "links/links.h"
#include "main_window/form1.h"
#include "test_fakes.h"
#include "url_recorder.h"

#include <QTemporaryDir>

#include <QLabel>
#include <QTest>
#include <QWidget>

class TestLinks : public QObject {
    Q_OBJECT

private slots:
    // Revision 0 is still printed rather than dropped, and a two-digit minor appears as it is,
    // with no padding.
    void mailLink_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("link");
        QTest::newRow("revision 0 printed")
            << 1 << 1 << 0 << u"mailto:autore@example.org?SUBJECT=Quendra - vers.1.1.0"_qs;
        QTest::newRow("two-digit minor")
            << 2 << 10 << 3 << u"mailto:autore@example.org?SUBJECT=Quendra - vers.2.10.3"_qs;
    }
    void mailLink() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, link);
        // The fields are std::uint16_t, so the int data columns are narrowed here.
        const app::Version v{static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor),
                             static_cast<std::uint16_t>(revision)};
        QCOMPARE(links::mailLink(v), link);
    }

    // With no argument, the subject carries the running version, compared here to the version the
    // test build reports.
    void mailLinkUsesRunningVersion() {
        QCOMPARE(links::mailLink(), u"mailto:"_qs + app::author::email() +
                                        u"?SUBJECT=Quendra - vers."_qs + testing::projectVersion());
    }

    // What reaches the handler is the link text itself, blanks included.
    void apriLinkHandsOverText_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("site") << app::author::site();
        QTest::newRow("http with path") << u"http://www.example.com/a/b?x=1"_qs;
        // The subject's blanks reach the handler as blanks, not percent-encoded.
        QTest::newRow("mail with blanks") << links::mailLink();
    }
    void apriLinkHandsOverText() {
        QFETCH(QString, link);
        UrlRecorder recorder;
        QWidget window;
        ApriLink(&window, link);
        QCOMPARE(recorder.opened, QStringList{link});
    }

    void everyClickIsANewRequest() {
        UrlRecorder recorder;
        QWidget window;
        ApriLink(&window, links::mailLink());
        // Two identical requests both reach the handler, so nothing is merged.
        ApriLink(&window, links::mailLink());
        QCOMPARE(recorder.opened.size(), 2);
    }

    void withoutWindowNothingOpens() {
        UrlRecorder recorder;
        // With no window, nothing is recorded.
        ApriLink(nullptr, app::author::site());
        QVERIFY(recorder.opened.isEmpty());
    }

    // The main window's site label hands over its caption, the mail label the mail link.
    void mainWindowLabels() {
        testing::ScopedNotifier notifier;
        QTemporaryDir dir;
        // The register does not exist there, and the notifier takes the start-up error, so the
        // window still opens with its labels.
        Form1 form(dir.filePath(u"Comuni.mdb"_qs));
        form.show();
        UrlRecorder recorder;
        QTest::mouseClick(form.findChild<QLabel *>(u"lblSito"_qs), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QLabel *>(u"lblIndirizzo"_qs), Qt::LeftButton);
        QCOMPARE(recorder.opened,
                 (QStringList{u"https://quendra.example.org"_qs,
                              u"mailto:autore@example.org?SUBJECT=Quendra - vers."_qs +
                                  testing::projectVersion()}));
    }

    void labelClickRunsHandlerOnce() {
        QWidget window;
        auto *label = new QLabel(u"text"_qs, &window);
        // At 80 pixels wide, a release at x = 200 falls outside the label.
        label->resize(80, 20);
        int clicks = 0;
        links::onClick(label, [&clicks] { ++clicks; });
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        // A right click does not count.
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(clicks, 1);
        // Pressed on the label, released outside it: no click.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(200, 5));
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TestLinks)
#include "test_links.moc"
