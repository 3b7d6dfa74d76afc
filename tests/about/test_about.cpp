#include "test_about.h"

#include "about/frm_informazioni_su.h"
#include "app/author.h"
#include "app/clock.h"
#include "links/links.h"
#include "main_window/form1.h"
#include "test_fakes.h"
#include "url_recorder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// Kept in an optional so that a test can swap in another year and cleanup can end it.
std::optional<testing::ScopedClock> fixedClock;

// Fixes the clock to mid-year of the given year, releasing the previous clock first.
void setYear(int year) {
    fixedClock.reset();
    fixedClock.emplace(QDate(year, 6, 15));
}

// Lets a closed dialog go (it deletes itself on close).
void flushDeletes() {
    // Until deferred deletes run, a closed dialog still exists, so QPointer checks and counts of
    // top-level windows would still see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks up a child by object name and type; findChild gives null for a wrong type as well as for a
// missing name, and qFatal then stops the whole run, not just one row.
template <typename T = QLabel> T *control(QWidget *dialog, const char *name) {
    auto *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no control %s", name);
    }
    return widget;
}

} // namespace

// Every test sees 2026, so the credit reads 2001-2026 unless the test calls setYear.
void TestAbout::init() {
    setYear(2026);
}

// Closing each leftover About dialog and flushing deletes means the next showAboutDialog cannot
// hand back the previous test's instance.
void TestAbout::cleanup() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmInformazioniSu *>(widget) != nullptr) {
            widget->close();
        }
    }
    flushDeletes();
    fixedClock.reset();
}

// The dialog is a modeless top-level window with no owner, 326 by 164, with only a close button
// and a light green background.
void TestAbout::window() {
    QWidget *dialog = about::showAboutDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->parentWidget(), nullptr);
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->size(), QSize(326, 164));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog->palette().color(QPalette::Window), QColor(128, 255, 128));
}

// Boxes from the drawing (twips / 15); a width of -1 means the label fits its text.
void TestAbout::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QColor>("colour");
    // An invalid QColor means the row's text colour is not checked, as for the button, the picture
    // and the two lines.
    QTest::newRow("cmdOK") << u"cmdOK"_qs << QRect(248, 131, 68, 23) << QColor();
    QTest::newRow("Label5") << u"Label5"_qs << QRect(153, 96, -1, -1) << QColor(0, 0, 255);
    QTest::newRow("Label4") << u"Label4"_qs << QRect(12, 96, -1, -1) << QColor(0, 0, 128);
    QTest::newRow("lblIndirizzo") << u"lblIndirizzo"_qs << QRect(96, 74, -1, -1)
                                  << QColor(0, 0, 255);
    QTest::newRow("Label2") << u"Label2"_qs << QRect(12, 74, -1, -1) << QColor(0, 0, 128);
    QTest::newRow("Image1") << u"Image1"_qs << QRect(16, 8, 51, 55) << QColor();
    QTest::newRow("lblCopyRightBy")
        << u"lblCopyRightBy"_qs << QRect(72, 51, -1, -1) << QColor(0, 0, 128);
    QTest::newRow("lblTitle") << u"lblTitle"_qs << QRect(88, 8, -1, -1) << QColor(255, 0, 0);
    QTest::newRow("lblVersion") << u"lblVersion"_qs << QRect(88, 29, -1, -1)
                                << QColor(255, 255, 255);
    QTest::newRow("lblDisclaimer")
        << u"lblDisclaimer"_qs << QRect(8, 123, 233, 39) << QColor(0, 0, 128);
    // Both lines start at the same point; only their heights differ, 1 and 2.
    QTest::newRow("grey line") << u"Line1_1"_qs << QRect(8, 120, 312, 1) << QColor();
    QTest::newRow("white line") << u"Line1_0"_qs << QRect(8, 120, 312, 2) << QColor();
}

// Each row checks one control: its top-left must match exactly, and its size must match either the
// drawn box or, for width -1, its own size hint.
void TestAbout::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(QColor, colour);
    QWidget *dialog = about::showAboutDialog();
    auto *widget = dialog->findChild<QWidget *>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->pos(), box.topLeft());
    if (box.width() < 0) {
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        QCOMPARE(widget->size(), box.size());
    }
    // Colour is compared only for rows that give a valid one.
    if (colour.isValid()) {
        QCOMPARE(widget->palette().color(QPalette::WindowText), colour);
    }
    // A label that fits its text stays inside the window.
    QVERIFY(dialog->rect().contains(widget->geometry()));
}

// Each caption ends before the link that stands right of it.
void TestAbout::captionsLeaveLinksFree() {
    QWidget *dialog = about::showAboutDialog();
    QVERIFY(control(dialog, "Label2")->geometry().right() <
            control(dialog, "lblIndirizzo")->geometry().left());
    QVERIFY(control(dialog, "Label4")->geometry().right() <
            control(dialog, "Label5")->geometry().left());
}

// Rows for a clock before or at 2001 both end the range at 2001, so the credit never shows an end
// year earlier than its start.
void TestAbout::loadStep_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("credit");
    QTest::newRow("2026") << 2026 << u"Copyright \u00a9 2001-2026   Mario Esempio"_qs;
    QTest::newRow("2001") << 2001 << u"Copyright \u00a9 2001-2001   Mario Esempio"_qs;
    QTest::newRow("before 2001") << 1999 << u"Copyright \u00a9 2001-2001   Mario Esempio"_qs;
}

