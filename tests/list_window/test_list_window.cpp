// The list window driven as a user drives it: a file dropped, a column picked, a cell edited,
// the work cancelled, the list saved.
#include "../lists/sheet_fixtures.h"
#include "list_window/file_chooser.h"
#include "list_window/list_model.h"
#include "list_window/list_window.h"
#include "lists/person_list.h"
#include "register/municipality_list.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

using list_window::ListWindow;

// Memory running short on demand: while failFrom is set, every allocation through new of that
// many bytes or more fails. AddressSanitizer keeps new for itself, so its build has none.
#if defined(__SANITIZE_ADDRESS__)
#define QUENDRA_FAILING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDRA_FAILING_NEW 0
#endif
#endif
#ifndef QUENDRA_FAILING_NEW
// When this is 1 the replaced allocation and release functions below are built, and
// memoryShortWhileComputing runs; otherwise that test is skipped.
#define QUENDRA_FAILING_NEW 1
namespace {
// Zero means no limit. The tests set and clear it around one job; allocations on any thread read
// it. A relaxed load is enough because the value is a single threshold with no other data tied to
// it.
std::atomic<std::size_t> failFrom{0};
} // namespace

// Replaces the global allocation function for the whole test program, Qt included, so a job that
// asks for a large block meets std::bad_alloc as it would on a full machine. Example: with
// failFrom at 3 << 20, a request of 3,145,728 bytes or more throws, while every smaller request
// still goes to malloc.
void *operator new(std::size_t size) {
    const std::size_t limit = failFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    // A zero-byte request still gets its own non-null block, as operator new must return one, so
    // malloc is asked for one byte instead of zero.
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    // A real shortage from malloc is reported the standard way, with the same exception as the
    // artificial limit.
    throw std::bad_alloc();
}
// Every block from the replaced new comes from malloc, so each release must go to free.
void operator delete(void *p) noexcept {
    std::free(p);
}
// The sized form is replaced as well, so that release path also reaches free rather than a library
// version.
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

// Stands in for the file dialogs and the discard question, so no modal window opens during a test.
// Each dialog returns answer at once, and the question returns discard while counting how often it
// was put.
class ChooserStub : public list_window::FileChooser {
public:
    QString answer;
    // The default name the window proposed when saving, as given to saveList; dropMapEditSave
    // compares it with the expected path.
    QString suggested;
    QString openList(QWidget *) override { return answer; }
    // Only the third argument is kept; the parent and the other two strings are ignored.
    QString saveList(QWidget *, const QString &, const QString &s, const QString &) override {
        suggested = s;
        return answer;
    }
    // The window asks this before it throws away unsaved edits. The tests read the count to tell
    // whether a question was put at all.
    bool discardEdits(QWidget *) override {
        ++discardAsked;
        return discard;
    }
    // False by default: the user keeps the edits and the other list or sheet is not opened.
    bool discard = false;
    int discardAsked = 0;
};

// One column with no header row. As a list it gives two rows and nothing to compute, which lets
// the sheet test see which sheet was read.
const fixtures::Rows kNotes = {{fixtures::text(u"Aula"_qs)}, {fixtures::text(u"3B"_qs)}};
// A header and two people. Rossi's 31/02/1980 is a date no calendar has, so that row is expected
// to be marked to check.
const fixtures::Rows kPeople = {
    {fixtures::text(u"Cognome"_qs), fixtures::text(u"Nome"_qs),
     fixtures::text(u"Data di nascita"_qs), fixtures::text(u"Sesso"_qs),
     fixtures::text(u"Luogo di nascita"_qs)},
    {fixtures::text(u"Pavoretti"_qs), fixtures::text(u"Gianfranco"_qs),
     fixtures::text(u"07/09/1975"_qs), fixtures::text(u"M"_qs), fixtures::text(u"Roma"_qs)},
    {fixtures::text(u"Rossi"_qs), fixtures::text(u"Mario"_qs), fixtures::text(u"31/02/1980"_qs),
     fixtures::text(u"M"_qs), fixtures::text(u"Roma"_qs)}};

// The window's parts as the user meets them, found by name or kind.
QString counts(const ListWindow &window) {
    // Looked up by object name on each call, so the text is current after every job. The label is
    // assumed to exist.
    return window.findChild<QLabel *>(u"counts"_qs)->text();
}
QString status(const ListWindow &window) {
    return window.findChild<QLabel *>(u"status"_qs)->text();
}
// The first ListModel among the window's descendants; the tests take the window to hold only one.
list_window::ListModel *model(const ListWindow &window) {
    return window.findChild<list_window::ListModel *>();
}
// Sits between the model and the table. Indexes asked of it are what the user sees: the file's own
// columns first, then the computed code, then the outcome.
list_window::ToCheckFilter *filter(const ListWindow &window) {
    return window.findChild<list_window::ToCheckFilter *>();
}

