/*
 * Tests completeBirthplace, the step behind the birthplace field that turns one key release into a
 * list of writes. Each test gives it a BirthplaceField snapshot and a recordset over the Comuni
 * table, seeking on the COMU_DESCR index. describe then flattens the returned CompletionAction
 * list into one string, so a table row can state every expected write and their order at once.
 * Most rows run against a fixture register that initTestCase writes once into a temporary
 * directory, and completeOnFixture reopens that file for every row. shippedRegister reads the real
 * register instead, while unopenedRegister and registerThatWentAway cover the error path.
 */
#include "test_completion.h"

#include "fixture_register.h"

#include "main_window/birthplace_completion.h"
#include "register/municipality_store.h"

#include <QTest>

using namespace municipality;
using namespace completion;

namespace {

// Maps each colour to the lowercase word used in the expected strings. The trailing empty return
// is only reached for a value outside the three enumerators, which would leave a row's "colour="
// token empty.
QString describe(TextColour c) {
    switch (c) {
    case TextColour::Default:
        return u"default"_qs;
    case TextColour::Black:
        return u"black"_qs;
    case TextColour::DarkRed:
        return u"darkred"_qs;
    }
    return {};
}

// The actions as one line, so a table row can say all of them at once.
QString describe(const std::vector<CompletionAction> &actions) {
    // Each action becomes one token, in the order completeBirthplace returned them. A row
    // therefore checks order as well as content: for example, the message comes before prov and
    // focus comes before the colour.
    QStringList out;
    for (const CompletionAction &a : actions) {
        switch (a.kind) {
        case CompletionAction::SetText:
            out << u"text="_qs + a.text;
            break;
        case CompletionAction::SetSelection:
            out << u"sel=%1,%2"_qs.arg(a.start).arg(a.length);
            break;
        case CompletionAction::SetProvince:
            out << u"prov="_qs + a.text;
            break;
        case CompletionAction::SetCode:
            out << u"code="_qs + a.text;
            break;
        case CompletionAction::ShowMissMessage:
            out << u"message"_qs;
            break;
        case CompletionAction::FocusField:
            out << u"focus"_qs;
            break;
        case CompletionAction::SetColour:
            out << u"colour="_qs + describe(a.colour);
            break;
        case CompletionAction::SetTag:
            out << u"tag="_qs + a.text;
            break;
        case CompletionAction::ShowError:
            out << u"error="_qs + a.text;
            break;
        }
    }
    // An empty action list joins to an empty string, which the rows use to mean that the release
    // wrote nothing at all.
    return out.join(u" | "_qs);
}

} // namespace

// The fixture register is written once per run; each row opens it again through completeOnFixture,
// so initTestCase must run before any row.
void TestCompletion::initTestCase() {
    QVERIFY(fixtures.isValid());
    fixture = fixtures.filePath(u"fixture.mdb"_qs);
    testing::writeFixtureRegister(fixture);
}

