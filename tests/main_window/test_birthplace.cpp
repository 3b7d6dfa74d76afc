#include "test_birthplace.h"

#include "main_window/form1.h"
#include "main_window/validity_colour.h"
#include "test_fakes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

using municipality::TextColour;

namespace {

// A small register: homonyms, an apostrophe, a name over 40 characters.
const char kFixture[] =
    "CREATE TABLE Comuni (COMU_DESCR TEXT COLLATE NOCASE, COMU_PROV TEXT, COMU_COD TEXT,"
    " COMU_ATTIVO TEXT);"
    "CREATE INDEX COMU_DESCR ON Comuni (COMU_DESCR COLLATE NOCASE);"
    "INSERT INTO Comuni VALUES ('ABANO TERME','PD','A001','1'),"
    " ('CASTRO (BG)','BG','C337','1'), ('CASTRO (LE)','LE','M261','1'),"
    " ('FORLI''','FC','D704','1'),"
    " ('NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-INGLESE)','EE','Z717','1'),"
    " ('RAPALLO','GE','H183','1'), ('ROMA','RM','H501','1'), ('ZUNGRI','VV','M204','1');";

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
    fixture = dir.filePath(u"Comuni.mdb"_qs);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(fixture.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, kFixture, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

void TestBirthplace::typing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("messages");

    QTest::newRow("one letter") << u"r"_qs << u"RAPALLO"_qs << u"APALLO"_qs << u"black"_qs
                                << u"GE"_qs << u"H183"_qs << 0;
    QTest::newRow("next letter replaces the selection")
        << u"ro"_qs << u"ROMA"_qs << u"MA"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("lower case takes the register's case")
        << u"rom"_qs << u"ROMA"_qs << u"A"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("backspace: no new completion")
        << u"ro\b"_qs << u"RO"_qs << QString() << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("arrow collapses the selection")
        << u"ro>"_qs << u"ROMA"_qs << QString() << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("shift alone leaves the completion")
        << u"ro^"_qs << u"ROMA"_qs << u"MA"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("accent typed: caret after the folded text")
        << u"forlì"_qs << u"FORLI'"_qs << QString() << u"black"_qs << u"FC"_qs << u"D704"_qs << 0;
    QTest::newRow("accent typed, the apostrophe left to complete")
        << u"forli"_qs << u"FORLI'"_qs << u"'"_qs << u"black"_qs << u"FC"_qs << u"D704"_qs << 0;
    QTest::newRow("first wrong letter after a hit")
        << u"romx"_qs << u"ROMx"_qs << QString() << u"darkred"_qs << u"?"_qs << u"?"_qs << 1;
    QTest::newRow("further wrong letters: one message")
        << u"romxyz"_qs << u"ROMxyz"_qs << QString() << u"darkred"_qs << u"?"_qs << u"?"_qs << 1;
    QTest::newRow("miss on the very first key release")
        << u"q"_qs << u"q"_qs << QString() << u"darkred"_qs << u"?"_qs << u"?"_qs << 0;
    QTest::newRow("deleting back to a valid prefix")
        << u"romx\b"_qs << u"ROM"_qs << QString() << u"black"_qs << u"?"_qs << u"?"_qs << 1;
    QTest::newRow("then a longer text completes again")
        << u"romx\b\bm"_qs << u"ROMA"_qs << u"A"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << 1;
    QTest::newRow("empty field keeps colour and fields")
        << u"qx\b\b"_qs << QString() << QString() << u"darkred"_qs << u"?"_qs << u"?"_qs << 0;
    QTest::newRow("blanks only") << u"r\b\b   "_qs << u"   "_qs << QString() << u"black"_qs
                                 << u"GE"_qs << u"H183"_qs << 0;
    QTest::newRow("after every name")
        << u"zz"_qs << u"Zz"_qs << QString() << u"black"_qs << u"VV"_qs << u"M204"_qs << 0;
    QTest::newRow("leading blanks")
        << u"  ro"_qs << u"ROMA"_qs << u"MA"_qs << u"black"_qs << u"RM"_qs << u"H501"_qs << 0;
    QTest::newRow("homonym: the first") << u"castro"_qs << u"CASTRO (BG)"_qs << u" (BG)"_qs
                                        << u"black"_qs << u"BG"_qs << u"C337"_qs << 0;
    QTest::newRow("homonym: typing on reaches the other")
        << u"castro (l"_qs << u"CASTRO (LE)"_qs << u"E)"_qs << u"black"_qs << u"LE"_qs << u"M261"_qs
        << 0;
    QTest::newRow("name over 40 characters")
        << u"nu"_qs << u"NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-IN"_qs
        << u"OVE EBRIDI (ISOLE CONDOMINIO FRANCO-IN"_qs << u"black"_qs << u"EE"_qs << u"Z717"_qs
        << 0;
}

void TestBirthplace::typing() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, colour);
    QFETCH(QString, province);
    QFETCH(QString, code);
    QFETCH(int, messages);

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
    QCOMPARE(notifier->events.count(u"Comune non in elenco"_qs), messages);
    QCOMPARE(notifier->events.size(), messages);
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

void TestBirthplace::fullCodeFromTheShippedRegister() {
    testing::ScopedNotifier notifier;
    Form1 form(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    QCOMPARE(notifier->events.size(), 0);
    form.show();
    edit(form, "txtCognome")->setText(u"Pavoretti"_qs);
    edit(form, "txtNome")->setText(u"Gianfranco"_qs);
    edit(form, "txtDataNascita")->setText(u"07/09/1975"_qs);
    type(edit(form, "Text1"), u"roma"_qs);
    QCOMPARE(edit(form, "Text1")->text(), u"ROMA"_qs);
    QCOMPARE(edit(form, "Text2")->text(), u"RM"_qs);
    form.findChild<QPushButton *>(u"cmdElabora"_qs)->click();
    QCOMPARE(edit(form, "txtCodiceFiscale")->text(), u"PVRGFR75P07H501A"_qs);

    // Homonyms through the real index, blank and parenthesis included.
    QLineEdit *text1 = edit(form, "Text1");
    text1->clear();
    text1->setProperty("Tag", QString());
    type(text1, u"castro"_qs);
    QCOMPARE(text1->text(), u"CASTRO (BG)"_qs);
    type(text1, u" (l"_qs);
    QCOMPARE(text1->text(), u"CASTRO (LE)"_qs);
    QCOMPARE(edit(form, "Text3")->text(), u"M261"_qs);
    QCOMPARE(notifier->events.size(), 0);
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