// The combo of the sheets, told from the mapping bar's combos by its name.
QComboBox *sheetBox(QWidget &window) {
    // Searched again on each call because the bars are rebuilt. Returns null when no combo carries
    // that accessible name.
    for (QComboBox *box : window.findChildren<QComboBox *>()) {
        if (box->accessibleName() == u"Foglio dell'elenco")
            return box;
    }
    return nullptr;
}

void writeFile(const QString &path, const QByteArray &data) {
    // The file closes when it leaves scope at the end of this helper, so the bytes are on disk
    // before the caller opens them.
    QFile file(path);
    // WriteOnly truncates, so a name reused by a later test or data row is written afresh.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

// Each test builds its own window on the register beside the test binary and counts jobFinished to
// know when work is done. That signal also comes for a job that is cancelled or refused, as the
// cancel, hostile and memory tests show.
class TestListWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropMapEditSave();
    void cancelHalfWayWritesNothing();
    void explainedRows_data();
    void explainedRows();
    void codesNoColumnNames_data();
    void codesNoColumnNames();
    void borrowsTheCardsRegister();
    void sheetPicker_data();
    void sheetPicker();
    void sheetChoiceAsksBeforeDroppingEdits();
    void anotherFileAsksBeforeDroppingEdits_data();
    void anotherFileAsksBeforeDroppingEdits();
    void hostileFilesLeaveTheWindowWorking_data();
    void hostileFilesLeaveTheWindowWorking();
    void memoryShortWhileComputing();
    void everyControlHasAName();
    void tableAndCountsByKeyboardAndReader();

private:
    // The register is looked for next to the test executable, so the build has to place Comuni.mdb
    // there.
    QString registerPath() const {
        return QCoreApplication::applicationDirPath() + u"/Comuni.mdb"_qs;
    }
    void drop(QWidget *target, const QString &path);
    // One directory for the whole run, shared by every test function and data row, and removed
    // with the test object.
    QTemporaryDir dir_;
    // Not owned. It points into the stub that init installs, which FileChooser holds until cleanup
    // replaces it.
    ChooserStub *chooser_ = nullptr;
    // The chooser that was in place before init, kept so cleanup can put it back.
    std::unique_ptr<list_window::FileChooser> previous_;
};

// Runs before each test function and each data row. A fresh stub means discardAsked starts at 0
// and answer starts empty every time.
void TestListWindow::init() {
    auto chooser = std::make_unique<ChooserStub>();
    chooser_ = chooser.get();
    previous_ = list_window::FileChooser::install(std::move(chooser));
}

void TestListWindow::cleanup() {
    // Restores the earlier chooser. The stub handed back by install is destroyed here, so chooser_
    // is only usable between init and cleanup.
    list_window::FileChooser::install(std::move(previous_));
}

// Sends a drag-enter and then a drop carrying one local file URL straight to the target, with no
// event loop in between. The enter has to be accepted because a real drop only follows an accepted
// drag; a window that refuses file URLs fails on that check.
void TestListWindow::drop(QWidget *target, const QString &path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
}

