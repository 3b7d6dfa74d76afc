// The card's look: the controls made, placed and coloured as on the paper card, and the card
// painted behind them. What the controls do on their events is form1.cpp's.

#include "main_window/form1.h"

#include "accessibility/contrast.h"
#include "accessibility/roles.h"
#include "app/author.h"
#include "layout/card_layout.h"
#include "links/links.h"
#include "main_window/validity_colour.h"
#include "resources/art.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

using layout::px;
using layout::sansSerif;
using layout::setColours;
using layout::twips;
using layout::twipsF;

const QColor kGrey(224, 224, 224);
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 192, 0);
const QColor kLightGreen(192, 255, 192);
const QColor kDarkGreen(0, 64, 0);
const QColor kBlue(0, 0, 255);

// The card: eight filled shapes without outlines, painted back to front.
struct Shape {
    enum Form { Rectangle, RoundedRectangle, Circle } form;
    int left, top, width, height;
    QColor fill;
};
const Shape kShapes[] = {
    {Shape::RoundedRectangle, 120, 120, 7215, 4095, Qt::white}, // Shape2, the body
    {Shape::Circle, 120, 3465, 735, 735, Qt::white},            // Shape4
    {Shape::Rectangle, 6960, 1320, 255, 255, kGreen},           // Shape8
    {Shape::Rectangle, 240, 1320, 255, 255, kGreen},            // Shape7
    {Shape::Circle, 120, 120, 735, 735, Qt::white},             // Shape3
    {Shape::Circle, 6570, 120, 735, 735, Qt::white},            // Shape5
    {Shape::RoundedRectangle, 240, 240, 6975, 1335, kGreen},    // Shape1, the band
    {Shape::Circle, 6570, 3465, 735, 735, Qt::white},           // Shape6
};

// A label on the green band: transparent, in its described text colour; where that is hard to
// read on the band and the desktop asks for high contrast, opaque in the desktop's colours.
void setBandColours(QLabel &label, const QColor &text) {
    const accessibility::ColourPair described{text, kGreen};
    const accessibility::ColourPair shown = accessibility::readablePair(described, label.font());
    const bool replaced = shown != described;
    label.setAutoFillBackground(replaced);
    setColours(label, QPalette::Window, replaced ? shown.background : QColor(),
               QPalette::WindowText, shown.text);
}

} // namespace