void TestCompletion::keyRelease_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // Colours pass through the table as int because the column is declared int; keyRelease casts
    // them back to TextColour.
    const int def = int(TextColour::Default), black = int(TextColour::Black),
              red = int(TextColour::DarkRed);

    // The columns are: the text in the field, its colour, the Tag left by the previous release,
    // and the expected writes. Here "r" completes to RAPALLO: sel=1,6 leaves the caret after the
    // one typed letter and selects the six added letters, and the colour moves from default to
    // black.
    QTest::newRow("one letter") << u"r"_qs << def << QString()
                                << u"text=RAPALLO | sel=1,6 | "
                                   u"colour=black | tag=r"_qs;
    // The field is already black, so no colour action is written; a colour is only written when it
    // changes.
    QTest::newRow("next letter") << u"ro"_qs << black << u"r"_qs
                                 << u"text=ROMA | sel=2,2 | tag=ro"_qs;
    // The text is shorter than the Tag, so the release counts as a deletion. Nothing is looked up
    // and only the Tag is updated, so Backspace does not bring back the letters just removed.
    QTest::newRow("backspace: shorter, no completion")
        << u"ro"_qs << black << u"rom"_qs << u"tag=ro"_qs;
    // The text already matches a whole name, so it is rewritten with the caret at its end (4) and
    // nothing selected.
    QTest::newRow("key that changes nothing") << u"ROMA"_qs << black << u"ro"_qs
                                              << u"text=ROMA | sel=4,0 | "
                                                 u"tag=ROMA"_qs;
    // A miss writes, in order: the message, "?" for province and code, focus back to the field,
    // and dark red.
    QTest::newRow("same length, no completion") << u"rx"_qs << black << u"ro"_qs
                                                << u"message | prov=? | "
                                                   u"code=? | focus | colour=darkred | tag=rx"_qs;
    QTest::newRow("first wrong letter after a hit")
        << u"romx"_qs << black << u"rom"_qs
        << u"message | prov=? | code=? | focus | colour=darkred | "
           u"tag=romx"_qs;
    // The field is already dark red, so the message and the colour are both left out. Only the
    // first wrong letter after a hit shows the message.
    QTest::newRow("further wrong letter: no message")
        << u"romxy"_qs << red << u"romx"_qs << u"prov=? | code=? | focus | tag=romxy"_qs;
    // With an empty Tag and default colour, a miss still colours the field dark red but shows no
    // message.
    QTest::newRow("miss on the first key release: no message")
        << u"q"_qs << def << QString() << u"prov=? | code=? | focus | colour=darkred | tag=q"_qs;
    // A deletion back to a valid prefix only turns the colour black again; it writes no text,
    // because nothing is looked up on a shorter text.
    QTest::newRow("back to a valid prefix")
        << u"rom"_qs << red << u"romx"_qs << u"colour=black | tag=rom"_qs;
    // Empty text, and text of blanks only, trim to nothing: only the Tag is cleared, whatever the
    // colour.
    QTest::newRow("empty") << QString() << red << u"rom"_qs << u"tag="_qs;
    QTest::newRow("blanks only") << u"   "_qs << red << u"rom"_qs << u"tag="_qs;
    // A key that sorts after every name in the index is not treated as a miss: the colour returns
    // to black and no text, province or code is written.
    QTest::newRow("after every name") << u"zz"_qs << red << u"z"_qs << u"colour=black | tag=zz"_qs;
    // Leading blanks are trimmed before the lookup, so the Tag is "ro" and the selection starts at
    // 2 in the completed text.
    QTest::newRow("leading blanks")
        << u"  ro"_qs << black << u"r"_qs << u"text=ROMA | sel=2,2 | tag=ro"_qs;
    // A trailing blank stays in the field but not in the key: the Tag is "castro", and the caret
    // sits at 6, the end of CASTRO.
    QTest::newRow("trailing blank kept out of the key")
        << u"castro "_qs << black << u"castr"_qs << u"text=CASTRO | sel=6,0 | tag=castro"_qs;
    // The fixture holds homonyms of CASTRO. Completion proposes the bare name, not a homonym's
    // "NAME (PROV)" label: sel=5,1 selects only the final O.
    QTest::newRow("a homonym's label not proposed")
        << u"castr"_qs << black << u"cast"_qs << u"text=CASTRO | sel=5,1 | tag=castr"_qs;
    // Typing the bracket and a province letter picks the homonym: CASTRO (LE) with the caret at 9
    // and "E)" selected.
    QTest::newRow("homonym by province") << u"castro (l"_qs << black << u"castro ("_qs
                                         << u"text=CASTRO (LE) | sel=9,2 | tag=castro (l"_qs;
    // The fourth BirthplaceField value, 40, is the field's maximum length. The name is cut to 40
    // characters, so the selection runs 40 - 5 = 35 characters from the caret.
    QTest::newRow("name over 40 characters is cut")
        << u"nuove"_qs << black << u"nuov"_qs
        << u"text=NUOVE EBRIDI (ISOLE CONDOMINIO FRANCO-IN | sel=5,35 | "
           u"tag=nuove"_qs;
    QTest::newRow("apostrophe in the key") << u"forli'"_qs << black << u"forli"_qs
                                           << u"text=FORLI' | sel=6,0 | "
                                              u"tag=forli'"_qs;
    // The accent is folded to a letter plus apostrophe, so the five typed characters become six
    // and the caret lands after the apostrophe (sel=6,0).
    QTest::newRow("accent typed: the caret after the folded text")
        << u"forlì"_qs << black << u"forl"_qs << u"text=FORLI' | sel=6,0 | tag=forlì"_qs;
    // The text is already the folded form of the whole name, so nothing is rewritten and only the
    // Tag changes.
    QTest::newRow("accent typed, then nothing longer")
        << u"FORLI'"_qs << black << u"forlì"_qs << u"tag=FORLI'"_qs;
    // Text of the shape letter-digit-digit is taken as a cadastral code being typed. Province and
    // code are cleared to empty rather than "?", and no miss is reported.
    QTest::newRow("a cadastral code being typed is no miss")
        << u"h50"_qs << black << u"h5"_qs << u"prov= | code= | tag=h50"_qs;
    // A code typed into a red field also turns the colour back to black.
    QTest::newRow("a cadastral code typed over a red text")
        << u"H501"_qs << red << u"H50"_qs << u"prov= | code= | colour=black | tag=H501"_qs;
    // A letter after the digits breaks the code shape, so the text is looked up as a name and
    // misses.
    QTest::newRow("a letter, a digit and a letter is a miss")
        << u"h5a"_qs << black << u"h5"_qs
        << u"message | prov=? | code=? | focus | colour=darkred | tag=h5a"_qs;
    // Quote characters and words are looked up as plain text and end in an ordinary miss with the
    // full miss sequence.
    QTest::newRow("a quote is only text") << u"'; drop"_qs << black << QString()
                                          << u"message | prov=? | "
                                             u"code=? | focus | colour=darkred | tag='; drop"_qs;
}

