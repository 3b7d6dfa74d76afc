/*
 * Drives the real Form1 window against SQLite register files. It checks loading, layout and look,
 * refused and accepted compute requests, the date colour check, and the ways the program ends. The
 * file also holds the test program's main, which runs this class together with the birthplace,
 * completion and ordinary-use suites. initTestCase writes one good register that every test
 * shares. init installs a recording notifier and a fixed clock before each test, and cleanup
 * removes them, so notifier is only valid inside a test. Hand-made registers are written straight
 * through sqlite3, while fill and compute set the named controls and click the compute button as a
 * user would.
 */
#include "fixture_register.h"
#include "open_files.h"
#include "run_tests.h"
#include "test_birthplace.h"
#include "test_completion.h"
#include "test_fakes.h"
#include "test_ordinary_use.h"

#include "app/author.h"
#include "app/clock.h"
#include "app/notifier.h"
#include "list_window/file_chooser.h"
#include "list_window/list_model.h"
#include "list_window/list_window.h"
#include "main_window/form1.h"
#include "main_window/validity_colour.h"
#include "register/municipality_store.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sqlite3.h>

using validity::TextColour;

namespace {

using testing::RecordingNotifier;

// Hand-made: a register of an older program, which does not tell the date it is current to.
const char kOlderRegister[] =
    "CREATE TABLE Comuni (COMU_DESCR TEXT, COMU_PROV TEXT, COMU_COD TEXT, COMU_ATTIVO TEXT);"
    "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);"
    "INSERT INTO Comuni VALUES ('ROMA', 'RM', 'H501', '1');";

// Creates or opens the file and runs the whole script in one sqlite3_exec. The && skips exec when
// opening fails, and the handle is closed in either case. The result is true only if both steps
// succeeded.
bool writeRegister(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Finds a child by object name and exact pointer type, giving null if the name is absent or the
// kind differs. Callers dereference the result straight away, so every name they pass must exist
// on the form.
template <class T> T *control(const Form1 &form, const char *name) {
    return form.findChild<T *>(QString::fromLatin1(name));
}
QLineEdit *edit(const Form1 &form, const char *name) {
    return control<QLineEdit>(form, name);
}

// One set of card inputs. sesso is the combo index: 0 is M and 1 is F, the order startingState
// checks.
struct Entries {
    QString cognome, nome, data, luogo, codice;
    int sesso = 0;
};
} // namespace
// The macro must stand at global scope, so the anonymous namespace is closed around it. This lets
// Entries be a QTest column type.
Q_DECLARE_METATYPE(Entries)
namespace {

// Values are written with setText, not typed, so what the row gives, including a stale or "?" code
// in Text3, is exactly what the compute step finds.
void fill(const Form1 &form, const Entries &e) {
    edit(form, "txtCognome")->setText(e.cognome);
    edit(form, "txtNome")->setText(e.nome);
    edit(form, "txtDataNascita")->setText(e.data);
    control<QComboBox>(form, "cboSesso")->setCurrentIndex(e.sesso);
    edit(form, "Text1")->setText(e.luogo);
    // What an earlier key release may have left in the hidden code field.
    edit(form, "Text3")->setText(e.codice);
}

void compute(const Form1 &form) {
    control<QPushButton>(form, "cmdElabora")->click();
}

// Where a control draws: a label its text or picture as aligned, any other its whole box.
QRect drawnRect(const QWidget &widget) {
    const auto *label = qobject_cast<const QLabel *>(&widget);
    if (!label)
        return widget.geometry();
    QRect inside;
    if (!label->pixmap().isNull()) {
        inside = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                     label->pixmap().deviceIndependentSize().toSize(),
                                     label->contentsRect());
    } else {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        inside = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    }
    return inside.translated(label->pos());
}

// With the good register, these entries compute to RSSMRA80A01H501U. refusedEntries relies on that
// code as the earlier result.
const Entries kRossi{u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Roma"_qs, u"H501"_qs};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString goodRegister;
    // Both seams are optional so that init can build fresh ones before each test and cleanup can
    // destroy them before the next test starts.
    std::optional<testing::ScopedNotifier> notifierSeam;
    std::optional<testing::ScopedClock> clockSeam;
    // Points into notifierSeam; it is reset to null in cleanup, before the seam it points into is
    // destroyed.
    RecordingNotifier *notifier = nullptr;

    QString fixture(const QString &name) const { return dir.filePath(name); }

    // Only valid between init and cleanup, when clockSeam holds a value.
    void setClock(QDate today) { (*clockSeam)->date = today; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        goodRegister = fixture(u"Comuni.mdb"_qs);
        testing::writeFixtureRegister(goodRegister);
    }

    void init() {
        notifier = &*notifierSeam.emplace();
        // The clock is fixed so that credit years, "after today" dates and two-digit years are
        // decided the same way on every run.
        clockSeam.emplace(QDate(2007, 3, 2));
    }

    void cleanup() {
        notifier = nullptr;
        notifierSeam.reset();
        clockSeam.reset();
    }

    // --- load step --------------------------------------------------------------------------

    void creditLine_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("years");
        // A clock before 2001 still gives 2001-2001: the range never ends before it starts. The
        // "today" row follows whatever the machine's date is.
        QTest::newRow("clock before 2001") << QDate(1998, 7, 1) << u"2001-2001"_qs;
        QTest::newRow("2007") << QDate(2007, 3, 2) << u"2001-2007"_qs;
        const QDate today = QDate::currentDate();
        QTest::newRow("today") << today << u"2001-"_qs + QString::number(today.year());
    }
    void creditLine() {
        QFETCH(QDate, today);
        QFETCH(QString, years);
        setClock(today);
        const Form1 form(goodRegister);
        const QString credit = control<QLabel>(form, "lblCopyRightBy")->text();
        // The credit must end with a blank, the year range, two blanks and the author's name, in
        // that order.
        QVERIFY2(credit.endsWith(u' ' + years + u"  "_qs + app::author::name()),
                 qPrintable(credit));
    }