void Form1::buildControls() {
    setObjectName(u"Form1"_qs);
    setWindowTitle(u" Quendra"_qs);
    setWindowIcon(art::windowIcon());
    // Fixed border: no resizing, no maximising; system menu, minimise and close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(7440), px(4725));
    setAutoFillBackground(true);
    setColours(*this, QPalette::Window, kGrey, QPalette::WindowText, Qt::black);
    setFont(sansSerif(11));

    const QFont bold = sansSerif(11, true);
    const QCursor hand = art::handCursor();

    auto lineEdit = [this, &bold](const QString &name, QRect geometry) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(geometry);
        edit->setFont(bold);
        return edit;
    };
    txtCodiceFiscale = lineEdit(u"txtCodiceFiscale"_qs, twips(1800, 1740, 4995, 350));
    txtCodiceFiscale->setReadOnly(true);
    txtCodiceFiscale->setFont(sansSerif(13, true));
    setColours(*txtCodiceFiscale, QPalette::Base, kLightGreen, QPalette::Text, kNavy);
    txtCognome = lineEdit(u"txtCognome"_qs, twips(1800, 2280, 3615, 285));
    txtNome = lineEdit(u"txtNome"_qs, twips(1800, 2580, 3615, 285));
    txtDataNascita = lineEdit(u"txtDataNascita"_qs, twips(1800, 2880, 1575, 285));

    cboSesso = new QComboBox(this);
    cboSesso->setObjectName(u"cboSesso"_qs);
    cboSesso->setEditable(false);
    cboSesso->setGeometry(twips(6360, 2460, 675, 315));
    cboSesso->setFont(bold);
    setColours(*cboSesso, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
    setColours(*cboSesso, QPalette::Button, Qt::white, QPalette::ButtonText, Qt::black);
    // No sex chosen (a refused letter): a dark red "?", until M or F is.
    cboSesso->setPlaceholderText(u"?"_qs);
    setColours(*cboSesso, QPalette::Base, Qt::white, QPalette::PlaceholderText,
               QColor::fromRgb(validity::kDarkRed));

    Text1 = lineEdit(u"Text1"_qs, twips(1800, 3540, 4275, 285));
    Text1->setMaxLength(40);
    Text2 = lineEdit(u"Text2"_qs, twips(6240, 3540, 435, 285));
    Text2->setReadOnly(true);
    Text3 = lineEdit(u"Text3"_qs, twips(6120, 3120, 795, 285));
    Text3->setFont(font());
    Text3->setEnabled(false);
    Text3->setFocusPolicy(Qt::NoFocus);
    Text3->hide();

    // Below the birthplace: said when no name begins with the typed text; the keys go on
    // reaching the field.
    missNotice_ = new QLabel(this);
    missNotice_->setObjectName(u"missNotice"_qs);
    missNotice_->setGeometry(twips(1800, 3840, 4275, 255));
    missNotice_->setFont(sansSerif(11));
    setColours(*missNotice_, QPalette::Window, QColor(), QPalette::WindowText,
               QColor::fromRgb(validity::kDarkRed));
    missNotice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    missNotice_->hide();
    accessibility::exposeAsNotice(missNotice_);
    // In the same place: what the code of a resolved place needs said (the agency's code for a
    // birth in a gap). One line; the whole text in its tool tip and to the reader.
    placeNotice_ = new QLabel(this);
    placeNotice_->setObjectName(u"placeNotice"_qs);
    placeNotice_->setGeometry(missNotice_->geometry());
    placeNotice_->setFont(sansSerif(11));
    setColours(*placeNotice_, QPalette::Window, QColor(), QPalette::WindowText, kNavy);
    placeNotice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeNotice_->hide();
    accessibility::exposeAsNotice(placeNotice_);

    auto captionLabel = [this, &bold](const QString &name, const QString &text, QRect geometry) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setFont(bold);
        label->setAutoFillBackground(true);
        setColours(*label, QPalette::Window, Qt::white, QPalette::WindowText, kNavy);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The layout drops trailing blanks of a right-aligned line; keep their room visible.
        const qsizetype blanks = text.size() - text.trimmed().size();
        label->setContentsMargins(0, 0, QFontMetrics(bold).horizontalAdvance(u' ') * blanks, 0);
        return label;
    };
    Label5 = captionLabel(u"Label5"_qs, tr("Codice Fiscale  "), twips(440, 1800, 1335, 255));
    lblTitolo = captionLabel(u"lblTitolo"_qs, tr("Cognome  "), twips(720, 2340, 1095, 255));
    Label1 = captionLabel(u"Label1"_qs, tr("Nome  "), twips(720, 2640, 1095, 255));
    Label3 = captionLabel(u"Label3"_qs, tr("Sesso  "), twips(5520, 2520, 855, 255));
    Label2 = captionLabel(u"Label2"_qs, tr("Data di nascita  "), twips(360, 2940, 1455, 255));
    Label4 = captionLabel(u"Label4"_qs, tr("Luogo di nascita  "), twips(180, 3600, 1635, 255));

    lblCopyRightBy = new QLabel(this);
    lblCopyRightBy->setObjectName(u"lblCopyRightBy"_qs);
    lblCopyRightBy->setGeometry(twips(480, 600, 3735, 375));
    lblCopyRightBy->setWordWrap(true);
    lblCopyRightBy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBandColours(*lblCopyRightBy, palette().color(QPalette::HighlightedText));

    // Link labels: sized to their caption from their left and top.
    auto linkLabel = [this, &hand](const QString &name, const QString &text, QRect geometry,
                                   const QString &toolTip) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setFont(sansSerif(11, false, true));
        setBandColours(*label, kBlue);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(geometry);
        label->adjustSize();
        label->setCursor(hand);
        label->setToolTip(toolTip);
        return label;
    };
    lblIndirizzo = linkLabel(u"lblIndirizzo"_qs, app::author::email(), twips(1005, 915, 1845, 195),
                             tr("Fai clic per scrivere all'autore"));
    lblSito = linkLabel(u"lblSito"_qs, app::author::site(), twips(1005, 1230, 2295, 195),
                        links::siteToolTip());

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_qs);
    Image1->setPixmap(art::aboutPicture());
    Image1->setGeometry(twips(4320, 360, 2355, 1020));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setCursor(hand);
    Image1->setToolTip(tr("Informazioni su..."));

    // Filled by the load step with the date the register is current to.
    Label6 = new QLabel(this);
    Label6->setObjectName(u"Label6"_qs);
    Label6->setGeometry(twips(240, 4420, 2295, 255));
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setAutoFillBackground(true);
    setColours(*Label6, QPalette::Window, kGrey, QPalette::WindowText, kDarkGreen);

    auto button = [this](const QString &name, const QString &text, QRect geometry) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setAutoDefault(false);
        return b;
    };
    cmdElabora = button(u"cmdElabora"_qs, tr("&Elabora"), twips(2685, 4320, 1410, 315));
    cmdElabora->setFont(bold);
    cmdStampa = button(u"cmdStampa"_qs, tr("&Stampa"), twips(4200, 4320, 1410, 315));
    cmdEsci = button(u"cmdEsci"_qs, tr("&Chiudi"), twips(5880, 4320, 1095, 315));

    QWidget *const order[] = {txtCognome, txtNome,   txtDataNascita, cboSesso,         Text1,
                              cmdElabora, cmdStampa, cmdEsci,        txtCodiceFiscale, Text2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Nothing else takes the focus.
    for (QLabel *label : findChildren<QLabel *>())
        label->setFocusPolicy(Qt::NoFocus);
}

