#pragma once
// The main window: how many sentences, the Générer button, the sentences.

#include "SentenceGenerator.h"

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // Loads the window: seeds the random source and opens BD.mdb in
    // `programDirectory` (by default the word file that the location rule
    // gives for the executable's folder).
    // When the file cannot be opened, the program ends inside.
    explicit frmMain(const QString& programDirectory = QString(), QWidget* parent = nullptr);
    ~frmMain() override;

    qint32 Rand(qint32 Low, qint32 High);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdGenerer_Click();
    void mnuFermer_Click();
    void mnuGestionBD_Click();
    void Form_Unload();

private:
    void BuildLayout();
    void BuildMenus();
    void Form_Load(const QString& programDirectory);
    void CentreOnScreen();
    // Whether another handler is under way, or a modal window is over this
    // one: then `handler` runs once they have ended, and not now.
    bool LaterIfBusy(void (frmMain::*handler)());

    SentenceGenerator generator_;
    bool unloaded_ = false;
    bool centredWithFrame_ = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txtNbGenere = nullptr;
    QPushButton* cmdGenerer = nullptr;
    QFrame* Line1 = nullptr;
    QPlainTextEdit* txtPhrases = nullptr;
    QMenu* mnuFichiers = nullptr;
    QAction* mnuFermer = nullptr;
    QMenu* mnuOutils = nullptr;
    QAction* mnuGestionBD = nullptr;
    QStatusBar* batchStatus_ = nullptr;
};

// The full path of the word file in a directory, joined with the
// platform's own separator.
QString DatabasePath(const QString& directory);
