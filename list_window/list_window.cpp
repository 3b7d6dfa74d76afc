/*
 * Lets the user open a list of people from a spreadsheet or text file and see each row's computed
 * code and outcome. The user can fix the column mapping or single cells, then save the result or
 * only the problem rows. Reading, computing and writing each go through runJob on one QThread,
 * with a shared Progress that a timer polls and that carries the cancel flag. busy() is true
 * exactly while thread_ is set, and setBusy turns off whatever could touch the list meanwhile.
 * While a job reads or recomputes, the list lives in working_, outside the model, and comes back
 * in the job's handler on the GUI thread. The municipality register is loaded by the first read,
 * or given through shareRegister.
 */
#include "list_window/list_window.h"

#include "accessibility/announce.h"
#include "accessibility/keyboard.h"
#include "app/clock.h"
#include "app/notifier.h"
#include "list_window/column_box.h"
#include "list_window/file_chooser.h"
#include "list_window/list_model.h"
#include "register/municipality_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <new>

namespace list_window {
namespace {
// The mapping bar's item for a column still to pick.
constexpr int kChoose = -2;
} // namespace

// progressBar_, progressLabel_ and cancelButton_ are children of progressRow_, so hiding the row
// hides all three; sheetBox_ likewise goes with sheetPicker_.
ListWindow::ListWindow(const QString &registerPath, QWidget *parent)
    : QWidget(parent), registerPath_(registerPath), model_(new ListModel(this)),
      filter_(new ToCheckFilter(this)), stack_(new QStackedWidget(this)),
      table_(new QTableView(this)), counts_(new QLabel(this)), status_(new QLabel(this)),
      mappingBar_(new QWidget(this)), mappingLayout_(new QGridLayout(mappingBar_)),
      openButton_(new QPushButton(tr("&Apri..."), this)),
      saveButton_(new QPushButton(tr("&Salva..."), this)),
      problemsButton_(new QPushButton(tr("&Esporta problemi..."), this)),
      columnsButton_(new QPushButton(tr("C&olonne"), this)),
      onlyToCheck_(new QCheckBox(tr("solo da &controllare"), this)),
      progressRow_(new QWidget(this)), progressBar_(new QProgressBar(progressRow_)),
      progressLabel_(new QLabel(progressRow_)),
      cancelButton_(new QPushButton(tr("A&nnulla"), progressRow_)),
      progressTimer_(new QTimer(this)), sheetPicker_(new QWidget(this)),
      sheetBox_(new QComboBox(sheetPicker_)) {
    accessibility::keepStrayAltKeysFromTyping();
    setWindowTitle(tr("Quendra - Elenchi"));
    setAcceptDrops(true);
    resize(1000, 600);
    // The parts a test or an accessibility tool looks for, by name.
    table_->setObjectName(u"table"_qs);
    counts_->setObjectName(u"counts"_qs);
    status_->setObjectName(u"status"_qs);

    filter_->setSourceModel(model_);
    table_->setModel(filter_);
    table_->setSortingEnabled(true);
    // Column -1 means no sort, so rows show in sheet order until a header is clicked.
    table_->sortByColumn(-1, Qt::AscendingOrder);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setAlternatingRowColors(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setAccessibleName(tr("Elenco"));
    // The arrows move inside the table; Tab goes on to the next control, not to the next cell.
    table_->setTabKeyNavigation(false);
    // No register yet, so setData refuses edits until a successful read calls setRules again with
    // places_.
    model_->setRules(nullptr, [] { return app::Clock::instance().today(); });

    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(openButton_);
    toolbar->addWidget(saveButton_);
    toolbar->addWidget(problemsButton_);
    toolbar->addWidget(columnsButton_);
    toolbar->addSpacing(12);
    toolbar->addWidget(onlyToCheck_);
    toolbar->addSpacing(12);
    toolbar->addWidget(sheetPicker_);
    toolbar->addStretch(1);
    auto *sheetLayout = new QHBoxLayout(sheetPicker_);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto *sheetLabel = new QLabel(tr("&Foglio:"), sheetPicker_);
    sheetLabel->setBuddy(sheetBox_);
    sheetLayout->addWidget(sheetLabel);
    sheetLayout->addWidget(sheetBox_);
    sheetBox_->setAccessibleName(tr("Foglio dell'elenco"));
    sheetBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // updateSheetPicker shows it only when the file has more than one sheet.
    sheetPicker_->hide();
    // Names that start with the label one sees (and says, with speech input); what the control
    // does beyond it is its description. The counts and the messages are read as they show.
    openButton_->setAccessibleName(tr("Apri un elenco"));
    saveButton_->setAccessibleName(tr("Salva l'elenco con i codici"));
    problemsButton_->setAccessibleDescription(tr("Esporta le righe da controllare"));
    onlyToCheck_->setAccessibleDescription(tr("Mostra solo le righe da controllare"));
    columnsButton_->setAccessibleDescription(tr("Mostra le colonne dell'elenco"));
    // Reachable with Tab too while they say something, so that a reader can go back to the
    // counts and the messages.
    for (QLabel *label : {counts_, status_})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->setWordWrap(true);
    mappingBar_->setAccessibleName(tr("Colonne da indicare"));
    mappingLayout_->setContentsMargins(0, 0, 0, 0);
    // updateMappingBar decides when the bar is shown.
    mappingBar_->hide();

    // The empty state: what to do, and a button that does it.
    auto *empty = new QWidget(this);
    auto *emptyLayout = new QVBoxLayout(empty);
    auto *hint = new QLabel(tr("Trascinare qui un elenco (.xlsx, .ods, .csv):\n"
                               "ogni codice fiscale sarà calcolato o verificato."),
                            empty);
    hint->setAlignment(Qt::AlignCenter);
    auto *emptyOpen = new QPushButton(tr("Apri &un elenco..."), empty);
    emptyOpen->setAccessibleName(tr("Apri un elenco"));
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(hint);
    emptyLayout->addWidget(emptyOpen, 0, Qt::AlignCenter);
    emptyLayout->addStretch(1);
    // Page 0 is the empty state and page 1 the table; openList and its failure path switch between
    // them by these indexes.
    stack_->addWidget(empty);
    stack_->addWidget(table_);

    auto *progressLayout = new QHBoxLayout(progressRow_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progressBar_, 1);
    progressLayout->addWidget(progressLabel_);
    progressLayout->addWidget(cancelButton_);
    // Steps are per mille, matching the done * 1000 / total of showProgress.
    progressBar_->setRange(0, 1000);
    progressBar_->setAccessibleName(tr("Avanzamento"));
    progressLabel_->setAccessibleDescription(tr("Righe elaborate"));
    cancelButton_->setAccessibleName(tr("Annulla il lavoro in corso"));
    progressRow_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(counts_);
    layout->addWidget(mappingBar_);
    layout->addWidget(stack_, 1);
    layout->addWidget(progressRow_);
    layout->addWidget(status_);
    // Tab in reading order, from the table (where the window starts): what is below it, then
    // the toolbar and the counts above it.
    QWidget *const order[] = {table_,      cancelButton_,   status_,        openButton_,
                              saveButton_, problemsButton_, columnsButton_, onlyToCheck_,
                              sheetBox_,   counts_};
    // Chains each widget to the next one; i + 1 stays in range.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // No stop while they are empty (after the order: it leaves out what takes no focus).
    for (QLabel *label : {counts_, status_})
        label->setFocusPolicy(Qt::NoFocus);

    connect(openButton_, &QPushButton::clicked, this, &ListWindow::chooseAndOpen);
    connect(emptyOpen, &QPushButton::clicked, this, &ListWindow::chooseAndOpen);
    connect(saveButton_, &QPushButton::clicked, this, &ListWindow::save);
    connect(problemsButton_, &QPushButton::clicked, this, &ListWindow::exportProblems);
    connect(columnsButton_, &QPushButton::clicked, this, &ListWindow::toggleMappingBar);
    connect(cancelButton_, &QPushButton::clicked, this, &ListWindow::cancel);
    connect(onlyToCheck_, &QCheckBox::toggled, filter_, &ToCheckFilter::setOnlyToCheck);
    connect(model_, &ListModel::countsChanged, this, &ListWindow::updateCounts);
    // Any user edit marks the list unsaved until a full save, or a new open, clears the flag.
    connect(model_, &ListModel::cellEdited, this, [this] { unsavedEdits_ = true; });
    connect(sheetBox_, &QComboBox::activated, this, &ListWindow::chooseSheet);
    connect(progressTimer_, &QTimer::timeout, this, &ListWindow::showProgress);
    // The job thread never touches widgets; it only writes Progress, which this 50 ms timer reads.
    progressTimer_->setInterval(50);

    auto *open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, &ListWindow::chooseAndOpen);
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &ListWindow::save);
    // As a WidgetShortcut, Copy acts only while the table has the focus, leaving copying in the
    // labels to the labels.
    auto *copy = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &ListWindow::copySelection);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ListWindow::cancel);

    // Puts every control into the idle state before any list exists.
    setBusy(false);
    updateCounts();
}