void Form1::placeOnScreen() {
    const QRect screenArea = screen()->availableGeometry();
    move(screenArea.center() - rect().center());
    txtCognome->setFocus();
}

// A window of its own, since the card has no room below the field; it never takes the focus, so
// that every key still reaches the field.
void Form1::buildCandidateList() {
    candidateList_ = new QTreeWidget(this);
    candidateList_->setObjectName(u"candidateList"_qs);
    candidateList_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint |
                                   Qt::WindowDoesNotAcceptFocus);
    candidateList_->setAttribute(Qt::WA_ShowWithoutActivating);
    candidateList_->setFocusPolicy(Qt::NoFocus);
    candidateList_->setColumnCount(3);
    candidateList_->setHeaderHidden(true);
    candidateList_->setRootIsDecorated(false);
    candidateList_->setUniformRowHeights(true);
    candidateList_->setSelectionMode(QAbstractItemView::SingleSelection);
    candidateList_->setAccessibleName(tr("Comuni possibili"));
    candidateList_->setFont(sansSerif(11));
}

void Form1::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Shape &shape : kShapes) {
        const QRectF r = twipsF(shape.left, shape.top, shape.width, shape.height);
        painter.setBrush(shape.fill);
        switch (shape.form) {
        case Shape::Rectangle:
            painter.drawRect(r);
            break;
        case Shape::RoundedRectangle: {
            // The corner's curve spans a third of the shorter side.
            const qreal radius = std::min(r.width(), r.height()) / 6;
            painter.drawRoundedRect(r, radius, radius);
            break;
        }
        case Shape::Circle:
            painter.drawEllipse(r);
            break;
        }
    }
}
