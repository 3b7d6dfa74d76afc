#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

// The About dialog: title, version, author credit, acknowledgements and the author's links.
// Top-level with no owner and modeless; every text is rebuilt by Form_Load when it is built.
class frmInformazioniSu final : public QDialog {
    Q_OBJECT

public:
    frmInformazioniSu();

    // Texts of the acknowledgement, fixed.
    static QString disclaimerText();

private:
    void Form_Load();
    void cmdOK_Click();
    void Label5_Click();
    void lblIndirizzo_Click();

    QPushButton *cmdOK;
    QLabel *Label5;
    QLabel *Label4;
    QLabel *lblIndirizzo;
    QLabel *Label2;
    QLabel *Image1;
    QLabel *lblCopyRightBy;
    QWidget *Line1_1;
    QLabel *lblTitle;
    QWidget *Line1_0;
    QLabel *lblVersion;
    QLabel *lblDisclaimer;
};

namespace about {

// Shows the one About dialog of the run: builds it when there is none (its load step runs),
// otherwise brings the open one to the front untouched. Returns it.
frmInformazioniSu *showAboutDialog();

} // namespace about
