#include "test_ordinary_use.h"

#include "main_window/form1.h"
#include "test_fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

QLineEdit *edit(const Form1 &form, const QString &name) {
    return form.findChild<QLineEdit *>(name);
}

// The key a keyboard sends for a character: Latin-1 letters are their capital's code.
Qt::Key keyOf(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
}

void press(QWidget *w, QChar c, Qt::KeyboardModifiers mods) {
    QTest::sendKeyEvent(QTest::Press, w, keyOf(c), QString(c), mods);
}
void release(QWidget *w, QChar c, Qt::KeyboardModifiers mods) {
    QTest::sendKeyEvent(QTest::Release, w, keyOf(c), QString(c), mods);
}

// Types as a keyboard does: each key pressed and released, Shift held around capitals and
// brackets (so its own release comes last).
void type(QWidget *w, const QString &text) {
    for (const QChar c : text) {
        const bool shift = c.isUpper() || c == u'(' || c == u')';
        if (shift)
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_Shift, QString(), Qt::ShiftModifier);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        press(w, c, mods);
        release(w, c, mods);
        if (shift)
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_Shift, QString(), Qt::NoModifier);
    }
}

// Fast typing: each key is pressed before the previous one is released.
void typeOverlapping(QWidget *w, const QString &text) {
    press(w, text[0], Qt::NoModifier);
    for (qsizetype i = 1; i < text.size(); ++i) {
        press(w, text[i], Qt::NoModifier);
        release(w, text[i - 1], Qt::NoModifier);
    }
    release(w, text.back(), Qt::NoModifier);
}

// Steps: "field:text" types into a field; "field~text" types with overlapping keys;
// "field<text" pastes over the field's text with the mouse (no key at all); "Elabora" clicks
// the button; "Enter" presses Enter on the focused Elabora button.
void run(Form1 &form, const QStringList &steps) {
    for (const QString &step : steps) {
        if (step == u"Elabora") {
            QTest::mouseClick(form.findChild<QPushButton *>(u"cmdElabora"_qs), Qt::LeftButton);
            continue;
        }
        if (step == u"Enter") {
            auto *button = form.findChild<QPushButton *>(u"cmdElabora"_qs);
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            continue;
        }
        const qsizetype at = step.indexOf(QRegularExpression(u"[:~<]"_qs));
        QLineEdit *field = edit(form, step.left(at));
        QVERIFY2(field, qPrintable(step));
        field->setFocus(Qt::TabFocusReason);
        const QString text = step.mid(at + 1);
        if (step[at] == u':') {
            type(field, text);
        } else if (step[at] == u'~') {
            typeOverlapping(field, text);
        } else {
            field->selectAll();
            QGuiApplication::clipboard()->setText(text);
            field->paste();
        }
    }
}

QStringList person(const QString &cognome, const QString &nome, const QString &data,
                   const QString &luogo) {
    return {u"txtCognome:"_qs + cognome, u"txtNome:"_qs + nome, u"txtDataNascita:"_qs + data,
            u"Text1:"_qs + luogo};
}

} // namespace