// The file has six columns; the window adds the computed code and the outcome, giving the eight
// checked below. In the filter, column 6 is the code and column 7 the outcome.
void TestListWindow::dropMapEditSave() {
    const QString in = dir_.filePath(u"classe.csv"_qs);
    // "S" names no column: the sex is picked by hand.
    writeFile(in, "Cognome;Nome;Data di nascita;S;Luogo di nascita;Codice fiscale\r\n"
                  "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A\r\n"
                  "Rossi;Mario;31/02/1980;M;Roma;\r\n"
                  "Mastro;Italia;09/07/1931;F;Oratino;\r\n");
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    drop(&window, in);
    // The first job reads the file and computes what it can; the sex column is still unpicked.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(model(window)->rowCount(), 3);
    QCOMPARE(model(window)->columnCount(), 8);

    // The bar from the keyboard: its access key goes to the column still to pick; the arrows
    // move without reading the list again, Return chooses.
    const auto sexBox = [&] {
        // Only a visible box counts, so a bar that has not yet been shown is not taken for the
        // ready one.
        for (QComboBox *box : window.findChildren<QComboBox *>()) {
            if (box->accessibleName() == u"Colonna per Sesso" && box->isVisible())
                return box;
        }
        return static_cast<QComboBox *>(nullptr);
    };
    QVERIFY(sexBox());
    QVERIFY(counts(window).contains(u"indicare le colonne"_qs));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The bar's access key; the focus must land on the one combo still unset.
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(sexBox() && QApplication::focusWidget() == sexBox());
    QComboBox *box = sexBox();
    QCOMPARE(box->currentText(), u"(scegliere)"_qs);
    // Four steps down from "(scegliere)" pass Cognome, Nome and Data di nascita and stop on S, the
    // file's columns in their order.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), u"S"_qs);
    // Moving through the items with the arrows starts no job: the window is idle and still only
    // one job has finished.
    QVERIFY(!window.busy());
    QCOMPARE(finished.count(), 1);
    // Return confirms the choice and starts the second job.
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 2);
    // The bar stays, showing the choice, which can be changed: "Nome" as the sex refuses every
    // row, "S" again mends them. The bar is made again after each job, and its boxes show once
    // the event loop has run: until then sexBox() finds none.
    QTRY_VERIFY((box = sexBox()));
    QCOMPARE(box->currentText(), u"S"_qs);
    QTRY_VERIFY(QApplication::focusWidget() == box);
    // Home returns to the first item, then N jumps to the first entry starting with N, which is
    // Nome.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_N);
    QCOMPARE(box->currentText(), u"Nome"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 3);
    // With Nome taken as the sex, all three rows are refused.
    QVERIFY(counts(window).contains(u"3 DA CONTROLLARE"_qs));
    QTRY_VERIFY((box = sexBox()));
    // From Nome, S moves to the next item starting with S, the file's real sex column.
    QTest::keyClick(box, Qt::Key_S);
    QCOMPARE(box->currentText(), u"S"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 4);
    // Alt+O from inside the bar hides it, every column being known.
    QTRY_VERIFY((box = sexBox()) && QApplication::focusWidget() == box);
    // The window's job count does not change here: hiding the bar starts no new job.
    QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!sexBox());
    const auto outcome = [&](int row) { return filter(window)->index(row, 7).data().toString(); };
    // Pavoretti's own code matches the computed one, so the outcome is plain "corretto".
    QCOMPARE(outcome(0), u"corretto"_qs);
    QCOMPARE(outcome(1), u"DA CONTROLLARE: Data di nascita non valida."_qs);
    // The agency's code for Oratino, part of Campobasso in 1931: a code with a notice, to check.
    const QString notice = u"ORATINO (CB) non era un comune il 09/07/1931 (lo fu fino al "
                           "12/05/1928 e di nuovo dal 22/05/1947): il codice usa G086, come "
                           "l'Agenzia delle Entrate lo attribuisce a chi ha ORATINO nell'atto di "
                           "nascita. Se l'atto indica un altro comune, usare quello."_qs;
    QCOMPARE(outcome(2), u"DA CONTROLLARE: calcolato, con avviso: "_qs + notice);
    // Mastro's code is computed with G086, the code the notice names.
    QCOMPARE(filter(window)->index(2, 6).data().toString(), u"MSTTLI31L49G086S"_qs);
    // A row to check gets a background colour; only its presence is tested, not which colour.
    QVERIFY(filter(window)->index(2, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(counts(window).contains(u"2 DA CONTROLLARE (1 con avviso)"_qs));
    // What a screen reader is told: the counts themselves, in a label reached with Tab.
    QLabel *countsLabel = window.findChild<QLabel *>(u"counts"_qs);
    // Labels take no focus by default. Tab focus lets a keyboard user land on the counts and hear
    // them.
    QVERIFY(countsLabel->focusPolicy() & Qt::TabFocus);
    QCOMPARE(QAccessible::queryAccessibleInterface(countsLabel)->text(QAccessible::Name),
             counts(window));

    // Only the rows to check, then all again.
    window.findChild<QCheckBox *>()->setChecked(true);
    // Rossi and Mastro are to check, so two rows remain and Pavoretti is hidden.
    QCOMPARE(filter(window)->rowCount(), 2);
    window.findChild<QCheckBox *>()->setChecked(false);
    QCOMPARE(filter(window)->rowCount(), 3);

    // The refused row mended in its cell: computed again.
    QVERIFY(filter(window)->setData(filter(window)->index(1, 2), u"28/02/1980"_qs));
    QCOMPARE(outcome(1), u"calcolato"_qs);
    QCOMPARE(filter(window)->index(1, 6).data().toString(), u"RSSMRA80B28H501O"_qs);
    // Only Mastro's notice is left to check.
    QVERIFY(counts(window).contains(u"1 DA CONTROLLARE (1 con avviso)"_qs));

    // Ctrl+C: the selected cells, tab-separated.
    auto *table = window.findChild<QTableView *>(u"table"_qs);
    table->setFocus();
    // A two-by-two block: surname and name of the first two rows.
    table->selectionModel()->select(
        QItemSelection(filter(window)->index(0, 0), filter(window)->index(1, 1)),
        QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    // Cells within a row are joined by tabs, and each row ends with a newline, the last one
    // included.
    QCOMPARE(QApplication::clipboard()->text(), u"Pavoretti\tGianfranco\nRossi\tMario\n"_qs);

    // Saved beside the list under a new name by default.
    const QString out = dir_.filePath(u"classe-codici.csv"_qs);
    // The save dialog stub returns this path.
    chooser_->answer = out;
    window.save();
    QTRY_COMPARE(finished.count(), 5);
    // The default offered was the list's base name with "-codici" added, in the list's own folder.
    QCOMPARE(chooser_->suggested, out);
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved file keeps the input's columns, separator and CRLF endings. It holds the edited
    // date, leaves the empty Codice fiscale cells empty, and adds the two Quendra columns at the
    // end.
    QCOMPARE(
        saved.readAll(),
        "Cognome;Nome;Data di nascita;S;Luogo di nascita;Codice fiscale;Codice fiscale (Quendra);"
        "Esito (Quendra)\r\n"
        "Pavoretti;Gianfranco;07/09/1975;M;Roma;PVRGFR75P07H501A;PVRGFR75P07H501A;corretto\r\n"
        "Rossi;Mario;28/02/1980;M;Roma;;RSSMRA80B28H501O;calcolato\r\n"
        "Mastro;Italia;09/07/1931;F;Oratino;;MSTTLI31L49G086S;DA CONTROLLARE: calcolato, con "
        "avviso: " +
            notice.toUtf8() + "\r\n");
}

void TestListWindow::cancelHalfWayWritesNothing() {
    const QString in = dir_.filePath(u"grande.csv"_qs);
    // 300,000 rows make the job long enough to be caught half way.
    QByteArray data = "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\n";
    for (int i = 0; i < 300000; ++i)
        data += "Rossi;Mario;01/01/1980;M;Roma\n";
    writeFile(in, data);
    // The listing taken before opening, to show afterwards that nothing was written.
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    // openList returns while the job runs in the background, so the window reports busy at once.
    window.openList(in);
    QVERIFY(window.busy());
    auto *bar = window.findChild<QProgressBar *>();
    // Waits until the progress bar has moved, so the cancel reaches a job that is under way. If
    // the job ends first, the next check fails with a message instead of testing nothing.
    QTRY_VERIFY(bar->value() > 0 || !window.busy());
    QVERIFY2(window.busy(), "the list was done before it could be cancelled");
    window.cancel();
    QTRY_COMPARE(finished.count(), 1);
    // After a cancel the model is empty; it does not keep part of the list.
    QCOMPARE(model(window)->rowCount(), 0);
    QVERIFY(status(window).contains(u"Annullato"_qs));
    // The same files as before: no partial or temporary output was left in the folder.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
}

// Each row names a fixture file, the row to look at, its whole expected outcome, and a piece the
// counts label must contain.
void TestListWindow::explainedRows_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("counts");
    QTest::newRow("a cause") << u"differenze.ods"_qs << 0
                             << u"DA CONTROLLARE: diverso in lettere del cognome, lettere del "
                                "nome; Quendra calcola RSSMRA80A01H501U; probabile causa: "
                                "cognome e nome scambiati"_qs
                             << u"3 DA CONTROLLARE"_qs;
    // The counts piece starts with a separator because this note follows other counts in the same
    // label.
    QTest::newRow("a repeat") << u"doppi.xlsx"_qs << 3
                              << u"corretto; stessa persona della riga 3"_qs
                              << u"; 2 righe della stessa persona di un'altra"_qs;
}

void TestListWindow::explainedRows() {
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, outcome);
    QFETCH(QString, counts);
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    // QUENDRA_LIST_FIXTURES is a directory given by the build; the files are read from there, not
    // from dir_.
    QVERIFY(window.openList(QStringLiteral(QUENDRA_LIST_FIXTURES) + u'/' + file));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(filter(window)->index(row, 7).data().toString(), outcome);
    const QString shown = ::counts(window);
    // Only containment is checked. On failure the message shows the label's actual text.
    QVERIFY2(shown.contains(counts), qPrintable(shown));
}

