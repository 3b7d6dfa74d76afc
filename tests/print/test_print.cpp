/*
 * Tests the card print action of the main window: a named sequence of steps hides cmdStampa,
 * cmdElabora, cmdEsci and Label6, drops the border, repaints, prints, then shows them all,
 * restores the border and repaints again. Most tests put a FakePrinter and a RecordingNotifier in
 * place through scoped test seams. The FakePrinter renders the window onto a 288 dpi image and
 * records how the window looked at that moment, and the RecordingNotifier keeps each beep and
 * message. init sets both up before building a fresh CardWindow, and cleanup removes them in
 * reverse order. On Linux, further tests point PRINTER at a CUPS PDF queue and check the printed
 * page, or check that a queue refusing jobs gives a single reported failure.
 */
#include "app/notifier.h"
#include "main_window/form1.h"
#include "print/card_printer.h"
#include "print/print_sequence.h"

#include "test_fakes.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Expected colours of the window background and of a green area of the card, compared within the
// tolerance of near.
const QColor windowGrey(224, 224, 224);
const QColor cardGreen(0, 192, 0);

// The main window on the shipped register, with handles on what the tests press and read.
class CardWindow final : public Form1 {
public:
    // Both handles are looked up by object name once, here, so renaming a child later does not
    // change them.
    CardWindow()
        : Form1(QStringLiteral(QUENDRA_SHIPPED_REGISTER)),
          stampa(findChild<QPushButton *>(u"cmdStampa"_qs)),
          codice(findChild<QLineEdit *>(u"txtCodiceFiscale"_qs)) {}

    // Types a person in and computes the code, as a user would.
    bool fill() {
        findChild<QLineEdit *>(u"txtCognome"_qs)->setText(u"Rossi"_qs);
        findChild<QLineEdit *>(u"txtNome"_qs)->setText(u"Mario"_qs);
        findChild<QLineEdit *>(u"txtDataNascita"_qs)->setText(u"01/01/1980"_qs);
        // Typed as key events, unlike the fields above which are set directly, so whatever reacts
        // to keys on Text1 runs as it would for a user.
        QTest::keyClicks(findChild<QLineEdit *>(u"Text1"_qs), u"roma"_qs);
        findChild<QPushButton *>(u"cmdElabora"_qs)->click();
        // Callers QVERIFY this, so a wrong computed code fails the test before anything is
        // printed.
        return codice->text() == u"RSSMRA80A01H501U"_qs;
    }

    QPushButton *const stampa;
    QLineEdit *const codice;
};

// The order matters: stateOf lists visible controls in this order, and init requires all four to
// be visible after show.
const QStringList controls = {u"cmdStampa"_qs, u"cmdElabora"_qs, u"cmdEsci"_qs, u"Label6"_qs};

// How the window looks to the user at a given moment.
struct WindowState {
    QStringList visible;
    // Redundant with flags, but lets a test check the border alone.
    bool frameless = false;
    Qt::WindowFlags flags;
    QRect geometry;
    // Defaulted, so two states are equal only when the visible list, both flag fields and the
    // geometry all match.
    bool operator==(const WindowState &) const = default;
};

WindowState stateOf(const QWidget &window) {
    WindowState s;
    for (const QString &name : controls) {
        const auto *w = window.findChild<QWidget *>(name);
        // A control that cannot be found counts as hidden, so a renamed Label6 simply drops out of
        // the list.
        if (w && w->isVisible())
            s.visible << name;
    }
    s.frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
    s.flags = window.windowFlags();
    s.geometry = window.geometry();
    return s;
}

using testing::RecordingNotifier;

// What the printer is handed, drawn on any device instead: an image, a recording device.
bool renderClientArea(QWidget &window, QPaintDevice &device) {
    QPainter painter;
    // If the device cannot be painted on, nothing is rendered and the result is false.
    if (!painter.begin(&device))
        return false;
    const bool ok =
        printing::renderOnto(window, painter, device.logicalDpiX(), device.logicalDpiY());
    // end() is evaluated first, so the painter is ended even when rendering failed.
    return painter.end() && ok;
}

