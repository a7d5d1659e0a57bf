#include "frmGestionBD.h"

#include "AccessibleRoles.h"
#include "FrenchText.h"
#include "HandlerGuard.h"
#include "Prompter.h"
#include "TextBoxKeys.h"
#include "Twips.h"
#include "WindowFont.h"
#include "WindowPlacement.h"
#include "WordBoxValidator.h"
#include "WordCounts.h"
#include "WordEntry.h"
#include "WordTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

constexpr int kStatusMilliseconds = 2500;
// What a screen reader calls the status bar when it shows no text.
const QString kStatusName = QStringLiteral("Barre d'état");
// Room the status bar keeps free at each end of its text, in pixels.
constexpr int kStatusMargin = 10;

template <typename Widget>
Widget* Named(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace

frmGestionBD::frmGestionBD(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGestionBD"));
    setWindowTitle(QStringLiteral("Gestion des mots de la base de données"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(WindowFont());
    BuildLayout();
    FitCaptions(this);
    AlignOptions();
    setFixedSize(TwipsToPixels(6795), TwipsToPixels(5115));
    if (owner)
        CentreWindow(this, owner->frameGeometry().center());
    Form_Load();
}

frmGestionBD::~frmGestionBD() = default;

void frmGestionBD::BuildLayout()
{
    Frame1 = Named(new QGroupBox(QStringLiteral("Un mot à la fois"), this), "Frame1", TwipsRect(120, 120, 4935, 2055));
    Frame2 = Named(new QGroupBox(QStringLiteral("Stats"), this), "Frame2", TwipsRect(5160, 120, 1575, 2055));

    Label1 = Named(new QLabel(QStringLiteral("Mot :"), Frame1), "Label1", TwipsRect(120, 360, 3135, 255));
    txtMot = Named(new QLineEdit(Frame1), "txtMot", TwipsRect(120, 600, 4695, 285));
    txtMot->setValidator(new WordBoxValidator(txtMot));
    // A word of any length is taken whole: the box would cut a pasted text
    // at 32 767 characters without a word.
    txtMot->setMaxLength(std::numeric_limits<int>::max());
    IgnoreAltLetters(txtMot);
    Label1->setBuddy(txtMot);  // what a screen reader says for the box, rather than the frame's title
    // The three options, for a screen reader one group with its name; the
    // group draws nothing and spans the room between the word and the check
    // box, so that the options keep their places in the frame.
    auto* types = Named(new ControlGroup(Frame1), "TypeDuMot", TwipsRect(960, 885, 3975 - 960, 1560 - 885));
    types->setAccessibleName(QStringLiteral("Type du mot"));
    const QPoint inFrame = types->pos();
    optNom = Named(new QRadioButton(QStringLiteral("Nom"), types), "optNom",
                   TwipsRect(960, 1080, 735, 255).translated(-inFrame));
    optAdjectif = Named(new QRadioButton(QStringLiteral("Adjectif"), types), "optAdjectif",
                        TwipsRect(1920, 1080, 975, 255).translated(-inFrame));
    optVerbe = Named(new QRadioButton(QStringLiteral("Verbe"), types), "optVerbe",
                     TwipsRect(3120, 1080, 855, 195).translated(-inFrame));
    chkResetMot = Named(new QCheckBox(QStringLiteral("Reset le mot après un ajout"), Frame1), "chkResetMot",
                        TwipsRect(960, 1560, 2415, 375));
    cmdAjouter =
        Named(new QPushButton(QStringLiteral("Ajouter"), Frame1), "cmdAjouter", TwipsRect(3600, 1560, 1215, 375));

    lblNoms = Named(new QLabel(QStringLiteral("noms"), Frame2), "lblNoms", TwipsRect(120, 360, 1335, 255));
    lblAdjectifs = Named(new QLabel(QStringLiteral("adj"), Frame2), "lblAdjectifs", TwipsRect(120, 720, 1335, 255));
    lblVerbes = Named(new QLabel(QStringLiteral("verbes"), Frame2), "lblVerbes", TwipsRect(120, 1080, 1335, 255));

    cmdViderBD = Named(new QPushButton(QStringLiteral("Vider la base de données"), this), "cmdViderBD",
                       TwipsRect(120, 4320, 1935, 495));
    QFont underlined = font();
    underlined.setUnderline(true);
    cmdViderBD->setFont(underlined);
    cmdViderBD->setToolTip(QStringLiteral("*** ATTENTION ***"));
    cmdViderBD->setAccessibleDescription(
        FrenchText::Punctuated(QStringLiteral("Supprime tous les mots de la liste, après deux confirmations ; "
                                              "cela ne peut pas être annulé.")));
    cmdFermer = Named(new QPushButton(QStringLiteral("Fermer"), this), "cmdFermer", TwipsRect(5280, 4440, 1455, 375));

    // One text along the whole bottom edge.
    StatBar = Named(new QStatusBar(this), "StatBar", TwipsRect(0, 4860, 6795, 255));
    StatBar->setSizeGripEnabled(false);
    StatBar->setAccessibleName(kStatusName);

    tiResetStatBar = new QTimer(this);
    tiResetStatBar->setObjectName(QStringLiteral("tiResetStatBar"));
    tiResetStatBar->setInterval(kStatusMilliseconds);
    // To the millisecond: a coarse timer may fire up to 5 % early or late.
    tiResetStatBar->setTimerType(Qt::PreciseTimer);

    // The three options are one group: exactly one is selected.
    auto* choice = new QButtonGroup(this);
    choice->addButton(optNom, Nom);
    choice->addButton(optAdjectif, Adjectif);
    choice->addButton(optVerbe, Verbe);
    optNom->setChecked(true);
    chkResetMot->setChecked(true);

    for (QLabel* label : {Label1, lblNoms, lblAdjectifs, lblVerbes}) {
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
    }
    Frame1->setFocusPolicy(Qt::NoFocus);
    Frame2->setFocusPolicy(Qt::NoFocus);
    StatBar->setFocusPolicy(Qt::NoFocus);

    // Enter runs Ajouter unless the focus is on another button.
    cmdAjouter->setDefault(true);
    setTabOrder(txtMot, chkResetMot);
    setTabOrder(chkResetMot, cmdAjouter);
    setTabOrder(cmdAjouter, cmdFermer);
    setTabOrder(cmdFermer, cmdViderBD);
    setTabOrder(cmdViderBD, optNom);
    setTabOrder(optNom, optAdjectif);
    setTabOrder(optAdjectif, optVerbe);
    txtMot->setFocus();

    connect(cmdAjouter, &QPushButton::clicked, this, &frmGestionBD::cmdAjouter_Click);
    connect(cmdViderBD, &QPushButton::clicked, this, &frmGestionBD::cmdViderBD_Click);
    connect(cmdFermer, &QPushButton::clicked, this, &frmGestionBD::cmdFermer_Click);
    connect(tiResetStatBar, &QTimer::timeout, this, &frmGestionBD::tiResetStatBar_Timer);
}

void frmGestionBD::AlignOptions()
{
    // Each option is at least as high as its style needs, so that no circle
    // is clipped, and all three are centred on one line.
    const QRect first = optNom->geometry();
    const int middle = first.top() + first.height() / 2;
    for (QRadioButton* option : {optNom, optAdjectif, optVerbe}) {
        QRect place = option->geometry();
        const int height = std::max(place.height(), option->sizeHint().height());
        place.setTop(middle - height / 2);
        place.setHeight(height);
        option->setGeometry(place);
    }
}

void frmGestionBD::Form_Load()
{
    ShowStats();
    // Counts that could not be read show as unknown, never as the captions
    // the window was drawn with.
    if (!countsShown_) {
        lblNoms->setText(NounsCaption(std::nullopt));
        lblAdjectifs->setText(AdjectivesCaption(std::nullopt));
        lblVerbes->setText(VerbsCaption(std::nullopt));
    }
}

void frmGestionBD::ShowStats()
{
    RunHandler([this] {
        const WordCounts counts = CountWords();
        lblNoms->setText(NounsCaption(counts.noms));
        lblAdjectifs->setText(AdjectivesCaption(counts.adjectifs));
        lblVerbes->setText(VerbsCaption(counts.verbes));
        countsShown_ = true;
    });
}

qint16 frmGestionBD::ChosenType() const
{
    if (optNom->isChecked())
        return Nom;
    if (optAdjectif->isChecked())
        return Adjectif;
    return Verbe;
}

void frmGestionBD::cmdAjouter_Click()
{
    const QString text = txtMot->text();
    const qint16 wordType = ChosenType();
    AddResult result;
    if (!RunHandler([&] { result = AddWord(text, wordType); }))
        return;

    if (result.outcome == AddOutcome::Empty) {
        MsgBox(QStringLiteral("Vous devez entrer un mot"), vbExclamation, QStringLiteral("Erreur"));
        return;
    }
    if (result.outcome == AddOutcome::NoFreeKey) {
        MsgBox(NoFreeKeyText(), vbExclamation, QStringLiteral("Erreur"));
        return;
    }
    if (chkResetMot->isChecked())
        txtMot->clear();
    tiResetStatBar->stop();
    ShowStatus(result);
    if (result.outcome == AddOutcome::Added)
        ShowStats();
    tiResetStatBar->start();
    tiResetStatBar->setInterval(kStatusMilliseconds);
}

void frmGestionBD::cmdViderBD_Click()
{
    RunHandler([this] { EmptyWordList([this] { ShowStats(); }); });
}

void frmGestionBD::cmdFermer_Click() { accept(); }

void frmGestionBD::ShowStatus(const AddResult& result)
{
    // A long word is shortened in its middle, so that the outcome at the end
    // still shows; the whole text is in the tool tip and for screen readers.
    const QString whole = StatusText(result);
    const QFontMetrics metrics(StatBar->font());
    const int room = StatBar->width() - 2 * kStatusMargin;
    QString shown = whole;
    if (metrics.horizontalAdvance(whole) > room) {
        AddResult shortened = result;
        shortened.word.clear();
        const int wordRoom = room - metrics.horizontalAdvance(StatusText(shortened));
        shortened.word = metrics.elidedText(result.word, Qt::ElideMiddle, std::max(wordRoom, 0));
        shown = StatusText(shortened);
    }
    // The status bar tells a screen reader of each message it shows, once:
    // the name it is told by is the whole text.
    NameQuietly(StatBar, whole);
    StatBar->showMessage(shown);
    StatBar->setToolTip(whole);
}

void frmGestionBD::tiResetStatBar_Timer()
{
    NameQuietly(StatBar, kStatusName);
    StatBar->clearMessage();
    StatBar->setToolTip(QString());
    tiResetStatBar->stop();
}

void frmGestionBD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred again over the owner with the frame the window manager gives
    // this window, once it has one.
    if (QWidget* owner = parentWidget())
        CentreAgainOnceFramed(this, [this, over = QPointer<QWidget>(owner)] {
            if (over)
                CentreWindow(this, over->frameGeometry().center());
        });
}

void frmGestionBD::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
