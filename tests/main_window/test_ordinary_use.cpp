/*
 * Drives the main window Form1 as a clerk would, with real key events, clicks and pastes, and
 * checks what the card ends up showing: birthplace, province, place code, fiscal code, beeps and
 * messages. The helpers in the anonymous namespace turn short step strings into events sent to the
 * window's handle, so focus, shortcuts and completion react as they would on a desktop. Each test
 * builds a fresh Form1 from the shipped register, shows it, waits until it is active, runs its
 * steps and compares widgets found by object name. The notifier, clock and printer seams are
 * scoped to one test. keyInterval is shared state that tenPeopleAtSpeed raises and a scope guard
 * puts back to zero. sameAsCommandLine feeds the same rows to the window, person::compute,
 * lists::checkRow and the quendra-cf process.
 */
#include "test_ordinary_use.h"

#include "main_window/form1.h"
#include "person_cases.h"
#include "test_fakes.h"

#include "app/language.h"
#include "cases_day.h"
#include "lists/row_check.h"
#include "main_window/validity_colour.h"
#include "person/person_rules.h"
#include "print/card_printer.h"

#include <QApplication>

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Looks the line edit up among the form's children by object name. It returns null when no child
// has that name, which run checks with QVERIFY2.
QLineEdit *edit(const Form1 &form, const QString &name) {
    return form.findChild<QLineEdit *>(name);
}

// The key a keyboard sends for a character: Latin-1 letters are their capital's code.
Qt::Key keyOf(QChar c) {
    // Upper-casing first gives 'r' and 'R' the same code: 'r' becomes 'R', 0x52, which is
    // Qt::Key_R. A character at or above 0x100 gets Key_unknown, but its text still travels with
    // the event.
    const char16_t u = c.toUpper().unicode();
    return u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
}

// Milliseconds between two key events; none: each key is handled before the next comes.
int keyInterval = 0;

// Keys go to the window as the windowing system hands them over, so that the focused control,
// shortcuts and focus moves get them as on a desktop.
void key(QWidget &form, QTest::KeyAction action, Qt::Key code, const QString &text,
         Qt::KeyboardModifiers mods) {
    // Sending to the QWindow rather than to a widget lets the application route the key to the
    // focus widget and its shortcuts. windowHandle exists only once the form has been shown, and
    // every test shows it first.
    QTest::sendKeyEvent(action, form.windowHandle(), code, text, mods);
    // A positive interval lets timers and queued events run between keys, as they would while a
    // person types.
    if (keyInterval > 0)
        QTest::qWait(keyInterval);
}
// The event text is the character itself, so a capital typed with Shift held keeps its case in the
// field.
void press(QWidget &form, QChar c, Qt::KeyboardModifiers mods) {
    key(form, QTest::Press, keyOf(c), QString(c), mods);
}
void release(QWidget &form, QChar c, Qt::KeyboardModifiers mods) {
    key(form, QTest::Release, keyOf(c), QString(c), mods);
}

// Types as a keyboard does: each key pressed and released, Shift held around capitals and
// brackets (so its own release comes last).
void type(QWidget &form, const QString &text) {
    for (const QChar c : text) {
        // Only capitals and the two round brackets get Shift. For "Roma" the keys are Shift down,
        // R down and up with ShiftModifier, Shift up, then o, m and a with no modifier.
        const bool shift = c.isUpper() || c == u'(' || c == u')';
        if (shift)
            key(form, QTest::Press, Qt::Key_Shift, QString(), Qt::ShiftModifier);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        press(form, c, mods);
        release(form, c, mods);
        if (shift)
            key(form, QTest::Release, Qt::Key_Shift, QString(), Qt::NoModifier);
    }
}

// Fast typing: each key is pressed before the previous one is released.
void typeOverlapping(QWidget &form, const QString &text) {
    // Expects a non-empty text, since the first character is pressed before the loop starts.
    press(form, text[0], Qt::NoModifier);
    // For "mil" the order is m down, i down, m up, l down, i up, l up, so two keys are down at
    // each step.
    for (qsizetype i = 1; i < text.size(); ++i) {
        press(form, text[i], Qt::NoModifier);
        release(form, text[i - 1], Qt::NoModifier);
    }
    release(form, text.back(), Qt::NoModifier);
}

// Ctrl held around one letter; Ctrl's own release carries no modifier.
void control(QWidget &form, QChar c) {
    // The Ctrl press carries ControlModifier itself, and the letter carries it too, so the focused
    // edit sees Ctrl+A or Ctrl+V.
    key(form, QTest::Press, Qt::Key_Control, QString(), Qt::ControlModifier);
    press(form, c, Qt::ControlModifier);
    release(form, c, Qt::ControlModifier);
    key(form, QTest::Release, Qt::Key_Control, QString(), Qt::NoModifier);
}

void tab(QWidget &form, bool back) {
    const Qt::KeyboardModifiers mods = back ? Qt::ShiftModifier : Qt::NoModifier;
    // Going back sends Key_Backtab with Shift held, the form Qt gives to Shift+Tab.
    const Qt::Key code = back ? Qt::Key_Backtab : Qt::Key_Tab;
    key(form, QTest::Press, code, QString(), mods);
    key(form, QTest::Release, code, QString(), mods);
}