void TestOrdinaryUse::typing_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("birthplace"); // Text1 at the end
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("events"); // beeps and messages

    const QStringList none;
    const auto refused = [](const char16_t *message) {
        return QStringList{u"beep"_qs, QString::fromUtf16(message)};
    };
    QTest::newRow("capitals with Shift")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Roma"_qs) +
               QStringList{u"Elabora"_qs}
        << u"ROMA"_qs << u"RSSMRA80A01H501U"_qs << none;
    QTest::newRow("overlapping keys")
        << QStringList{u"txtCognome:rossi"_qs, u"txtNome:mario"_qs, u"txtDataNascita:01/01/1980"_qs,
                       u"Text1~mil"_qs,        u"Text1~ano"_qs,     u"Elabora"_qs}
        << u"MILANO"_qs << u"RSSMRA80A01F205X"_qs << none;
    QTest::newRow("bracket with Shift")
        << person(u"rossi"_qs, u"mario"_qs, u"01/01/1980"_qs, u"samone (to"_qs) +
               QStringList{u"Elabora"_qs}
        << u"SAMONE (TO)"_qs << u"RSSMRA80A01H753K"_qs << none;
    QTest::newRow("paste over a completed name")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) +
               QStringList{u"Text1<Milano"_qs, u"Elabora"_qs}
        << u"Milano"_qs << u"RSSMRA80A01F205X"_qs << none;
    QTest::newRow("paste of no name")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) +
               QStringList{u"Text1<Milan"_qs, u"Elabora"_qs}
        << u"Milan"_qs << QString() << refused(u"Comune non in elenco");
    QTest::newRow("accents in names and birthplace")
        << person(u"Rossi"_qs, u"Noè"_qs, u"15/03/1980"_qs, u"forlì"_qs) +
               QStringList{u"Elabora"_qs}
        << u"FORLI'"_qs << u"RSSNOE80C15D704D"_qs << none;
    QTest::newRow("accent at the end of a birthplace")
        << person(u"Müller"_qs, u"Zoë"_qs, u"01/01/1980"_qs, u"cantù"_qs) +
               QStringList{u"Elabora"_qs}
        << u"CANTU'"_qs << u"MLLZOE80A01B639D"_qs << none;
    QTest::newRow("result cleared by an edit")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) +
               QStringList{u"Elabora"_qs, u"txtNome:a"_qs}
        << u"ROMA"_qs << QString() << none;
    QTest::newRow("result cleared by a paste")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) +
               QStringList{u"Elabora"_qs, u"txtCognome<Bianchi"_qs}
        << u"ROMA"_qs << QString() << none;
    QTest::newRow("result cleared by a failed check")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) +
               QStringList{u"Elabora"_qs, u"txtDataNascita:9"_qs, u"Elabora"_qs}
        << u"ROMA"_qs << QString() << refused(u"Data di nascita non valida.");
    QTest::newRow("two-digit year not in the future")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/29"_qs, u"roma"_qs) + QStringList{u"Elabora"_qs}
        << u"ROMA"_qs << u"RSSMRA29A01H501P"_qs << none;
    // The birth date picks the code of the completed name.
    QTest::newRow("Montalcino typed, born 1980")
        << person(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"montalcino"_qs) +
               QStringList{u"Elabora"_qs}
        << u"MONTALCINO"_qs << u"RSSMRA80C15F402L"_qs << none;
    QTest::newRow("Valsamoggia typed, born 1980")
        << person(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"valsamoggia"_qs) +
               QStringList{u"Elabora"_qs}
        << u"VALSAMOGGIA"_qs << QString()
        << refused(u"VALSAMOGGIA (BO) è stato istituito il 01/01/2014: indicare il comune di "
                   u"nascita di allora.");
    QTest::newRow("Enter on the focused button")
        << person(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs) + QStringList{u"Enter"_qs}
        << u"ROMA"_qs << u"RSSMRA80A01H501U"_qs << none;
}

void TestOrdinaryUse::typing() {
    QFETCH(QStringList, steps);
    QFETCH(QString, birthplace);
    QFETCH(QString, code);
    QFETCH(QStringList, events);
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(QDate(2026, 12, 12));
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    run(form, steps);
    QCOMPARE(edit(form, u"Text1"_qs)->text(), birthplace);
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    QCOMPARE(notifier->events, events);
}