    // Label6 tells how current the register is, from the register itself.
    void updateLabel_data() {
        // The column holds one of three things: an .mdb path used as is, an ISO date set as the
        // latest record's update in a fixture, or empty for a register with no Registro table.
        QTest::addColumn<QString>("registro"); // empty: no Registro table
        QTest::addColumn<QString>("caption");
        QTest::newRow("shipped register")
            << QStringLiteral(QUENDRA_SHIPPED_REGISTER) << u"Aggiornato al 17 Agosto 2026"_qs;
        // The caption writes the day without a leading zero and the month as a capitalised Italian
        // name.
        QTest::newRow("first of the month")
            << u"2027-01-01"_qs << u"Aggiornato al 1 Gennaio 2027"_qs;
        QTest::newRow("last of the year")
            << u"2030-12-31"_qs << u"Aggiornato al 31 Dicembre 2030"_qs;
        QTest::newRow("older register, no date") << QString() << QString();
    }
    void updateLabel() {
        QFETCH(QString, registro);
        QFETCH(QString, caption);
        QString path = registro;
        // Paths not ending in .mdb build registro.mdb in the temporary directory. In the empty
        // case the file is removed first, so the CREATE TABLE in kOlderRegister does not meet a
        // table left by an earlier row.
        if (!registro.endsWith(u".mdb"_qs)) {
            path = fixture(u"registro.mdb"_qs);
            if (registro.isEmpty()) {
                QFile::remove(path);
                QVERIFY(writeRegister(path, kOlderRegister));
            } else {
                // The register is current to its latest record's update.
                testing::FixtureSources sources = testing::fixtureSources();
                // Only the first archive record's update is changed, and the caption is expected
                // to follow that date.
                sources.archive.front().updated = registro.toStdString();
                testing::writeFixtureRegister(path, sources);
            }
        }
        const Form1 form(path);
        // None of these registers raises a notice; the register without a date simply leaves
        // Label6 empty.
        QCOMPARE(notifier->events.size(), 0);
        QCOMPARE(control<QLabel>(form, "Label6")->text(), caption);
    }