// Steps:
//   "field:text"  clicks the field (unless it has the focus) and types;
//   "field~text"  the same with overlapping keys;
//   "field<text"  pastes over the field's text with the mouse (no key at all);
//   ":text", "~text"  types into the focused control;
//   "Tab", "Backtab", "Backspace", "Delete", "Down", "Up", "Return", "Escape", "Ctrl+A",
//   "Ctrl+V=text" (the text on the clipboard first);
//   "Elabora" clicks the button; "Enter" presses Enter on the focused Elabora button.
void run(Form1 &form, const QStringList &steps) {
    // The exact words are tested first, then the named keys, then the Ctrl steps, and the field
    // separator last. A step such as "Tab" has no separator and must never reach the regular
    // expression.
    for (const QString &step : steps) {
        if (step == u"Elabora") {
            // A mouse click on cmdElabora acts on the button directly, whatever control has the
            // focus.
            QTest::mouseClick(form.findChild<QPushButton *>(u"cmdElabora"_qs), Qt::LeftButton);
            continue;
        }
        if (step == u"Enter") {
            auto *button = form.findChild<QPushButton *>(u"cmdElabora"_qs);
            // The button is given the focus first, so Return goes to it as it would after tabbing
            // there.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            continue;
        }
        if (step == u"Tab" || step == u"Backtab") {
            tab(form, step == u"Backtab");
            continue;
        }
        // Each named key is pressed and released with no modifier and no text.
        const std::pair<const char16_t *, Qt::Key> named[] = {
            {u"Backspace", Qt::Key_Backspace}, {u"Delete", Qt::Key_Delete},
            {u"Down", Qt::Key_Down},           {u"Up", Qt::Key_Up},
            {u"Return", Qt::Key_Return},       {u"Escape", Qt::Key_Escape}};
        if (const auto *k = std::find_if(std::begin(named), std::end(named),
                                         [&](const auto &n) { return step == n.first; });
            k != std::end(named)) {
            key(form, QTest::Press, k->second, QString(), Qt::NoModifier);
            key(form, QTest::Release, k->second, QString(), Qt::NoModifier);
            continue;
        }
        if (step == u"Ctrl+A") {
            control(form, u'a');
            continue;
        }
        if (step.startsWith(u"Ctrl+V=")) {
            // Whatever the clipboard held before is replaced, so the paste that follows brings
            // exactly the step's text.
            QGuiApplication::clipboard()->setText(step.mid(7));
            control(form, u'v');
            continue;
        }
        // at is the position of the first ':', '~' or '<'. For "txtCognome:Rossi" at is 10, the
        // field is "txtCognome" and the text is "Rossi". An at of zero means no field is named and
        // the text goes to the focused control.
        const qsizetype at = step.indexOf(QRegularExpression(u"[:~<]"_qs));
        if (at > 0) {
            QLineEdit *field = edit(form, step.left(at));
            QVERIFY2(field, qPrintable(step));
            // The field is clicked only when it lacks the focus, so a caret or a selection made by
            // earlier steps survives. The click lands 4 pixels from the right edge, toward the end
            // of any text.
            if (!field->hasFocus())
                QTest::mouseClick(field, Qt::LeftButton, {},
                                  QPoint(field->width() - 4, field->height() / 2));
            // Fails the step when the click did not move the focus, rather than typing into some
            // other control.
            QVERIFY2(field->hasFocus(), qPrintable(step));
        }
        // The text starts after the separator: "Text1~mil" gives "mil".
        const QString text = step.mid(at + 1);
        if (step[at] == u':') {
            type(form, text);
        } else if (step[at] == u'~') {
            typeOverlapping(form, text);
        } else {
            QLineEdit *field = edit(form, step.left(at));
            field->selectAll();
            QGuiApplication::clipboard()->setText(text);
            field->paste();
        }
    }
}

// Clicks into each field in turn and types into it. The sex list is left as it is.
QStringList personSteps(const QString &cognome, const QString &nome, const QString &data,
                        const QString &luogo) {
    return {u"txtCognome:"_qs + cognome, u"txtNome:"_qs + nome, u"txtDataNascita:"_qs + data,
            u"Text1:"_qs + luogo};
}

// The next person after one, the way a clerk goes through the card: a click into Cognome and
// Ctrl+A, then Tab from field to field (the sex list included) into the birthplace.
QStringList nextPerson(const QString &cognome, const QString &nome, const QString &data,
                       const QString &luogo) {
    // "txtCognome:" with no text only clicks into Cognome, and Ctrl+A then selects the previous
    // surname, so the first letter typed replaces it. The two Tabs after the date pass through the
    // sex list into the birthplace.
    return {u"txtCognome:"_qs, u"Ctrl+A"_qs,   u":"_qs + cognome, u"Tab"_qs, u":"_qs + nome,
            u"Tab"_qs,         u":"_qs + data, u"Tab"_qs,         u"Tab"_qs, u":"_qs + luogo};
}

} // namespace