// Keeps the image it is handed, at 288 dots per inch, on a sheet larger than the card.
class FakePrinter final : public printing::CardPrinter {
public:
    // 1440 / 288 = 5, so one pixel of the image is exactly 5 twips.
    static constexpr int dpi = 288;
    bool print(QWidget &window) override {
        ++calls;
        atPrint = stateOf(window);
        // The card, 7440 x 4725 twips, becomes 1488 x 945 pixels here, which leaves a white margin
        // on the right and at the bottom for printedImage to check.
        image = QImage(1700, 1100, QImage::Format_RGB32);
        // 288 / 0.0254 = 11338.6, stored as 11339; the image then reports a logical dpi of 288,
        // which renderClientArea passes on to renderOnto.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        const bool rendered = renderClientArea(window, image);
        // The window is rendered even when succeed is false, so a failure can be simulated after a
        // real render.
        return rendered && succeed;
    }
    int calls = 0;
    bool succeed = true;
    WindowState atPrint;
    QImage image;
};

// Twips to pixels of the fake printer's image.
QPoint at(int x, int y) {
    // Integer division truncates. For example, at(7440, 4725) = (7440 * 288 / 1440, 4725 * 288 /
    // 1440) = (1488, 945).
    return {x * FakePrinter::dpi / 1440, y * FakePrinter::dpi / 1440};
}
// A QRect built from two points includes the far corner. For example, (2685, 4320, 1410, 315)
// becomes (537, 864) to (819, 927), which is 283 x 64 pixels.
QRect area(QRect twipsRect) {
    return {at(twipsRect.left(), twipsRect.top()),
            at(twipsRect.left() + twipsRect.width(), twipsRect.top() + twipsRect.height())};
}

// Each of the red, green and blue channels may differ by up to the tolerance; alpha is ignored.
bool near(QColor a, QColor b, int tolerance = 20) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Pixels in the rectangle that are not the given colour.
int strayPixels(const QImage &image, QRect r, QColor colour) {
    int n = 0;
    // The loops include bottom() and right(), in keeping with QRect's inclusive bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!near(image.pixelColor(x, y), colour))
                ++n;
    return n;
}

// Pixels with a lightness below 100 on the 0 to 255 scale count as ink, whatever their hue.
int darkPixels(const QImage &image, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100)
                ++n;
    return n;
}

// Where the buttons and Label6 stand, in twips; they must not be on the print.
const QList<QRect> strip = {QRect(2685, 4320, 1410, 315), QRect(4200, 4320, 1410, 315),
                            QRect(5880, 4320, 1095, 315), QRect(240, 4420, 2295, 255)};
// The inside of the surname field and of the result field, in twips.
const QRect cognomeText(1860, 2320, 3500, 210);
// These are scaled by area for the fake image and divided by 15 (1440 / 96) for the 96 dpi page in
// printsOnRealPdfQueue.
const QRect codiceText(1860, 1790, 4880, 250);

// A 1200 dpi device that records what is painted on it.
class RecordingEngine final : public QPaintEngine {
public:
    // With every feature claimed, QPainter hands text and images to the overrides below instead of
    // emulating them.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Always succeeding lets renderClientArea's painter.begin succeed on this device.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF &, const QTextItem &item) override {
        texts << item.text();
        // Only the scale at the last text run is kept; the test expects 1200 / 96 = 12.5.
        textScale = painter()->deviceTransform().m11();
    }
    void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override {
        // expandedTo keeps the larger width and the larger height separately, so this holds the
        // maximum of each dimension over every picture drawn.
        largestImage = largestImage.expandedTo(pixmap.size());
    }
    void drawImage(const QRectF &, const QImage &image, const QRectF &,
                   Qt::ImageConversionFlags) override {
        largestImage = largestImage.expandedTo(image.size());
    }
    // Shapes are accepted and not recorded.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    QStringList texts;
    double textScale = 0;
    QSize largestImage;
};