// Opened from the card, the window works on the card's register rather than reading the file
// again: here a file that is not there at all.
void TestListWindow::borrowsTheCardsRegister() {
    // Five columns in the file, so the computed code lands in column 5.
    const QString in = dir_.filePath(u"classe.csv"_qs);
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\r\n"
               "Pavoretti;Gianfranco;07/09/1975;M;Roma\r\n");
    file.close();
    // A register path that does not exist, so the list can only be computed when a register is
    // shared.
    const QString missing = dir_.filePath(u"nessuno.mdb"_qs);
    // A fresh window for each case, so what is lent in the first case cannot reach the second.
    for (const bool lent : {true, false}) {
        ListWindow window(missing);
        if (lent)
            window.shareRegister(std::make_shared<const municipality::MunicipalityList>(
                municipality::MunicipalityList::load(registerPath())));
        QSignalSpy finished(&window, &ListWindow::jobFinished);
        QVERIFY(window.openList(in));
        QTRY_COMPARE(finished.count(), 1);
        if (lent) {
            QCOMPARE(filter(window)->index(0, 5).data().toString(), u"PVRGFR75P07H501A"_qs);
        } else {
            // Without a register no list is kept, and the status carries the failure reported for
            // the missing file.
            QVERIFY(!model(window)->list());
            QVERIFY2(status(window).contains(u"3024"_qs), qPrintable(status(window)));
        }
    }
}