    void startingState() {
        Form1 form(goodRegister);
        QVERIFY(notifier->events.isEmpty());
        // The register stays open after loading, for the completion in Text1.
        QVERIFY(testing::heldOpen(goodRegister)); // for the completion, until the close button

        const auto *sesso = control<QComboBox>(form, "cboSesso");
        QCOMPARE(sesso->count(), 2);
        QCOMPARE(sesso->itemText(0), u"M"_qs);
        QCOMPARE(sesso->itemText(1), u"F"_qs);
        QCOMPARE(sesso->currentText(), u"M"_qs);
        QVERIFY(!sesso->isEditable());

        const auto edits = form.findChildren<QLineEdit *>();
        // All seven line edits start empty and uncoloured. The count would catch an edit added or
        // removed.
        QCOMPARE(edits.size(), 7);
        for (const QLineEdit *e : edits) {
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QCOMPARE(validity::textColour(*e), TextColour::Default);
        }
        QCOMPARE(edit(form, "Text1")->maxLength(), 40);
        QVERIFY(edit(form, "Text2")->isReadOnly());
        QVERIFY(edit(form, "txtCodiceFiscale")->isReadOnly());

        // The title starts with a blank. Equal minimum and maximum sizes fix the window at 496 by
        // 315.
        QCOMPARE(form.windowTitle(), u" Quendra"_qs);
        QCOMPARE(form.minimumSize(), QSize(496, 315));
        QCOMPARE(form.maximumSize(), QSize(496, 315));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!form.windowIcon().isNull());
        // The three clickable labels carry a 32 by 32 bitmap cursor rather than a standard shape.
        for (const char *name : {"Image1", "lblSito", "lblIndirizzo"}) {
            const QCursor cursor = control<QLabel>(form, name)->cursor();
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        }
        QCOMPARE(control<QLabel>(form, "Image1")->toolTip(), u"Informazioni su..."_qs);
        QCOMPARE(control<QLabel>(form, "Image1")->pixmap().size(), QSize(157, 68));
        QCOMPARE(control<QLabel>(form, "lblSito")->toolTip(), u"Fai clic per visitare il sito"_qs);

        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Text3 is hidden and disabled, so it is never shown and never takes focus.
        QVERIFY(edit(form, "Text3")->isHidden());
        QVERIFY(!edit(form, "Text3")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), edit(form, "txtCognome"));
    }

    // Every control under its described name and kind, on the card.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Each row must name a direct child of the form, of exactly that class (className would
        // reject a subclass), with a non-empty geometry lying inside the form.
        const std::pair<const char *, const char *> controls[] = {
            {"txtCodiceFiscale", "QLineEdit"},
            {"txtCognome", "QLineEdit"},
            {"txtNome", "QLineEdit"},
            {"txtDataNascita", "QLineEdit"},
            {"cboSesso", "QComboBox"},
            {"Text1", "QLineEdit"},
            {"Text2", "QLineEdit"},
            {"Text3", "QLineEdit"},
            {"Label5", "QLabel"},
            {"lblTitolo", "QLabel"},
            {"Label1", "QLabel"},
            {"Label3", "QLabel"},
            {"Label2", "QLabel"},
            {"Label4", "QLabel"},
            {"Label6", "QLabel"},
            {"missNotice", "QLabel"},
            {"placeNotice", "QLabel"},
            {"lblCopyRightBy", "QLabel"},
            {"lblIndirizzo", "QLabel"},
            {"lblSito", "QLabel"},
            {"Image1", "QLabel"},
            {"cmdElabora", "QPushButton"},
            {"cmdStampa", "QPushButton"},
            {"cmdEsci", "QPushButton"},
        };
        for (const auto &[name, kind] : controls)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const Form1 form(goodRegister);
        const auto *widget = form.findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        QCOMPARE(widget->parentWidget(), &form);
        QVERIFY(!widget->geometry().isEmpty());
        QVERIFY2(form.rect().contains(widget->geometry()),
                 qPrintable(QDebug::toString(widget->geometry())));
    }

    // What each shown control draws stands clear of every other. A label counts by its text or
    // picture: the caption boxes reach a pixel into their fields, their texts do not.
    void controlsDoNotOverlap() {
        Form1 form(goodRegister);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        std::vector<std::pair<QString, QRect>> drawn;
        // Only direct children of the form are collected, so parts inside a control, such as a
        // combo's line edit, are not compared.
        for (const QWidget *widget : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (widget->isVisible())
                drawn.emplace_back(widget->objectName(), drawnRect(*widget));
        }
        // Of the 24 controls, the hidden Text3 and the two notices leave 21 visible, which gives
        // 21 × 20 / 2 = 210 pairs to compare.
        QCOMPARE(drawn.size(), std::size_t(21)); // all but Text3 and the two notices
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j)
                QVERIFY2(!drawn[i].second.intersects(drawn[j].second),
                         qPrintable(drawn[i].first + u" and "_qs + drawn[j].first));
        }
    }

    // Tab walks the entries, the buttons, then the read-only fields, and never Text3.
    void tabOrder() {
        Form1 form(goodRegister);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), edit(form, "txtCognome"));
        const char *const order[] = {"txtNome",    "txtDataNascita", "cboSesso", "Text1",
                                     "cmdElabora", "cmdStampa",      "cmdEsci",  "txtCodiceFiscale",
                                     "Text2",      "txtCognome"};
        for (const char *name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        }
    }

    void linkLabelsFitTheirCaption() {
        const Form1 form(goodRegister);
        // Each label must show its caption at the exact position. Its width must be between the
        // caption's advance and 8 pixels more, so the text is never clipped and the clickable area
        // barely reaches past it.
        const auto check = [&](const char *name, const QString &caption, QPoint topLeft) {
            const auto *label = control<QLabel>(form, name);
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->pos(), topLeft);
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
            QVERIFY(label->width() <= label->fontMetrics().horizontalAdvance(caption) + 8);
        };
        check("lblIndirizzo", app::author::email(), QPoint(67, 61));
        check("lblSito", app::author::site(), QPoint(67, 82));
    }

    // A look at the card itself.
    void look_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        // Colours are compared by rgb() only, so alpha does not count.
        const QColor green(0, 192, 0), white(Qt::white), grey(224, 224, 224);
        QTest::newRow("band, right of the picture") << QPoint(462, 50) << green;
        QTest::newRow("band, below the links") << QPoint(250, 100) << green;
        QTest::newRow("band, squared lower corner") << QPoint(17, 104) << green;
        QTest::newRow("band, rounded upper corner") << QPoint(17, 17) << white;
        QTest::newRow("card, under the band") << QPoint(60, 110) << white;
        QTest::newRow("card, right edge") << QPoint(482, 250) << white;
        QTest::newRow("card, bottom") << QPoint(250, 276) << white;
        QTest::newRow("card, rounded upper corner") << QPoint(9, 9) << grey;
        QTest::newRow("card, rounded lower corner") << QPoint(487, 279) << grey;
        QTest::newRow("strip, between date and buttons") << QPoint(175, 300) << grey;
        QTest::newRow("strip, right end") << QPoint(492, 300) << grey;
        QTest::newRow("result field") << QPoint(440, 127) << QColor(192, 255, 192);
    }
    void look() {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        Form1 form(goodRegister);
        // grab renders the form without showing it on screen.
        const QImage image = form.grab().toImage();
        QCOMPARE(image.size(), QSize(496, 315));
        QCOMPARE(image.pixelColor(point).rgb(), colour.rgb());
    }

    // --- a broken register --------------------------------------------------------------------
    // The message, quendra-cf and the file left alone are the hardening matrix's; here, what the
    // window holds after a failure at each step of the opening, and the rest of the load step.
    // Hand-made registers: broken on purpose.

    void brokenRegister_data() {
        QTest::addColumn<QString>("file");
        // Each row breaks the opening at one stage: the file, the table, or the index.
        QTest::addColumn<QByteArray>("sql"); // empty: no file at all
        QTest::addColumn<bool>("registerHeld");
        // The start of the message a key release in Text1 gives: no table held, or one held
        // without an index to seek on.
        QTest::addColumn<QString>("completion");
        QTest::newRow("opening the file")
            << u"missing.mdb"_qs << QByteArray() << false << u"FasMsg: 91 "_qs;
        QTest::newRow("opening the table")
            << u"notable.mdb"_qs << QByteArray("CREATE TABLE Altro (x TEXT);") << true
            << u"FasMsg: 91 "_qs;
        QTest::newRow("choosing the index")
            << u"noindex.mdb"_qs
            << QByteArray("CREATE TABLE Comuni (COMU_DESCR TEXT, COMU_PROV TEXT, COMU_COD TEXT);"
                          "INSERT INTO Comuni VALUES ('ROMA', 'RM', 'H501');")
            << true << u"FasMsg: 3800 "_qs;
    }
    void brokenRegister() {
        QFETCH(QString, file);
        QFETCH(QByteArray, sql);
        QFETCH(bool, registerHeld);
        QFETCH(QString, completion);
        const QString path = fixture(file);
        // With no SQL the file is never created, so the opening fails at the file itself.
        if (!sql.isEmpty())
            QVERIFY(writeRegister(path, sql.constData()));

        const Form1 form(path);
        // Exactly one notice is raised at load. The credit and the sex combo are still built, so
        // the rest of the load step runs after the failure; the 2001-2007 range comes from the
        // fixed clock.
        QCOMPARE(notifier->events.size(), 1);
        // A file that does not exist is not held open. A file that opened but lacks the table or
        // the index stays held.
        QCOMPARE(testing::heldOpen(path), registerHeld);
        QCOMPARE(control<QComboBox>(form, "cboSesso")->count(), 2);
        QVERIFY(control<QLabel>(form, "lblCopyRightBy")->text().contains(u"2001-2007"_qs));
        // One key in Text1 adds exactly one notice, and its start tells whether no table or no
        // index was held.
        QTest::keyClick(edit(form, "Text1"), Qt::Key_R);
        QCOMPARE(notifier->events.size(), 2);
        QVERIFY2(notifier->events.last().startsWith(completion),
                 qPrintable(notifier->events.last()));
    }

    // --- compute request --------------------------------------------------------------------

    void refusedEntries_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("message");
        // A valid base (a woman, sesso 1). Each row breaks part of it; where several entries are
        // wrong, the expected message names the first in the order surname, name, date,
        // birthplace.
        const Entries e = {u"Lo"_qs, u"Ida"_qs, u"01/03/1984"_qs, u"Roma"_qs, u"H501"_qs, 1};
        QTest::newRow("everything empty") << Entries{} << u"Cognome non valido."_qs;
        QTest::newRow("surname empty, the rest fine")
            << Entries{{}, e.nome, e.data, e.luogo, e.codice} << u"Cognome non valido."_qs;
        QTest::newRow("given name empty, date abc")
            << Entries{e.cognome, {}, u"abc"_qs, {}, {}} << u"Nome non valido."_qs;
        QTest::newRow("date abc") << Entries{e.cognome, e.nome, u"abc"_qs, e.luogo, e.codice}
                                  << u"Data di nascita non valida."_qs;
        QTest::newRow("date empty") << Entries{e.cognome, e.nome, {}, e.luogo, e.codice}
                                    << u"Data di nascita non valida."_qs;
        QTest::newRow("date 31/02/1984")
            << Entries{e.cognome, e.nome, u"31/02/1984"_qs, e.luogo, e.codice}
            << u"Data di nascita non valida."_qs;
        QTest::newRow("birthplace empty, a code left behind")
            << Entries{e.cognome, e.nome, e.data, {}, e.codice}
            << u"Immettere il luogo di nascita."_qs;
        // A birthplace without a cadastral code gives no code at all.
        QTest::newRow("birthplace not in the register")
            << Entries{e.cognome, e.nome, e.data, u"Xyz"_qs, u"?"_qs} << u"Comune non in elenco"_qs;
        QTest::newRow("birthplace \"?\" with blanks")
            << Entries{e.cognome, e.nome, e.data, u"Xyz"_qs, u" ? "_qs}
            << u"Comune non in elenco"_qs;
        // A code left by the whole name does not make a shorter text accepted.
        QTest::newRow("birthplace cut short, the whole name's code left behind")
            << Entries{e.cognome, e.nome, e.data, u"Rom"_qs, e.codice}
            << u"Comune non in elenco"_qs;
        QTest::newRow("birthplace blanks only")
            << Entries{e.cognome, e.nome, e.data, u"   "_qs, e.codice}
            << u"Immettere il luogo di nascita."_qs;
        QTest::newRow("surname only blanks")
            << Entries{u"   "_qs, e.nome, e.data, e.luogo, e.codice} << u"Cognome non valido."_qs;
        QTest::newRow("given name without a letter")
            << Entries{e.cognome, u"'"_qs, e.data, e.luogo, e.codice} << u"Nome non valido."_qs;
        // One day after the fixed clock, so the date counts as after today.
        QTest::newRow("date after today")
            << Entries{e.cognome, e.nome, u"03/03/2007"_qs, e.luogo, e.codice}
            << u"Data di nascita non valida."_qs;
    }
    void refusedEntries() {
        QFETCH(Entries, entries);
        QFETCH(QString, message);
        Form1 form(goodRegister);
        // A successful compute first, so the refusal can be shown to leave the earlier result in
        // place.
        fill(form, kRossi);
        compute(form);
        const QString earlier = edit(form, "txtCodiceFiscale")->text();
        QCOMPARE(earlier, u"RSSMRA80A01H501U"_qs);

        fill(form, entries);
        // Every edit's text is saved so the refusal can be checked to write nothing at all.
        QHash<QString, QString> before;
        for (const QLineEdit *e : form.findChildren<QLineEdit *>())
            before.insert(e->objectName(), e->text());
        notifier->events.clear();

        compute(form);
        // A refusal gives exactly two events: the beep, then the message.
        QCOMPARE(notifier->events, (QStringList{u"beep"_qs, message}));
        for (const QLineEdit *e : form.findChildren<QLineEdit *>()) {
            QCOMPARE(e->text(), before.value(e->objectName()));
            // A refusal leaves every field, including the date, uncoloured.
            QCOMPARE(validity::textColour(*e), TextColour::Default);
        }
        QCOMPARE(edit(form, "txtCodiceFiscale")->text(), earlier);
    }

    void computedCode_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("surnameAfter");
        QTest::addColumn<QString>("nameAfter");
        // The code must be 16 characters long; only the first 15 are compared, leaving out the
        // final check character.
        QTest::addColumn<QString>("codeStart"); // the first 15 characters; the check follows
        QTest::newRow("Rossi Mario")
            << kRossi << u"ROSSI"_qs << u"MARIO"_qs << u"RSSMRA80A01H501"_qs;
        // The surname keeps its blanks and is upper-cased. A surname with one consonant and one
        // vowel is padded with X (LOX), and a woman's day becomes 01 + 40 = 41.
        QTest::newRow("blanks kept, upper-cased, woman")
            << Entries{u" lo "_qs, u"Ida"_qs, u"01/03/1984"_qs, u"Roma"_qs, u"H501"_qs, 1}
            << u" LO "_qs << u"IDA"_qs << u"LOXDIA84C41H501"_qs;
        QTest::newRow("same person, man")
            << Entries{u" lo "_qs, u"Ida"_qs, u"01/03/1984"_qs, u"Roma"_qs, u"H501"_qs, 0}
            << u" LO "_qs << u"IDA"_qs << u"LOXDIA84C01H501"_qs;
        // Text1 holds " roma" and Text3 is empty, yet the code still carries H501. Text1 keeps the
        // typed text unchanged, and O' pads to OXX.
        QTest::newRow("birthplace pasted, never looked up")
            << Entries{u"o'"_qs, u"maria  rosa"_qs, u"5/3/1980"_qs, u" roma"_qs, {}, 1} << u"O'"_qs
            << u"MARIA  ROSA"_qs << u"OXXMRS80C45H501"_qs;
        // An ISO date is accepted, and accented letters are upper-cased as they are. NICCOLÒ has
        // four consonants N C C L, so the first, third and fourth give NCL.
        QTest::newRow("accented letters upper-cased one by one")
            << Entries{u"d'àrco"_qs, u"niccolò"_qs, u"1980-03-05"_qs, u"Roma"_qs, u"H501"_qs}
            << u"D'ÀRCO"_qs << u"NICCOLÒ"_qs << u"DRCNCL80C05H501"_qs;
    }
    void computedCode() {
        QFETCH(Entries, entries);
        QFETCH(QString, surnameAfter);
        QFETCH(QString, nameAfter);
        QFETCH(QString, codeStart);
        Form1 form(goodRegister);
        fill(form, entries);
        compute(form);
        QVERIFY(notifier->events.isEmpty());
        QCOMPARE(edit(form, "txtCognome")->text(), surnameAfter);
        QCOMPARE(edit(form, "txtNome")->text(), nameAfter);
        const QString code = edit(form, "txtCodiceFiscale")->text();
        QCOMPARE(code.size(), 16);
        QCOMPARE(code.left(15), codeStart);
        // The birthplace as typed; province and code from its record.
        QCOMPARE(edit(form, "Text1")->text(), entries.luogo);
        // Province and cadastral code come from the register's record, whatever the birthplace
        // text looks like.
        QCOMPARE(edit(form, "Text2")->text(), u"RM"_qs);
        QCOMPARE(edit(form, "Text3")->text(), u"H501"_qs);
        QCOMPARE(validity::textColour(*edit(form, "txtDataNascita")), TextColour::Default);
    }

    // --- date check -------------------------------------------------------------------------

    void dateCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("colour");
        QTest::newRow("a date") << u"05/03/1980"_qs << int(TextColour::Black);
        QTest::newRow("empty") << QString() << int(TextColour::DarkRed);
        QTest::newRow("abc") << u"abc"_qs << int(TextColour::DarkRed);
        QTest::newRow("no such day") << u"30/02/1980"_qs << int(TextColour::DarkRed);
        QTest::newRow("after today") << u"03/03/2007"_qs << int(TextColour::DarkRed);
        // The two-digit year is read in the previous century, so the date is not after the fixed
        // day and turns black.
        QTest::newRow("two-digit year, last century") << u"05/03/08"_qs << int(TextColour::Black);
    }
    void dateCheck() {
        QFETCH(QString, typed);
        QFETCH(int, colour);
        Form1 form(goodRegister);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *date = edit(form, "txtDataNascita");
        const auto expected = static_cast<TextColour>(colour);
        // The palette's text colour is checked as well as the stored colour, against the two
        // validity constants.
        const QRgb rgb = expected == TextColour::Black ? validity::kBlack : validity::kDarkRed;

        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, typed);
        // Typing alone never colours the date; only leaving the field does.
        QCOMPARE(validity::textColour(*date), TextColour::Default);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(form, "cboSesso"));
        QCOMPARE(validity::textColour(*date), expected);
        QCOMPARE(date->palette().color(QPalette::Text).rgba(), rgb);
        QVERIFY(notifier->events.isEmpty());

        // Typing the opposite changes nothing until the field is left again.
        date->setFocus(Qt::BacktabFocusReason);
        date->selectAll();
        // The opposite kind of entry is typed: a bad one after a good one, or a good one after a
        // bad one.
        QTest::keyClicks(date, expected == TextColour::Black ? u"abc"_qs : u"5/3/1980"_qs);
        QCOMPARE(validity::textColour(*date), expected);
        QTest::keyClick(date, Qt::Key_Backtab);
        QCOMPARE(validity::textColour(*date),
                 expected == TextColour::Black ? TextColour::DarkRed : TextColour::Black);
    }

    // --- ending -----------------------------------------------------------------------------

    void ending_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("registerMissing");
        QTest::addColumn<bool>("registerReleased");
        QTest::newRow("Esc") << u"esc"_qs << false << true;
        QTest::newRow("close button") << u"button"_qs << false << true;
        QTest::newRow("Esc without a register") << u"esc"_qs << true << true;
        // The close box runs no handler: the program ends because its last window went.
        QTest::newRow("close box") << u"box"_qs << false << false;
    }
    void ending() {
        QFETCH(QString, how);
        QFETCH(bool, registerMissing);
        QFETCH(bool, registerReleased);
        const QString path = registerMissing ? fixture(u"nowhere.mdb"_qs) : goodRegister;
        Form1 form(path);
        QCOMPARE(notifier->events.size(), registerMissing ? 1 : 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *nome = edit(form, "txtNome");
        nome->setFocus();

        // The action is posted with a zero timer so it runs inside QApplication::exec below. The
        // program can only end through the event loop, when its last window goes.
        QTimer::singleShot(0, &form, [&] {
            if (how == u"esc")
                QTest::keyClick(nome, Qt::Key_Escape);
            else if (how == u"button")
                QTest::mouseClick(control<QPushButton>(form, "cmdEsci"), Qt::LeftButton);
            else
                form.close();
        });
        bool timedOut = false;
        // If the program has not ended after five seconds, the watchdog quits the loop and marks
        // the test failed, so it does not block.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &form, [&] {
            timedOut = true;
            QApplication::quit();
        });
        watchdog.start(5000);
        QApplication::exec();
        QVERIFY2(!timedOut, "the program did not end");
        QCOMPARE(testing::heldOpen(path), !registerReleased);
        QCOMPARE(notifier->events.size(), registerMissing ? 1 : 0);
    }

    // A list window with edits not saved: Chiudi and the close box ask, and the clerk may keep
    // the program running; letting the edits go ends it.
    void endingAsksForUnsavedListEdits() {
        // Stands in for the file dialogs: opening and saving return empty paths, and discardEdits
        // counts each question and answers with discard.
        struct Chooser : list_window::FileChooser {
            QString openList(QWidget *) override { return {}; }
            QString saveList(QWidget *, const QString &, const QString &,
                             const QString &) override {
                return {};
            }
            bool discardEdits(QWidget *) override {
                ++asked;
                return discard;
            }
            bool discard = false;
            int asked = 0;
        };
        auto owned = std::make_unique<Chooser>();
        Chooser &chooser = *owned;
        // install hands back the chooser it replaces, which is put back at the end of the test.
        auto previous = list_window::FileChooser::install(std::move(owned));
        const QString list = dir.filePath(u"classe.csv"_qs);
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Cognome;Nome\nRossi;Mario\n");
        file.close();

        Form1 form(goodRegister);
        form.show();
        list_window::ListWindow *window = form.openListWindow(list);
        QSignalSpy finished(window, &list_window::ListWindow::jobFinished);
        // QTRY_COMPARE spins the event loop until the list window's load job reports finished.
        QTRY_COMPARE(finished.count(), 1);
        // An edit typed into the list's table, as the clerk makes it.
        const auto *table = window->findChild<QTableView *>(u"table"_qs);
        QVERIFY(table);
        QVERIFY(table->model()->setData(table->model()->index(0, 0), u"Russo"_qs));

        // The close button asks once. Since the answer keeps the edits, neither window closes.
        QTest::mouseClick(control<QPushButton>(form, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(chooser.asked, 1);
        QVERIFY(window->isVisible());
        // Chiudi stopped before closing anything: the card still completes from the register.
        notifier->events.clear();
        QTest::keyClicks(edit(form, "Text1"), u"rom"_qs);
        QCOMPARE(edit(form, "Text1")->text(), u"ROMA"_qs);
        QVERIFY(notifier->events.isEmpty());
        // close returns false when the close is refused, after asking a second time.
        QVERIFY(!form.close());
        QCOMPARE(chooser.asked, 2);
        QVERIFY(form.isVisible() && window->isVisible());

        chooser.discard = true;
        // Letting the edits go lets the close go through, after a third question, and the list
        // window closes with the form.
        QVERIFY(form.close());
        QCOMPARE(chooser.asked, 3);
        QVERIFY(!window->isVisible());
        list_window::FileChooser::install(std::move(previous));
    }
};

int main(int argc, char **argv) {
    // A QApplication must exist before any widget is built; runTests runs the four test classes
    // with the program's arguments.
    QApplication app(argc, argv);
    return testing::runTests<TestForm1, TestBirthplace, TestCompletion, TestOrdinaryUse>(argc,
                                                                                         argv);
}
#include "test_form1.moc"
