// The window and the About dialog as a user of each language gets them. The program starts the
// way quendra does, taking the language from the environment; CTest runs this once per
// language and scale (QUENDRA_TEST_LANGUAGE, QUENDRA_TEST_SCALE say which).
#include "test_fakes.h"

#include "about/frm_informazioni_su.h"
#include "app/language.h"
#include "main_window/form1.h"
#include "print/card_printer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include <optional>

namespace {

// A caption in the three languages: Italian, German, English.
struct Caption {
    const char *control;
    const char *it, *de, *en;
};
const Caption kCaptions[] = {
    {"Label5", "Codice Fiscale  ", "Steuernummer  ", "Tax code  "},
    {"lblTitolo", "Cognome  ", "Nachname  ", "Surname  "},
    {"Label1", "Nome  ", "Vorname  ", "Given name  "},
    {"Label3", "Sesso  ", "Geschl.  ", "Sex  "},
    {"Label2", "Data di nascita  ", "Geburtsdatum  ", "Date of birth  "},
    {"Label4", "Luogo di nascita  ", "Geburtsort  ", "Place of birth  "},
    {"cmdElabora", "&Elabora", "&Berechnen", "C&ompute"},
    {"cmdStampa", "&Stampa", "&Drucken", "&Print"},
    {"cmdEsci", "&Chiudi", "&Schließen", "&Close"},
};

QString inLanguage(const char *it, const char *de, const char *en) {
    switch (app::currentLanguage()) {
    case app::Language::German:
        return QString::fromUtf8(de);
    case app::Language::English:
        return QString::fromUtf8(en);
    case app::Language::Italian:
        break;
    }
    return QString::fromUtf8(it);
}

class FailingPrinter final : public printing::CardPrinter {
public:
    bool print(QWidget &) override { return false; }
};

// The width the text needs inside a control: the caption labels keep their trailing blanks as
// a margin, the buttons draw their text inside the style's contents rectangle.
int available(const QWidget *widget) {
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return widget->width();
}
int needed(const QWidget *widget) {
    const QFontMetrics metrics(widget->font());
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return metrics.horizontalAdvance(QString(button->text()).remove(u'&'));
    const auto *label = qobject_cast<const QLabel *>(widget);
    const QMargins margins = label->contentsMargins();
    return metrics.horizontalAdvance(label->text().trimmed()) + margins.left() + margins.right();
}

} // namespace

class TestTranslatedWindow : public QObject {
    Q_OBJECT

    const QString register_ = QStringLiteral(QUENDRA_SHIPPED_REGISTER);
    // No test waits on a real message box.
    std::optional<testing::ScopedNotifier> notifier_;

private slots:
    void initTestCase() { notifier_.emplace(); }
    void cleanupTestCase() { notifier_.reset(); }
    void cleanup() {
        QVERIFY2((*notifier_)->events.isEmpty(), qPrintable((*notifier_)->events.join(u'|')));
    }

    // The environment CTest gave this run chose the language, at the scale asked for.
    void environmentChoseLanguage() {
        QCOMPARE(app::languageCode(app::currentLanguage()),
                 qEnvironmentVariable("QUENDRA_TEST_LANGUAGE", u"it"_qs));
        const Form1 form(register_);
        QCOMPARE(form.devicePixelRatio(),
                 qEnvironmentVariable("QUENDRA_TEST_SCALE", u"1"_qs).toDouble());
    }