// The same list in three formats, one data row each.
void TestListWindow::codesNoColumnNames_data() {
    QTest::addColumn<QString>("file");
    for (const char *file :
         {"codici-non-indicati.xlsx", "codici-non-indicati.ods", "codici-non-indicati.csv"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// A code in a column no title names: the bar asks for the code's column before any row is
// computed; "Note" chosen, the code there is compared with Quendra's.
void TestListWindow::codesNoColumnNames() {
    QFETCH(QString, file);
    ListWindow window(registerPath());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    QVERIFY(window.openList(QStringLiteral(QUENDRA_LIST_FIXTURES) + u'/' + file));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(model(window)->rowCount(), 3);
    // Until the code's column is chosen, no row has any outcome, not even "to check".
    for (int row = 0; row < 3; ++row)
        QCOMPARE(filter(window)->index(row, 7).data().toString(), QString());
    QVERIFY(counts(window).contains(u"Nessun codice calcolato"_qs));
    // Alt+O from the window moves the focus to the bar's only open choice.
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QComboBox *box = nullptr;
    // Retries until a combo box holds the focus.
    QTRY_VERIFY((box = qobject_cast<QComboBox *>(QApplication::focusWidget())));
    QCOMPARE(box->accessibleName(), u"Colonna per Codice fiscale"_qs);
    QCOMPARE(box->currentText(), u"(scegliere)"_qs);
    QTest::keyClick(box, Qt::Key_End); // the last column, "Note"
    QCOMPARE(box->currentText(), u"Note"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 2);
    // Only a 28-character prefix is compared; the message goes on past it.
    QCOMPARE(filter(window)->index(0, 7).data().toString().left(28),
             u"DA CONTROLLARE: il codice no"_qs);
    QVERIFY(
        filter(window)->index(1, 7).data().toString().startsWith(u"DA CONTROLLARE: diverso"_qs));
}

// Each row gives a file name, its bytes, and the sheet names the picker must list.
void TestListWindow::sheetPicker_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("sheets"); // empty: no choice shown
    QTest::newRow("xlsx, two sheets") << u"scuola.xlsx"_qs << fixtures::xlsx(kNotes, kPeople)
                                      << QStringList{u"Classe"_qs, u"Altro"_qs};
    QTest::newRow("ods, two sheets") << u"scuola.ods"_qs << fixtures::ods(kNotes, kPeople)
                                     << QStringList{u"Classe"_qs, u"Altro"_qs};
    // A single sheet: the combo exists but stays hidden.
    QTest::newRow("xlsx, one sheet") << u"uno.xlsx"_qs << fixtures::xlsx(kPeople) << QStringList();
    QTest::newRow("csv") << u"uno.csv"_qs << QByteArray("Cognome;Nome\nRossi;Mario\n")
                         << QStringList();
}

// The sheets offered only when there is a choice; the second chosen by keyboard reads its rows.
void TestListWindow::sheetPicker() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, sheets);
    const QString in = dir_.filePath(name);
    writeFile(in, data);
    ListWindow window(registerPath());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    window.openList(in);
    QTRY_COMPARE(finished.count(), 1);
    QComboBox *box = sheetBox(window);
    QVERIFY(box);
    // The combo is always in the window; only its visibility says whether there is a choice.
    QCOMPARE(box->isVisible(), !sheets.isEmpty());
    if (sheets.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, sheets);
    // The first sheet, Classe with the notes, is read first.
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(model(window)->rowCount(), 2); // the notes, no header found

    box->setFocus();
    // Down on the closed combo selects Altro and starts a job by itself, with no Return needed.
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_COMPARE(finished.count(), 2);
    // Sheet indexes count from 0, so 1 is Altro.
    QCOMPARE(model(window)->list()->sheet(), 1);
    // Two people; the header row is taken as titles, not counted as data.
    QCOMPARE(model(window)->rowCount(), 2);
    QCOMPARE(filter(window)->index(0, 0).data().toString(), u"Pavoretti"_qs);
    QCOMPARE(filter(window)->index(0, 5).data().toString(), u"PVRGFR75P07H501A"_qs);
    QVERIFY(box->isVisible());
    QCOMPARE(box->currentIndex(), 1);
    // There were no edits to lose, so no question was put.
    QCOMPARE(chooser_->discardAsked, 0);
}

