// What the windows do for users who cannot rely on colour: the contrast of every described
// text colour against WCAG 2.1 AA, measured from the palettes the windows really use, with the
// high-contrast look where a pair falls short; and the invalid date told in words as well.
#include "test_fakes.h"
#include "url_recorder.h"

#include "about/frm_informazioni_su.h"
#include "accessibility/contrast.h"
#include "accessibility/desktop_contrast.h"
#include "main_window/form1.h"
#include "main_window/validity_colour.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

class FixedContrast final : public accessibility::DesktopContrast {
public:
    explicit FixedContrast(bool on) : on_(on) {}
    bool highContrast() const override { return on_; }

private:
    bool on_;
};
using ScopedContrast = testing::ScopedSeam<accessibility::DesktopContrast, FixedContrast>;

// The colours a control's text is drawn in. A label without a background of its own shows
// what the window paints behind it (the card's shapes), taken from the window drawn alone.
accessibility::ColourPair shownColours(QWidget &window, QWidget &control) {
    const QPalette palette = control.palette();
    if (qobject_cast<QLineEdit *>(&control) || qobject_cast<QComboBox *>(&control))
        return {palette.color(QPalette::Text), palette.color(QPalette::Base)};
    if (qobject_cast<QPushButton *>(&control))
        return {palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    if (control.autoFillBackground())
        return {palette.color(QPalette::WindowText), palette.color(QPalette::Window)};
    QImage behind(window.size(), QImage::Format_RGB32);
    window.render(&behind, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QPoint centre = control.mapTo(&window, control.rect().center());
    return {palette.color(QPalette::WindowText), behind.pixelColor(centre)};
}

// The card without a register: colours and keys do not depend on it, and the shipped one takes
// seconds to load in a sanitizer build. Its one start-up message is not what is tested here.
std::unique_ptr<Form1> card(testing::RecordingNotifier &notifier) {
    auto form = std::make_unique<Form1>(u"/nonexistent/Comuni.mdb"_qs);
    notifier.events.clear();
    return form;
}

// Builds the window ("Form1" or "About") and finds the control in it.
struct Opened {
    std::unique_ptr<QWidget> window;
    QWidget *control = nullptr;
};
Opened open(testing::RecordingNotifier &notifier, const QString &window, const QString &control) {
    Opened opened;
    if (window == u"Form1")
        opened.window = card(notifier);
    else
        opened.window = std::make_unique<frmInformazioniSu>();
    opened.control = opened.window->findChild<QWidget *>(control);
    return opened;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::optional<testing::ScopedNotifier> notifier_;

private slots:
    void initTestCase() { notifier_.emplace(); }
    void cleanupTestCase() { notifier_.reset(); }
    void cleanup() {
        QVERIFY2((*notifier_)->events.isEmpty(), qPrintable((*notifier_)->events.join(u'|')));
    }

    // Each described text colour on what lies behind it. A pair that falls short keeps its
    // look; with the desktop's high contrast on it meets AA, and a pair that passes is kept.
    void contrast_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("invalid"); // the field in the invalid colour
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("passes");
        const auto row = [](const char *window, const char *control, const char *what, double ratio,
                            bool passes, bool invalid = false) {
            QTest::addRow("%s %s: %s", window, control, what)
                << QString::fromLatin1(window) << QString::fromLatin1(control) << invalid << ratio
                << passes;
        };
        row("Form1", "txtCodiceFiscale", "navy on light green", 13.96, true);
        row("Form1", "lblTitolo", "captions, navy on white", 16.01, true);
        row("Form1", "txtCognome", "entries, black on white", 21.0, true);
        row("Form1", "txtDataNascita", "invalid date, dark red on white", 10.95, true, true);
        row("Form1", "cboSesso", "black on white", 21.0, true);
        row("Form1", "Label6", "dark green on light grey", 9.18, true);
        row("Form1", "cmdElabora", "button text", 18.26, true);
        row("Form1", "lblCopyRightBy", "white on the green band", 2.46, false);
        row("Form1", "lblSito", "link, blue on the green band", 3.49, false);
        row("Form1", "lblIndirizzo", "link, blue on the green band", 3.49, false);
        row("About", "lblDisclaimer", "navy on light green", 12.6, true);
        row("About", "Label5", "link, blue on light green", 6.76, true);
        row("About", "lblTitle", "red on light green", 3.15, false);
        row("About", "lblVersion", "white on light green", 1.27, false);
    }
    void contrast() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(bool, invalid);
        QFETCH(double, ratio);
        QFETCH(bool, passes);

        accessibility::ColourPair described;
        {
            ScopedContrast desktop(false);
            Opened opened = open(**notifier_, window, control);
            QVERIFY(opened.control);
            if (invalid)
                validity::setTextColour(*qobject_cast<QLineEdit *>(opened.control),
                                        validity::TextColour::DarkRed);
            described = shownColours(*opened.window, *opened.control);
            QCOMPARE(qRound(accessibility::contrastRatio(described) * 100), qRound(ratio * 100));
            QCOMPARE(accessibility::meetsAA(described, opened.control->font()), passes);
        }
        ScopedContrast desktop(true);
        Opened opened = open(**notifier_, window, control);
        if (invalid)
            validity::setTextColour(*qobject_cast<QLineEdit *>(opened.control),
                                    validity::TextColour::DarkRed);
        const accessibility::ColourPair shown = shownColours(*opened.window, *opened.control);
        QVERIFY2(accessibility::meetsAA(shown, opened.control->font()),
                 qPrintable(u"%1 on %2"_qs.arg(shown.text.name(), shown.background.name())));
        if (passes)
            QCOMPARE(shown, described);
    }

    // Without a mouse: F1 on the card opens the About dialog, whose links Tab reaches after
    // its button and Return, Enter or Space opens.
    void keyboardOpensLinks_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");
        const QString mail =
            u"mailto:autore@example.org?SUBJECT=Quendra - vers."_qs + testing::projectVersion();
        QTest::newRow("mail, Return") << 1 << int(Qt::Key_Return) << mail;
        QTest::newRow("site, Enter")
            << 2 << int(Qt::Key_Enter) << u"https://quendra.example.org"_qs;
        QTest::newRow("site, Space")
            << 2 << int(Qt::Key_Space) << u"https://quendra.example.org"_qs;
        QTest::newRow("back to the button, Return closes") << 3 << int(Qt::Key_Return) << QString();
    }
    void keyboardOpensLinks() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, opened);
        UrlRecorder recorder;
        const std::unique_ptr<Form1> card = ::card(**notifier_);
        Form1 &form = *card;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QPointer<QWidget> dialog;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->inherits("frmInformazioniSu") && window->isVisible())
                dialog = window;
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(recorder.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        // A link keeps the dialog open; the button closes it.
        const bool open = dialog->isVisible();
        dialog->close();
        QCOMPARE(open, !opened.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Alt with a letter that no access key claims types nothing; AltGr (Ctrl+Alt on Windows)
    // and an accented letter typed by its Alt code still type.
    void strayAltKeys_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+Q in the given name")
            << u"txtNome"_qs << int(Qt::Key_Q) << u"q"_qs << alt << u"ROMA"_qs;
        QTest::newRow("Alt+Shift+E in the surname") << u"txtCognome"_qs << int(Qt::Key_E) << u"E"_qs
                                                    << int(alt | Qt::ShiftModifier) << u"ROMA"_qs;
        QTest::newRow("Alt+1 in the date")
            << u"txtDataNascita"_qs << int(Qt::Key_1) << u"1"_qs << alt << u"ROMA"_qs;
        QTest::newRow("AltGr as Ctrl+Alt") << u"txtNome"_qs << int(Qt::Key_At) << u"@"_qs
                                           << int(alt | Qt::ControlModifier) << u"ROMA@"_qs;
        QTest::newRow("Ctrl+Alt+E, a letter on some layouts")
            << u"txtNome"_qs << int(Qt::Key_E) << u"e"_qs << int(alt | Qt::ControlModifier)
            << u"ROMAe"_qs;
        QTest::newRow("an accented letter by its Alt code")
            << u"txtCognome"_qs << int(Qt::Key_unknown) << u"\u00C8"_qs << alt << u"ROMA\u00C8"_qs;
        QTest::newRow("a plain letter")
            << u"txtCognome"_qs << int(Qt::Key_E) << u"e"_qs << int(Qt::NoModifier) << u"ROMAe"_qs;
    }
    void strayAltKeys() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        const std::unique_ptr<Form1> card = ::card(**notifier_);
        card->show();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
        auto *edit = card->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->setText(u"ROMA"_qs);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edit->text(), shown);
    }

    // Leaving the date field: the dark red comes with words for the reader and the pointer.
    void invalidDateInWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a date") << u"05/03/1980"_qs << true;
        QTest::newRow("no date") << u"abc"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void invalidDateInWords() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::unique_ptr<Form1> card = ::card(**notifier_);
        Form1 &form = *card;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *date = form.findChild<QLineEdit *>(u"txtDataNascita"_qs);
        // Once invalid first, so that a valid date must also take the words away.
        for (const QString &typed : {u"abc"_qs, text}) {
            date->setFocus();
            date->setText(typed);
            QTest::keyClick(date, Qt::Key_Tab);
        }
        QCOMPARE(validity::textColour(*date),
                 valid ? validity::TextColour::Black : validity::TextColour::DarkRed);
        QCOMPARE(date->toolTip(), valid ? QString() : u"Data non valida"_qs);
        QCOMPARE(date->accessibleDescription().contains(u"Data non valida"_qs), !valid);
    }
};

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_accessibility.moc"