void TestCompletion::keyRelease() {
    QFETCH(QString, text);
    QFETCH(int, colour);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    // The 40 is the field's maximum length; the other BirthplaceField members keep their defaults.
    QCOMPARE(completeOnFixture({text, TextColour(colour), tag, 40}), expected);
}

// The database and recordset are locals, so every row opens the register afresh and starts from a
// new recordset.
QString TestCompletion::completeOnFixture(const BirthplaceField &field) {
    RegisterDatabase db(fixture);
    RegisterRecordset rs(db, u"Comuni"_qs);
    rs.setIndex(u"COMU_DESCR"_qs);
    return describe(completeBirthplace(field, &rs));
}

// These rows cover a release that leaves the text as the last release did. The FieldState in
// unchangedRelease records what that release wrote.
void TestCompletion::unchangedRelease_data() {
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");
    // After "ro" completed to ROMA: caret at 2, "MA" selected, Tag "ro".
    QTest::newRow("as the last release left it: nothing") << 4 << 2 << 2 << QString();
    // With no selection (start -1) the caret and selection differ from the recorded state, so the
    // lookup runs again and settles on the whole name with the caret at its end.
    QTest::newRow("caret moved: the completion runs again")
        << 4 << -1 << 0 << u"text=ROMA | sel=4,0 | tag=ROMA"_qs;
}

void TestCompletion::unchangedRelease() {
    QFETCH(int, cursor);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);
    // The members in order are: text, colour, Tag, maximum length, caret, selection start,
    // selection length, and the state left by the previous release (ROMA, caret 4, selection 2,2).
    const BirthplaceField field{u"ROMA"_qs,      TextColour::Black,
                                u"ro"_qs,        40,
                                cursor,          selectionStart,
                                selectionLength, completion::FieldState{u"ROMA"_qs, 4, 2, 2}};
    QCOMPARE(completeOnFixture(field), expected);
}

// The recorded state here has ROMA selected whole (selection 0,4), as after Ctrl+A or after
// tabbing into the field.
void TestCompletion::afterSelection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("controlHeld");
    QTest::addColumn<QString>("expected");
    // The last release left ROMA whole selected (Ctrl+A, or Tab into the field); Tag "ro".
    QTest::newRow("release of Ctrl+A: the selection stays") << u"ROMA"_qs << true << QString();
    QTest::newRow("a paste with Ctrl held: not looked up") << u"RAPALLO"_qs << true << QString();
    QTest::newRow("a letter over the whole text completes")
        << u"r"_qs << false << u"text=RAPALLO | sel=1,6 | tag=r"_qs;
    // Backspace over the whole selection empties the field, so only the Tag is cleared.
    QTest::newRow("Backspace over the whole text") << QString() << false << u"tag="_qs;
}