// Each row gives a name, a good package with one part damaged, and a piece of the message the
// status must show.
void TestListWindow::hostileFilesLeaveTheWindowWorking_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QByteArray xlsx = fixtures::xlsx(kPeople);
    const QByteArray ods = fixtures::ods(kPeople);
    const QString sheet = u"xl/worksheets/sheet1.xml"_qs;
    // Renumbers the third row to two thousand million, far past the limit named in the reason.
    QTest::newRow("row two billion")
        << u"a.xlsx"_qs << fixtures::replaced(xlsx, sheet, "<row r=\"3\"", "<row r=\"2000000000\"")
        << u"oltre la riga 1048576"_qs;
    // The Pavoretti row now asks to be repeated a thousand million times. The window is expected
    // to refuse the file rather than build those rows.
    QTest::newRow("person row repeated a billion times")
        << u"b.ods"_qs
        << fixtures::replaced(ods, u"content.xml"_qs,
                              "<table:table-row table:style-name=\"ro1\"><table:table-cell "
                              "office:value-type=\"string\" calcext:value-type=\"string\">"
                              "<text:p>Pavoretti",
                              "<table:table-row table:number-rows-repeated=\"1000000000\">"
                              "<table:table-cell office:value-type=\"string\"><text:p>Pavoretti")
        << u"oltre la riga 1048576"_qs;
    // Inserts 64 MiB of spaces (64 << 20 bytes) before the sheet data, so the part is far larger
    // once unpacked than it is in the file.
    QTest::newRow("zip bomb") << u"c.xlsx"_qs
                              << fixtures::withPart(xlsx, sheet,
                                                    [](QByteArray &data) {
                                                        data.replace("<sheetData>",
                                                                     QByteArray(64 << 20, ' ') +
                                                                         "<sheetData>");
                                                    })
                              << u"si espande"_qs;
    // Puts the nested entities before the shared strings and makes Pavoretti's string a reference
    // to the largest one. The expected message says the part is not correct XML.
    QTest::newRow("entity bomb") << u"d.xlsx"_qs
                                 << fixtures::withPart(
                                        xlsx, u"xl/sharedStrings.xml"_qs,
                                        [](QByteArray &data) {
                                            data.replace("<sst ", fixtures::entityBomb() + "<sst ");
                                            data.replace(">Pavoretti<", ">&a8;<");
                                        })
                                 << u"non è XML corretto"_qs;
}

// A hostile file shows why it is refused; the window stays and opens the next list.
void TestListWindow::hostileFilesLeaveTheWindowWorking() {
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    // withPart gives an empty array when it cannot read the package; this stops a broken fixture
    // from passing as a refusal.
    QVERIFY(!data.isEmpty());
    const QString in = dir_.filePath(name);
    writeFile(in, data);
    ListWindow window(registerPath());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    window.openList(in);
    // A long timeout: refusing a large input may take a while.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY2(status(window).contains(reason), qPrintable(status(window)));
    // After a refusal no list is kept.
    QVERIFY(!model(window)->list());

    // A good file then opens in the same window, proving it still works after the refusal.
    const QString good = dir_.filePath(u"buona.xlsx"_qs);
    writeFile(good, fixtures::xlsx(kPeople));
    window.openList(good);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(filter(window)->index(0, 5).data().toString(), u"PVRGFR75P07H501A"_qs);
}

