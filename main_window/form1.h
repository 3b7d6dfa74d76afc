#pragma once

#include "register/municipality_store.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include "main_window/birthplace_completion.h"

#include <QPointer>

#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace list_window {
class ListWindow;
}

class QComboBox;
class QKeyEvent;
class QTreeWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace person {
struct Candidate;
}

namespace municipality {
class MunicipalityList;
class RegisterDatabase;
class RegisterRecordset;
} // namespace municipality

// The main window, drawn like the paper tax-code card. Creating it runs the load step: the
// credit line, the sex list and the municipality register, which the window holds until its
// close button.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // Opens "Comuni.mdb" in the program's folder.
    explicit Form1(QWidget *parent = nullptr);
    // Opens the register at registerPath instead (tests use their own registers).
    explicit Form1(const QString &registerPath, QWidget *parent = nullptr);
    ~Form1() override;

    // Label6's text for the date the register is current to: "Aggiornato al 17 Agosto 2026";
    // empty when the register does not say.
    static QString updateCaption(std::optional<QDate> updatedOn);
    // Shows it in Label6, on the one line Label6 has (the load step does).
    void showUpdateDate(std::optional<QDate> updatedOn);

    // The list window, shown (one for the card), with the file opened when one is given.
    list_window::ListWindow *openListWindow(const QString &path = {});

    // The places the birthplace may stand for, offered under it; null until first offered.
    QTreeWidget *candidateList() const { return candidateList_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The events of the card's controls, each to the function of its concern below.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    // Opens the register into database_, recordset_ and places_; whatever opened stays held.
    void openRegister();
    void cmdElabora_Click();
    void txtDataNascita_LostFocus();
    void cmdEsci_Click();

    // Birthplace completion, on every key release in Text1 (from Text1_Event()): the key and
    // the modifiers held.
    void Text1_KeyUp(int keyCode, Qt::KeyboardModifiers shift);

    // Printing the card (also by its access key, Alt+S).
    void cmdStampa_Click();

    // Clicks on the picture and the two link labels (links::onClick).
    void Image1_Click();
    void lblSito_Click();
    void lblIndirizzo_Click();

private:
    // Closes the list window, which asks first when it holds edits not saved; false when kept.
    bool closeListWindow();
    // The controls made, placed and coloured, and the tab order (card_controls.cpp).
    void buildControls();
    // The window in the middle of the screen, the focus in the surname.
    void placeOnScreen();
    // The list of places offered under the birthplace, made when first offered.
    void buildCandidateList();
    // Each control's signals and events to its handler.
    void connectControls();
    // The filtered events by concern; true when the event was taken.
    // Every text box: a list file dropped on it, and the whole text selected on entering it by
    // the keyboard.
    bool entryEvent(QLineEdit &entry, QEvent &event);
    // Text1: the completion on each key release; the offered places take their keys first.
    bool Text1_Event(QEvent &event);
    // txtDataNascita: leaving it checks the date.
    void txtDataNascita_Event(QEvent &event);
    // cboSesso: a typed letter chooses the sex.
    bool cboSesso_Event(QEvent &event);
    // Enter presses the focused button, as Space does.
    bool buttonEvent(QPushButton &button, QEvent &event);
    completion::FieldState text1State() const;
    // Names and descriptions for screen readers, in the window's language.
    void describeForAssistiveTechnology();
    // Text1's description: the province and code the completion found, or the miss.
    void describeBirthplace();
    // Beep and the message; the compute request then stops.
    void rejectEntry(const QString &message);
    // An edit of an entry makes the shown code another person's.
    void clearResult();
    // A change of Text1 that no key release will look up (a paste, a drop, Ctrl+V): the
    // province and code of the previous text no longer belong to it.
    void Text1_ChangedWithoutKey();
    // "Comune non in elenco" beside the birthplace, while the typing goes on.
    void showMissNotice(bool shown);
    // The birthplace no longer shows a miss: black text, no notice.
    void clearMiss();
    // The completed place, province and code, said once as the typing pauses.
    void announcePlace();

    // The birth date as typed, when it reads as one: the day the birthplace is resolved on.
    std::optional<QDate> birthDate() const;
    // Province, code and notice of the birthplace's text on the birth date, as Elabora resolves
    // it: nothing of the card's own choosing where that names no one place.
    void settleBirthplace();
    // After a key release: where the typed letters fit several places, the list of them under
    // the field instead of a completion; otherwise no list.
    void offerCandidates();
    void showCandidates(std::vector<person::Candidate> candidates, const QString &key);
    void closeCandidates();
    void takeCandidate(int row);
    // Down, Up, Return, Tab and Esc while the list is open; true when the key was the list's.
    bool candidateKey(const QKeyEvent &key);
    // The agency's tolerance and the like, below the birthplace; empty hides it.
    void showPlaceNotice(const QString &notice);
    // A letter typed into the sex list: the window language's letters choose, any other is
    // refused aloud and leaves no sex chosen.
    void cboSesso_KeyPress(const QString &letter);

    QString registerPath_;
    QPointer<list_window::ListWindow> listWindow_;
    // Declared in this order so that the recordset goes before its database.
    std::unique_ptr<municipality::RegisterDatabase> database_;
    std::unique_ptr<municipality::RegisterRecordset> recordset_;
    // The same register by name, for the compute request's look-up (the one quendra-cf makes).
    std::shared_ptr<const municipality::MunicipalityList> places_; // lent to the list window
    // The three above being opened on a thread of their own while the controls are made, so
    // that the card shows sooner; Form_Load waits for it. Declared after them: a card that
    // fails while being made waits here before they go.
    std::future<void> registerOpening_;
    // Text1 as the previous key release left it.
    std::optional<completion::FieldState> text1AfterRelease_;
    // Text1's trimmed text as the completion last left it: a release that finds no more letters
    // than this (an erasing key) completes nothing.
    QString text1Tag_;
    // A key that types is down in Text1: its release will look the text up.
    bool text1KeyDown_ = false;
    // Text2 and Text3 hold what the person rules made of Text1 (not a paste's blanks): a new
    // birth date resolves it again.
    bool placeResolved_ = false;
    // The places offered (a top-level list without focus, so that the keys stay in Text1), the
    // text and day they were offered for, and the last such text the clerk closed the list on.
    QTreeWidget *candidateList_ = nullptr;
    std::vector<person::Candidate> candidates_;
    QString candidatesKey_;
    QString dismissedKey_;
    // Restarted by each key release in Text1; runs out when the completion has settled.
    QTimer *placeSettled_ = nullptr;
    QString placeSaid_;

    // Controls (owned by the window as their parent), under their historic names; what each
    // one is:
    //   txtCodiceFiscale  the computed code (read-only)   Label5        its caption
    //   txtCognome        surname                          lblTitolo     its caption
    //   txtNome           given name                       Label1        its caption
    //   txtDataNascita    birth date                       Label2        its caption
    //   cboSesso          sex (M / F)                      Label3        its caption
    //   Text1             birthplace, completed from the register as it is typed
    //   Label4            its caption; missNotice_, "not in the list" below it, or
    //                     placeNotice_, what the code of that place needs said
    //   Text2             the birthplace's province (read-only, filled by the completion)
    //   Text3             the birthplace's cadastral code (hidden, filled by the completion)
    //   Label6            the date the register is current to
    //   lblCopyRightBy    the credit line; lblIndirizzo and lblSito, the author's mail and site
    //   Image1            the picture that opens the About dialog
    //   cmdElabora        compute; cmdStampa, print the card; cmdEsci, close
    QLineEdit *txtCodiceFiscale = nullptr;
    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtDataNascita = nullptr;
    QComboBox *cboSesso = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblTitolo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblCopyRightBy = nullptr;
    QLabel *lblIndirizzo = nullptr;
    QLabel *lblSito = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *missNotice_ = nullptr;
    QLabel *placeNotice_ = nullptr;
    QPushButton *cmdElabora = nullptr;
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdEsci = nullptr;
};