// An 8 x 11 inch page at 1200 dpi, which is 9600 x 13200 pixels; 203 and 279 mm are those inches
// rounded down.
class RecordingDevice final : public QPaintDevice {
public:
    static constexpr int dpi = 1200;
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 8 * dpi;
        case PdmHeight:
            return 11 * dpi;
        case PdmWidthMM:
            return 203;
        case PdmHeightMM:
            return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // The largest int stands for the colour count of a 32-bit device.
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed above reads as 0.
        return 0;
    }
    // Mutable because paintEngine() is const yet must return a non-const engine.
    mutable RecordingEngine engine;
};

// Thirteen steps: index 6 is print, and indices 7 to 12 undo what indices 0 to 5 did.
// anyStepMayFail relies on these positions.
const QStringList stepNames = {
    u"hide cmdStampa"_qs, u"hide cmdElabora"_qs,     u"hide cmdEsci"_qs,
    u"border none"_qs,    u"hide Label6"_qs,         u"repaint"_qs,
    u"print"_qs,          u"show cmdStampa"_qs,      u"show cmdElabora"_qs,
    u"show cmdEsci"_qs,   u"border fixed single"_qs, u"show Label6"_qs,
    u"repaint"_qs};

// The message the notifier must record after each beep, once for every failed step.
const QString failureText = u"Impossibile stampare."_qs;

// Names the default printer for this process only, until it goes out of scope.
class DefaultPrinterOverride {
public:
    explicit DefaultPrinterOverride(const QByteArray &queue)
        : wasSet(qEnvironmentVariableIsSet("PRINTER")), saved(qgetenv("PRINTER")) {
        qputenv("PRINTER", queue);
    }
    ~DefaultPrinterOverride() {
        // Restores the variable exactly: the old value if there was one, otherwise no variable,
        // rather than an empty one.
        if (wasSet)
            qputenv("PRINTER", saved);
        else
            qunsetenv("PRINTER");
    }
    // Not copyable, so the environment is restored exactly once.
    DefaultPrinterOverride(const DefaultPrinterOverride &) = delete;
    DefaultPrinterOverride &operator=(const DefaultPrinterOverride &) = delete;

private:
    bool wasSet;
    QByteArray saved;
};

// The name of the CUPS queue the Linux tests print to; printsOnRealPdfQueue checks that the
// default printer resolves to it.
const QString testQueue = u"QuendraTestPDF"_qs;

#ifdef Q_OS_LINUX
// Starts CUPS and adds the test queue when this user may (root or sudo); says what is missing.
QString testQueueProblem() {
    QProcess setup;
    setup.start(QStringLiteral(QUENDRA_SOURCE_DIR "/scripts/print-queue"), {});
    // Waits up to 60 s. The script's exit code is not checked; only whether the queue is now
    // listed decides the outcome.
    setup.waitForFinished(60000);
    if (QPrinterInfo::availablePrinterNames().contains(testQueue))
        return {};
    // A non-empty result means the queue is not usable, and carries the script's error output as
    // the reason.
    return u"no CUPS queue "_qs + testQueue + u": "_qs +
           QString::fromLocal8Bit(setup.readAllStandardError()).trimmed();
}

// Runs a CUPS administration command on the test queue, through sudo when not root.
bool administerTestQueue(const QString &command) {
    QProcess process;
    // As root the command runs directly. Otherwise `sudo -n` fails at once instead of asking for a
    // password.
    if (getuid() == 0)
        process.start(command, {testQueue});
    else
        process.start(u"sudo"_qs, {u"-n"_qs, command, testQueue});
    // Success needs the process to finish within 30 s, exit normally and return code 0.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
#endif

} // namespace

// Where the printer cannot be reached the test is skipped, and says why; in CI it must run.
#define skipUnlessCi(reason)                                                                       \
    do {                                                                                           \
        if (qgetenv("CI") == "true")                                                               \
            QFAIL(qPrintable(reason));                                                             \
        QSKIP(qPrintable(reason));                                                                 \
    } while (false)

// The QtTest fixture; init and cleanup run around every test function and every data row.
class TestPrint : public QObject {
    Q_OBJECT

    std::optional<testing::ScopedNotifier> recorder;
    // printer points into this optional, so both are cleared together in useRealPrinter and
    // cleanup.
    std::optional<testing::ScopedSeam<printing::CardPrinter, FakePrinter>> fakePrinter;
    RecordingNotifier *notifier = nullptr;
    FakePrinter *printer = nullptr;
    std::unique_ptr<CardWindow> window;
    // The window's state just after it was shown; every test that prints compares the window
    // against it afterwards.
    WindowState before;