// The texts are set when the dialog is built, so setYear has to run before showAboutDialog.
void TestAbout::loadStep() {
    QFETCH(int, year);
    QFETCH(QString, credit);
    setYear(year);
    QWidget *dialog = about::showAboutDialog();
    QCOMPARE(dialog->windowTitle(), u" Informazioni su Quendra"_qs);
    QCOMPARE(control(dialog, "lblVersion")->text(), u"Vers. "_qs + testing::projectVersion());
    QCOMPARE(control(dialog, "lblTitle")->text(), u"Quendra"_qs);
    QCOMPARE(control(dialog, "lblCopyRightBy")->text(), credit);
    QCOMPARE(
        control(dialog, "lblDisclaimer")->text(),
        u"    Thanks to  Luca Rossi, Sara Verdi,\r\nPaolo Neri, Anna Gialli, Marco Azzurri."_qs);
    // Both links show the author's site and email exactly as app::author returns them.
    QCOMPARE(control(dialog, "Label5")->text(), app::author::site());
    QCOMPARE(control(dialog, "lblIndirizzo")->text(), app::author::email());
    QCOMPARE(control(dialog, "lblIndirizzo")->toolTip(), u"Scrivi a Mario Esempio"_qs);
    QCOMPARE(control(dialog, "Label5")->toolTip(), u"Fai clic per visitare il sito"_qs);
    // BitmapCursor is the shape Qt gives a cursor built from a pixmap, as art::handCursor builds
    // its cursor.
    QCOMPARE(control(dialog, "Label5")->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(control(dialog, "lblIndirizzo")->cursor().shape(), Qt::BitmapCursor);
}

void TestAbout::oneInstance() {
    // QPointer becomes null once the dialog is deleted, which the later checks rely on.
    QPointer<frmInformazioniSu> first = about::showAboutDialog();
    // Changing the clock between calls shows whether the second call rebuilds the dialog or only
    // shows it again.
    setYear(2030);
    QCOMPARE(about::showAboutDialog(), first.data());
    // Shown again, not rebuilt: the credit still has the year of the first load.
    QVERIFY(control(first, "lblCopyRightBy")->text().contains(u"2001-2026"_qs));
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<frmInformazioniSu *>(w); }),
             1);

    // Closing deletes the dialog once deferred deletes run, so the pointer must then be null.
    first->close();
    flushDeletes();
    QVERIFY(first.isNull());

    // With no instance left, a new dialog is built and takes the year now on the clock, 2030.
    QWidget *again = about::showAboutDialog();
    QVERIFY(again->isVisible());
    QVERIFY(control(again, "lblCopyRightBy")->text().contains(u"2001-2030"_qs));
}

// A key of 0 stands for clicking the OK button instead of pressing a key.
void TestAbout::keysAndOkClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("OK clicked") << 0;
}

void TestAbout::keysAndOkClose() {
    QFETCH(int, key);
    QPointer<frmInformazioniSu> dialog = about::showAboutDialog();
    // When the dialog opens, nothing but the OK button may hold focus.
    QCOMPARE(QApplication::focusWidget() == nullptr ||
                 QApplication::focusWidget() == control<QPushButton>(dialog, "cmdOK"),
             true);
    if (key == 0) {
        QTest::mouseClick(control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    } else {
        QTest::keyClick(dialog, static_cast<Qt::Key>(key));
    }
    // Straight after the key or click, the dialog is hidden or already gone; after the flush it
    // must be deleted.
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    flushDeletes();
    QVERIFY(dialog.isNull());
}

// The recorder catches URLs instead of opening them; the clicks go site then mail, and the mail
// subject ends with the project version.
void TestAbout::linkLabels() {
    UrlRecorder recorder;
    QWidget *dialog = about::showAboutDialog();
    QTest::mouseClick(control(dialog, "Label5"), Qt::LeftButton);
    QTest::mouseClick(control(dialog, "lblIndirizzo"), Qt::LeftButton);
    QCOMPARE(recorder.opened, (QStringList{u"https://quendra.example.org"_qs,
                                           u"mailto:autore@example.org?SUBJECT=Quendra - vers."_qs +
                                               testing::projectVersion()}));
}

void TestAbout::pictureDoesNothing() {
    UrlRecorder recorder;
    QPointer<frmInformazioniSu> dialog = about::showAboutDialog();
    QTest::mouseClick(control(dialog, "Image1"), Qt::LeftButton);
    // Flushing makes a close through deferred delete show up as a null pointer.
    flushDeletes();
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
    QVERIFY(recorder.opened.isEmpty());
}

// The register path lies inside an empty temporary directory, and the scoped notifier catches any
// start-up message the card shows without it.
void TestAbout::mainWindowPictureOpensOneDialog() {
    testing::ScopedNotifier notifier;
    QTemporaryDir dir;
    Form1 form(dir.filePath(u"Comuni.mdb"_qs));
    form.show();
    auto *picture = form.findChild<QLabel *>(u"Image1"_qs);
    // The first click opens the dialog; the second click, after the dialog already exists, must
    // not add another.
    QTest::mouseClick(picture, Qt::LeftButton);
    QPointer<frmInformazioniSu> first = about::showAboutDialog();
    QTest::mouseClick(picture, Qt::LeftButton);

    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<frmInformazioniSu *>(w); }),
             1);
    QCOMPARE(about::showAboutDialog(), first.data());
    // Modeless and without owner: the main window stays usable and closing it leaves the
    // dialog open.
    QCOMPARE(first->parentWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    form.close();
    QVERIFY(first->isVisible());
}
