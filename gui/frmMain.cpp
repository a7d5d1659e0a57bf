#include "frmMain.h"

#include "AccessStart.h"
#include "AccessibleRoles.h"
#include "BD_Access97_Lib.h"
#include "BatchProgressWindow.h"
#include "BatchSummary.h"
#include "BusyCursor.h"
#include "HandlerGuard.h"
#include "Prompter.h"
#include "StartWordFile.h"
#include "SteadyScrollBar.h"
#include "TextBoxKeys.h"
#include "Twips.h"
#include "WindowFont.h"
#include "WindowPlacement.h"
#include "frmGestionBD.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

// How often a close, or a press, asked for while a handler runs looks
// again whether it has ended.
constexpr int kCloseRetryMilliseconds = 20;

}  // namespace

QString DatabasePath(const QString& directory)
{
    return QDir::toNativeSeparators(QDir(directory).filePath(QStringLiteral("BD.mdb")));
}

frmMain::frmMain(const QString& programDirectory, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tamberlune generator"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    UseWindowFontEverywhere();
    setFont(WindowFont());
    BuildLayout();
    BuildMenus();
    FitCaptions(this);

    // The window is fixed in size and centred on the screen.
    setFixedSize(centralWidget()->width(), centralWidget()->height() + menuBar()->sizeHint().height());
    CentreOnScreen();

    connect(qApp, &QCoreApplication::aboutToQuit, this, &frmMain::Form_Unload);
    BusyCursor::FollowStatements();
    Form_Load(programDirectory);
}

frmMain::~frmMain() { BusyCursor::Stop(); }

void frmMain::BuildLayout()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->setFixedSize(TwipsToPixels(8295), TwipsToPixels(5025));
    setCentralWidget(client);

    Label1 = new QLabel(QStringLiteral("Nombre de phrases à générer :"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(3480, 120, 2295, 255));
    Label1->setTextFormat(Qt::PlainText);

    txtNbGenere = new QLineEdit(QStringLiteral("2"), client);
    txtNbGenere->setObjectName(QStringLiteral("txtNbGenere"));
    txtNbGenere->setGeometry(TwipsRect(5880, 120, 615, 285));
    txtNbGenere->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(txtNbGenere);  // what a screen reader says for the box

    cmdGenerer = new QPushButton(QStringLiteral("Générer"), client);
    cmdGenerer->setObjectName(QStringLiteral("cmdGenerer"));
    cmdGenerer->setGeometry(TwipsRect(6720, 75, 1455, 375));
    cmdGenerer->setDefault(true);

    // A horizontal line from (120, 600) to (8160, 600).
    Line1 = new SeparatorLine(client);
    Line1->setObjectName(QStringLiteral("Line1"));
    const QRect line = TwipsRect(120, 600, 8160 - 120, 0);
    Line1->setGeometry(line.x(), line.y() - 1, line.width(), 2);

    txtPhrases = new QPlainTextEdit(client);
    txtPhrases->setObjectName(QStringLiteral("txtPhrases"));
    txtPhrases->setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical));
    txtPhrases->setGeometry(TwipsRect(120, 840, 8055, 4095));
    txtPhrases->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPhrases->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtPhrases->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtPhrases->setTabChangesFocus(true);
    txtPhrases->setAccessibleName(QStringLiteral("Phrases"));
    IgnoreAltLetters(txtNbGenere);
    IgnoreAltLetters(txtPhrases);

    Label1->setFocusPolicy(Qt::NoFocus);
    Line1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(txtNbGenere, cmdGenerer);
    setTabOrder(cmdGenerer, txtPhrases);

    // Enter anywhere in the window runs Générer, as the window's default
    // button; Ctrl+Enter types a new line in the sentences.
    txtNbGenere->installEventFilter(this);
    cmdGenerer->installEventFilter(this);
    txtPhrases->installEventFilter(this);

    // Not shown: what a screen reader is told once a batch is written.
    batchStatus_ = new QStatusBar(this);
    batchStatus_->setObjectName(QStringLiteral("batchStatus"));
    batchStatus_->setSizeGripEnabled(false);
    setStatusBar(batchStatus_);
    batchStatus_->hide();

    connect(cmdGenerer, &QPushButton::clicked, this, &frmMain::cmdGenerer_Click);
    txtNbGenere->setFocus();
}

void frmMain::BuildMenus()
{
    mnuFichiers = menuBar()->addMenu(QStringLiteral("&Fichiers"));
    mnuFichiers->setObjectName(QStringLiteral("mnuFichiers"));
    mnuFermer = mnuFichiers->addAction(QStringLiteral("&Fermer"));
    mnuFermer->setObjectName(QStringLiteral("mnuFermer"));
    mnuFermer->setMenuRole(QAction::NoRole);

    mnuOutils = menuBar()->addMenu(QStringLiteral("&Outils"));
    mnuOutils->setObjectName(QStringLiteral("mnuOutils"));
    mnuGestionBD = mnuOutils->addAction(QStringLiteral("&Géstion des mots utilisés"));
    mnuGestionBD->setObjectName(QStringLiteral("mnuGestionBD"));
    mnuGestionBD->setMenuRole(QAction::NoRole);

    // F10 opens the menu bar, as on Windows.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(mnuFichiers->menuAction()); });

    connect(mnuFermer, &QAction::triggered, this, &frmMain::mnuFermer_Click);
    connect(mnuGestionBD, &QAction::triggered, this, &frmMain::mnuGestionBD_Click);
}