void TestOrdinaryUse::sameAsCommandLine_data() {
    QTest::addColumn<QStringList>("entries"); // cognome, nome, data, sesso, luogo
    QTest::addColumn<QString>("code");        // empty: refused
    QTest::addColumn<QString>("message");     // the window's message, quendra-cf's first one
    const auto row = [](const char16_t *cognome, const char16_t *nome, const QString &data,
                        const char16_t *sesso, const char16_t *luogo) {
        return QStringList{QString::fromUtf16(cognome), QString::fromUtf16(nome), data,
                           QString::fromUtf16(sesso), QString::fromUtf16(luogo)};
    };
    const QString date = u"15/03/1980"_qs;
    QTest::newRow("accents everywhere")
        << row(u"Rossi", u"Noè", date, u"M", u"forlì") << u"RSSNOE80C15D704D"_qs << QString();
    QTest::newRow("umlaut, woman")
        << row(u"Müller", u"Zoë", date, u"F", u"Cantù") << u"MLLZOE80C55B639Z"_qs << QString();
    QTest::newRow("homonym with its province")
        << row(u"Lo", u"Ida", date, u"F", u"castro (le)") << u"LOXDIA80C55M261A"_qs << QString();
    QTest::newRow("name with its province")
        << row(u"Lo", u"Ida", date, u"F", u"Roma (RM)") << u"LOXDIA80C55H501X"_qs << QString();
    QTest::newRow("blanks and apostrophe")
        << row(u"D'Avenzo", u"Anna Maria", u"31/12/2001"_qs, u"F", u"  san donà di piave ")
        << u"DVNNMR01T71H823Y"_qs << QString();
    QTest::newRow("surname of blanks")
        << row(u"   ", u"Mario", date, u"M", u"Roma") << QString() << u"Cognome non valido."_qs;
    QTest::newRow("surname of digits")
        << row(u"123", u"Mario", date, u"M", u"Roma") << QString() << u"Cognome non valido."_qs;
    QTest::newRow("given name in another script")
        << row(u"Rossi", u"王", date, u"M", u"Roma") << QString() << u"Nome non valido."_qs;
    QTest::newRow("date after today")
        << row(u"Rossi", u"Mario", QDate::currentDate().addDays(1).toString(u"dd/MM/yyyy"_qs), u"M",
               u"Roma")
        << QString() << u"Data di nascita non valida."_qs;
    QTest::newRow("no such day") << row(u"Rossi", u"Mario", u"31/02/1980"_qs, u"M", u"Roma")
                                 << QString() << u"Data di nascita non valida."_qs;
    QTest::newRow("birthplace of blanks") << row(u"Rossi", u"Mario", date, u"M", u"  ") << QString()
                                          << u"Immettere il luogo di nascita."_qs;
    QTest::newRow("birthplace cut short")
        << row(u"Rossi", u"Mario", date, u"M", u"Milan") << QString() << u"Comune non in elenco"_qs;
    QTest::newRow("Montalcino 1980") << row(u"Rossi", u"Mario", date, u"M", u"Montalcino")
                                     << u"RSSMRA80C15F402L"_qs << QString();
    QTest::newRow("Sovizzo 2025") << row(u"Rossi", u"Mario", u"15/03/2025"_qs, u"M", u"sovizzo")
                                  << u"RSSMRA25C15M436W"_qs << QString();
    QTest::newRow("a foreign state in 1930")
        << row(u"Rossi", u"Mario", u"15/03/1930"_qs, u"M", u"Francia") << u"RSSMRA30C15Z110H"_qs
        << QString();
    QTest::newRow("Bazzano 2015")
        << row(u"Rossi", u"Mario", u"15/03/2015"_qs, u"M", u"Bazzano") << QString()
        << u"BAZZANO (BO) è cessato il 31/12/2013: indicare il comune di nascita di allora."_qs;
    QTest::newRow("Aieta 1930") << row(u"Rossi", u"Mario", u"15/03/1930"_qs, u"M", u"Aieta")
                                << QString() << u"AIETA (CS) non esisteva il 15/03/1930."_qs;
    QTest::newRow("homonym without province")
        << row(u"Rossi", u"Mario", date, u"M", u"Samone") << QString()
        << u"Comune non univoco, indicare la provincia: SAMONE (TN), SAMONE (TO)"_qs;
}

void TestOrdinaryUse::sameAsCommandLine() {
    QFETCH(QStringList, entries);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const QString registerPath = QStringLiteral(QUENDRA_SHIPPED_REGISTER);

    // The window, with the real clock as quendra-cf has it; the birthplace pasted, so that
    // the field holds exactly what quendra-cf is given.
    testing::ScopedNotifier notifier;
    Form1 form(registerPath);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    run(form, {u"txtCognome:"_qs + entries[0], u"txtNome:"_qs + entries[1],
               u"txtDataNascita:"_qs + entries[2], u"Text1<"_qs + entries[4]});
    form.findChild<QComboBox *>(u"cboSesso"_qs)->setCurrentText(entries[3]);
    run(form, {u"Elabora"_qs});
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    const QStringList refused =
        message.isEmpty() ? QStringList() : QStringList{u"beep"_qs, message};
    QCOMPARE(notifier->events, refused);

    // quendra-cf: the same code, or the same text as its first complaint.
    QProcess cli;
    cli.start(QStringLiteral(QUENDRA_CF), QStringList{u"--register"_qs, registerPath} + entries);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).trimmed(), code);
    const QString firstError = QString::fromUtf8(cli.readAllStandardError()).section(u'\n', 0, 0);
    if (message.isEmpty()) {
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(firstError, QString());
    } else {
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(firstError.section(u": "_qs, 1).startsWith(message), qPrintable(firstError));
    }
}