// Each row holds the steps and then what the card must show at the end. An empty province or code
// means that field is expected to be blank.
void TestOrdinaryUse::typing_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("birthplace"); // Text1 at the end
    QTest::addColumn<QString>("province");   // Text2 at the end
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("events"); // beeps and messages
    QTest::addColumn<bool>("missNotice");    // "Comune non in elenco" beside the dark red text

    const QStringList none;
    // A refusal is recorded as a beep followed by its message, in that order.
    const auto refused = [](const char16_t *message) {
        return QStringList{u"beep"_qs, QString::fromUtf16(message)};
    };
    // The standard person with "roma" typed in lower case. Rows that start from it act on the
    // birthplace, which keeps the focus after the last step.
    const QStringList rossi = personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"roma"_qs);
    // Capitals typed with Shift still reach the completed "ROMA". The code's characters 11 to 14,
    // H501, are the place code of Rome.
    QTest::newRow("capitals with Shift")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Roma"_qs) +
               QStringList{u"Elabora"_qs}
        << u"ROMA"_qs << u"RM"_qs << u"RSSMRA80A01H501U"_qs << none << false;
    // The birthplace is typed in two overlapping bursts, "mil" and "ano". The second burst finds
    // Text1 focused, so it is not clicked again.
    QTest::newRow("overlapping keys")
        << QStringList{u"txtCognome:rossi"_qs, u"txtNome:mario"_qs, u"txtDataNascita:01/01/1980"_qs,
                       u"Text1~mil"_qs,        u"Text1~ano"_qs,     u"Elabora"_qs}
        << u"MILANO"_qs << u"MI"_qs << u"RSSMRA80A01F205X"_qs << none << false;
    QTest::newRow("bracket with Shift")
        << personSteps(u"rossi"_qs, u"mario"_qs, u"01/01/1980"_qs, u"samone (to"_qs) +
               QStringList{u"Elabora"_qs}
        << u"SAMONE (TO)"_qs << u"TO"_qs << u"RSSMRA80A01H753K"_qs << none << false;
    // After a first person whose place was completed, nextPerson tabs into that completed text.
    // The typed "Bolzano" must replace all of it.
    QTest::newRow("Tab into a completed place, then type")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Sant'Agata di M"_qs) +
               QStringList{u"Elabora"_qs} +
               nextPerson(u"Bianchi"_qs, u"Luigi"_qs, u"02/02/1981"_qs, u"Bolzano"_qs) +
               QStringList{u"Elabora"_qs}
        << u"BOLZANO"_qs << u"BZ"_qs << u"BNCLGU81B02A952Q"_qs << none << false;
    // From txtCodiceFiscale, four Backtabs must land on the birthplace, and the name typed there
    // replaces the completed text.
    QTest::newRow("Backtab into a completed place, then type")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Sant'Agata di M"_qs) +
               QStringList{u"Elabora"_qs, u"txtCodiceFiscale:"_qs, u"Backtab"_qs, u"Backtab"_qs,
                           u"Backtab"_qs, u"Backtab"_qs,           u":Milano"_qs, u"Elabora"_qs}
        << u"MILANO"_qs << u"MI"_qs << u"RSSMRA80A01F205X"_qs << none << false;
    QTest::newRow("Ctrl+A, then a name typed over it")
        << rossi + QStringList{u"Ctrl+A"_qs, u":Milano"_qs, u"Elabora"_qs} << u"MILANO"_qs
        << u"MI"_qs << u"RSSMRA80A01F205X"_qs << none << false;
    // A paste is neither upper-cased nor resolved, so the province and the code stay blank until
    // Elabora.
    QTest::newRow("Ctrl+A, then a paste over it")
        << rossi + QStringList{u"Ctrl+A"_qs, u"Ctrl+V=Milano"_qs} << u"Milano"_qs << QString()
        << QString() << none << false;
    // Compared with the row above, Elabora keeps the pasted "Milano" as it is but fills the
    // province MI and the code.
    QTest::newRow("Ctrl+A, a letter, Ctrl+A and a paste")
        << rossi +
               QStringList{u"Ctrl+A"_qs, u":m"_qs, u"Ctrl+A"_qs, u"Ctrl+V=Milano"_qs, u"Elabora"_qs}
        << u"Milano"_qs << u"MI"_qs << u"RSSMRA80A01F205X"_qs << none << false;
    QTest::newRow("a province in brackets")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"Montalcino (SI)"_qs) +
               QStringList{u"Elabora"_qs}
        << u"MONTALCINO (SI)"_qs << u"SI"_qs << u"RSSMRA80C15F402L"_qs << none << false;
    // After "Romx" misses, the fast letters that follow are kept just as typed behind "ROM". The
    // province shows "?" and the miss notice stays visible.
    QTest::newRow("a fast run of letters after a miss")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Romx"_qs) +
               QStringList{u"~abcdefgh"_qs}
        << u"ROMxabcdefgh"_qs << u"?"_qs << QString() << none << true;
    // Elabora on the same miss beeps and repeats the message, and the notice stays.
    QTest::newRow("the miss told again at compute")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Romx"_qs) +
               QStringList{u"Elabora"_qs}
        << u"ROMx"_qs << u"?"_qs << QString() << refused(u"Comune non in elenco") << true;
    // Removing the wrong letter hides the notice, while the province still shows "?".
    QTest::newRow("the notice goes with the wrong letters")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Romx"_qs) +
               QStringList{u"Backspace"_qs}
        << u"ROM"_qs << u"?"_qs << QString() << none << false;
    // A final accent left out by the user is still matched: "san dona di piave" becomes "SAN DONA'
    // DI PIAVE".
    QTest::newRow("final accent left out")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"san dona di piave"_qs) +
               QStringList{u"Elabora"_qs}
        << u"SAN DONA' DI PIAVE"_qs << u"VE"_qs << u"RSSMRA80A01H823J"_qs << none << false;
    QTest::newRow("a paste over a miss")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Romx"_qs) +
               QStringList{u"Ctrl+A"_qs, u"Ctrl+V=Milano"_qs}
        << u"Milano"_qs << QString() << QString() << none << false;
    // Pasting over a resolved place blanks the province the old place had set.
    QTest::newRow("a paste blanks the province")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"messina"_qs) +
               QStringList{u"Text1<Milano"_qs}
        << u"Milano"_qs << QString() << QString() << none << false;
    // The same paste followed by Elabora resolves Milano at compute time.
    QTest::newRow("a paste, then the province at compute")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"messina"_qs) +
               QStringList{u"Text1<Milano"_qs, u"Elabora"_qs}
        << u"Milano"_qs << u"MI"_qs << u"RSSMRA80A01F205X"_qs << none << false;
    // A name typed in full keeps its later letters as typed: only "DEUTSCH" is upper-cased, and
    // the province field shows EE.
    QTest::newRow("a state's German name typed whole")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"Deutschland"_qs)
        << u"DEUTSCHland"_qs << u"EE"_qs << QString() << none << false;
    QTest::newRow("an everyday name typed whole")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/1980"_qs, u"reggio emilia"_qs)
        << u"REGGIO emilia"_qs << u"RE"_qs << QString() << none << false;
    // A pasted name that is in no list is refused at Elabora, but the miss notice is not shown.
    QTest::newRow("paste of no name")
        << rossi + QStringList{u"Text1<Milan"_qs, u"Elabora"_qs} << u"Milan"_qs << QString()
        << QString() << refused(u"Comune non in elenco") << false;
    // The province the place had on the birth date: Forlì-Cesena is FC only since 1992.
    QTest::newRow("accents in names and birthplace")
        << personSteps(u"Rossi"_qs, u"Noè"_qs, u"15/03/1980"_qs, u"forlì"_qs) +
               QStringList{u"Elabora"_qs}
        << u"FORLI'"_qs << u"FO"_qs << u"RSSNOE80C15D704D"_qs << none << false;
    // Accents in the names are reduced in the code, so Müller gives MLL and Zoë gives ZOE, and
    // "cantù" is completed as "CANTU'".
    QTest::newRow("accent at the end of a birthplace")
        << personSteps(u"Müller"_qs, u"Zoë"_qs, u"01/01/1980"_qs, u"cantù"_qs) +
               QStringList{u"Elabora"_qs}
        << u"CANTU'"_qs << u"CO"_qs << u"MLLZOE80A01B639D"_qs << none << false;
    // Any edit after Elabora empties the code, while the birthplace and the province keep their
    // values.
    QTest::newRow("result cleared by an edit")
        << rossi + QStringList{u"Elabora"_qs, u"txtNome:a"_qs} << u"ROMA"_qs << u"RM"_qs
        << QString() << none << false;
    QTest::newRow("result cleared by a paste")
        << rossi + QStringList{u"Elabora"_qs, u"txtCognome<Bianchi"_qs} << u"ROMA"_qs << u"RM"_qs
        << QString() << none << false;
    // The typed '9' spoils the date, so the second Elabora refuses it and the earlier code is
    // cleared.
    QTest::newRow("result cleared by a failed check")
        << rossi + QStringList{u"Elabora"_qs, u"txtDataNascita:9"_qs, u"Elabora"_qs} << u"ROMA"_qs
        << u"RM"_qs << QString() << refused(u"Data di nascita non valida.") << false;
    // A two-digit year is accepted, and the code carries 29 as its year.
    QTest::newRow("two-digit year not in the future")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"01/01/29"_qs, u"roma"_qs) +
               QStringList{u"Elabora"_qs}
        << u"ROMA"_qs << u"RM"_qs << u"RSSMRA29A01H501P"_qs << none << false;
    // The birth date picks the code of the completed name.
    QTest::newRow("Montalcino typed, born 1980")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"montalcino"_qs) +
               QStringList{u"Elabora"_qs}
        << u"MONTALCINO"_qs << u"SI"_qs << u"RSSMRA80C15F402L"_qs << none << false;
    // A place that did not yet exist on the birth date is refused with its founding date, and the
    // province and code stay blank.
    QTest::newRow("Valsamoggia typed, born 1980")
        << personSteps(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"valsamoggia"_qs) +
               QStringList{u"Elabora"_qs}
        << u"VALSAMOGGIA"_qs << QString() << QString()
        << refused(u"VALSAMOGGIA (BO) è stato istituito il 01/01/2014: indicare il comune di "
                   u"nascita di allora.")
        << false;
    // Return on the focused button computes the code just as a click does.
    QTest::newRow("Enter on the focused button")
        << rossi + QStringList{u"Enter"_qs} << u"ROMA"_qs << u"RM"_qs << u"RSSMRA80A01H501U"_qs
        << none << false;
}

