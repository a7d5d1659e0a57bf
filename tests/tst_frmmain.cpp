// The main window on the offscreen platform: its start, the batch behind
// Générer and its keys, the error boxes, and the two ways out.

#include "BD_Access97_Lib.h"
#include "ScriptedPrompter.h"
#include "StatementLog.h"
#include "TempDatabase.h"
#include "WordTable.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

class FrmMainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<frmMain> window_;

    QLineEdit* Count() const { return window_->findChild<QLineEdit*>(QStringLiteral("txtNbGenere")); }
    QPlainTextEdit* Sentences() const { return window_->findChild<QPlainTextEdit*>(QStringLiteral("txtPhrases")); }
    QPushButton* Generate() const { return window_->findChild<QPushButton*>(QStringLiteral("cmdGenerer")); }
    QAction* Action(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }

    // Five words of the fixture in the order noun, adjective, verb, noun,
    // adjective, none twice in the whole text.
    void VerifyBatch(const QString& text, int sentences)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), sentences);
        QSet<QString> nouns, adjectives, verbs, seen;
        for (const ListedWord& w : SmallWordList())
            (w.type == Nom ? nouns : w.type == Adjectif ? adjectives : verbs).insert(w.word);
        for (const QString& line : lines) {
            const QStringList words = line.split(QLatin1Char(' '));
            QCOMPARE(words.size(), 5);
            QVERIFY(nouns.contains(words[0]) && adjectives.contains(words[1]) && verbs.contains(words[2])
                    && nouns.contains(words[3]) && adjectives.contains(words[4]));
            for (const QString& word : words) {
                QVERIFY(!seen.contains(word));
                seen.insert(word);
            }
        }
    }