    // The program's own printer again, for the tests that go through the real default queue.
    void useRealPrinter() {
        // Clearing the pointer as well means a test cannot reach the fake once it has been
        // destroyed.
        fakePrinter.reset();
        printer = nullptr;
    }

private slots:
    void init() {
        // The notifier and the fake printer are put in place before the window is built.
        notifier = &*recorder.emplace();
        printer = &*fakePrinter.emplace();
        window = std::make_unique<CardWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        before = stateOf(*window);
        // Every control must be visible before any test presses anything.
        QCOMPARE(before.visible, controls);
    }

    void cleanup() {
        // The reverse of init: the window goes first, while the seams are still in place.
        window.reset();
        fakePrinter.reset();
        recorder.reset();
    }

    void stepsRunInOrder() {
        // Each step's run is wrapped so that running it also records its name; the original return
        // value is passed through unchanged.
        printing::PrintSequence steps = printing::cardPrintSequence(*window);
        QStringList names, ran;
        for (printing::PrintStep &step : steps) {
            names << step.name;
            // The original run is captured by value before step.run is replaced; otherwise the
            // wrapper would end up calling itself.
            step.run = [&ran, name = step.name, run = step.run] {
                ran << name;
                return run();
            };
        }
        QCOMPARE(names, stepNames);
        // runPrintSequence returns the number of failed steps, so 0 means every step succeeded.
        QCOMPARE(printing::runPrintSequence(steps, window.get()), 0);
        QCOMPARE(ran, stepNames);
    }

    void successfulPrintLeavesWindowAsBefore() {
        QVERIFY(window->fill());
        QTest::mouseClick(window->stampa, Qt::LeftButton);
        QCOMPARE(notifier->events, QStringList());
        QCOMPARE(printer->calls, 1);
        // At the moment of printing: no buttons, no Label6, no border, the card where it was.
        QCOMPARE(printer->atPrint.visible, QStringList());
        // At print time the window had no border and no visible controls.
        QVERIFY(printer->atPrint.frameless);
        QCOMPARE(printer->atPrint.geometry, before.geometry);
        QCOMPARE(stateOf(*window), before);
        // Equal minimum and maximum sizes mean the window is still fixed in size after the border
        // is restored.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->isVisible());
        // The focus goes back to the button, and no text box took it on the way.
        QCOMPARE(window->focusWidget(), window->stampa);
        QVERIFY(!window->codice->hasSelectedText());
    }

    void accessKeyPrints() {
        // The access key is only delivered to the active window, so the test waits for activation
        // first.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::AltModifier);
        // The access key animates the click first.
        QTRY_COMPARE(printer->calls, 1);
        QCOMPARE(notifier->events, QStringList());
        QCOMPARE(stateOf(*window), before);
    }