void TestOrdinaryUse::typing() {
    QFETCH(QStringList, steps);
    QFETCH(QString, birthplace);
    QFETCH(QString, province);
    QFETCH(QString, code);
    QFETCH(QStringList, events);
    QFETCH(bool, missNotice);
    // The notifier collects beeps and messages in notifier->events, and the clock pins the day the
    // cases were written for, for as long as the test runs.
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(testing::casesDay());
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    // Key events go to the window's handle, so the window must be active before the first step.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    run(form, steps);
    // The birthplace, province and code are compared first, then the recorded events and whether
    // the miss notice is shown.
    QCOMPARE(edit(form, u"Text1"_qs)->text(), birthplace);
    QCOMPARE(edit(form, u"Text2"_qs)->text(), province);
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    QCOMPARE(notifier->events, events);
    QCOMPARE(form.findChild<QLabel *>(u"missNotice"_qs)->isVisible(), missNotice);
    // Dark red goes with the notice: no place the card resolved is left looking wrong.
    QCOMPARE(validity::textColour(*edit(form, u"Text1"_qs)) == validity::TextColour::DarkRed,
             missNotice);
}

// Three ways into a field: Tab into the birthplace, Backtab into the date, and a focus with
// ShortcutFocusReason standing in for an access key.
void TestOrdinaryUse::tabSelectsTheWholeText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key"); // Tab, Backtab, or an access key
    QTest::newRow("Tab into the birthplace") << u"Text1"_qs << u"Tab"_qs;
    QTest::newRow("Backtab into the date") << u"txtDataNascita"_qs << u"Backtab"_qs;
    QTest::newRow("access key") << u"txtNome"_qs << u"shortcut"_qs;
}

