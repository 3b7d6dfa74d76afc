#pragma once

#include "register/municipality_store.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include "main_window/birthplace_completion.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace list_window {
class ListWindow;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    // The register as the load step left it: null where opening failed or after the close
    // button.
    municipality::RegisterDatabase *registerDatabase() const { return database_.get(); }
    municipality::RegisterRecordset *registerRecordset() const { return recordset_.get(); }

    // Label6's text for the date the register is current to: "Aggiornato al 17 Agosto 2026";
    // empty when the register does not say.
    static QString updateCaption(std::optional<QDate> updatedOn);
    // Shows it in Label6, on the one line Label6 has (the load step does).
    void showUpdateDate(std::optional<QDate> updatedOn);

    // The list window, shown (one for the card), with the file opened when one is given.
    list_window::ListWindow *openListWindow(const QString &path = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void cmdElabora_Click();
    void txtDataNascita_LostFocus();
    void cmdEsci_Click();

    // Birthplace completion, on every key release in Text1 (from eventFilter()): the key and
    // the modifiers held.
    void Text1_KeyUp(int keyCode, Qt::KeyboardModifiers shift);

    // Printing the card (also by its access key, Alt+S).
    void cmdStampa_Click();

    // Clicks on the picture and the two link labels arrive here through eventFilter().
    void Image1_Click();
    void lblSito_Click();
    void lblIndirizzo_Click();

private:
    // Closes the list window, which asks first when it holds edits not saved; false when kept.
    bool closeListWindow();
    void buildControls();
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

    QString registerPath_;
    QPointer<list_window::ListWindow> listWindow_;
    // Declared in this order so that the recordset goes before its database.
    std::unique_ptr<municipality::RegisterDatabase> database_;
    std::unique_ptr<municipality::RegisterRecordset> recordset_;
    // The same register by name, for the compute request's look-up (the one quendra-cf makes).
    std::unique_ptr<municipality::MunicipalityList> places_;
    // Text1 as the previous key release left it.
    std::optional<completion::FieldState> text1AfterRelease_;
    // A key that types is down in Text1: its release will look the text up.
    bool text1KeyDown_ = false;

    // Controls (owned by the window as their parent), under their historic names; what each
    // one is:
    //   txtCodiceFiscale  the computed code (read-only)   Label5        its caption
    //   txtCognome        surname                          lblTitolo     its caption
    //   txtNome           given name                       Label1        its caption
    //   txtDataNascita    birth date                       Label2        its caption
    //   cboSesso          sex (M / F)                      Label3        its caption
    //   Text1             birthplace, completed from the register as it is typed
    //   Label4            its caption; missNotice_, "not in the list" below it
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
    QPushButton *cmdElabora = nullptr;
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdEsci = nullptr;
};