    // The same pixel checks run once on a filled card and once on an empty card.
    void printedImage_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("filled card") << true;
        QTest::newRow("empty card") << false;
    }
    void printedImage() {
        QFETCH(bool, filled);
        if (filled)
            QVERIFY(window->fill());
        QTest::mouseClick(window->stampa, Qt::LeftButton);
        QCOMPARE(notifier->events, QStringList());
        const QImage &image = printer->image;
        QVERIFY(!image.isNull());

        // 1440 twips to the inch, from the top left: the card is 7440 x 4725 twips.
        const QPoint corner = at(7440, 4725);
        // The corner pixel is (1488, 945). Two pixels inside, at (1486, 943), is still window
        // grey; two pixels outside, at (1490, 947), is the white of the sheet.
        QVERIFY(near(image.pixelColor(corner - QPoint(2, 2)), windowGrey));
        QVERIFY(near(image.pixelColor(corner + QPoint(2, 2)), Qt::white));
        // at(7000, 1450) is pixel (1400, 290); at(7100, 3000) is pixel (1420, 600).
        QVERIFY(near(image.pixelColor(at(7000, 1450)), cardGreen));
        QVERIFY(near(image.pixelColor(at(7100, 3000)), Qt::white));

        // Where each hidden control stood, every pixel must be window grey.
        for (const QRect &r : strip)
            QCOMPARE(strayPixels(image, area(r), windowGrey), 0);

        // Hiding the focused button must not leave a text box selected on the print.
        const QColor highlight = window->palette().color(QPalette::Highlight);
        // The count of pixels that are not the highlight colour must equal the whole area, 977 x
        // 51 = 49827 pixels, so no pixel of the result field is highlighted.
        QCOMPARE(strayPixels(image, area(codiceText), highlight),
                 area(codiceText).width() * area(codiceText).height());
        const int surname = darkPixels(image, area(cognomeText));
        const int code = darkPixels(image, area(codiceText));
        if (filled) {
            // More than 100 dark pixels means text was drawn in the field; the count is shown if
            // the check fails.
            QVERIFY2(surname > 100, qPrintable(QString::number(surname)));
            QVERIFY2(code > 100, qPrintable(QString::number(code)));
        } else {
            // On an empty card, neither field may contain any dark pixel.
            QCOMPARE(surname, 0);
            QCOMPARE(code, 0);
        }
    }

    void widgetsAreRenderedAtDeviceResolution() {
        // Text reaches the printer as text, scaled to its resolution, and no picture of the
        // whole window is blown up instead.
        QVERIFY(window->fill());
        RecordingDevice device;
        // The window is rendered straight onto the recording device, without going through any
        // printer.
        QVERIFY(renderClientArea(*window, device));
        const RecordingEngine &engine = device.engine;
        // The surname is expected in capitals, although fill typed it in mixed case.
        for (const QString &text : {u"ROSSI"_qs, u"RSSMRA80A01H501U"_qs, u"01/01/1980"_qs})
            QVERIFY2(engine.texts.contains(text), qPrintable(engine.texts.join(u'|')));
        // 1200 / 96 = 12.5: text is drawn scaled to the device resolution.
        QCOMPARE(engine.textScale, RecordingDevice::dpi / 96.0);
        // Any picture drawn is narrower than half the window, so no full-window picture was scaled
        // up.
        QVERIFY2(engine.largestImage.width() < window->width() / 2,
                 qPrintable(QString::number(engine.largestImage.width())));
    }

    void failedPrintIsReportedOnce() {
        // The fake still renders the window, then reports failure.
        printer->succeed = false;
        QTest::mouseClick(window->stampa, Qt::LeftButton);
        QCOMPARE(printer->calls, 1);
        // One failure gives one beep and one message, and the message's parent is the window.
        QCOMPARE(notifier->events, QStringList({u"beep"_qs, failureText}));
        QCOMPARE(notifier->parents, QList<QWidget *>{window.get()});
        QCOMPARE(stateOf(*window), before);
    }

    void anyStepMayFail_data() {
        // For each of the 13 steps there is a row where it returns false and a row where it
        // throws, plus three rows with two failing steps, 29 rows in all. Row names count from 1;
        // the list holds indices from 0.
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<bool>("throws");
        for (int i = 0; i < stepNames.size(); ++i) {
            QTest::addRow("%d %s returns false", i + 1, qPrintable(stepNames[i]))
                << QList<int>{i} << false;
            QTest::addRow("%d %s throws", i + 1, qPrintable(stepNames[i])) << QList<int>{i} << true;
        }
        QTest::newRow("hide cmdEsci and print") << QList<int>{2, 6} << false;
        QTest::newRow("print and last repaint") << QList<int>{6, 12} << true;
        QTest::newRow("first and last") << QList<int>{0, 12} << false;
    }
    void anyStepMayFail() {
        QFETCH(QList<int>, failing);
        QFETCH(bool, throws);
        printing::PrintSequence steps = printing::cardPrintSequence(*window);
        QStringList ran;
        for (int i = 0; i < int(steps.size()); ++i) {
            printing::PrintStep &step = steps[size_t(i)];
            const bool fail = failing.contains(i);
            // A failing step never calls the original run, so whatever that step would have
            // changed stays as it was.
            step.run = [&ran, fail, throws, name = step.name, run = step.run]() -> bool {
                ran << name;
                if (!fail)
                    return run();
                if (throws)
                    throw std::runtime_error("step failed");
                return false;
            };
        }
        // Thrown exceptions count as failures just like a false return.
        QCOMPARE(printing::runPrintSequence(steps, window.get()), failing.size());
        // Every step runs even after a failure; the sequence does not stop early.
        QCOMPARE(ran, stepNames);
        QStringList expected;
        // One beep and one message are expected for each failed step, in order.
        for (int i = 0; i < failing.size(); ++i)
            expected << u"beep"_qs << failureText;
        QCOMPARE(notifier->events, expected);
        // A failure before the restoring steps leaves nothing behind.
        if (std::all_of(failing.begin(), failing.end(), [](int i) { return i <= 6; }))
            QCOMPARE(stateOf(*window), before);
    }

    void missingControlFailsItsStepsOnly() {
        // Renaming Label6 makes both its hide step and its show step fail, so two failures are
        // reported.
        window->findChild<QWidget *>(u"Label6"_qs)->setObjectName(u"renamed"_qs);
        QTest::mouseClick(window->stampa, Qt::LeftButton);
        QCOMPARE(printer->calls, 1);
        QCOMPARE(notifier->events, QStringList({u"beep"_qs, failureText, u"beep"_qs, failureText}));
        // The border step and the button steps after the failing ones still ran.
        QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->findChild<QWidget *>(u"cmdStampa"_qs)->isVisible());
    }

    void noDefaultPrinterFails() {
        // The real printer, with the default pointed at a queue that does not exist.
        useRealPrinter();
        // PRINTER is pointed at a queue name that is not expected to exist.
        const DefaultPrinterOverride noPrinter("QuendraNoSuchPrinter");
        // The test is skipped when the system reports a default printer despite the override.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this system still names a default printer");
        QTest::mouseClick(window->stampa, Qt::LeftButton);
        // Without a printer, the print step fails once and the window is still restored.
        QCOMPARE(notifier->events, QStringList({u"beep"_qs, failureText}));
        QCOMPARE(stateOf(*window), before);
    }

    // Defined out of class below; their bodies only do anything on Linux.
    void printsOnRealPdfQueue();
    void refusedJobFails_data();
    void refusedJobFails();
};