void TestOrdinaryUse::tabSelectsTheWholeText() {
    QFETCH(QString, field);
    QFETCH(QString, key);
    testing::ScopedNotifier notifier;
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *entry = edit(form, field);
    // The text has 23 characters. setSelection(4, 19) selects indices 4 to 22, leaving "SANT"
    // unselected.
    entry->setText(u"SANT'AGATA DI MILITELLO"_qs);
    entry->setSelection(4, 19); // a part selected when the field lost the focus
    // The sex list lies between the date and the birthplace.
    form.findChild<QWidget *>(u"cboSesso"_qs)->setFocus(Qt::MouseFocusReason);
    if (key == u"shortcut")
        entry->setFocus(Qt::ShortcutFocusReason);
    else
        run(form, {key});
    QVERIFY(entry->hasFocus());
    // After the focus arrives, the selection must cover all 23 characters, not the 19 left from
    // before.
    QCOMPARE(entry->selectedText(), entry->text());
}

void TestOrdinaryUse::failedPrintKeepsTheCard() {
    // What the window looked like when each message opened.
    struct FrameRecorder final : app::Notifier {
        void beep() override {}
        void message(QWidget *parent, const QString &) override {
            framed << !parent->windowFlags().testFlag(Qt::FramelessWindowHint);
            places << parent->geometry();
        }
        QList<bool> framed;
        QList<QRect> places;
    };
    // Every print fails, so each click on cmdStampa must end in a message rather than a printed
    // card.
    struct Failing final : printing::CardPrinter {
        bool print(QWidget &) override { return false; }
    };
    // Both seams replace the app's notifier and printer for this test only.
    testing::ScopedSeam<app::Notifier, FrameRecorder> notifier;
    testing::ScopedSeam<printing::CardPrinter, Failing> printer;
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // geometry() is the client area and frameGeometry() includes the frame. Both must stay
    // unchanged.
    const QRect client = form.geometry();
    const QRect frame = form.frameGeometry();
    // Two failed prints in a row: the second must find the card just as the first left it.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(form.findChild<QPushButton *>(u"cmdStampa"_qs), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A window manager places the window again after the print; give it the time.
        QTest::qWait(300);
        QCOMPARE(form.geometry(), client);
        QCOMPARE(form.frameGeometry(), frame);
    }
    // One message per failed print, each shown over a framed window in the place it started.
    QCOMPARE(notifier->framed, QList<bool>({true, true}));
    QCOMPARE(notifier->places, QList<QRect>({client, client}));
}

// A letter typed into the sex list after a man: the window language's letters choose; any other
// is refused aloud and leaves no sex, never the man's M.
void TestOrdinaryUse::sexLetters_data() {
    // An empty expected sex means the letter is refused.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("sex"); // empty: refused
    // Adds one row from UTF-16 literals, with the tag first.
    const auto row = [](const char *tag, const char16_t *language, const char16_t *letter,
                        const char16_t *sex) {
        QTest::newRow(tag) << QString::fromUtf16(language) << QString::fromUtf16(letter)
                           << QString::fromUtf16(sex);
    };
    // Lower case counts like upper case. W is accepted only in German. D, U and a digit are
    // refused in every language tried.
    row("M", u"it", u"M", u"M");
    row("F", u"it", u"F", u"F");
    row("m", u"it", u"m", u"M");
    row("f", u"it", u"f", u"F");
    row("F in German", u"de", u"F", u"F");
    row("W in German", u"de", u"W", u"F");
    row("w in German", u"de", u"w", u"F");
    row("F in English", u"en", u"f", u"F");
    row("W in Italian", u"it", u"W", u"");
    row("D", u"it", u"D", u"");
    row("U", u"it", u"U", u"");
    row("U in German", u"de", u"U", u"");
    row("a digit", u"en", u"1", u"");
}

void TestOrdinaryUse::sexLetters() {
    QFETCH(QString, language);
    QFETCH(QString, letter);
    QFETCH(QString, sex);
    // The row's language must be accepted before the form is built.
    QVERIFY(app::useLanguage(*app::languageFromCode(language)));
    // The guard brings Italian back even when a check returns early, so later tests run in
    // Italian.
    const auto italianAgain = qScopeGuard([] { app::useLanguage(app::Language::Italian); });
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(testing::casesDay());
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A man is computed first, then Huber Maria is typed over him. Her date is retyped after
    // Ctrl+A, and the letter is typed into the sex list after the Tab from the date. The
    // birthplace keeps the earlier bolzano.
    run(form, personSteps(u"Rossi"_qs, u"Mario"_qs, u"15/03/1980"_qs, u"bolzano"_qs) +
                  QStringList{u"Elabora"_qs} +
                  QStringList{u"txtCognome:"_qs, u"Ctrl+A"_qs, u":Huber"_qs, u"Tab"_qs,
                              u":Maria"_qs, u"Tab"_qs, u"Ctrl+A"_qs, u":15/03/1980"_qs, u"Tab"_qs,
                              u":"_qs + letter, u"Elabora"_qs});
    const auto *sesso = form.findChild<QComboBox *>(u"cboSesso"_qs);
    QCOMPARE(sesso->currentText(), sex);
    // Only the sex differs between the two codes: day 55 for F, 15 for M. A refusal leaves no
    // code.
    const QString code = sex == u"F"   ? u"HBRMRA80C55A952P"_qs
                         : sex == u"M" ? u"HBRMRA80C15A952L"_qs
                                       : QString();
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    // The refused letter beeps; Elabora then asks for the sex.
    QStringList events;
    // The refused letter and Elabora each beep, and then the sex message follows.
    if (sex.isEmpty())
        events << u"beep"_qs << u"beep"_qs << person::kBadSex;
    QCOMPARE(notifier->events, events);
}

