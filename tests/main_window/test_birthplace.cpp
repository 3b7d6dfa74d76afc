#include "test_birthplace.h"

#include "fixture_register.h"

#include "main_window/form1.h"
#include "main_window/validity_colour.h"
#include "test_fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using completion::TextColour;

namespace {

QLineEdit *edit(const Form1 &form, const char *name) {
    return form.findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Types into Text1 as a user would: each character is a key press and release.
// "\b" is Backspace, ">" the Right arrow, "^" Shift pressed and released alone.
void type(QLineEdit *field, const QString &keys) {
    for (const QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (c == u'>')
            QTest::keyClick(field, Qt::Key_Right);
        else if (c == u'^')
            QTest::keyClick(field, Qt::Key_Shift);
        else if (c.unicode() >= 0x80) // an accented key: its Latin-1 key code and text
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        else
            QTest::keyClicks(field, QString(c));
    }
}

QString colourName(TextColour c) {
    return c == TextColour::Black     ? u"black"_qs
           : c == TextColour::DarkRed ? u"darkred"_qs
                                      : u"default"_qs;
}

} // namespace

void TestBirthplace::initTestCase() {
    QVERIFY(dir.isValid());
    // R completes to RAPALLO before RO reaches ROMA; ROMANIA comes after ROMA, so that ROMX
    // finds a name it does not begin; a foreign state's name is over 40 characters.
    fixture = dir.filePath(u"Comuni.mdb"_qs);
    testing::writeFixtureRegister(fixture);
}

// What each key release writes is the completion's own table; here, what only real keys in the
// real field do: a key typed over the completed part, keys that change no text, the field's limit.
void TestBirthplace::typing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("notice"); // "Comune non in elenco" beside the field

    QTest::newRow("next letter replaces the selection")
        << u"ro"_qs << u"ROMA"_qs << u"MA"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << false;
    // Province and code are those of the text the field holds, as Elabora reads it.
    QTest::newRow("backspace takes the completed part away")
        << u"ro\b"_qs << u"RO"_qs << QString() << u"black"_qs << QString() << QString() << false;
    QTest::newRow("arrow collapses the selection")
        << u"ro>"_qs << u"ROMA"_qs << QString() << u"black"_qs << u"RM"_qs << u"H501"_qs << false;
    QTest::newRow("shift alone leaves the completion")
        << u"ro^"_qs << u"ROMA"_qs << u"MA"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << false;
    QTest::newRow("wrong letters typed on: a notice, no box")
        << u"romxyz"_qs << u"ROMxyz"_qs << QString() << u"darkred"_qs << u"?"_qs << u"?"_qs << true;
    QTest::newRow("name over the field's 40 characters")
        << u"nu"_qs << u"NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-IN"_qs
        << u"OVE EBRIDI (ISOLE CONDOMINIO FRANCO-IN"_qs << u"black"_qs << QString() << QString()
        << false;
}

void TestBirthplace::typing() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, colour);
    QFETCH(QString, province);
    QFETCH(QString, code);
    QFETCH(bool, notice);

    testing::ScopedNotifier notifier;
    Form1 form(fixture);
    form.show();
    QLineEdit *text1 = edit(form, "Text1");
    text1->setFocus();
    type(text1, keys);

    QCOMPARE(text1->text(), text);
    QCOMPARE(text1->selectedText(), selected);
    if (!selected.isEmpty()) // the caret after the typed part, the rest selected
        QCOMPARE(text1->selectionStart(), text.size() - selected.size());
    QCOMPARE(colourName(validity::textColour(*text1)), colour);
    QCOMPARE(edit(form, "Text2")->text(), province);
    QCOMPARE(edit(form, "Text3")->text(), code);
    QCOMPARE(form.findChild<QLabel *>(u"missNotice"_qs)->isVisible(), notice);
    QCOMPARE(notifier->events, QStringList());
}

void TestBirthplace::textSetWithoutKeysIsNotLookedUp() {
    testing::ScopedNotifier notifier;
    Form1 form(fixture);
    QLineEdit *text1 = edit(form, "Text1");
    text1->setText(u"roma"_qs); // as a paste with the mouse would
    QCOMPARE(edit(form, "Text3")->text(), QString());
    QCOMPARE(validity::textColour(*text1), TextColour::Default);
}

void TestBirthplace::unopenedRegister() {
    testing::ScopedNotifier notifier;
    Form1 form(dir.filePath(u"missing.mdb"_qs));
    QCOMPARE(notifier->events.size(), 1); // the start-up message
    QLineEdit *text1 = edit(form, "Text1");
    type(text1, u"r"_qs);
    QCOMPARE(notifier->events.size(), 2);
    QVERIFY2(notifier->events.last().startsWith(u"FasMsg: 91 "_qs),
             qPrintable(notifier->events.last()));
    // The key release ended at the failure: nothing written, the colour untouched.
    QCOMPARE(text1->text(), u"r"_qs);
    QCOMPARE(validity::textColour(*text1), TextColour::Default);
    QCOMPARE(edit(form, "Text3")->text(), QString());
}

// The names in the second official language are names of the register: typed, they complete.
void TestBirthplace::secondLanguageNames_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("code");
    QTest::newRow("German") << u"bozen"_qs << u"BOZEN"_qs << u"BZ"_qs << u"A952"_qs;
    QTest::newRow("Slovene") << u"trst"_qs << u"TRST"_qs << u"TS"_qs << u"L424"_qs;
    QTest::newRow("French") << u"Aoste"_qs << u"AOSTE"_qs << u"AO"_qs << u"A326"_qs;
    QTest::newRow("first letters only") << u"mera"_qs << u"MERAN"_qs << u"BZ"_qs << u"F132"_qs;
    QTest::newRow("umlaut folded") << u"lüsen"_qs << u"LUESEN"_qs << u"BZ"_qs << u"E764"_qs;
}

void TestBirthplace::secondLanguageNames() {
    QFETCH(QString, keys);
    QFETCH(QString, name);
    QFETCH(QString, province);
    QFETCH(QString, code);
    testing::ScopedNotifier notifier;
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    type(edit(form, "Text1"), keys);
    QCOMPARE(edit(form, "Text1")->text(), name);
    QCOMPARE(edit(form, "Text2")->text(), province);
    QCOMPARE(edit(form, "Text3")->text(), code);
    QCOMPARE(notifier->events.size(), 0);
}