void TestPrint::printsOnRealPdfQueue() {
#ifndef Q_OS_LINUX
    // Other platforms skip the test, since the queue is a CUPS queue.
    QSKIP("the PDF test queue is a CUPS queue");
#else
    const QString problem = testQueueProblem();
    if (!problem.isEmpty())
        skipUnlessCi(problem);

    // The queue writes PDFs into a subdirectory named after the user running the test.
    const passwd *user = getpwuid(getuid());
    QVERIFY(user);
    QDir out(u"/var/spool/quendra-test-pdf/"_qs + QString::fromLocal8Bit(user->pw_name));
    // PDFs that are already there are ignored, so a file from an earlier run cannot pass the test.
    const QStringList earlier = out.entryList({u"*.pdf"_qs}, QDir::Files);

    // Only this process sees the queue as its default printer.
    useRealPrinter();
    const DefaultPrinterOverride pdfQueue(testQueue.toLocal8Bit());
    // Checks that the override took effect before anything is printed.
    QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), testQueue);
    // The top left of the page's printable area, in 96 dpi pixels: the point where the card starts
    // on the converted page.
    const QPoint origin = [&] {
        QPrinter p(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return p.pageLayout().paintRectPixels(96).topLeft();
    }();
    QVERIFY(window->fill());
    QTest::mouseClick(window->stampa, Qt::LeftButton);
    QCOMPARE(notifier->events, QStringList());
    QCOMPARE(stateOf(*window), before);

    // Wait, bounded, for the PDF the queue writes, and turn its page into pixels at 96 dpi.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // With -singlefile, pdftoppm appends ".png" to this base name, which is the file read below.
    const QString png = work.filePath(u"page"_qs);
    QElapsedTimer clock;
    clock.start();
    bool converted = false;
    // Polls every 250 ms, for at most 60 s, and tries to convert each new PDF it finds.
    while (!converted && clock.elapsed() < 60000) {
        QTest::qWait(250);
        out.refresh();
        for (const QString &name : out.entryList({u"*.pdf"_qs}, QDir::Files)) {
            if (earlier.contains(name))
                continue;
            QProcess pdftoppm;
            pdftoppm.start(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs,
                                            out.filePath(name), png});
            converted = pdftoppm.waitForFinished(30000) && pdftoppm.exitCode() == 0;
        }
    }
    QVERIFY2(converted, "no PDF from the queue within 60 s");
    const QImage page(png + u".png"_qs);
    QVERIFY(!page.isNull());
    // A copy of the converted page is saved in the temporary directory for inspection.
    page.save(QDir::temp().filePath(u"quendra-printed-page.png"_qs));

    // Twips are divided by 15 to get 96 dpi pixels, and QPoint division rounds. For example,
    // (7000, 1450) becomes (467, 97) from the origin.
    auto pixel = [&](int x, int y) { return page.pixelColor(origin + QPoint(x, y) / 15); };
    // The tolerances here are looser than those used for the fake image.
    QVERIFY(near(pixel(7000, 1450), cardGreen, 40));
    QVERIFY(near(pixel(3000, 1450), cardGreen, 40));
    QVERIFY(near(pixel(7100, 3000), Qt::white, 10));
    QVERIFY(near(pixel(3000, 4200 - 100), Qt::white, 10));
    // A point just inside the card's bottom right corner is still window grey.
    QVERIFY(near(pixel(7400, 4680), windowGrey, 20));
    // Beyond the card: paper.
    QVERIFY(near(pixel(7440 + 60, 2000), Qt::white, 10));
    QVERIFY(near(pixel(3000, 4725 + 60), Qt::white, 10));
    for (const QRect &r : strip) {
        const QRect onPage(origin + r.topLeft() / 15, r.size() / 15);
        QCOMPARE(darkPixels(page, onPage), 0);
        // The rectangle is shrunk by one pixel on each side before checking that it is all grey,
        // so its edge pixels are not counted.
        QVERIFY(strayPixels(page, onPage.adjusted(1, 1, -1, -1), windowGrey) == 0);
    }
    const QRect surname(origin + cognomeText.topLeft() / 15, cognomeText.size() / 15);
    // The threshold of 20 dark pixels is lower than the 100 used at 288 dpi, since the page has
    // fewer pixels per field.
    QVERIFY(darkPixels(page, surname) > 20);