// A clerk at full speed, 10 ms a key: ten people in a row, the homonyms chosen from the list by
// the keyboard, the sex by its letter, an agency's notice on the way that takes no key.
void TestOrdinaryUse::tenPeopleAtSpeed() {
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(testing::casesDay());
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Set only after the window is active. The guard puts it back to zero, so the other tests type
    // with no wait between keys.
    keyInterval = 10;
    const auto normalSpeed = qScopeGuard([] { keyInterval = 0; });
    struct Person {
        // listKeys are the keys sent after the birthplace to pick a homonym from the offered list.
        // code is the full fiscal code expected after Elabora.
        QStringList entries; // cognome, nome, data, sesso, luogo
        QStringList listKeys;
        QString code;
    };
    // Turns UTF-16 literals into a QStringList for the table below.
    const auto e = [](std::initializer_list<const char16_t *> values) {
        QStringList out;
        for (const char16_t *v : values)
            out << QString::fromUtf16(v);
        return out;
    };
    const Person people[] = {
        {e({u"Rossi", u"Mario", u"15/03/1980", u"m", u"roma"}), {}, u"RSSMRA80C15H501M"_qs},
        {e({u"Huber", u"Maria", u"15/03/1980", u"f", u"bolzano"}), {}, u"HBRMRA80C55A952P"_qs},
        {e({u"Bianchi", u"Luigi", u"02/02/1981", u"m", u"castro"}),
         {u"Down"_qs, u"Down"_qs, u"Return"_qs},
         u"BNCLGU81B02M261I"_qs},
        {e({u"Verdi", u"Anna", u"01/01/1990", u"f", u"milano"}), {}, u"VRDNNA90A41F205M"_qs},
        {e({u"Neri", u"Paolo", u"10/10/1975", u"m", u"peglio"}),
         {u"Down"_qs, u"Tab"_qs},
         u"NREPLA75R10G415W"_qs},
        {e({u"Esposito", u"Ciro", u"05/05/1985", u"m", u"napoli"}), {}, u"SPSCRI85E05F839V"_qs},
        {e({u"Gallo", u"Sara", u"20/07/1992", u"f", u"castel san pietro"}),
         {u"Down"_qs, u"Down"_qs, u"Return"_qs},
         u"GLLSRA92L60C265M"_qs},
        {e({u"Greco", u"Teresa", u"24/05/1944", u"f", u"samone"}), {}, u"GRCTRS44E64H753Z"_qs},
        {e({u"Mastro", u"Italia", u"09/07/1931", u"f", u"oratino"}), {}, u"MSTTLI31L49G086S"_qs},
        {e({u"Conti", u"Marco", u"12/12/1979", u"m", u"livo"}),
         {u"Down"_qs, u"Down"_qs, u"Return"_qs},
         u"CNTMRC79T12E624A"_qs},
    };
    // Each person starts with a click into Cognome and Ctrl+A over the previous surname. The sex
    // letter goes into the sex list, one Tab after the date.
    for (const Person &p : people) {
        run(form, QStringList{u"txtCognome:"_qs, u"Ctrl+A"_qs, u":"_qs + p.entries[0], u"Tab"_qs,
                              u":"_qs + p.entries[1], u"Tab"_qs, u":"_qs + p.entries[2], u"Tab"_qs,
                              u":"_qs + p.entries[3], u"Tab"_qs, u":"_qs + p.entries[4]} +
                      p.listKeys);
        // Province and code on the card are those of the place Elabora uses.
        QCOMPARE(edit(form, u"Text3"_qs)->text(), p.code.mid(11, 4));
        run(form, {u"Elabora"_qs});
        QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), p.code);
    }
    // The agency's notice was said under the place, not in a box.
    QCOMPARE(notifier->events, QStringList());
}

