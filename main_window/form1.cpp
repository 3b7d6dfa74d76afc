#include "main_window/form1.h"

#include "list_window/list_window.h"

#include "about/frm_informazioni_su.h"
#include "accessibility/announce.h"
#include "accessibility/keyboard.h"
#include "accessibility/roles.h"
#include "app/app_info.h"
#include "app/author.h"
#include "app/clock.h"
#include "app/file_path.h"
#include "app/language.h"
#include "app/notifier.h"
#include "engine/date_reader.h"
#include "engine/months.h"
#include "links/links.h"
#include "main_window/birthplace_completion.h"
#include "main_window/validity_colour.h"
#include "person/person_rules.h"
#include "print/print_sequence.h"
#include "register/municipality_list.h"
#include "register/municipality_store.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

#include <system_error>

namespace {

// Upper case letter by letter, like the engine: the text keeps its length and its blanks.
QString upperCase(const QString &text) {
    QString upper = text;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

// The descriptions a screen reader gives of the fields while they hold nothing to report.
QString dateDescription() {
    return Form1::tr("Giorno, mese e anno, per esempio 05/03/1980");
}
QString birthplaceDescription() {
    return Form1::tr("Si completa dal registro dei comuni mentre si scrive");
}
QString computeDescription() {
    return Form1::tr("Calcola il codice fiscale");
}

// A change of description is an event the reader may speak: only real changes are sent.
void describe(QWidget &widget, const QString &description) {
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

// A code read letter by letter rather than as a word.
QString spelledOut(const QString &code) {
    QStringList letters;
    for (const QChar c : code)
        letters << QString(c);
    return letters.join(u' ');
}

// Tab, Shift+Tab and access keys: not a click, nor the window coming back to the front.
bool byKeyboard(const QFocusEvent &event) {
    const Qt::FocusReason reason = event.reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// The language the user types dates in: the one the window speaks.
QLocale::Language typingLanguage() {
    return app::localeLanguage(app::currentLanguage());
}

} // namespace

Form1::Form1(QWidget *parent) : Form1(files::registerBesideProgram(), parent) {}

Form1::Form1(const QString &registerPath, QWidget *parent)
    : QWidget(parent), registerPath_(registerPath) {
    // Reading the register and making the controls each take about as long: on two cores,
    // side by side. Nothing here touches the register until Form_Load.
    try {
        registerOpening_ = std::async(std::launch::async, [this] { openRegister(); });
    } catch (const std::system_error &) {
        // No thread to be had: Form_Load opens the register itself.
    }
    accessibility::keepStrayAltKeysFromTyping();
    buildControls(); // card_controls.cpp
    connectControls();
    describeForAssistiveTechnology();
    placeOnScreen();
    Form_Load();
}

Form1::~Form1() = default;

list_window::ListWindow *Form1::openListWindow(const QString &path) {
    if (!listWindow_) {
        listWindow_ = new list_window::ListWindow(registerPath_, this);
        listWindow_->shareRegister(places_);
        listWindow_->setWindowFlag(Qt::Window);
    }
    listWindow_->show();
    listWindow_->raise();
    listWindow_->activateWindow();
    if (!path.isEmpty())
        listWindow_->openList(path);
    return listWindow_;
}

void Form1::dragEnterEvent(QDragEnterEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Form1::dropEvent(QDropEvent *event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    openListWindow(urls.front().toLocalFile());
}

// Each control's events to the handlers that answer them.
void Form1::connectControls() {
    connect(cmdElabora, &QPushButton::clicked, this, &Form1::cmdElabora_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &Form1::cmdStampa_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &Form1::cmdEsci_Click);
    links::onClick(Image1, [this] { Image1_Click(); });
    links::onClick(lblSito, [this] { lblSito_Click(); });
    links::onClick(lblIndirizzo, [this] { lblIndirizzo_Click(); });
    // Esc anywhere in the window presses the close button.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdEsci, &QPushButton::click);
    // Every text box: Tab, Shift+Tab and access keys select the whole text (entryEvent).
    for (QLineEdit *entry : findChildren<QLineEdit *>())
        entry->installEventFilter(this);
    connect(Text1, &QLineEdit::textEdited, this, [this] {
        if (!text1KeyDown_)
            Text1_ChangedWithoutKey();
    });
    // The birthplace is the place of the birth day: another day may be another place.
    connect(txtDataNascita, &QLineEdit::textChanged, this, [this] {
        if (placeResolved_)
            settleBirthplace();
    });
    cboSesso->installEventFilter(this);
    // Enter presses the focused button, as Space does.
    for (QPushButton *b : {cmdElabora, cmdStampa, cmdEsci})
        b->installEventFilter(this);
    // The user's edits only (a paste too), not the program's own writes.
    for (QLineEdit *entry : {txtCognome, txtNome, txtDataNascita, Text1})
        connect(entry, &QLineEdit::textEdited, this, &Form1::clearResult);
    connect(cboSesso, &QComboBox::currentIndexChanged, this, &Form1::clearResult);
    // Up and Down change the closed list without a word from the reader: the letter is said.
    connect(cboSesso, &QComboBox::currentIndexChanged, this, [this] {
        if (cboSesso->hasFocus() && !cboSesso->view()->isVisible() &&
            !cboSesso->currentText().isEmpty())
            accessibility::announce(this, cboSesso->currentText());
    });
    placeSettled_ = new QTimer(this);
    placeSettled_->setSingleShot(true);
    placeSettled_->setInterval(400);
    connect(placeSettled_, &QTimer::timeout, this, &Form1::announcePlace);
    accessibility::tellFocusBeforeCaret();

    // F1 opens the About dialog, as a click on the picture does.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &Form1::Image1_Click);
    // Ctrl+L and a file dropped on the card open the list window; the card looks as before.
    auto *lists = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connect(lists, &QShortcut::activated, this, [this] { openListWindow(); });
    setAcceptDrops(true);
}

// What a screen reader says of each control: the entries by their captions, the links as links
// with their targets; the picture only decorates (F1 opens what it opens).
void Form1::describeForAssistiveTechnology() {
    const std::pair<QLabel *, QWidget *> captions[] = {
        {Label5, txtCodiceFiscale}, {lblTitolo, txtCognome},  {Label1, txtNome},
        {Label3, cboSesso},         {Label2, txtDataNascita}, {Label4, Text1}};
    for (const auto &[caption, field] : captions) {
        caption->setBuddy(field);
        field->setAccessibleName(caption->text().trimmed());
    }
    txtDataNascita->setAccessibleDescription(dateDescription());
    cboSesso->setAccessibleDescription(tr("M o F"));
    cboSesso->view()->setAccessibleName(Label3->text().trimmed());
    Text1->setAccessibleDescription(birthplaceDescription());
    Text2->setAccessibleName(tr("Provincia"));
    Text3->setAccessibleName(tr("Codice catastale"));
    cmdElabora->setAccessibleDescription(computeDescription());
    cmdStampa->setAccessibleDescription(tr("Stampa la tessera"));
    cmdEsci->setAccessibleDescription(tr("Chiude il programma"));
    accessibility::exposeAsLink(lblIndirizzo, links::mailLink());
    accessibility::exposeAsLink(lblSito, lblSito->text());
    accessibility::hideFromReader(Image1);
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    auto *entry = qobject_cast<QLineEdit *>(watched);
    if (entry && entryEvent(*entry, *event))
        return true;
    bool taken = false;
    if (watched == Text1)
        taken = Text1_Event(*event);
    else if (watched == txtDataNascita)
        txtDataNascita_Event(*event);
    else if (watched == cboSesso)
        taken = cboSesso_Event(*event);
    else if (auto *button = qobject_cast<QPushButton *>(watched))
        taken = buttonEvent(*button, *event);
    return taken || QWidget::eventFilter(watched, event);
}

bool Form1::entryEvent(QLineEdit &entry, QEvent &event) {
    switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::Drop:
        // A list file dropped on a field goes to the list window; dropped text stays the field's.
        if (!static_cast<QDropEvent &>(event).mimeData()->hasUrls())
            return false;
        if (event.type() == QEvent::DragEnter)
            dragEnterEvent(static_cast<QDragEnterEvent *>(&event));
        else
            dropEvent(static_cast<QDropEvent *>(&event));
        return true;
    case QEvent::FocusIn:
        // Entering a text box by the keyboard selects its whole text, whatever part was
        // selected when it lost the focus (a completion's remainder, say), as on every desktop.
        if (byKeyboard(static_cast<QFocusEvent &>(event)))
            entry.selectAll();
        return false;
    default:
        return false;
    }
}

bool Form1::Text1_Event(QEvent &event) {
    switch (event.type()) {
    case QEvent::FocusIn:
        // The release of the key that came here finds the field as it is now.
        if (byKeyboard(static_cast<QFocusEvent &>(event)))
            text1AfterRelease_ = text1State();
        return false;
    case QEvent::FocusOut:
        text1KeyDown_ = false;
        closeCandidates();
        return false;
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent &>(event).key() != Qt::Key_Escape || !candidateList_ ||
            !candidateList_->isVisible())
            return false;
        // Esc closes the open list, not the program.
        event.accept();
        return true;
    case QEvent::KeyPress: {
        const auto &key = static_cast<QKeyEvent &>(event);
        if (candidateKey(key))
            return true;
        // Ctrl+V and the like change the text with no release that looks it up.
        text1KeyDown_ = !key.modifiers().testFlag(Qt::ControlModifier);
        return false;
    }
    case QEvent::KeyRelease: {
        // Every key, auto-repeated ones and modifiers included.
        const auto &key = static_cast<QKeyEvent &>(event);
        Text1_KeyUp(key.key(), key.modifiers());
        text1KeyDown_ = false;
        return false;
    }
    default:
        return false;
    }
}

void Form1::txtDataNascita_Event(QEvent &event) {
    if (event.type() != QEvent::FocusOut)
        return;
    // Only a move inside the window; switching to another window or a menu is no leaving.
    const auto reason = static_cast<QFocusEvent &>(event).reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        txtDataNascita_LostFocus();
}

bool Form1::cboSesso_Event(QEvent &event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<QKeyEvent &>(event);
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    cboSesso_KeyPress(text);
    return true;
}

bool Form1::buttonEvent(QPushButton &button, QEvent &event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent &>(event).key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    button.click();
    return true;
}

completion::FieldState Form1::text1State() const {
    return {Text1->text(), Text1->cursorPosition(), Text1->selectionStart(),
            Text1->selectionLength()};
}

void Form1::Form_Load() {
    lblCopyRightBy->setText(app::author::credit(2));

    cboSesso->addItem(u"M"_qs);
    cboSesso->addItem(u"F"_qs);
    cboSesso->setCurrentIndex(0);

    try {
        if (registerOpening_.valid())
            registerOpening_.get(); // its failure, thrown again here
        else
            openRegister();
        showUpdateDate(places_->updatedOn());
    } catch (const municipality::StoreError &error) {
        app::Notifier::instance().message(this, error.message());
    }
}

void Form1::openRegister() {
    // What comes after a failure is not done.
    database_ = std::make_unique<municipality::RegisterDatabase>(registerPath_);
    recordset_ =
        std::make_unique<municipality::RegisterRecordset>(*database_, municipality::kTable);
    recordset_->setIndex(municipality::kNameIndex);
    places_ = std::make_shared<const municipality::MunicipalityList>(
        municipality::MunicipalityList::load(*database_));
}

QString Form1::updateCaption(std::optional<QDate> updatedOn) {
    // A register that does not say how current it is gets no date rather than a wrong one.
    if (!updatedOn || !updatedOn->isValid())
        return {};
    QString month = engine::monthName(updatedOn->month());
    month[0] = month[0].toUpper();
    return tr("Aggiornato al %1 %2 %3")
        .arg(QString::number(updatedOn->day()), month, QString::number(updatedOn->year()));
}

void Form1::showUpdateDate(std::optional<QDate> updatedOn) {
    Label6->setText(updateCaption(updatedOn));
    // Label6 has room for one line of the face the card was drawn in; the stand-in faces are
    // wider, and some months and languages longer, so narrow the face a little rather than wrap
    // the year out of sight.
    QFont font = Label6->font();
    for (int stretch = 100; stretch >= 80; stretch -= 2) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(Label6->text()) <= Label6->contentsRect().width())
            break;
    }
    Label6->setFont(font);
}