// A list whose verdicts memory cannot hold: the program's message, and the window goes on.
void TestListWindow::memoryShortWhileComputing() {
#if !QUENDRA_FAILING_NEW
    QSKIP("the sanitized build keeps new for itself");
#else
    const QString good = dir_.filePath(u"piccola.xlsx"_qs);
    writeFile(good, fixtures::xlsx(kPeople));
    // Read in pieces of at most 2 MB; its verdicts take one piece of 32 bytes a row.
    const QString in = dir_.filePath(u"lunga.csv"_qs);
    QByteArray data = "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\n";
    // 120,000 rows at 32 bytes each need 3,840,000 bytes for the verdicts in one block, above the
    // 3,145,728-byte limit set below. Each read piece, at 2 MB at most, stays under that limit.
    for (int i = 0; i < 120000; ++i)
        data += "Rossi;Mario;01/01/1980;M;Roma\n";
    writeFile(in, data);
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    // The limit is set only after this job, so it cannot hit the register's own loading.
    window.openList(good); // the register loaded first
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    // 3 << 20 is 3,145,728 bytes.
    failFrom = std::size_t(3) << 20;
    window.openList(in);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    // Cleared as soon as the job ends, before the checks build their strings.
    failFrom = 0;
    QVERIFY2(status(window).contains(u"Memoria insufficiente per questo elenco"_qs),
             qPrintable(status(window)));
    // No list is kept after the failed job.
    QVERIFY(!model(window)->list());

    // The same good file still opens once memory is back.
    window.openList(good);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 60000);
    QCOMPARE(filter(window)->index(0, 5).data().toString(), u"PVRGFR75P07H501A"_qs);
#endif
}

// Edits not saved are dropped only when the user agrees; once saved, nothing is asked.
void TestListWindow::sheetChoiceAsksBeforeDroppingEdits() {
    const QString in = dir_.filePath(u"modificato.ods"_qs);
    writeFile(in, fixtures::ods(kNotes, kPeople));
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    // The second argument opens sheet 1, Altro, directly.
    window.openList(in, 1);
    QTRY_COMPARE(finished.count(), 1);
    QComboBox *box = sheetBox(window);
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(filter(window)->setData(filter(window)->index(1, 2), u"28/02/1980"_qs));

    chooser_->discard = false;
    // setCurrentIndex followed by activated mimics a user's choice; setCurrentIndex alone does not
    // emit activated.
    box->setCurrentIndex(0);
    emit box->activated(0);
    QCOMPARE(chooser_->discardAsked, 1);
    QVERIFY(!window.busy());
    // The user refused: the combo goes back to the sheet shown, no job starts, and the edit stays.
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(model(window)->list()->sheet(), 1);
    QCOMPARE(filter(window)->index(1, 2).data().toString(), u"28/02/1980"_qs);

    chooser_->answer = dir_.filePath(u"modificato-codici.ods"_qs);
    // Saving leaves no unsaved edits behind.
    window.save();
    QTRY_COMPARE(finished.count(), 2);
    box->setCurrentIndex(0);
    emit box->activated(0);
    // Still one question: after the save there is nothing to lose, so the switch goes ahead
    // without asking.
    QCOMPARE(chooser_->discardAsked, 1);
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(model(window)->list()->sheet(), 0);

    // Edited again, and the user lets the edits go.
    QVERIFY(filter(window)->setData(filter(window)->index(0, 0), u"Aula 2"_qs));
    // This time the user agrees to drop the edits.
    chooser_->discard = true;
    box->setCurrentIndex(1);
    emit box->activated(1);
    QCOMPARE(chooser_->discardAsked, 2);
    QTRY_COMPARE(finished.count(), 4);
    QCOMPARE(model(window)->list()->sheet(), 1);
    // Sheet 1 is read again from the file: the edit is gone and the invalid date is back.
    QCOMPARE(filter(window)->index(1, 2).data().toString(), u"31/02/1980"_qs);
}

// Each row names a way of bringing in the second file; all three must reach the same question.
void TestListWindow::anotherFileAsksBeforeDroppingEdits_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("dropped") << u"drop"_qs;
    QTest::newRow("Open button") << u"button"_qs;
    // The card hands over a file dropped on it, and quendra --elenco its argument.
    QTest::newRow("given by the program") << u"program"_qs;
}