#endif
}

void TestPrint::refusedJobFails_data() {
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("restore");
    // Each row pairs a CUPS command that makes the queue refuse jobs with the command that undoes
    // it.
    QTest::newRow("queue rejects jobs") << u"cupsreject"_qs << u"cupsaccept"_qs;
    QTest::newRow("printer stopped") << u"cupsdisable"_qs << u"cupsenable"_qs;
}

void TestPrint::refusedJobFails() {
#ifndef Q_OS_LINUX
    QSKIP("the PDF test queue is a CUPS queue");
#else
    QFETCH(QString, refuse);
    QFETCH(QString, restore);
    const QString problem = testQueueProblem();
    if (!problem.isEmpty())
        skipUnlessCi(problem);
    // If the queue cannot be changed, the test is skipped, or fails in CI.
    if (!administerTestQueue(refuse))
        skipUnlessCi(u"cannot change the test queue (needs root or sudo)"_qs);
    // The guard runs the restore command on every exit, including an early return from a failed
    // QCOMPARE.
    const auto back = qScopeGuard([&restore] { administerTestQueue(restore); });

    useRealPrinter();
    const DefaultPrinterOverride refusing(testQueue.toLocal8Bit());
    QVERIFY(window->fill());
    QTest::mouseClick(window->stampa, Qt::LeftButton);
    // A refused job gives exactly one failure, and the window is still restored.
    QCOMPARE(notifier->events, QStringList({u"beep"_qs, failureText}));
    QCOMPARE(stateOf(*window), before);
#endif
}

// QTEST_MAIN creates the QApplication that the windows and the painting need.
QTEST_MAIN(TestPrint)
#include "test_print.moc"