void Form1::rejectEntry(const QString &message) {
    app::Notifier &notifier = app::Notifier::instance();
    notifier.beep();
    notifier.message(this, message);
}

void Form1::clearResult() {
    txtCodiceFiscale->clear();
    describe(*cmdElabora, computeDescription());
}

void Form1::Text1_ChangedWithoutKey() {
    Text2->clear();
    Text3->clear();
    placeResolved_ = false;
    closeCandidates();
    showPlaceNotice({});
    // The text that missed is gone; the next miss is a new run of wrong typing.
    clearMiss();
    describeBirthplace();
}

void Form1::clearMiss() {
    if (validity::textColour(*Text1) == validity::TextColour::DarkRed)
        validity::setTextColour(*Text1, validity::TextColour::Black);
    showMissNotice(false);
}

void Form1::showMissNotice(bool shown) {
    if (shown == missNotice_->isVisible())
        return;
    const QString text = shown ? QString(person::kUnknownBirthplace) : QString();
    missNotice_->setText(text);
    // Showing is what the reader speaks.
    missNotice_->setVisible(shown);
}

// The same rules as quendra-cf: the code is that of the birthplace the field shows.
void Form1::cmdElabora_Click() {
    closeCandidates();
    static const municipality::MunicipalityList noRegister;
    const person::Outcome outcome =
        person::compute({txtCognome->text(), txtNome->text(), txtDataNascita->text(),
                         cboSesso->currentText(), Text1->text(), typingLanguage()},
                        places_ ? *places_ : noRegister, app::Clock::instance().today(),
                        person::Checks::StopAtFirst);
    if (!outcome.problems.empty())
        return rejectEntry(outcome.problems.front().message);

    txtCognome->setText(upperCase(txtCognome->text()));
    txtNome->setText(upperCase(txtNome->text()));
    Text2->setText(outcome.birthplace.province);
    Text3->setText(outcome.birthplace.code);
    placeResolved_ = true;
    // A pasted name that an earlier text missed is a place after all: no dark red beside its code.
    clearMiss();
    // A very old birth date, the agency's code for a place that was no municipality that day:
    // said why under the place, not in a box that would take the next keys (no beep: not a
    // refusal).
    showPlaceNotice(outcome.notices().join(u'\n'));
    txtCodiceFiscale->setText(outcome.code);
    // Said letter by letter, on every press: the same code again is an answer too. The button's
    // description keeps it for a reader's "where am I".
    const QString spoken = tr("Codice fiscale: %1").arg(spelledOut(outcome.code));
    describe(*cmdElabora, spoken);
    accessibility::announce(this, spoken);
}