void TestListWindow::anotherFileAsksBeforeDroppingEdits() {
    QFETCH(QString, how);
    const QString first = dir_.filePath(u"prima.csv"_qs);
    const QString second = dir_.filePath(u"seconda.csv"_qs);
    writeFile(first, "Cognome;Nome\nRossi;Mario\n");
    // The second file has two rows, so the row count shows which file is loaded.
    writeFile(second, "Cognome;Nome\nBianchi;Anna\nVerdi;Luca\n");
    ListWindow window(registerPath());
    window.show();
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    window.openList(first);
    QTRY_COMPARE(finished.count(), 1);
    // An unsaved edit, so opening another file has something to lose.
    QVERIFY(filter(window)->setData(filter(window)->index(0, 0), u"Russo"_qs));
    const auto openSecond = [&] {
        if (how == u"drop") {
            drop(&window, second);
        } else if (how == u"button") {
            chooser_->answer = second;
            // The first QPushButton the window finds is taken to be the Open button.
            window.findChild<QPushButton *>()->click(); // "Apri..."
        } else {
            window.openList(second);
        }
    };

    chooser_->discard = false;
    openSecond();
    QCOMPARE(chooser_->discardAsked, 1);
    // Refused: no job started and the edit is still there.
    QVERIFY(!window.busy());
    QCOMPARE(filter(window)->index(0, 0).data().toString(), u"Russo"_qs);

    chooser_->discard = true;
    openSecond();
    QCOMPARE(chooser_->discardAsked, 2);
    QTRY_COMPARE(finished.count(), 2);
    // The second file's two rows have replaced the first file's row.
    QCOMPARE(model(window)->rowCount(), 2);
    QCOMPARE(filter(window)->index(0, 0).data().toString(), u"Bianchi"_qs);
}

void TestListWindow::everyControlHasAName() {
    ListWindow window(registerPath());
    window.show();
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // Skips widgets that take no focus, hidden ones, and parts owned directly by a scroll
        // area.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() ||
            qobject_cast<QAbstractScrollArea *>(widget->parentWidget()))
            continue;
        // Only buttons, item views and combos are checked.
        if (!widget->inherits("QAbstractButton") && !widget->inherits("QAbstractItemView") &&
            !widget->inherits("QComboBox"))
            continue;
        // The name a reader gets, from the text where no name is set.
        const QString name = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), widget->metaObject()->className());
        // It holds the label one sees, so that what is said and what is read agree.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // The & marks the access key and is not spoken. A trailing ellipsis is dropped too, so
            // "Apri..." is matched against a name without it.
            QString label = button->text().remove(u'&');
            if (label.endsWith(u"..."))
                label.chop(3);
            QVERIFY2(name.contains(label), qPrintable(name + u" / "_qs + label));
        }
    }
}

// Arrows move inside the table, Tab leaves it for the next control; the counts and the
// messages reach a reader as the text they show.
void TestListWindow::tableAndCountsByKeyboardAndReader() {
    const QString in = dir_.filePath(u"classe.csv"_qs);
    writeFile(in, "Cognome;Nome;Data di nascita;Sesso;Luogo di nascita\r\n"
                  "Pavoretti;Gianfranco;07/09/1975;M;Roma\r\n"
                  "Rossi;Mario;31/02/1980;M;Roma\r\n");
    ListWindow window(registerPath());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(&window, &ListWindow::jobFinished);
    window.openList(in);
    QTRY_COMPARE(finished.count(), 1);
    auto *table = window.findChild<QTableView *>(u"table"_qs);
    table->setFocus();
    // The current cell starts at the top left.
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Right);
    // One row down and one column right from (0,0) gives (1,1), Rossi's name.
    QCOMPARE(table->currentIndex(), table->model()->index(1, 1));
    // Alt with a letter that no access key claims types nothing into a cell being edited.
    QTest::keyClick(table, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // End puts the caret after "Mario", so a typed letter would show up as "Mariog".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(editor->text(), u"Mario"_qs);
    // Escape drops the edit, and the focus goes back to the table.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), table);
    // Tab leaves the table for the next control instead of moving between cells.
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!table->hasFocus());
    QVERIFY2(QApplication::focusWidget()->inherits("QAbstractButton"),
             QApplication::focusWidget()->metaObject()->className());
    // The current cell is kept after the focus leaves.
    QCOMPARE(table->currentIndex(), table->model()->index(1, 1));

    chooser_->answer = dir_.filePath(u"classe-codici.csv"_qs);
    // Saving sets a status message, so both labels hold text.
    window.save();
    QTRY_COMPARE(finished.count(), 2);
    // The counts and the status must each be non-empty and shown by a visible label whose
    // accessible name is exactly that text.
    for (const QString &shown : {counts(window), status(window)}) {
        QVERIFY(!shown.isEmpty());
        QLabel *label = nullptr;
        // When several visible labels match, the last one found is kept.
        for (QLabel *candidate : window.findChildren<QLabel *>())
            if (candidate->text() == shown && candidate->isVisible())
                label = candidate;
        QVERIFY2(label, qPrintable(shown));
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), shown);
    }
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot in order.
QTEST_MAIN(TestListWindow)
#include "test_list_window.moc"