void TestCompletion::afterSelection() {
    QFETCH(QString, text);
    QFETCH(bool, controlHeld);
    QFETCH(QString, expected);
    // By default the caret is at the end of the text and nothing is selected.
    BirthplaceField field{text,        TextColour::Black,
                          u"ro"_qs,    40,
                          text.size(), -1,
                          0,           completion::FieldState{u"ROMA"_qs, 4, 0, 4}};
    // With Ctrl held, the whole current text is selected, as a Ctrl+A or a paste would leave it.
    // The rows expect no writes at all in this case.
    if (controlHeld) {
        field.selectionStart = 0;
        field.selectionLength = text.size();
    }
    field.controlHeld = controlHeld;
    QCOMPARE(completeOnFixture(field), expected);
}

// These rows depend on the contents of the shipped register rather than the fixture, and each
// expected string is built on that data.
void TestCompletion::shippedRegister_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // The shared start of a miss; each row appends its own text, which ends up as the Tag.
    const QString miss = u"message | prov=? | code=? | focus | colour=darkred | tag="_qs;
    QTest::newRow("today's code of a name first")
        << u"montalcino"_qs << u"montalcin"_qs << u"text=MONTALCINO | sel=10,0 | tag=montalcino"_qs;
    // The current name wins over an older one. The full name has 33 characters, so with 10 typed,
    // sel=10,23 selects the rest.
    QTest::newRow("today's name before an older one")
        << u"castrocaro"_qs << u"castroca"_qs
        << u"text=CASTROCARO TERME E TERRA DEL SOLE | sel=10,23 | "
           u"tag=castrocaro"_qs;
    QTest::newRow("an older name reached") << u"castrocaro e"_qs << u"castrocaro"_qs
                                           << u"text=CASTROCARO E TERRA DEL SOLE | sel=12,15 | "
                                              u"tag=castrocaro e"_qs;
    // The register's apostrophe after DONA counts as a character. Ten typed characters therefore
    // put the caret at 11, and sel=11,7 selects "I PIAVE".
    QTest::newRow("final accent left out inside the text")
        << u"san dona d"_qs << u"san dona"_qs
        << u"text=SAN DONA' DI PIAVE | sel=11,7 | tag=san dona d"_qs;
    // An accent typed last inside a word is folded to its plain letter: VERRES with the caret at 5
    // and the final S selected.
    QTest::newRow("an accent inside a word, typed last")
        << u"verrè"_qs << u"verr"_qs << u"text=VERRES | sel=5,1 | tag=verrè"_qs;
    QTest::newRow("a letter typed over the completed end of an accented word")
        << u"VERREs"_qs << u"verrè"_qs << u"text=VERRES | sel=6,0 | tag=VERREs"_qs;
    QTest::newRow("an accent inside a word, typed whole")
        << u"Sampèyre"_qs << u"Sampèyr"_qs << u"text=SAMPEYRE | sel=8,0 | tag=Sampèyre"_qs;
    // An accented first letter is folded too: three typed characters complete ETROUBLES, with the
    // remaining six selected.
    QTest::newRow("an accent at the start of a name")
        << u"Ètr"_qs << u"Èt"_qs << u"text=ETROUBLES | sel=3,6 | tag=Ètr"_qs;
    QTest::newRow("name and an opening bracket")
        << u"Montalcino ("_qs << u"Montalcino"_qs
        << u"text=MONTALCINO (SI) | sel=12,3 | tag=Montalcino ("_qs;
    // A bracket typed with no blank before it still matches "ROMA (RM)". The caret goes to 7, just
    // after the typed R, in the completed label.
    QTest::newRow("no blank before the bracket")
        << u"roma(r"_qs << u"roma("_qs << u"text=ROMA (RM) | sel=7,2 | tag=roma(r"_qs;
    QTest::newRow("name and province complete")
        << u"Montalcino (SI)"_qs << u"Montalcino (SI"_qs
        << u"text=MONTALCINO (SI) | sel=15,0 | tag=Montalcino (SI)"_qs;
    // A province the name had at some earlier time still completes.
    QTest::newRow("province of another period")
        << u"abbasanta (c"_qs << u"abbasanta ("_qs
        << u"text=ABBASANTA (CA) | sel=12,2 | tag=abbasanta (c"_qs;
    QTest::newRow("province of a homonym that ceased")
        << u"ampezzo (u"_qs << u"ampezzo ("_qs
        << u"text=AMPEZZO (UD) | sel=10,2 | tag=ampezzo (u"_qs;
    QTest::newRow("name without accent and its province")
        << u"san dona di piave (ve)"_qs << u"san dona di piave (ve"_qs
        << u"text=SAN DONA' DI PIAVE (VE) | sel=23,0 | "
           u"tag=san dona di piave (ve)"_qs;
    // A province letter that no record of the name carries is a miss, shown with the message
    // because the field was black.
    QTest::newRow("a province the name never had")
        << u"montalcino (f"_qs << u"montalcino ("_qs << miss + u"montalcino (f"_qs;
    QTest::newRow("a province not closed by its bracket")
        << u"montalcino (sx"_qs << u"montalcino (s"_qs << miss + u"montalcino (sx"_qs;
    // After a partial name, a bracket finds no label and ends in a miss.
    QTest::newRow("a bracket after a name cut short")
        << u"montalc ("_qs << u"montalc"_qs << miss + u"montalc ("_qs;
}