// A running job's lambdas capture this and use places_ and working_. The thread must therefore end
// before the members go: cancel, then block until it returns.
ListWindow::~ListWindow() {
    if (thread_) {
        progress_->cancel = true;
        thread_->wait();
    }
}

bool ListWindow::busy() const {
    return thread_ != nullptr;
}

void ListWindow::showStatus(const QString &text) {
    status_->setText(text);
    // An empty line is no stop for Tab.
    status_->setFocusPolicy(text.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    if (!text.isEmpty())
        accessibility::announce(this, text);
}

void ListWindow::chooseAndOpen() {
    if (busy())
        return;
    const QString path = FileChooser::instance().openList(this);
    if (!path.isEmpty())
        openList(path);
}

bool ListWindow::mayDropEdits() {
    // Asks only when there are unsaved edits; a fresh or saved list is dropped without a question.
    return !unsavedEdits_ || FileChooser::instance().discardEdits(this);
}

void ListWindow::chooseSheet(int sheet) {
    const lists::PersonList *list = model_->list();
    // Choosing the sheet already shown does nothing. With no list, for instance after a sheet
    // failed to read, any sheet may be tried again.
    if (busy() || path_.isEmpty() || (list && list->sheet() == sheet))
        return;
    // If the open is refused (busy, or the user keeps the edits), the box goes back to the sheet
    // still shown.
    if (!openList(path_, sheet) && list)
        sheetBox_->setCurrentIndex(list->sheet());
}

void ListWindow::shareRegister(std::shared_ptr<const municipality::MunicipalityList> places) {
    // A job reads places_ on its thread: the register changes only while none runs.
    if (!busy() && places)
        places_ = std::move(places);
}

bool ListWindow::openList(const QString &path, int sheet) {
    if (busy() || !mayDropEdits())
        return false;
    if (path != path_) {
        // Another file's sheets are known once it is read.
        sheetBox_->clear();
        sheetPicker_->hide();
    }
    path_ = path;
    // From here the edits are dropped, whether or not the read succeeds. The mapping bar starts
    // out unwanted for the new list.
    unsavedEdits_ = false;
    barWanted_ = false;
    setWindowTitle(tr("Quendra - Elenchi") + u" - "_qs + QFileInfo(path).fileName());
    // The old list is dropped before the job starts, so its data never shows under the new title.
    model_->setList(nullptr);
    stack_->setCurrentIndex(1);
    showStatus(tr("Lettura di %1...").arg(QFileInfo(path).fileName()));
    runJob(
        [this, path, sheet](lists::Progress &progress, QString &error) {
            // Loaded once, on the job's thread, at the first open. On a load error the job fails
            // with the store's message and places_ stays null, so the next open tries again.
            if (!places_) {
                try {
                    places_ = std::make_shared<const municipality::MunicipalityList>(
                        municipality::MunicipalityList::load(registerPath_));
                } catch (const municipality::StoreError &e) {
                    error = e.message();
                    return false;
                }
            }
            // Only the job touches working_ until the handler, which runs on the GUI thread after
            // the thread has finished.
            working_ = std::make_unique<lists::PersonList>();
            if (!working_->open(path, error, &progress, sheet))
                return false;
            return working_->computeAll(*places_, app::Clock::instance().today(), &progress,
                                        &error);
        },
        [this](bool ok, const QString &error) {
            if (!ok) {
                working_.reset();
                stack_->setCurrentIndex(0);
                // A cancelled read reports the cancellation instead of whatever error text was
                // left.
                showStatus(progress_->cancelled() ? tr("Annullato: nessun file è stato scritto.")
                                                  : error);
                return;
            }
            // Later edits are computed against the same register the job used, now that places_ is
            // surely loaded.
            model_->setRules(places_.get(), [] { return app::Clock::instance().today(); });
            model_->setList(std::move(working_));
            table_->resizeColumnsToContents();
            // Clears the reading message; runJob then calls updateCounts after this handler.
            showStatus(QString());
            updateMappingBar();
            updateSheetPicker();
        });
    return true;
}

void ListWindow::updateSheetPicker() {
    const lists::PersonList *list = model_->list();
    if (!list)
        return; // a sheet that failed to read: the others may still be chosen
    const QSignalBlocker blocker(sheetBox_);
    sheetBox_->clear();
    sheetBox_->addItems(list->sheetNames());
    sheetBox_->setCurrentIndex(list->sheet());
    // Shown only when there is a sheet to choose between.
    sheetPicker_->setVisible(list->sheetNames().size() > 1);
}

void ListWindow::columnPicked(lists::Role role, int column) {
    if (busy() || !model_->list())
        return;
    // Picking the same column again does nothing, unless the list is still not ready, in which
    // case it is recomputed.
    if (model_->list()->columns()[role] == column && model_->list()->ready())
        return;
    // Remembered so that updateMappingBar can put the focus back near this box after the job
    // rebuilds the bar.
    pickedRole_ = int(role);
    // The list leaves the model for the job. The table stays empty until the handler puts it back,
    // whether the job was cancelled or not.
    working_ = model_->takeList();
    working_->setColumn(role, column);
    runJob(
        [this](lists::Progress &progress, QString &error) {
            return working_->computeAll(*places_, app::Clock::instance().today(), &progress,
                                        &error);
        },
        [this](bool ok, const QString &error) {
            // Rows left uncomputed (cancelled, or memory short) show as such; the list stays.
            model_->setList(std::move(working_));
            if (progress_->cancelled())
                showStatus(tr("Annullato: righe non calcolate."));
            else if (!ok)
                showStatus(error);
            updateMappingBar();
        });
}

void ListWindow::toggleMappingBar() {
    const lists::PersonList *list = model_->list();
    if (!list)
        return;
    // The button hides the bar only when the focus is already inside it, and only once the list is
    // ready. Otherwise it shows the bar and moves the focus into it.
    if (mappingBar_->isVisible() && mappingBar_->isAncestorOf(focusWidget())) {
        if (list->ready()) {
            barWanted_ = false;
            mappingBar_->hide();
            table_->setFocus();
        }
        return;
    }
    barWanted_ = true;
    updateMappingBar();
    // The first box still to choose, else the first.
    const QList<ColumnBox *> boxes = mappingBar_->findChildren<ColumnBox *>();
    for (ColumnBox *box : boxes) {
        if (box->currentData().toInt() == kChoose) {
            box->setFocus();
            return;
        }
    }
    if (!boxes.isEmpty())
        boxes.front()->setFocus();
}

void ListWindow::updateMappingBar() {
    // Rebuilt from scratch each time: every layout item and its widget are deleted, so no pointer
    // to an old box survives a rebuild.
    while (QLayoutItem *item = mappingLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const lists::PersonList *list = model_->list();
    // Hidden when there is no list, or when the list is ready and the user has not asked for the
    // bar.
    if (!list || (list->ready() && !barWanted_)) {
        mappingBar_->hide();
        return;
    }
    // Once shown it stays, so that a choice can be changed, until the user hides it.
    barWanted_ = true;
    QString why;
    if (!list->columns().complete())
        why = tr("Colonne non trovate, indicarle:");
    else if (list->unmappedCodeColumn() >= 0)
        why =
            tr("La colonna %1 contiene codici fiscali: indicare la colonna del codice fiscale, "
               "o \"(nessuna)\" per calcolare i codici senza confrontarli.")
                .arg(model_->headerData(list->unmappedCodeColumn(), Qt::Horizontal, Qt::DisplayRole)
                         .toString());
    else
        why = tr("Colonne dell'elenco:");
    auto *title = new QLabel(why, mappingBar_);
    title->setWordWrap(true);
    mappingLayout_->addWidget(title, 0, 0, 1, -1);
    ColumnBox *focus = nullptr;
    int column = 0;
    for (int r = 0; r < lists::kRoleCount; ++r) {
        const auto role = lists::Role(r);
        const bool required =
            std::find(std::begin(lists::kRequiredRoles), std::end(lists::kRequiredRoles), role) !=
            std::end(lists::kRequiredRoles);
        auto *label = new QLabel(lists::roleName(role), mappingBar_);
        auto *box = new ColumnBox(mappingBar_);
        box->setAccessibleName(tr("Colonna per %1").arg(lists::roleName(role)));
        label->setBuddy(box);
        const int current = list->columns()[role];
        // A box waits for a choice when a required role has no column, or when the code role is
        // unmapped although a column holding codes was found.
        const bool pending = (required && current < 0) ||
                             (role == lists::Role::Code && list->unmappedCodeColumn() >= 0);
        // The placeholder comes first so that index 0 selects it below. Optional roles add -1 for
        // "(nessuna)".
        if (pending)
            box->addItem(tr("(scegliere)"), kChoose);
        if (!required)
            box->addItem(tr("(nessuna)"), -1);
        for (int c = 0; c < model_->codeColumn(); ++c)
            box->addItem(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), c);
        // Otherwise the current column's item is selected. When the column is not listed, findData
        // returns -1 and the max falls back to item 0.
        box->setCurrentIndex(pending ? 0 : std::max(0, box->findData(current)));
        // The box lives only until the next rebuild, which deletes it and this connection with it.
        connect(box, &ColumnBox::chosen, this, [this, role, box](int index) {
            const int c = box->itemData(index).toInt();
            // Return on the placeholder keeps the role pending.
            if (c != kChoose)
                columnPicked(role, c);
        });
        mappingLayout_->addWidget(label, 1, column);
        mappingLayout_->addWidget(box, 2, column);
        ++column;
        // The role just picked always takes the focus target. Failing that, the first pending box
        // does, but only after a pick.
        if (r == pickedRole_ || (pending && !focus && pickedRole_ >= 0))
            focus = box;
    }
    // The stretch after the last column keeps the boxes at their natural width on the left.
    mappingLayout_->setColumnStretch(column, 1);
    mappingBar_->setEnabled(!busy()); // a box that is off takes no focus
    mappingBar_->show();
    // The focus moves only after a pick. An open leaves it alone, and toggleMappingBar places it
    // itself.
    if (focus && pickedRole_ >= 0) {
        // Back where the user was: the next column to pick, else the one just picked.
        ColumnBox *next = nullptr;
        for (ColumnBox *box : mappingBar_->findChildren<ColumnBox *>()) {
            if (!next && box->currentData().toInt() == kChoose)
                next = box;
        }
        (next ? next : focus)->setFocus();
    }
    // Reset so that a later rebuild, such as another open, does not move the focus.
    pickedRole_ = -1;
}

void ListWindow::save() {
    saveTo(false);
}

void ListWindow::exportProblems() {
    saveTo(true);
}

void ListWindow::saveTo(bool onlyProblems) {
    const lists::PersonList *list = model_->list();
    if (busy() || !list)
        return;
    QString suggested = lists::PersonList::suggestedOutputPath(path_);
    QString filter;
    if (onlyProblems) {
        const QFileInfo info(path_);
        // For example, /data/soci.xlsx suggests /data/soci-problemi.csv. The problem export is
        // offered as CSV only.
        suggested = info.dir().filePath(info.completeBaseName() + u"-problemi.csv"_qs);
        filter = tr("CSV (*.csv)");
    } else {
        switch (list->format()) {
        case lists::Format::Csv:
            filter = tr("CSV (*.csv *.txt)");
            break;
        case lists::Format::Xlsx:
            filter = tr("Excel (*.xlsx)");
            break;
        case lists::Format::Ods:
            filter = tr("LibreOffice (*.ods)");
            break;
        }
    }
    const QString target = FileChooser::instance().saveList(
        this, onlyProblems ? tr("Esporta problemi") : tr("Salva l'elenco"), suggested, filter);
    if (target.isEmpty())
        return;
    runJob(
        [list, target, onlyProblems](lists::Progress &progress, QString &error) {
            progress.stage = lists::Progress::Writing;
            return onlyProblems ? list->exportProblems(target, error) : list->save(target, error);
        },
        [this, target, onlyProblems](bool ok, const QString &error) {
            // Only a full save clears the unsaved flag; exporting the problems does not save the
            // edits.
            if (ok && !onlyProblems)
                unsavedEdits_ = false;
            if (ok) {
                showStatus(tr("Salvato in %1.").arg(QDir::toNativeSeparators(target)));
            } else {
                showStatus(error);
                // A write error also gets a message through the Notifier, while a read error
                // appears only in the status line.
                app::Notifier::instance().message(this, error);
            }
        });
}

void ListWindow::cancel() {
    // Only raises the flag. The job stops when its code next checks it, and the finished handler
    // still runs.
    if (progress_ && busy())
        progress_->cancel = true;
}

void ListWindow::runJob(std::function<bool(lists::Progress &, QString &)> work,
                        std::function<void(bool, const QString &)> done) {
    // A fresh Progress for each job. The thread holds its own shared copy, so it outlives any
    // later replacement of progress_.
    progress_ = std::make_shared<lists::Progress>();
    auto progress = progress_;
    // ok and error are shared between the thread and the finished handler, which reads them only
    // after the thread has ended.
    auto ok = std::make_shared<bool>(false);
    auto error = std::make_shared<QString>();
    thread_ = QThread::create([work = std::move(work), progress, ok, error] {
        // Memory running out in a job ends the job, not the program.
        try {
            *ok = work(*progress, *error);
        } catch (const std::bad_alloc &) {
            *ok = false;
            *error = lists::outOfMemory();
        }
    });
    // The receiver is this, on the GUI thread, so the handler runs there. thread_ is cleared
    // first, so busy() is already false inside done.
    connect(thread_, &QThread::finished, this, [this, ok, error, done = std::move(done)] {
        thread_->deleteLater();
        thread_ = nullptr;
        // done runs before setBusy(false), so the save buttons are enabled according to the list
        // that done has just put back in the model.
        done(*ok, *error);
        setBusy(false);
        updateCounts();
        emit jobFinished();
    });
    // The controls are turned off before the thread starts, so no user action can reach the list
    // once it runs.
    setBusy(true);
    thread_->start();
}

void ListWindow::setBusy(bool busy) {
    model_->setReadOnly(busy);
    openButton_->setEnabled(!busy);
    // Save and export need a list as well as an idle window.
    saveButton_->setEnabled(!busy && model_->list());
    problemsButton_->setEnabled(!busy && model_->list());
    mappingBar_->setEnabled(!busy);
    sheetPicker_->setEnabled(!busy);
    progressRow_->setVisible(busy);
    cancelButton_->setEnabled(busy);
    if (busy) {
        progressBar_->setValue(0);
        progressLabel_->clear();
        // The bar restarts from zero for each job, and the timer runs only while a job does.
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
}

void ListWindow::showProgress() {
    if (!progress_)
        return;
    // Each value is read once, so the label and the bar agree even while the job thread keeps
    // writing.
    const std::int64_t total = progress_->total;
    const std::int64_t done = progress_->done;
    switch (progress_->stage.load()) {
    case lists::Progress::Reading:
        progressLabel_->setText(tr("lettura"));
        break;
    case lists::Progress::Computing:
        progressLabel_->setText(tr("%1 righe su %2").arg(done).arg(total));
        break;
    case lists::Progress::Writing:
        progressLabel_->setText(tr("scrittura"));
        break;
    }
    // For example, 250 of 1000 rows gives 250 per mille. A total of 0 gives 0 and avoids dividing
    // by zero.
    progressBar_->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

void ListWindow::updateCounts() {
    const lists::PersonList *list = model_->list();
    // With no list the line is empty and no Tab stop.
    if (!list) {
        counts_->setText(QString());
        counts_->setFocusPolicy(Qt::NoFocus);
        return;
    }
    const lists::Counts c = list->counts();
    QString text = tr("%1 righe: %2 calcolati, %3 corretti, %4 corretti per omocodia, "
                      "%5 DA CONTROLLARE (%6 con avviso)")
                       .arg(c.rows)
                       .arg(c.computed)
                       .arg(c.correct)
                       .arg(c.omocode)
                       .arg(c.toCheck())
                       .arg(c.notices);
    if (c.duplicates > 0)
        text += tr("; %1 righe della stessa persona di un'altra").arg(c.duplicates);
    if (c.skipped > 0)
        text += tr("; %1 righe saltate (né cognome, né nome, né data)").arg(c.skipped);
    // An unready list replaces the whole line with the request to map the columns.
    if (!list->ready())
        text = tr("Nessun codice calcolato: indicare le colonne.");
    // Said when a list is read and when an edit changes them, not again for a save.
    if (text == counts_->text())
        return;
    counts_->setText(text);
    // Becomes a Tab stop once it says something.
    counts_->setFocusPolicy(Qt::TabFocus);
    accessibility::announce(this, text);
}

void ListWindow::copySelection() {
    const QModelIndexList selected = table_->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // std::map orders the rows, and each row's columns, whatever order the selection lists them
    // in.
    std::map<int, std::map<int, QString>> cells;
    int firstColumn = selected.front().column();
    int lastColumn = firstColumn;
    for (const QModelIndex &index : selected) {
        // These are proxy rows, so the copy follows the sorted and filtered view.
        cells[index.row()][index.column()] = index.data().toString();
        firstColumn = std::min(firstColumn, index.column());
        lastColumn = std::max(lastColumn, index.column());
    }
    QString text;
    for (const auto &[row, columns] : cells) {
        QStringList line;
        // Every row spans the full range of selected columns, blank where it had no selected cell,
        // so the block pastes as a rectangle.
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto it = columns.find(column);
            QString cell = it == columns.end() ? QString() : it->second;
            // A tab or newline inside a cell would split cells or rows when pasted.
            cell.replace(u'\t', u' ').replace(u'\n', u' ');
            line << cell;
        }
        // A tab between cells and a newline after each row, the last row included.
        text += line.join(u'\t') + u'\n';
    }
    QApplication::clipboard()->setText(text);
}

void ListWindow::dragEnterEvent(QDragEnterEvent *event) {
    // Any URL drag is accepted while idle; the drop then checks that it is a local file.
    if (event->mimeData()->hasUrls() && !busy())
        event->acceptProposedAction();
}

void ListWindow::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is opened, and a non-local one is ignored.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    openList(urls.front().toLocalFile());
}

void ListWindow::closeEvent(QCloseEvent *event) {
    // Unsaved edits can veto the close. Otherwise a running job is cancelled and waited for, so
    // the thread ends before the window goes.
    if (!mayDropEdits()) {
        event->ignore();
        return;
    }
    if (busy()) {
        progress_->cancel = true;
        thread_->wait();
    }
    QWidget::closeEvent(event);
}

} // namespace list_window