// The places offered under the birthplace, by the keyboard.
void TestOrdinaryUse::candidateList_data() {
    // The offered column lists each row of the visible candidate list as its name and province.
    // Empty means no list is shown.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("birthplace");  // Text1 at the end
    QTest::addColumn<QString>("province");    // Text2
    QTest::addColumn<QString>("code");        // Text3
    QTest::addColumn<QStringList>("offered"); // the list's names and provinces, empty: closed
    QTest::addColumn<bool>("closed");         // Chiudi was pressed

    // Types only the date and the birthplace. The order matters because the offered places depend
    // on the date.
    const auto born = [](const char16_t *date, const char16_t *place) {
        return QStringList{u"txtDataNascita:"_qs + QString::fromUtf16(date),
                           u"Text1:"_qs + QString::fromUtf16(place)};
    };
    const QStringList castro{u"CASTRO BG"_qs, u"CASTRO LE"_qs, u"CASTRO DEI VOLSCI FR"_qs};
    // A name shared by several places is left as typed, with no province or code, while the list
    // offers all three.
    QTest::newRow("homonyms offered, none chosen") << born(u"15/03/1980", u"castro") << u"CASTRO"_qs
                                                   << QString() << QString() << castro << false;
    QTest::newRow("Down and Return take the place")
        << born(u"15/03/1980", u"castro") + QStringList{u"Down"_qs, u"Down"_qs, u"Return"_qs}
        << u"CASTRO (LE)"_qs << u"LE"_qs << u"M261"_qs << QStringList() << false;
    // Down, Down, Up takes the first row, CASTRO (BG).
    QTest::newRow("Up goes back") << born(u"15/03/1980", u"castro") +
                                         QStringList{u"Down"_qs, u"Down"_qs, u"Up"_qs, u"Return"_qs}
                                  << u"CASTRO (BG)"_qs << u"BG"_qs << u"C337"_qs << QStringList()
                                  << false;
    // Return with no row chosen closes the list and completes nothing.
    QTest::newRow("Return with no row closes the list only")
        << born(u"15/03/1980", u"castro") + QStringList{u"Return"_qs} << u"CASTRO"_qs << QString()
        << QString() << QStringList() << false;
    QTest::newRow("Esc closes the list, not the program")
        << born(u"15/03/1980", u"castro") + QStringList{u"Down"_qs, u"Escape"_qs} << u"CASTRO"_qs
        << QString() << QString() << QStringList() << false;
    // The first Escape closes the list, and the second, with no list open, is taken as Chiudi.
    QTest::newRow("Esc with no list is Chiudi")
        << born(u"15/03/1980", u"castro") + QStringList{u"Escape"_qs, u"Escape"_qs} << u"CASTRO"_qs
        << QString() << QString() << QStringList() << true;
    QTest::newRow("Tab with no row chooses nothing")
        << born(u"15/03/1980", u"castro") + QStringList{u"Tab"_qs} << u"CASTRO"_qs << QString()
        << QString() << QStringList() << false;
    // "castro (" drops CASTRO DEI VOLSCI from the list.
    QTest::newRow("more letters narrow the list")
        << born(u"15/03/1980", u"castro (") << u"CASTRO ("_qs << QString() << QString()
        << QStringList{u"CASTRO BG"_qs, u"CASTRO LE"_qs} << false;
    // "castro (l" leaves a single place, which is completed with its province and code.
    QTest::newRow("down to one place, completed")
        << born(u"15/03/1980", u"castro (l") << u"CASTRO (LE)"_qs << u"LE"_qs << u"M261"_qs
        << QStringList() << false;
    QTest::newRow("the whole start of two names")
        << born(u"15/03/1980", u"castel san pietro") << u"CASTEL SAN PIETRO"_qs << QString()
        << QString()
        << QStringList{u"CASTEL SAN PIETRO ROMANO RM"_qs, u"CASTEL SAN PIETRO TERME BO"_qs}
        << false;
    // The completion proposes PEGLIO and offers its homonym existing on that date beside it.
    QTest::newRow("a proposed homonym offered with it")
        << born(u"15/03/1980", u"pegl") << u"PEGLIO"_qs << QString() << QString()
        << QStringList{u"PEGLIO CO"_qs, u"PEGLIO PS"_qs} << false;
    // On 24/05/1944 only one SAMONE exists, so it is completed with no list.
    QTest::newRow("one place that day: completed, no list")
        << born(u"24/05/1944", u"samone") << u"SAMONE"_qs << u"AO"_qs << u"H753"_qs << QStringList()
        << false;
    // A whole name is completed even when a longer name starts with it.
    QTest::newRow("a whole name beside a longer one")
        << born(u"15/03/1980", u"alba") << u"ALBA"_qs << u"CN"_qs << u"A124"_qs << QStringList()
        << false;
    // With no date, the list offers today's places: PU where the 1980 row offers PS.
    QTest::newRow("today's names before a date")
        << QStringList{u"Text1:peglio"_qs} << u"PEGLIO"_qs << QString() << QString()
        << QStringList{u"PEGLIO CO"_qs, u"PEGLIO PU"_qs} << false;
    // Changing the date re-resolves the place already typed: the same code H753, now with province
    // TO.
    QTest::newRow("a new date follows the place")
        << born(u"24/05/1944", u"samone") +
               QStringList{u"txtDataNascita:"_qs, u"Ctrl+A"_qs, u":15/03/1920"_qs}
        << u"SAMONE"_qs << u"TO"_qs << u"H753"_qs << QStringList() << false;
    // A date on which the name belongs to several places clears the province and the code, and no
    // list is shown.
    QTest::newRow("a new date that makes it a homonym")
        << born(u"24/05/1944", u"samone") +
               QStringList{u"txtDataNascita:"_qs, u"Ctrl+A"_qs, u":15/03/1980"_qs}
        << u"SAMONE"_qs << QString() << QString() << QStringList() << false;
}

void TestOrdinaryUse::candidateList() {
    QFETCH(QStringList, steps);
    QFETCH(QString, birthplace);
    QFETCH(QString, province);
    QFETCH(QString, code);
    QFETCH(QStringList, offered);
    QFETCH(bool, closed);
    testing::ScopedNotifier notifier;
    testing::ScopedClock clock(testing::casesDay());
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    bool chiudi = false;
    // Chiudi ends the program: noted here, not done.
    auto *esci = form.findChild<QPushButton *>(u"cmdEsci"_qs);
    // Drops every connection from Chiudi to the form, so the click cannot end the program. The
    // lambda below only notes it.
    esci->disconnect(&form);
    connect(esci, &QPushButton::clicked, &form, [&chiudi] { chiudi = true; });
    run(form, steps);
    QCOMPARE(edit(form, u"Text1"_qs)->text(), birthplace);
    QCOMPARE(edit(form, u"Text2"_qs)->text(), province);
    QCOMPARE(edit(form, u"Text3"_qs)->text(), code);
    QStringList shown;
    // The list is read only when it exists and is visible. Each row becomes column 0, a space,
    // then column 1, as in "CASTRO LE".
    if (const QTreeWidget *list = form.candidateList(); list && list->isVisible())
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(0) + u' ' + list->topLevelItem(row)->text(1);
    QCOMPARE(shown, offered);
    QCOMPARE(chiudi, closed);
    // Moving through the list must never beep or open a message.
    QCOMPARE(notifier->events, QStringList());
}

