#include "about/frm_informazioni_su.h"

#include "accessibility/contrast.h"
#include "accessibility/roles.h"

#include "app/app_info.h"
#include "app/author.h"
#include "app/clock.h"
#include "layout/card_layout.h"
#include "links/links.h"
#include "resources/art.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {

using layout::px;
using layout::twips;

const QColor lightGreen(128, 255, 128);
const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);

// The stand-ins are wider than MS Sans Serif; narrowed a little, the captions keep to the
// boxes they were drawn in (a wider "Per aggiornamenti disponibili:" would cover the site).
QFont dialogFont(int pixelSize, bool bold = false, bool underline = false) {
    QFont font = layout::sansSerif(pixelSize, bold, underline);
    if (!QFontInfo(font).family().contains(u"Sans Serif"_qs))
        font.setStretch(92);
    return font;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QRect &geometry, const QColor &text,
                  const QFont &font) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAutoFillBackground(true);
    // The described colours, unless they are hard to read and the desktop asks for contrast.
    const accessibility::ColourPair shown = accessibility::readablePair({text, lightGreen}, font);
    layout::setColours(*label, QPalette::Window, shown.background, QPalette::WindowText,
                       shown.text);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// Sets the text and lets the label take the size of it, keeping its left and top.
void setFittingText(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

QWidget *makeLine(QWidget *parent, const QString &name, const QColor &colour, int width) {
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    // From x 120 to 4792 twips at y 1800; a thicker line grows downwards.
    line->setGeometry(px(120), px(1800), px(4792) - px(120) + 1, width);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

} // namespace

frmInformazioniSu::frmInformazioniSu() : QDialog(nullptr) {
    Q_INIT_RESOURCE(about);

    setObjectName(u"frmInformazioniSu"_qs);
    // Fixed dialog frame: caption and close box only, no minimise or maximise, not resizable.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4890), px(2460));
    setModal(false);
    setWindowTitle(u" "_qs);
    setWindowIcon(art::windowIcon());
    setFont(dialogFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, lightGreen);
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont windowFont = dialogFont(11);
    const QFont linkFont = dialogFont(11, false, true);
    const QCursor hand = art::handCursor();

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(u"cmdOK"_qs);
    cmdOK->setGeometry(twips(3720, 1970, 1020, 345));
    cmdOK->setFont(dialogFont(11, true));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setStyleSheet(u"QPushButton#cmdOK { background-color: rgb(255, 255, 0); color: black;"
                         " border: 2px outset rgb(255, 255, 160); }"
                         "QPushButton#cmdOK:focus { border: 1px solid black; }"
                         "QPushButton#cmdOK:pressed { border: 2px inset rgb(160, 160, 0); }"_qs);

    Label5 = makeLabel(this, u"Label5"_qs, twips(2295, 1440, 2295, 195), blue, linkFont);
    Label5->setCursor(hand);
    Label5->setToolTip(links::siteToolTip());
    setFittingText(Label5, app::author::site());

    Label4 = makeLabel(this, u"Label4"_qs, twips(180, 1440, 2040, 195), navy, windowFont);
    setFittingText(Label4, tr("Per aggiornamenti disponibili:"));

    lblIndirizzo =
        makeLabel(this, u"lblIndirizzo"_qs, twips(1440, 1110, 1845, 195), blue, linkFont);
    lblIndirizzo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblIndirizzo->setCursor(hand);
    lblIndirizzo->setToolTip(tr("Scrivi a %1").arg(app::author::name()));
    setFittingText(lblIndirizzo, app::author::email());

    Label2 = makeLabel(this, u"Label2"_qs, twips(180, 1110, 1155, 195), navy, windowFont);
    setFittingText(Label2, tr("Per informazioni:"));

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_qs);
    Image1->setGeometry(twips(240, 120, 765, 825));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(u":/about/about_picture.png"_qs));

    lblCopyRightBy =
        makeLabel(this, u"lblCopyRightBy"_qs, twips(1080, 764, 1545, 195), navy, windowFont);

    Line1_1 = makeLine(this, u"Line1_1"_qs, QColor(128, 128, 128), 1);

    lblTitle = makeLabel(this, u"lblTitle"_qs, twips(1320, 120, 2025, 240), QColor(255, 0, 0),
                         dialogFont(13, true));

    Line1_0 = makeLine(this, u"Line1_0"_qs, QColor(255, 255, 255), 2);
    // The grey element lies on the white one, so that both show as an etched rule.
    Line1_1->raise();

    lblVersion = makeLabel(this, u"lblVersion"_qs, twips(1320, 435, 645, 195),
                           QColor(255, 255, 255), dialogFont(11, true));

    lblDisclaimer =
        makeLabel(this, u"lblDisclaimer"_qs, twips(120, 1845, 3495, 585), navy, windowFont);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK->setFocus();

    // The links are reached with Tab after the button, in the order they are read.
    for (QLabel *link : {lblIndirizzo, Label5})
        link->setFocusPolicy(Qt::TabFocus);
    setTabOrder(cmdOK, lblIndirizzo);
    setTabOrder(lblIndirizzo, Label5);
    // Each caption is read with the link it introduces: a reader leaves out of a dialog's
    // text the lines of fewer than three words, "Per informazioni:" among them.
    accessibility::exposeAsLink(Label5, Label5->text(), Label4);
    accessibility::exposeAsLink(lblIndirizzo, links::mailLink(), Label2);
    accessibility::hideFromReader(Image1);

    connect(cmdOK, &QPushButton::clicked, this, &frmInformazioniSu::cmdOK_Click);
    links::onClick(Label5, [this] { Label5_Click(); });
    links::onClick(lblIndirizzo, [this] { lblIndirizzo_Click(); });

    Form_Load();
}

QString frmInformazioniSu::disclaimerText() {
    return tr("    Thanks to  Luca Rossi, Sara Verdi,\r\n"
              "Paolo Neri, Anna Gialli, Marco Azzurri.");
}

void frmInformazioniSu::Form_Load() {
    setWindowTitle(tr(" Informazioni su %1").arg(app::title()));
    setFittingText(lblVersion, tr("Vers. %1").arg(app::versionText()));
    // Read as the program's version: alone, its two words are too few for a reader.
    lblVersion->setAccessibleName(app::title() + u' ' + lblVersion->text());
    setFittingText(lblTitle, app::title());
    // The credit is a legal notice; it reads the same in every language.
    setFittingText(lblCopyRightBy, app::author::credit(3));
    lblDisclaimer->setText(disclaimerText());
}

void frmInformazioniSu::cmdOK_Click() {
    close();
}

void frmInformazioniSu::Label5_Click() {
    ApriLink(this, Label5->text());
}

void frmInformazioniSu::lblIndirizzo_Click() {
    ApriLink(this, links::mailLink());
}

namespace about {

frmInformazioniSu *showAboutDialog() {
    static QPointer<frmInformazioniSu> dialog;
    if (!dialog.isNull()) {
        // Already open: to the front, as it is.
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return dialog;
    }
    // No owner: the dialog lives until it is closed, or until the program ends.
    dialog = new frmInformazioniSu();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

} // namespace about
