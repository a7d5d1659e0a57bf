// The main window on the offscreen platform: its start, the batch behind
// Générer and its keys, the error boxes, and the two ways out.

#include "AccessibleName.h"
#include "BD_Access97_Lib.h"
#include "EngineErrors.h"
#include "HandlerGuard.h"
#include "KeptKeys.h"
#include "MainWindowControls.h"
#include "ScriptedPrompter.h"
#include "SentenceCount.h"
#include "SessionEnd.h"
#include "SlowBatch.h"
#include "StatementActivity.h"
#include "StatementLog.h"
#include "SteadyScrollBar.h"
#include "TabWalk.h"
#include "TempDatabase.h"
#include "TestClasses.h"
#include "Twips.h"
#include "WordTable.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <chrono>
#include <thread>

class FrmMainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<frmMain> window_;

    QLineEdit* Count() const { return CountBox(window_.get()); }
    QPlainTextEdit* Sentences() const { return SentencesBox(window_.get()); }
    QPushButton* Generate() const { return GenerateButton(window_.get()); }
    static QProgressDialog* ProgressWindow() { return ShownProgressWindow(); }
    QAction* Action(const char* name) const { return window_->findChild<QAction*>(QLatin1String(name)); }
    bool mnuOutilsShown() const
    {
        return QApplication::activePopupWidget()
            && QApplication::activePopupWidget() == window_->findChild<QMenu*>(QStringLiteral("mnuOutils"));
    }

    // The window shown anew over a longer list (200 nouns, 200 adjectives,
    // 100 verbs), for the tests of what comes in while a batch runs.
    void ShowOverALongerList()
    {
        db_ = std::make_unique<TempDatabase>(NumberedWords(200, 200, 100));
        window_.reset();
        BD_Access97_Lib::ReleaseConnection();
        window_ = std::make_unique<frmMain>(db_->Folder());
        window_->show();
    }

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

        // Tab order: count, button, sentences, and round again.
        QCOMPARE(Count()->nextInFocusChain(), static_cast<QWidget*>(Generate()));
        QCOMPARE(TabWalk(window_.get(), Count(), 3), (QStringList{"cmdGenerer", "txtPhrases", "txtNbGenere"}));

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
    // BD.mdb itself and no journal stands beside it: ended by Fermer now,
    // the program leaves the file standing alone.
    void fileAloneWhenIdle()
    {
        Count()->setText(QStringLiteral("3"));
        Generate()->click();
        QCOMPARE(QDir(QFileInfo(db_->Path()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("BD.mdb")});
    }

    // The text box's scroll bar is painted again when a change of its
    // range or steps makes it look different, and only then; the text
    // box's own text stays painted in every case.
    void scrollBarPaintedOnlyWhenItChanges_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("newMaximum");
        QTest::addColumn<int>("newPageStep");
        QTest::addColumn<bool>("painted");
        QTest::newRow("nothing to scroll, another page step") << 0 << 1 << 0 << 2 << false;
        QTest::newRow("the same steps again") << 40 << 10 << 40 << 10 << false;
        QTest::newRow("another page step over a range") << 40 << 10 << 40 << 20 << true;
        QTest::newRow("a range comes") << 0 << 10 << 40 << 10 << true;
        QTest::newRow("the range goes") << 40 << 10 << 0 << 10 << true;
        QTest::newRow("a range comes with another page step") << 0 << 1 << 40 << 2 << true;
    }

    void scrollBarPaintedOnlyWhenItChanges()
    {
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        QFETCH(int, newMaximum);
        QFETCH(int, newPageStep);
        QWidget holder;
        holder.resize(60, 200);
        auto* bar = new SteadyScrollBar(Qt::Vertical, &holder);
        bar->setGeometry(0, 0, 14, 200);
        auto* other = new QWidget(&holder);
        other->setGeometry(20, 0, 40, 200);
        bar->setRange(0, maximum);
        bar->setPageStep(pageStep);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        other->repaint();
        int paints = 0;
        struct PaintCount : QObject {
            int* paints;
            explicit PaintCount(int* counter) : paints(counter) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*paints;
                return false;
            }
        } count(&paints);
        bar->installEventFilter(&count);
        bar->setRange(0, newMaximum);
        bar->setPageStep(newPageStep);
        // A repaint of one widget paints every widget of the window marked
        // for it, at once.
        other->repaint();
        QTEST(paints > 0, "painted");
        bar->removeEventFilter(&count);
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
        QCOMPARE(prompter_->Boxes()[0].text, CountTextError::UserText());
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("ancien texte"));
        // The program goes on.
        Count()->setText(QStringLiteral("1"));
        Generate()->click();
        VerifyBatch(Sentences()->toPlainText(), 1);
    }

    void failingStatement()
    {
        Sentences()->setPlainText(QStringLiteral("ancien texte"));
        db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        prompter_->Answer(vbOK);
        Generate()->click();
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QVERIFY(prompter_->Boxes()[0].text.startsWith(
            ADODB::Describe(ADODB::ErrorKind::MissingTable, QStringLiteral("tblMots"))));
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("ancien texte"));
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    // A statement failing half-way through the batch: no sentence is
    // written and the text stays, one box tells it, the flags are as they
    // were before the batch, and the file is sound.
    void failingHalfWay()
    {
        Sentences()->setPlainText(QStringLiteral("ancien texte"));
        db_->Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID % 2 = 0"));
        const auto before = db_->Rows();
        int seen = 0;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++seen == 7)
                ADODB::RaiseKind(ADODB::ErrorKind::InputOutput);
        });
        prompter_->Answer(vbOK);
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QCOMPARE(seen, 7);
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("ancien texte"));
        QCOMPARE(db_->Rows(), before);
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    // The new batch replaces the old text as one edit: Ctrl+Z brings back
    // what the user had typed, and Ctrl+Y the batch.
    void undoAfterGenerer()
    {
        Sentences()->setFocus();
        QTest::keyClicks(Sentences(), QStringLiteral("mes notes"));
        QTest::keyClick(Sentences(), Qt::Key_Return);
        const QString batch = Sentences()->toPlainText();
        VerifyBatch(batch, 2);
        QTest::keyClick(Sentences(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("mes notes"));
        QTest::keyClick(Sentences(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Sentences()->toPlainText(), batch);

        // From an empty box, one undo empties it again; the one before that
        // brings back the earlier batch.
        Sentences()->clear();
        Generate()->click();
        const QString first = Sentences()->toPlainText();
        Generate()->click();
        QVERIFY(Sentences()->toPlainText() != first);
        Sentences()->undo();
        QCOMPARE(Sentences()->toPlainText(), first);
        Sentences()->undo();
        QCOMPARE(Sentences()->toPlainText(), QString());

        // A failed batch leaves the box as it was, and Ctrl+Z does what it
        // did before: it takes back the last typing; Ctrl+Y has nothing to
        // put back.
        Sentences()->redo();
        QCOMPARE(Sentences()->toPlainText(), first);
        Sentences()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Sentences(), QStringLiteral(" a garder"));
        const QString kept = Sentences()->toPlainText();
        Count()->setText(QStringLiteral("abc"));
        prompter_->Answer(vbOK);
        Generate()->click();
        QCOMPARE(Sentences()->toPlainText(), kept);
        QVERIFY(!Sentences()->document()->isRedoAvailable());
        Sentences()->undo();
        QCOMPARE(Sentences()->toPlainText(), first);
    }

    // A batch that does not end with its text leaves the box as the user
    // left it: the text, the selection and the place scrolled to.
    void failedBatchLeavesTheBox_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("failAtStatement");
        QTest::newRow("count refused") << "abc" << 0;
        QTest::newRow("failing at the reset") << "2" << 1;
        QTest::newRow("failing half-way") << "2" << 9;
    }

    void failedBatchLeavesTheBox()
    {
        QFETCH(QString, count);
        QFETCH(int, failAtStatement);
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("ligne %1").arg(i);
        Sentences()->setPlainText(lines.join(QLatin1Char('\n')));
        QTextCursor selection(Sentences()->document()->findBlockByNumber(120));
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Sentences()->setTextCursor(selection);
        const int anchor = selection.anchor();
        const int position = selection.position();
        Sentences()->verticalScrollBar()->setValue(100);
        const int scrolled = Sentences()->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        int seen = 0;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++seen == failAtStatement)
                ADODB::RaiseKind(ADODB::ErrorKind::InputOutput);
        });
        Count()->setText(count);
        prompter_->Answer(vbOK);
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(Sentences()->toPlainText(), lines.join(QLatin1Char('\n')));
        QCOMPARE(Sentences()->textCursor().anchor(), anchor);
        QCOMPARE(Sentences()->textCursor().position(), position);
        QCOMPARE(Sentences()->textCursor().selectedText(), QStringLiteral("ligne 121"));
        QCOMPARE(Sentences()->verticalScrollBar()->value(), scrolled);
    }

    // What a screen reader hears for each control.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("count") << "txtNbGenere"
                               << "Nombre de phrases à générer :";
        QTest::newRow("sentences") << "txtPhrases"
                                   << "Phrases";
        QTest::newRow("button") << "cmdGenerer"
                                << "Générer";
        QTest::newRow("label") << "Label1"
                               << "Nombre de phrases à générer :";
    }

    void accessibleNames()
    {
        QFETCH(QString, control);
        QTEST(AccessibleName(window_.get(), control), "name");
    }

    // The line is a separator for a screen reader, and the end of a batch
    // is announced: the status object's name says how many sentences were
    // made, and how many are complete when the list ran short; the
    // sentences themselves are the batch's, lines of spaces included, and
    // nothing else shows. (The event that tells the change: the test in the
    // accessibility bus, accessibility.py.)
    void accessibleLineAndAnnouncement_data()
    {
        QTest::addColumn<QString>("emptied");  // the words taken out of the list first
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("announced");
        QTest::newRow("complete") << ""
                                  << "3"
                                  << "3\u00A0phrases générées.";
        QTest::newRow("one") << ""
                             << "1"
                             << "1\u00A0phrase générée.";
        QTest::newRow("none asked") << ""
                                    << "0"
                                    << "Aucune phrase générée.";
        QTest::newRow("empty list")
            << "DELETE FROM tblMots"
            << "2"
            << "2\u00A0phrases générées, aucune complète\u00A0: la liste n'a pas assez de mots.";
        QTest::newRow("list running short")
            << "DELETE FROM tblMots WHERE IDType = 1 AND ID NOT IN (SELECT ID FROM tblMots WHERE IDType = 1 LIMIT 4)"
            << "3"
            << "3\u00A0phrases générées, dont 2\u00A0complètes\u00A0: la liste n'a pas assez de mots pour la "
               "dernière.";
    }

    void accessibleLineAndAnnouncement()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, count);
        QFETCH(QString, announced);
        QAccessibleInterface* line =
            QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(QStringLiteral("Line1")));
        QCOMPARE(line->role(), QAccessible::Separator);

        if (!emptied.isEmpty())
            db_->Exec(emptied);
        auto* status = window_->findChild<QStatusBar*>(QStringLiteral("batchStatus"));
        QVERIFY(status);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(status);
        QCOMPARE(accessible->role(), QAccessible::StatusBar);
        QVERIFY(!status->isVisible());
        const QSize size = window_->size();
        Count()->setText(count);
        Generate()->click();
        QCOMPARE(accessible->text(QAccessible::Name), announced);
        QCOMPARE(window_->size(), size);
        QVERIFY(prompter_->Boxes().isEmpty());
        if (emptied.startsWith(QLatin1String("DELETE FROM tblMots")) && !emptied.contains(QLatin1String("WHERE")))
            QCOMPARE(Sentences()->toPlainText(), QStringLiteral("    \n    "));
    }

    // Alt with a letter types nothing and still opens its menu; AltGr
    // characters type.
    void altLetters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("count") << "txtNbGenere";
        QTest::newRow("sentences") << "txtPhrases";
    }

    void altLetters()
    {
        QFETCH(QString, box);
        QWidget* target = window_->findChild<QWidget*>(box);
        auto text = [&] {
            if (auto* line = qobject_cast<QLineEdit*>(target))
                return line->text();
            return Sentences()->toPlainText();
        };
        target->setFocus();
        const QString before = text();
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_3, Qt::AltModifier);
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(text(), before);
        // AltGr as X11 sends it, and as Windows sends it (Ctrl+Alt).
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QStringLiteral("€"), Qt::GroupSwitchModifier);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_At, QStringLiteral("@"),
                            Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(text(), before + QStringLiteral("€@"));

        // The menu's access key still opens it.
        QTest::keyClick(target, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(mnuOutilsShown());
        QApplication::activePopupWidget()->close();
        QCOMPARE(text(), before + QStringLiteral("€@"));
    }

    void f10OpensTheMenuBar()
    {
        QTest::keyClick(Count(), Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget(),
                 static_cast<QWidget*>(window_->findChild<QMenu*>(QStringLiteral("mnuFichiers"))));
        QApplication::activePopupWidget()->close();
        QCOMPARE(Count()->text(), QStringLiteral("2"));
    }

    // A batch slow enough for the progress window: it counts the sentences,
    // takes no focus, lets no click reach the main window, and Annuler
    // stops the batch, writes nothing and leaves the window ready.
    void progressAndAnnuler()
    {
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        ShowOverALongerList();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        Count()->setText(QStringLiteral("40"));

        int statements = 0;
        QString label;
        QString shownCount;
        QString toldName;
        int toldValue = -2;
        int shownValue = -3;
        bool fixedSize = false;
        bool titleShown = false;
        int barWidth = 0;
        bool clickIgnored = false;
        bool focusKept = false;
        int repaintsMeanwhile = 0;
        struct Painted : QObject {
            int* count;
            explicit Painted(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        } painted(&repaintsMeanwhile);
        SlowBatch batch(
            [&](const QString&) {
                ++statements;
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            },
            [&] {
                auto* dialog = ProgressWindow();
                window_->centralWidget()->update();  // asks for a repaint, which must come during the batch
                if (dialog->value() < 3)
                    return false;
                focusKept = QApplication::activeWindow() == window_.get() && Count()->hasFocus();
                const int before = statements;
                const QPoint generer = Generate()->mapTo(window_.get(), Generate()->rect().center());
                QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, generer);
                clickIgnored = statements == before;
                label = dialog->labelText();
                shownCount = dialog->findChild<QProgressBar*>()->text();
                // What a screen reader reads of it when asked.
                QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dialog->findChild<QProgressBar*>());
                toldName = bar->text(QAccessible::Name);
                toldValue = bar->valueInterface() ? bar->valueInterface()->currentValue().toInt() : -1;
                shownValue = dialog->value();
                // Fixed, as wide as its title needs, with a bar of useful width.
                fixedSize = dialog->minimumSize() == dialog->maximumSize();
                titleShown = dialog->width() >= dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
                barWidth = dialog->findChild<QProgressBar*>()->width();
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Annuler"))
                        button->click();
                return true;
            },
            SlowBatch::From::Events, std::chrono::milliseconds(20));
        window_->centralWidget()->installEventFilter(&painted);
        Generate()->click();
        window_->centralWidget()->removeEventFilter(&painted);
        batch.Stop();
        QVERIFY(clickIgnored);
        QVERIFY(focusKept);
        QVERIFY(repaintsMeanwhile > 0);
        QCOMPARE(label, QStringLiteral("Génération des phrases…"));
        QCOMPARE(toldName, label);
        QCOMPARE(toldValue, shownValue);
        QVERIFY(fixedSize);
        QVERIFY(titleShown);
        QVERIFY2(barWidth >= TwipsToPixels(3000), qPrintable(QString::number(barWidth)));
        QVERIFY2(QRegularExpression(QStringLiteral("^([01]\u00A0phrase|([2-9]|[1-4][0-9])\u00A0phrases) sur 40$"))
                     .match(shownCount)
                     .hasMatch(),
                 qPrintable(shownCount));
        QVERIFY(statements < 1 + 10 * 40);
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("texte d'avant"));
        QVERIFY(prompter_->Boxes().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());

        // The window is ready for the next batch.
        Count()->setText(QStringLiteral("2"));
        Generate()->click();
        QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), 2);
    }

    // The system asks the program to end in the middle of a batch: in its
    // first statement, which stops there, or between two sentences. The
    // batch is given up as Annuler gives it up: no box, the text from
    // before back, every flag as it was.
    void endAskedDuringABatch_data()
    {
        QTest::addColumn<int>("askedAt");  // before this statement of the batch
        QTest::addColumn<int>("statementsRun");
        QTest::newRow("in the reset") << 1 << 1;
        // The sixth sentence's first statement; the batch stops after it.
        QTest::newRow("between two sentences") << 52 << 61;
    }

    void endAskedDuringABatch()
    {
        QFETCH(int, askedAt);
        ShowOverALongerList();
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        Count()->setText(QStringLiteral("40"));
        db_->Exec(QStringLiteral("UPDATE tblMots SET Disponible = (ID % 7 <> 0)"));
        const std::vector<StoredRow> before = db_->Rows();
        const auto takeBack = qScopeGuard([] { Platform::ClearSessionEndAsked(); });
        int statements = 0;
        // What the system brings once the end is asked (on Windows, the
        // end itself, which closes the windows) is handled only once the
        // statement has stopped and its handler has unwound.
        bool heard = false;
        bool heardInTheHandler = false;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++statements != askedAt)
                return;
            Platform::AskSessionEnd();
            QTimer::singleShot(0, this, [&] {
                heard = true;
                heardInTheHandler = HandlerRunning();
            });
        });
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QTRY_VERIFY(heard);
        QVERIFY(!heardInTheHandler);
        QTEST(statements, "statementsRun");
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("texte d'avant"));
        QVERIFY(prompter_->Boxes().isEmpty());
        QVERIFY(db_->Rows() == before);
        QVERIFY(!KeysWaiting());
    }

    // Keys typed while the progress window is up reach the program through
    // the window system in the middle of the batch: they are kept and
    // handled in order once it has ended, shortcuts included; Esc stops the
    // batch.
    void keysDuringABatch_data() { KeysDuringABatchCases(); }

    void keysDuringABatch()
    {
        QFETCH(QString, keys);
        QFETCH(int, batches);
        QFETCH(QString, count);
        QFETCH(int, lines);
        ShowOverALongerList();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        Count()->setText(QStringLiteral("40"));
        Count()->setFocus();

        int resets = 0;
        bool sent = false;
        SlowBatch batch(
            [&](const QString& sql) {
                if (sql == WordTable::MarkAllAvailable())
                    ++resets;
                if (!sent)
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
            },
            [&] {
                sent = true;
                for (const QString& key : keys.split(QLatin1Char(' '))) {
                    const QKeySequence sequence(key);
                    const QKeyCombination combination = sequence[0];
                    QTest::keyClick(window_->windowHandle(), combination.key(), combination.keyboardModifiers());
                }
                return true;
            });
        Generate()->click();
        QTRY_VERIFY(!KeysWaiting());
        batch.Stop();
        QVERIFY(sent);
        QCOMPARE(resets, batches);
        QCOMPARE(Count()->text(), count);
        if (lines == 0)
            QCOMPARE(Sentences()->toPlainText(), QStringLiteral("texte d'avant"));
        else
            QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), lines);
        if (keys == QLatin1String("Alt+O"))
            QTRY_VERIFY(mnuOutilsShown());
        else
            QVERIFY(!QApplication::activePopupWidget());
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Keys still waiting to be handed on when another batch starts (the
    // window was not active again yet, and Générer was clicked): they wait
    // for the end of that batch too, and are handed on once.
    void keysWaitingDuringAnotherBatch()
    {
        ShowOverALongerList();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Count()->setText(QStringLiteral("40"));
        Count()->setFocus();

        bool sent = false;
        QStringList countsSeen;
        SlowBatch batch(
            [&](const QString&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                countsSeen << Count()->text();
            },
            [&] {
                sent = true;
                QTest::keyClick(window_->windowHandle(), Qt::Key_5);
                return true;
            });
        Generate()->click();
        QVERIFY(sent);
        // The progress window had been active: the main one is not yet.
        QVERIFY(KeysWaiting());
        countsSeen.clear();
        Generate()->click();
        batch.Stop();
        QTRY_VERIFY(!KeysWaiting());
        QCOMPARE(Count()->text(), QStringLiteral("405"));
        QCOMPARE(countsSeen.filter(QStringLiteral("405")), QStringList());
    }

    // A screen reader can still press Générer, or pick the word management
    // window from the menu, while a batch lets events through: each waits
    // for the end of the batch, as the keys do, and then runs once.
    void pressesOfAScreenReaderDuringABatch_data()
    {
        QTest::addColumn<bool>("generate");
        QTest::newRow("Générer") << true;
        QTest::newRow("the word management window") << false;
    }

    void pressesOfAScreenReaderDuringABatch()
    {
        QFETCH(bool, generate);
        ShowOverALongerList();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Count()->setText(QStringLiteral("40"));

        int resets = 0;
        int resetsWhenPressed = -1;
        bool pressed = false;
        SlowBatch batch(
            [&](const QString& sql) {
                if (sql == WordTable::MarkAllAvailable())
                    ++resets;
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            },
            [&] {
                pressed = true;
                resetsWhenPressed = resets;
                if (generate) {
                    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Generate());
                    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                } else {
                    Action("mnuGestionBD")->trigger();
                }
                return true;
            });
        bool managementDuringABatch = false;
        bool managementShown = false;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<frmGestionBD*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            managementShown = true;
            managementDuringABatch = ProgressWindow() != nullptr || resets > 1 || KeysWaiting();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdFermer"))->click();
        });
        closer.start();
        Generate()->click();
        QVERIFY(pressed);
        QCOMPARE(resetsWhenPressed, 1);
        QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), 40);
        if (generate) {
            // The press runs the second batch once the first has ended.
            QTRY_COMPARE(resets, 2);
            QTRY_VERIFY(!ProgressWindow());
            QTest::qWait(100);
            QCOMPARE(resets, 2);
        } else {
            QTRY_VERIFY(managementShown);
            QVERIFY(!managementDuringABatch);
            QCOMPARE(resets, 1);
        }
        closer.stop();
        batch.Stop();
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Text dragged from another program and dropped on the sentences while
    // a batch lets events through is refused, as a click is: the box stays
    // the batch's alone.
    void dropDuringABatch()
    {
        ShowOverALongerList();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        Count()->setText(QStringLiteral("40"));

        bool dropped = false;
        SlowBatch batch([](const QString&) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); },
                        [&] {
                            dropped = true;
                            QMimeData data;
                            data.setText(QStringLiteral("glissé"));
                            QWidget* target = Sentences()->viewport();
                            const QPoint at = target->rect().center();
                            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                            QCoreApplication::sendEvent(target, &enter);
                            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                            QCoreApplication::sendEvent(target, &drop);
                            return true;
                        });
        Generate()->click();
        batch.Stop();
        QVERIFY(dropped);
        QVERIFY2(!Sentences()->toPlainText().contains(QStringLiteral("glissé")),
                 qPrintable(Sentences()->toPlainText()));
        QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), 40);
    }

    // A statement that waits or runs long brings the busy cursor; it goes
    // when the handler ends.
    void busyCursorWhileAStatementWaits_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("waiting for a lock") << int(StatementActivity::Event::Waiting);
        QTest::newRow("running long") << int(StatementActivity::Event::Running);
    }

    void busyCursorWhileAStatementWaits()
    {
        QFETCH(int, event);
        bool busyDuring = false;
        int seen = 0;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++seen != 3)
                return;
            StatementActivity::Notify(static_cast<StatementActivity::Event>(event));
            busyDuring = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            StatementActivity::Notify(StatementActivity::Event::Finished);
        });
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(busyDuring);
        QVERIFY(!QApplication::overrideCursor());
        VerifyBatch(Sentences()->toPlainText(), 2);
    }

    void closeButtonClosesOnce()
    {
        window_->close();
        QVERIFY(!BD_Access97_Lib::IsOpen());
        window_->close();
        QCoreApplication::processEvents();
        QVERIFY(prompter_->Boxes().isEmpty());  // a second close would have failed, in a box
    }

    void closeDuringABatch_data()
    {
        QTest::addColumn<int>("atStatement");
        QTest::newRow("while the flags are reset") << 1;
        QTest::newRow("in the middle of the draws") << 7;
    }

    // A close that reaches the window while a statement is under way (the
    // events let through during a wait or a long batch) waits for the batch
    // to end: the statement is never pulled from under the engine.
    void closeDuringABatch()
    {
        QFETCH(int, atStatement);
        int seen = 0;
        bool openWhenAsked = false;
        BD_Access97_Lib::SetStatementObserver([&](const QString&) {
            if (++seen != atStatement)
                return;
            window_->close();
            openWhenAsked = BD_Access97_Lib::IsOpen() && window_->isVisible();
        });
        Generate()->click();
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(openWhenAsked);
        VerifyBatch(Sentences()->toPlainText(), 2);
        QTRY_VERIFY(!window_->isVisible());
        QVERIFY(!BD_Access97_Lib::IsOpen());
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    void fermerEndsWithoutClosing()
    {
        StatementLog log;
        Action("mnuFermer")->trigger();
        QCOMPARE(prompter_->EndRequests(), 1);
        QCOMPARE(prompter_->ExitCode(), 0);
        // Back in the event loop, nothing more of the program has run: no
        // statement, no box, no close of the connection.
        QCoreApplication::processEvents();
        QCOMPARE(log.Count(), 0);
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
        {
            frmMain window(empty.path());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
            QVERIFY(!window.isVisible());
            QVERIFY(!BD_Access97_Lib::IsOpen());
        }
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.Boxes()[0].title, QStringLiteral("Erreur"));
        QVERIFY(prompter.Boxes()[0].text.startsWith(QStringLiteral("Impossible d'ouvrir la base de données: ")
                                                    + DatabasePath(empty.path()) + QStringLiteral("\r\n\r\n")));
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!widget->isVisible());
        BD_Access97_Lib::ReleaseConnection();
    }

    // A file without the word table or one of its columns: said at start,
    // in the start box, before the window shows; the file stays as it is.
    void layoutMissingAtStart_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no word table") << "CREATE TABLE Autre (ID INTEGER PRIMARY KEY)"
                                       << ADODB::Describe(ADODB::ErrorKind::MissingTable, QStringLiteral("tblMots"));
        QTest::newRow("no Disponible") << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot TEXT, IDType INTEGER)"
                                       << ADODB::Describe(ADODB::ErrorKind::MissingColumn,
                                                          QStringLiteral("Disponible"));
        QTest::newRow("neither ID nor Mot")
            << "CREATE TABLE TBLMOTS (Numero INTEGER PRIMARY KEY, Texte TEXT, idtype INTEGER, Disponible INTEGER)"
            << QStringLiteral(
                   "Les colonnes «\u00A0ID\u00A0», «\u00A0Mot\u00A0» sont absentes de la table tblMots\u00A0: "
                   "restaurez une copie, ou reprenez la liste de départ avec tamberlune-mots restaurer.");
    }

    void layoutMissingAtStart()
    {
        QFETCH(QString, table);
        QFETCH(QString, missing);
        TempDatabase db(SmallWordList());
        db.Exec(QStringLiteral("DROP TABLE tblMots"));
        db.Exec(table);
        const QByteArray before = [&] {
            QFile file(db.Path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ScriptedPrompter prompter;
        prompter.Answer(vbOK);
        {
            frmMain window(db.Folder());
            QCOMPARE(prompter.EndRequests(), 1);
            QCOMPARE(prompter.ExitCode(), 1);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(prompter.Boxes().size(), 1);
        QCOMPARE(prompter.Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter.Boxes()[0].flags, 48);
        QCOMPARE(prompter.Boxes()[0].text,
                 QStringLiteral("Impossible d'ouvrir la base de données: ") + QDir::toNativeSeparators(db.Path())
                     + QStringLiteral("\r\n\r\nMoteur de base de données-->") + missing);
        BD_Access97_Lib::ReleaseConnection();
        QFile file(db.Path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void pathJoinsWithPlatformSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
#ifdef Q_OS_WIN
        QTest::newRow("folder") << QStringLiteral("C:/Mes mots") << QStringLiteral("C:\\Mes mots\\BD.mdb");
        QTest::newRow("trailing separator") << QStringLiteral("C:/Mes mots/") << QStringLiteral("C:\\Mes mots\\BD.mdb");
#else
        QTest::newRow("folder") << QStringLiteral("/opt/Mes mots") << QStringLiteral("/opt/Mes mots/BD.mdb");
        QTest::newRow("trailing separator")
            << QStringLiteral("/opt/Mes mots/") << QStringLiteral("/opt/Mes mots/BD.mdb");
#endif
    }

    void pathJoinsWithPlatformSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(DatabasePath(folder), expected);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FrmMainTest main;
    FrmMainWithoutDatabaseTest without;
    return RunTestClasses(argc, argv, {&main, &without});
}
#include "tst_frmmain.moc"