// The person rules' own table, through the window and quendra-cf alike.
void TestOrdinaryUse::sameAsCommandLine_data() {
    // Fills the columns entries, language, code, notice and message that sameAsCommandLine
    // fetches.
    testing::addPersonCases();
}

// The same row goes through four paths in turn: the card with a pasted birthplace, the card typed
// with real keys, the lists' row check and quendra-cf. All must agree on the code and the notice.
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
    testing::ScopedClock clock(testing::casesDay());
    Form1 form(registerPath);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // entries holds the surname, first name, date, sex and birthplace, in that order.
    run(form, {u"txtCognome:"_qs + entries[0], u"txtNome:"_qs + entries[1],
               u"txtDataNascita:"_qs + entries[2], u"Text1<"_qs + entries[4]});
    // The sex is set directly on the list, trimmed and upper-cased, not typed.
    form.findChild<QComboBox *>(u"cboSesso"_qs)->setCurrentText(entries[3].trimmed().toUpper());
    run(form, {u"Elabora"_qs});
    QCOMPARE(edit(form, u"txtCodiceFiscale"_qs)->text(), code);
    // A refusal beeps with its message; the agency's code comes with its notice under the
    // place, no beep and no box.
    QStringList events;
    // A row with no message expects no events at all.
    if (!message.isEmpty())
        events = QStringList{u"beep"_qs, message};
    QCOMPARE(notifier->events, events);
    const auto *placeNotice = form.findChild<QLabel *>(u"placeNotice"_qs);
    // The place notice is shown exactly when the row expects one, and its tooltip holds that text.
    QCOMPARE(placeNotice->isVisible(), !notice.isEmpty());
    QCOMPARE(placeNotice->toolTip(), notice);

    // quendra-cf: the same code and notice, or the same text as its first complaint.
    // Loaded once for all rows: the sanitized build takes seconds for each load.
    static const municipality::MunicipalityList places =
        municipality::MunicipalityList::load(registerPath);
    // The place the rules make of the birthplace on the birth date, whatever the other fields.
    const QString place = person::compute({entries[0], entries[1], entries[2], entries[3],
                                           entries[4], app::localeLanguage(speaks)},
                                          places, testing::casesDay(), person::Checks::ReportAll)
                              .birthplace.code;

    // The card again, every entry typed with real keys, the sex by its letter, and the
    // birthplace as the clerk leaves it (Delete drops a proposed remainder).
    {
        Form1 typed(registerPath);
        typed.show();
        QVERIFY(QTest::qWaitForWindowActive(&typed));
        // The notifier spans both cards, so the events of the first are dropped before this one is
        // typed.
        notifier->events.clear();
        run(typed, {u"txtCognome:"_qs + entries[0], u"Tab"_qs, u":"_qs + entries[1], u"Tab"_qs,
                    u":"_qs + entries[2], u"Tab"_qs, u":"_qs + entries[3].trimmed(), u"Tab"_qs,
                    u":"_qs + entries[4], u"Delete"_qs});
        // Before Elabora the card shows no code of a place Elabora would not use.
        const QString shown = edit(typed, u"Text3"_qs)->text();
        // Before Elabora, Text3 may be empty, "?" or the code compute found, never the code of
        // some other place.
        QVERIFY2(shown.isEmpty() || shown == u"?" || shown == place, qPrintable(shown));
        QCOMPARE(notifier->events, QStringList());
        run(typed, {u"Elabora"_qs});
        QCOMPARE(edit(typed, u"txtCodiceFiscale"_qs)->text(), code);
        QCOMPARE(notifier->events, events);
        // When a code is produced, Text3 must equal its characters 11 to 14.
        if (!code.isEmpty())
            QCOMPARE(edit(typed, u"Text3"_qs)->text(), code.mid(11, 4));
        QCOMPARE(typed.findChild<QLabel *>(u"placeNotice"_qs)->toolTip(), notice);
    }

    // The lists: the same row through the list's check.
    {
        // checkRow takes the same five entries plus two empty fields.
        const lists::RowVerdict row =
            lists::checkRow({entries[0], entries[1], entries[2], entries[3], entries[4], {}, {}},
                            places, testing::casesDay());
        QCOMPARE(row.code, code);
        // Notices on one line, as a cell holds them.
        QCOMPARE(row.notice, QString(notice).replace(u'\n', u"; "_qs));
        // With an empty message this passes for any problems text, because every string starts
        // with an empty one.
        QVERIFY2(row.problems.startsWith(message), qPrintable(row.problems));
    }

    QProcess cli;
    // The process gets the cases' day through its environment, as the window gets it through
    // ScopedClock.
    cli.setProcessEnvironment(testing::onCasesDay());
    cli.start(QStringLiteral(QUENDRA_CF),
              QStringList{u"--register"_qs, registerPath, u"--lingua"_qs, language} + entries);
    // Fails the row when the process has not finished within 60 seconds.
    QVERIFY(cli.waitForFinished(60000));
    // Standard output, trimmed, must be the code, or empty when the row is refused.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).trimmed(), code);
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    const QString firstError = errors.section(u'\n', 0, 0);
    if (message.isEmpty()) {
        QCOMPARE(cli.exitCode(), 0);
        // On success, any notice goes to standard error and must match the card's notice exactly.
        QCOMPARE(errors.trimmed(), notice);
    } else {
        QCOMPARE(cli.exitCode(), 1);
        // section(": ", 1) keeps everything after the first ": ", and that text must start with
        // the card's message.
        QVERIFY2(firstError.section(u": "_qs, 1).startsWith(message), qPrintable(firstError));
    }
}