void Form1::txtDataNascita_LostFocus() {
    const bool isDate =
        engine::readDate(txtDataNascita->text(), app::Clock::instance().today(), typingLanguage())
            .has_value();
    validity::setTextColour(*txtDataNascita,
                            isDate ? validity::TextColour::Black : validity::TextColour::DarkRed);
    // The colour is not the only sign: the reader and the tool tip say it too.
    const QString sign = isDate ? QString() : tr("Data non valida");
    txtDataNascita->setToolTip(sign);
    describe(*txtDataNascita, isDate ? dateDescription() : sign);
}

void Form1::cmdEsci_Click() {
    // A list with edits not saved asks first; kept, the program goes on.
    if (!closeListWindow())
        return;
    // Recordset first, then its database; the program ends whatever closing says.
    try {
        if (recordset_)
            recordset_->close();
    } catch (const municipality::StoreError &) {
    }
    recordset_.reset();
    try {
        if (database_)
            database_->close();
    } catch (const municipality::StoreError &) {
    }
    database_.reset();
    QCoreApplication::quit();
}

bool Form1::closeListWindow() {
    return !listWindow_ || !listWindow_->isVisible() || listWindow_->close();
}

// The close box ends the program with this window, the list window included: not while that
// holds edits the clerk chose to keep.
void Form1::closeEvent(QCloseEvent *event) {
    if (!closeListWindow()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Birthplace completion: applies what the decision says to write, in its order.
void Form1::Text1_KeyUp(int keyCode, Qt::KeyboardModifiers shift) {
    using completion::CompletionAction;
    const completion::BirthplaceField field{Text1->text(),
                                            validity::textColour(*Text1),
                                            text1Tag_,
                                            Text1->maxLength(),
                                            Text1->cursorPosition(),
                                            Text1->selectionStart(),
                                            Text1->selectionLength(),
                                            text1AfterRelease_,
                                            keyCode == Qt::Key_Control ||
                                                shift.testFlag(Qt::ControlModifier)};
    bool failed = false;
    for (const CompletionAction &action : completeBirthplace(field, recordset_.get())) {
        switch (action.kind) {
        case CompletionAction::SetText:
            Text1->setText(action.text);
            break;
        case CompletionAction::SetSelection:
            Text1->setSelection(action.start, action.length);
            break;
        case CompletionAction::SetProvince:
            Text2->setText(action.text);
            break;
        case CompletionAction::SetCode:
            Text3->setText(action.text);
            break;
        case CompletionAction::ShowMissMessage:
            // Not a message box: it would take the keys typed after the wrong one.
            showMissNotice(true);
            break;
        case CompletionAction::ShowError:
            failed = true;
            app::Notifier::instance().message(this, action.text);
            break;
        case CompletionAction::FocusField:
            Text1->setFocus(Qt::OtherFocusReason);
            break;
        case CompletionAction::SetColour:
            validity::setTextColour(*Text1, action.colour);
            break;
        case CompletionAction::SetTag:
            text1Tag_ = action.text;
            break;
        }
    }
    // The completion proposed a text; what it names on the birth day is the person rules' to say.
    if (!failed && !field.controlHeld) {
        // The completion offers only official names; a whole other name of a place
        // ("Deutschland", "Reggio Emilia") is no miss.
        if (validity::textColour(*Text1) == validity::TextColour::DarkRed && places_ &&
            person::resolveBirthplace(Text1->text(), birthDate(), *places_).found())
            clearMiss();
        if (validity::textColour(*Text1) == validity::TextColour::DarkRed) {
            closeCandidates();
            showPlaceNotice({});
            placeResolved_ = false;
        } else {
            offerCandidates();
            settleBirthplace();
        }
    }
    describeBirthplace();
    // A reader speaks the pieces a completion inserts; the place is said whole once the typing
    // pauses.
    placeSettled_->start();
    text1AfterRelease_ = text1State();
    // Shown for the run of wrong typing: gone once the text is usable again.
    if (validity::textColour(*Text1) != validity::TextColour::DarkRed)
        showMissNotice(false);
}

void Form1::announcePlace() {
    // An emptied field may still show the province of its last place.
    if (Text1->text().isEmpty() || Text2->text().isEmpty() || Text2->text() == u"?") {
        placeSaid_.clear();
        return;
    }
    const QString place = Text1->text() + u", "_qs +
                          tr("Provincia %1, codice catastale %2").arg(Text2->text(), Text3->text());
    // Keys that complete nothing new (arrows, Shift) say nothing.
    if (place == placeSaid_)
        return;
    placeSaid_ = place;
    accessibility::announce(this, place);
}

// Province and code beside the field, which a reader does not see: told in its description,
// and so are the places offered under it and the one the arrows are on.
void Form1::describeBirthplace() {
    QString description = birthplaceDescription();
    const int current = candidateList_ && candidateList_->isVisible()
                            ? candidateList_->indexOfTopLevelItem(candidateList_->currentItem())
                            : -2;
    if (current >= 0) {
        const person::Candidate &c = candidates_[std::size_t(current)];
        description = tr("%1, provincia %2, codice catastale %3").arg(c.name, c.province, c.code);
    } else if (current == -1) {
        description = tr("%1 comuni possibili: freccia giù per sceglierne uno")
                          .arg(QString::number(candidates_.size()));
    } else if (Text2->text() == u"?") {
        description = person::kUnknownBirthplace;
    } else if (!Text2->text().isEmpty()) {
        description = tr("Provincia %1, codice catastale %2").arg(Text2->text(), Text3->text());
    }
    if (placeNotice_->isVisible())
        description += u". "_qs + placeNotice_->toolTip();
    // The list under the field and the place the arrows are on are said as they change.
    if (current >= -1 && description != Text1->accessibleDescription())
        accessibility::announce(this, description);
    describe(*Text1, description);
}

std::optional<QDate> Form1::birthDate() const {
    return engine::readDate(txtDataNascita->text(), app::Clock::instance().today(),
                            typingLanguage());
}

void Form1::settleBirthplace() {
    if (!places_)
        return;
    const person::Birthplace place =
        person::resolveBirthplace(Text1->text(), birthDate(), *places_);
    if (place.found()) {
        Text2->setText(place.province);
        Text3->setText(place.code);
    } else if (Text2->text() != u"?") {
        // A miss keeps its "?" until the text completes again.
        Text2->clear();
        Text3->clear();
    }
    placeResolved_ = true;
    showPlaceNotice(place.found() ? place.notice : QString());
    describeBirthplace();
}

void Form1::offerCandidates() {
    if (!places_)
        return closeCandidates();
    const std::optional<QDate> day = birthDate();
    // Several places, and the text itself not naming one of them (ALBA beside ALBA ADRIATICA).
    const auto several = [&](const QString &text) {
        std::vector<person::Candidate> found = person::birthplaceCandidates(text, day, *places_);
        if (found.size() < 2 || person::resolveBirthplace(text, day, *places_).found())
            found.clear();
        return found;
    };
    const QString text = Text1->text();
    const bool remainder = Text1->hasSelectedText() &&
                           Text1->selectionStart() + Text1->selectionLength() == text.size();
    const QString typed = remainder ? text.left(Text1->selectionStart()) : text;
    // What the clerk typed first ("castel san pietro", not the ROMANO proposed after it);
    // then the name proposed, when that is a homonym ("pegl" proposing PEGLIO).
    std::vector<person::Candidate> offered = several(typed);
    if (!offered.empty() && remainder)
        Text1->setText(typed);
    else if (offered.empty() && remainder)
        offered = several(text);
    if (offered.empty())
        return closeCandidates();
    const QString key = completion::trimBlanks(Text1->text()).toUpper() + u'|' +
                        (day ? day->toString(Qt::ISODate) : QString());
    if (key == dismissedKey_)
        return closeCandidates();
    showCandidates(std::move(offered), key);
}

void Form1::showCandidates(std::vector<person::Candidate> candidates, const QString &key) {
    if (!candidateList_) {
        buildCandidateList();
        connect(candidateList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
            takeCandidate(candidateList_->indexOfTopLevelItem(item));
        });
    }
    if (key == candidatesKey_ && candidateList_->isVisible())
        return; // the same places: the row the arrows are on stays
    candidatesKey_ = key;
    candidates_ = std::move(candidates);
    candidateList_->clear();
    QList<QTreeWidgetItem *> rows;
    for (const person::Candidate &c : candidates_)
        rows << new QTreeWidgetItem(QStringList{c.name, c.province, c.code});
    candidateList_->addTopLevelItems(rows);
    candidateList_->setCurrentItem(nullptr);
    candidateList_->clearSelection();
    for (int column = 0; column < 3; ++column)
        candidateList_->resizeColumnToContents(column);
    const int shown = std::min<int>(int(candidates_.size()), 8);
    const int rowHeight = candidateList_->sizeHintForRow(0);
    const int width =
        std::max(Text1->width() + Text2->width(),
                 candidateList_->header()->length() + 2 * candidateList_->frameWidth() +
                     candidateList_->verticalScrollBar()->sizeHint().width());
    candidateList_->resize(width, shown * rowHeight + 2 * candidateList_->frameWidth());
    candidateList_->move(Text1->mapToGlobal(QPoint(0, Text1->height())));
    candidateList_->show();
    describeBirthplace();
}

void Form1::closeCandidates() {
    if (!candidateList_ || !candidateList_->isVisible())
        return;
    candidateList_->hide();
    candidatesKey_.clear();
    describeBirthplace();
}

void Form1::takeCandidate(int row) {
    if (row < 0 || std::size_t(row) >= candidates_.size())
        return;
    const QString text = candidates_[std::size_t(row)].text;
    closeCandidates();
    Text1->setText(text);
    text1Tag_ = completion::trimBlanks(text);
    text1AfterRelease_ = text1State();
    clearMiss();
    clearResult();
    settleBirthplace();
}

bool Form1::candidateKey(const QKeyEvent &key) {
    if (!candidateList_ || !candidateList_->isVisible())
        return false;
    const int count = candidateList_->topLevelItemCount();
    const int current = candidateList_->indexOfTopLevelItem(candidateList_->currentItem());
    const auto moveTo = [&](int row) {
        candidateList_->setCurrentItem(row < 0 ? nullptr : candidateList_->topLevelItem(row));
        if (row < 0)
            candidateList_->clearSelection();
        describeBirthplace();
        return true;
    };
    switch (key.key()) {
    case Qt::Key_Down:
        return moveTo(std::min(current + 1, count - 1));
    case Qt::Key_Up:
        return moveTo(std::max(current - 1, -1));
    case Qt::Key_PageDown:
        return moveTo(std::min(current + 8, count - 1));
    case Qt::Key_PageUp:
        return moveTo(std::max(current - 8, 0));
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        if (current >= 0 && key.key() != Qt::Key_Escape) {
            takeCandidate(current);
        } else {
            // Closed by the clerk: not offered again for the same text and day.
            dismissedKey_ = candidatesKey_;
            closeCandidates();
        }
        return true;
    case Qt::Key_Tab:
        // Takes the row the arrows are on, then goes on to the next field as Tab does.
        if (current >= 0)
            takeCandidate(current);
        else
            closeCandidates();
        return false;
    default:
        return false;
    }
}

void Form1::showPlaceNotice(const QString &notice) {
    if (notice == placeNotice_->toolTip() && placeNotice_->isVisible() == !notice.isEmpty())
        return;
    placeNotice_->setToolTip(notice);
    placeNotice_->setAccessibleName(notice);
    placeNotice_->setText(QFontMetrics(placeNotice_->font())
                              .elidedText(QString(notice).replace(u'\n', u' '), Qt::ElideRight,
                                          placeNotice_->width()));
    // Shown anew for each notice: showing is what the reader speaks.
    placeNotice_->hide();
    placeNotice_->setVisible(!notice.isEmpty());
}

void Form1::cboSesso_KeyPress(const QString &letter) {
    const QString typed = letter.toUpper();
    int index = typed == u"M" ? 0 : typed == u"F" ? 1 : -1;
    // The letters of the window's language: weiblich.
    if (index < 0 && app::currentLanguage() == app::Language::German && typed == u"W")
        index = 1;
    if (index < 0) {
        // Never the previous person's sex by default: none chosen, and Elabora says so.
        app::Notifier::instance().beep();
        cboSesso->setCurrentIndex(-1);
        describe(*cboSesso, person::kBadSex);
        // The beep alone does not say why.
        accessibility::announce(this, person::kBadSex);
        return;
    }
    cboSesso->setCurrentIndex(index);
    describe(*cboSesso, tr("M o F"));
}

void Form1::moveEvent(QMoveEvent *event) {
    // The list stands under the field: it does not stay behind where the card was.
    closeCandidates();
    QWidget::moveEvent(event);
}

void Form1::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        closeCandidates();
    QWidget::changeEvent(event);
}

// Prints the card without its buttons and Label6; each failing step says so and the rest runs.
void Form1::cmdStampa_Click() {
    printing::printCard(*this);
}

// The one About dialog of the run: built when there is none, otherwise brought to the front.
void Form1::Image1_Click() {
    about::showAboutDialog();
}

// Link opener: the author's web site.
void Form1::lblSito_Click() {
    ApriLink(this, lblSito->text());
}

// Link opener: a mail to the author.
void Form1::lblIndirizzo_Click() {
    ApriLink(this, links::mailLink());
}