void TestCompletion::shippedRegister() {
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    RegisterDatabase db(QStringLiteral(QUENDRA_SHIPPED_REGISTER));
    RegisterRecordset rs(db, u"Comuni"_qs);
    rs.setIndex(u"COMU_DESCR"_qs);
    // A black field with maximum length 40, on the same Comuni table and index as the fixture
    // rows.
    QCOMPARE(describe(completeBirthplace({text, TextColour::Black, tag, 40}, &rs)), expected);
}

void TestCompletion::unopenedRegister() {
    // A null recordset with non-blank text gives exactly one ShowError action and nothing else.
    const BirthplaceField field{u"ro"_qs, TextColour::Black, u"r"_qs, 40};
    QCOMPARE(describe(completeBirthplace(field, nullptr)),
             u"error=FasMsg: 91 Il registro dei comuni non è aperto."_qs);
    // An empty text never reaches the register.
    QCOMPARE(describe(completeBirthplace({u" "_qs, TextColour::Black, u"r"_qs, 40}, nullptr)),
             u"tag="_qs);
}

// The recordset is created while the database is open, then the database is closed under it. The
// lookup must still fail with a single ShowError carrying the same message prefix as the
// null-register case.
void TestCompletion::registerThatWentAway() {
    RegisterDatabase db(fixture);
    RegisterRecordset rs(db, u"Comuni"_qs);
    rs.setIndex(u"COMU_DESCR"_qs);
    db.close();
    const auto actions = completeBirthplace({u"ro"_qs, TextColour::Black, u"r"_qs, 40}, &rs);
    QCOMPARE(actions.size(), std::size_t(1));
    QCOMPARE(actions.front().kind, CompletionAction::ShowError);
    QVERIFY(actions.front().text.startsWith(u"FasMsg: 91 "_qs));
}

// trimBlanks removes only blank characters at the ends. Inner double blanks and a leading tab are
// kept, and blanks alone give a null QString.
void TestCompletion::trimBlanksOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("both sides") << u"  roma  "_qs << u"roma"_qs;
    QTest::newRow("inner kept") << u" san  remo "_qs << u"san  remo"_qs;
    QTest::newRow("tab kept") << u"\troma"_qs << u"\troma"_qs;
    QTest::newRow("blanks") << u"   "_qs << QString();
}

void TestCompletion::trimBlanksOnly() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimBlanks(text), trimmed);
}