void frmMain::Form_Load(const QString& programDirectory)
{
    generator_.Random().SeedFromClock();
    const bool located = programDirectory.isEmpty();
    QString ownAccessList;
    const QString path = located ? StartWordFile(&ownAccessList) : DatabasePath(programDirectory);
    if (path.isEmpty())
        return;  // the program has ended
    const AccessStart access =
        ownAccessList.isEmpty() ? OfferAccessConversion(path, this) : OfferOwnListConversion(ownAccessList, path, this);
    if (access == AccessStart::Ended)
        return;
    // A file converted from an Access list is marked as open only now: the
    // new file is the one the program uses.
    if (access == AccessStart::Converted && located && !MarkWordFileOpen(path))
        return;  // the program has ended
    BD_Access97_Lib::OpenDatabase(path);
    // Another program's lock on the file kept the start from marking it;
    // the opening waited for that lock to go, and the file is marked now,
    // so that tamberlune-mots does not change it under the open program.
    if (located && BD_Access97_Lib::IsOpen() && !MarkWordFileOpen(path))
        return;  // the program has ended
    BusyCursor::HandlerEnded();
    // A file without the word table, or without one of its columns, is
    // told now, before the window shows, rather than at the first Générer.
    if (BD_Access97_Lib::IsOpen())
        BD_Access97_Lib::CheckWordTable(path);
}

void frmMain::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    RunHandler([] { BD_Access97_Lib::CloseDatabase(); });
}

void frmMain::CentreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CentreWindow(this, screen->availableGeometry().center());
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (centredWithFrame_)
        return;
    centredWithFrame_ = true;
    // The frame is known only once the window is on the screen: centred
    // again with it, before the user has had a chance to move the window.
    CentreAgainOnceFramed(this, [this] { CentreOnScreen(); });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A handler that lets events through (a long batch, a wait for the
    // file) still has a statement under way on the connection: the window
    // closes, and the connection with it, once that handler has ended.
    if (HandlerRunning()) {
        event->ignore();
        QTimer::singleShot(kCloseRetryMilliseconds, this, [this] { close(); });
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtPhrases && (key->modifiers() & Qt::ControlModifier)) {
                txtPhrases->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                cmdGenerer->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

qint32 frmMain::Rand(qint32 Low, qint32 High) { return generator_.Rand(Low, High); }

bool frmMain::LaterIfBusy(void (frmMain::*handler)())
{
    // A screen reader's press reaches a button or a menu entry whatever
    // the window system lets through: while a batch lets events through,
    // or a box or the word management window is over this window.
    if (!HandlerRunning() && !QApplication::activeModalWidget())
        return false;
    QTimer::singleShot(kCloseRetryMilliseconds, this, [this, handler] {
        if (!unloaded_)
            (this->*handler)();
    });
    return true;
}

void frmMain::cmdGenerer_Click()
{
    if (LaterIfBusy(&frmMain::cmdGenerer_Click))
        return;
    // The old text goes at once and the new one comes at the end, as one
    // edit: Ctrl+Z brings back what was there, the user's typing included.
    // A batch that does not end with its text (given up, refused or failed)
    // puts the box back as it was: text, cursor and scrolling.
    QTextDocument* document = txtPhrases->document();
    QTextCursor cursor(document);
    const bool hadText = !document->isEmpty();
    const int anchor = txtPhrases->textCursor().anchor();
    const int position = txtPhrases->textCursor().position();
    const int scrolled = txtPhrases->verticalScrollBar()->value();
    if (hadText) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    const int emptied = document->revision();
    const QString countText = txtNbGenere->text();
    QString batch;
    BatchProgressWindow progress(this);
    const BatchProgress report = [&progress](qint32 done, qint32 total) { return progress.Report(done, total); };
    const bool made = RunHandler([&] {
        // The progress window goes with the end of the batch, before any box.
        const auto closing = qScopeGuard([&progress] { progress.Close(); });
        batch = generator_.GenerateSentences(countText, report);
    });
    if (!made) {
        if (hadText && document->revision() == emptied) {
            document->undo();
            document->clearUndoRedoStacks(QTextDocument::RedoStack);
            QTextCursor restored(document);
            restored.setPosition(anchor);
            restored.setPosition(position, QTextCursor::KeepAnchor);
            txtPhrases->setTextCursor(restored);
            txtPhrases->verticalScrollBar()->setValue(scrolled);
        }
        return;
    }
    if (hadText)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    // The batch goes in as it came, in one insertion: the text box takes
    // each CR LF as one line break, with no copy of the text made first.
    cursor.insertText(batch);
    cursor.endEditBlock();
    txtPhrases->moveCursor(QTextCursor::Start);
    AnnounceStatus(batchStatus_, BatchSummary(generator_.LastBatch()));
}

void frmMain::mnuFermer_Click() { EndProgram(0); }

void frmMain::mnuGestionBD_Click()
{
    if (LaterIfBusy(&frmMain::mnuGestionBD_Click))
        return;
    frmGestionBD window(this);
    window.exec();
}
