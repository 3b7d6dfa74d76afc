#include "test_ordinary_use.h"

#include "main_window/form1.h"
#include "person_cases.h"
#include "test_fakes.h"

#include "app/language.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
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

// The person rules' own table, through the window and quendra-cf alike.
void TestOrdinaryUse::sameAsCommandLine_data() {
    testing::addPersonCases();
}

void TestOrdinaryUse::sameAsCommandLine() {
    QFETCH(QStringList, entries);
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, notice);
    QFETCH(QString, message);
    const QString registerPath = QStringLiteral(QUENDRA_SHIPPED_REGISTER);

    // The window, speaking the row's language, with the clock of the cases; the birthplace
    // pasted, so that the field holds exactly what quendra-cf is given.
    const app::Language speaks = *app::languageFromCode(language);
    QVERIFY(app::useLanguage(speaks));
    const auto italianAgain = qScopeGuard([] { app::useLanguage(app::Language::Italian); });
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(QDate(2026, 12, 12));
    Form1 form(registerPath);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    run(form, {u"txtCognome:"_qs + entries[0], u"txtNome:"_qs + entries[1],
               u"txtDataNascita:"_qs + entries[2], u"Text1<"_qs + entries[4]});
    form.findChild<QComboBox *>(u"cboSesso"_qs)->setCurrentText(entries[3].trimmed().toUpper());
    run(form, {u"Elabora"_qs});
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    // A refusal beeps with its message; the agency's code comes with its notice, no beep.
    QStringList events;
    if (!message.isEmpty())
        events = QStringList{u"beep"_qs, message};
    else if (!notice.isEmpty())
        events = QStringList{notice};
    QCOMPARE(notifier->events, events);

    // quendra-cf: the same code and notice, or the same text as its first complaint.
    QProcess cli;
    cli.start(QStringLiteral(QUENDRA_CF),
              QStringList{u"--register"_qs, registerPath, u"--lingua"_qs, language} + entries);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).trimmed(), code);
    const QString firstError = QString::fromUtf8(cli.readAllStandardError()).section(u'\n', 0, 0);
    if (message.isEmpty()) {
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(firstError, notice);
    } else {
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(firstError.section(u": "_qs, 1).startsWith(message), qPrintable(firstError));
    }
}