    void captions_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        for (const Caption &c : kCaptions)
            QTest::newRow(c.control)
                << QString::fromLatin1(c.control) << inLanguage(c.it, c.de, c.en);
    }
    void captions() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        const Form1 form(register_);
        const QWidget *widget = form.findChild<QWidget *>(control);
        QVERIFY(widget);
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<const QPushButton *>(widget)->text(), text);
    }

    void toolTips() {
        const Form1 form(register_);
        QCOMPARE(form.findChild<QLabel *>(u"Image1"_qs)->toolTip(),
                 inLanguage("Informazioni su...", "Über Quendra...", "About Quendra..."));
        QCOMPARE(form.findChild<QLabel *>(u"lblSito"_qs)->toolTip(),
                 inLanguage("Fai clic per visitare il sito", "Klicken, um die Website zu besuchen",
                            "Click to visit the web site"));
    }

    // The date the register is current to, as the language writes a date in a sentence.
    void updateDate() {
        QCOMPARE(Form1::updateCaption(QDate(2026, 8, 17)),
                 inLanguage("Aggiornato al 17 Agosto 2026", "Stand: 17. August 2026",
                            "Updated 17 August 2026"));
    }

    // A failed print says so in the user's language.
    void printFailure() {
        testing::ScopedNotifier notifier;
        auto previous = printing::CardPrinter::install(std::make_unique<FailingPrinter>());
        Form1 form(register_);
        form.findChild<QPushButton *>(u"cmdStampa"_qs)->click();
        printing::CardPrinter::install(std::move(previous));
        const QString message =
            inLanguage("Impossibile stampare.", "Drucken nicht möglich.", "Unable to print.");
        QCOMPARE(notifier->events, (QStringList{u"beep"_qs, message}));
    }

    // The compute request's messages speak the language too.
    void computeMessage() {
        testing::ScopedNotifier notifier;
        Form1 form(register_);
        form.findChild<QPushButton *>(u"cmdElabora"_qs)->click();
        QCOMPARE(notifier->events,
                 (QStringList{u"beep"_qs, inLanguage("Cognome non valido.", "Nachname ungültig.",
                                                     "Surname not valid.")}));
    }

    // A date written with the language's month name computes the code; Italian ones always do.
    void monthNameInTheLanguage_data() {
        QTest::addColumn<QString>("date");
        QTest::newRow("Italian name") << u"15 marzo 1980"_qs;
        QTest::newRow("the language's name")
            << inLanguage("15 mar 1980", "15. März 1980", "15 March 1980");
    }
    void monthNameInTheLanguage() {
        QFETCH(QString, date);
        Form1 form(register_);
        form.findChild<QLineEdit *>(u"txtCognome"_qs)->setText(u"Rossi"_qs);
        form.findChild<QLineEdit *>(u"txtNome"_qs)->setText(u"Mario"_qs);
        form.findChild<QLineEdit *>(u"txtDataNascita"_qs)->setText(date);
        form.findChild<QLineEdit *>(u"Text1"_qs)->setText(u"Roma"_qs);
        form.findChild<QPushButton *>(u"cmdElabora"_qs)->click();
        QCOMPARE(form.findChild<QLineEdit *>(u"txtCodiceFiscale"_qs)->text(),
                 u"RSSMRA80C15H501M"_qs);
    }

    // Alt and a letter presses one button only.
    void accessKeysUnique() {
        const Form1 form(register_);
        QSet<QChar> keys;
        for (const QPushButton *button : form.findChildren<QPushButton *>()) {
            const QString text = button->text();
            const qsizetype amp = text.indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(text));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 3);
    }

    // Every caption of the card fits its box: the longer German words must not be cut.
    void cardCaptionsFit_data() {
        QTest::addColumn<QString>("control");
        for (const Caption &c : kCaptions)
            QTest::newRow(c.control) << QString::fromLatin1(c.control);
        QTest::newRow("Label6") << u"Label6"_qs;
    }
    void cardCaptionsFit() {
        QFETCH(QString, control);
        Form1 form(register_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget *widget = form.findChild<QWidget *>(control);
        QVERIFY(widget);
        // The update date at its longest: September, two-digit day.
        if (control == u"Label6")
            form.showUpdateDate(QDate(2026, 9, 28));
        QVERIFY2(needed(widget) <= available(widget),
                 qPrintable(u"%1 needs %2 px, has %3"_qs.arg(control)
                                .arg(needed(widget))
                                .arg(available(widget))));
    }

    // The About dialog: the fitted labels stay clear of their neighbours and inside the
    // dialog; the acknowledgements keep to their three lines.
    void aboutFits() {
        frmInformazioniSu dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto label = [&](const char *name) {
            return dialog.findChild<QLabel *>(QString::fromLatin1(name));
        };
        QVERIFY2(label("Label4")->geometry().right() < label("Label5")->x(),
                 qPrintable(label("Label4")->text()));
        QVERIFY2(label("Label2")->geometry().right() < label("lblIndirizzo")->x(),
                 qPrintable(label("Label2")->text()));
        for (const char *name : {"Label2", "Label4", "Label5", "lblIndirizzo", "lblVersion",
                                 "lblTitle", "lblCopyRightBy"})
            QVERIFY2(dialog.rect().contains(label(name)->geometry()), name);
        const QLabel *disclaimer = label("lblDisclaimer");
        QVERIFY2(disclaimer->heightForWidth(disclaimer->width()) <= disclaimer->height(),
                 qPrintable(disclaimer->text()));
        QCOMPARE(dialog.windowTitle(),
                 inLanguage(" Informazioni su Quendra", " Über Quendra", " About Quendra"));
    }
};

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    app::useLanguage(app::desktopLanguage());
    TestTranslatedWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translated_window.moc"