private slots:
    void init()
    {
        db_ = std::make_unique<TempDatabase>(SmallWordList());
        prompter_ = std::make_unique<ScriptedPrompter>();
        window_ = std::make_unique<frmMain>(db_->Folder());
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup()
    {
        window_.reset();
        QCOMPARE(prompter_->UnansweredBoxes(), 0);
        prompter_.reset();
        BD_Access97_Lib::ReleaseConnection();
        db_.reset();
    }

    void startState()
    {
        QVERIFY(BD_Access97_Lib::IsOpen());
        QCOMPARE(window_->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Tamberlune generator"));
        QCOMPARE(Count()->text(), QStringLiteral("2"));
        QVERIFY(Count()->alignment() & Qt::AlignRight);
        QVERIFY(Count()->hasFocus());
        QCOMPARE(Sentences()->toPlainText(), QString());
        QCOMPARE(Generate()->text(), QStringLiteral("Générer"));
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Nombre de phrases à générer :"));
        QVERIFY(window_->findChild<QFrame*>(QStringLiteral("Line1"))->isVisible());
        QCOMPARE(Sentences()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Sentences()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // Fixed size, minimisable, not maximisable.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);

        // Tab order: count, button, sentences.
        QCOMPARE(Count()->nextInFocusChain(), static_cast<QWidget*>(Generate()));

        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("&Fichiers"));
        QCOMPARE(menus[1]->text(), QStringLiteral("&Outils"));
        QCOMPARE(Action("mnuFermer")->text(), QStringLiteral("&Fermer"));
        QCOMPARE(Action("mnuGestionBD")->text(), QStringLiteral("&Géstion des mots utilisés"));
        QVERIFY(Action("mnuFermer")->shortcut().isEmpty());
    }

    // The label's whole caption fits it, and every control lies inside the window.
    void captionsWhole()
    {
        auto* label = window_->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(Generate()->fontMetrics().horizontalAdvance(Generate()->text()) < Generate()->width());
        const QRect client = window_->centralWidget()->rect();
        for (QWidget* child : window_->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(client.contains(child->geometry()), qPrintable(child->objectName()));
    }

    void generate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter in the count") << "count";
        QTest::newRow("Enter in the sentences") << "sentences";
        QTest::newRow("Enter on the button") << "button";
    }

    void generate()
    {
        QFETCH(QString, how);
        Count()->setText(QStringLiteral("3"));
        if (how == "click") {
            QTest::mouseClick(Generate(), Qt::LeftButton);
        } else {
            QWidget* target = how == "count" ? static_cast<QWidget*>(Count())
                : how == "sentences"         ? static_cast<QWidget*>(Sentences())
                                             : static_cast<QWidget*>(Generate());
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
        }
        VerifyBatch(Sentences()->toPlainText(), 3);
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Once the window waits for the user again, the batch's changes are in
    // BD.mdb itself and the journal beside it is empty: ended by Fermer now,
    // the program leaves nothing to be applied to another file.
    void journalEmptyWhenIdle()
    {
        Count()->setText(QStringLiteral("3"));
        Generate()->click();
        QCoreApplication::processEvents();
        const QFileInfo journal(db_->Path() + QStringLiteral("-wal"));
        QVERIFY(!journal.exists() || journal.size() == 0);
    }

    void ctrlEnterTypesALine()
    {
        Sentences()->setFocus();
        QTest::keyClicks(Sentences(), QStringLiteral("abc"));
        StatementLog log;
        QTest::keyClick(Sentences(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(Sentences(), QStringLiteral("def"));
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("abc\ndef"));
        QCOMPARE(log.Count(), 0);
    }

    void escapeDoesNothing()
    {
        QTest::keyClick(Count(), Qt::Key_Escape);
        QVERIFY(window_->isVisible());
        QCOMPARE(Count()->text(), QStringLiteral("2"));
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    void badCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("too large") << "32767";
    }

    void badCount()
    {
        QFETCH(QString, count);
        Sentences()->setPlainText(QStringLiteral("ancien texte"));
        Count()->setText(count);
        prompter_->Answer(vbOK);
        Generate()->click();
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QCOMPARE(prompter_->Boxes()[0].text, QStringLiteral("Le nombre de phrases à générer n'est pas valide.\r\n\r\n"
                                                            "Tapez un nombre entier de 0 à 32766, par exemple 2."));
        QCOMPARE(Sentences()->toPlainText(), QString());
        // The program goes on.
        Count()->setText(QStringLiteral("1"));
        Generate()->click();
        VerifyBatch(Sentences()->toPlainText(), 1);
    }

    void failingStatement()
    {
        db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        prompter_->Answer(vbOK);
        Generate()->click();
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QVERIFY(prompter_->Boxes()[0].text.startsWith(
            QStringLiteral("La table « tblMots » est absente de la base de données.")));
        QCOMPARE(Sentences()->toPlainText(), QString());
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    // A statement failing half-way through the batch: no sentence is
    // written, one box tells it, and the file is sound.
    void failingHalfWay()
    {
        int seen = 0;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++seen == 7)
                db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        });
        prompter_->Answer(vbOK);
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QCOMPARE(seen, 7);
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QCOMPARE(Sentences()->toPlainText(), QString());
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    void closeButtonClosesOnce()
    {
        window_->close();
        QVERIFY(!BD_Access97_Lib::IsOpen());
        window_->close();
        QCoreApplication::processEvents();
        QVERIFY(prompter_->Boxes().isEmpty());  // a second close would have failed, in a box
    }

    void fermerEndsWithoutClosing()
    {
        bool ended = false;
        try {
            Action("mnuFermer")->trigger();
        } catch (const ProgramEnded& end) {
            ended = true;
            QCOMPARE(end.exitCode, 0);
        }
        QVERIFY(ended);
        QVERIFY(BD_Access97_Lib::IsOpen());
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    void managementIsModal()
    {
        Count()->setText(QStringLiteral("1"));
        const QPoint button = Generate()->mapTo(window_.get(), Generate()->rect().center());
        {
            // The same click with no other window open does generate.
            StatementLog log;
            QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, button);
            QCOMPARE(log.Count(), 11);
        }
        Sentences()->setPlainText(QStringLiteral("déjà là"));
        QString seenTitle;
        QString seenNouns;
        bool mainBlocked = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmGestionBD*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seenTitle = dialog->windowTitle();
            seenNouns = dialog->findChild<QLabel*>(QStringLiteral("lblNoms"))->text();
            // A click on the main window's button, sent as the windowing system
            // would, does nothing while it is open.
            StatementLog log;
            QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, button);
            QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
            mainBlocked = log.Count() == 0;
            dialog->findChild<QPushButton*>(QStringLiteral("cmdFermer"))->click();
        });
        Action("mnuGestionBD")->trigger();
        QCOMPARE(seenTitle, QStringLiteral("Gestion des mots de la base de données"));
        QCOMPARE(seenNouns, QStringLiteral("Noms  : 6"));
        QVERIFY(mainBlocked);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Count()->text(), QStringLiteral("1"));
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("déjà là"));
        QVERIFY(window_->findChildren<frmGestionBD*>().isEmpty());  // nothing of it survives
    }
};

// Started beside no usable file: the box, the end, and no window shown.
class FrmMainWithoutDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void missingFile()
    {
        QTemporaryDir empty;
        ScriptedPrompter prompter;
        prompter.Answer(vbOK);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, frmMain window(empty.path()));
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.Boxes()[0].title, QStringLiteral("Erreur"));
        QVERIFY(prompter.Boxes()[0].text.startsWith(QStringLiteral("Impossible d'ouvrir la base de données: ")
                                                    + DatabasePath(empty.path()) + QStringLiteral("\r\n\r\n")));
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->isVisible());
        BD_Access97_Lib::ReleaseConnection();
    }

    void pathJoinsWithPlatformSeparator()
    {
        QCOMPARE(DatabasePath(QStringLiteral("/opt/Mes mots")), QStringLiteral("/opt/Mes mots/BD.mdb"));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FrmMainTest main;
    FrmMainWithoutDatabaseTest without;
    return QTest::qExec(&main, argc, argv) | QTest::qExec(&without, argc, argv);
}
#include "tst_frmmain.moc"
