// The program's real message boxes, in French, with the icon, buttons and
// default button that each kind asks for.

#include "FrenchText.h"
#include "LineBreaks.h"
#include "QtPrompter.h"
#include "SessionEnd.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

// Opens real message and password boxes and checks what they show, return and let out through
// copying. MsgBox and AskPassword do not return until the box closes, so a test that expects a box
// first queues a zero-delay timer. Its callback runs while the box is open, notes its contents in
// the test's variables and closes it; the comparisons follow once the call has returned. A
// callback that finds a box must close it on every path, or the test would hang. The tests of wrap
// chances work on strings alone. The icon type is declared a metatype so that it can be a column.
Q_DECLARE_METATYPE(QMessageBox::Icon)

class QtPrompterTest : public QObject {
    Q_OBJECT

    struct Seen {
        // The starting values match no expected row, so a box that was never read makes the
        // comparisons fail.
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        Qt::TextFormat format = Qt::AutoText;
    };

    // Reads the box that opens next and closes it with the button whose
    // caption (without its '&') is `press`.
    static void ReadAndPress(Seen& seen, const QString& press)
    {
        // The timer fires only once events are processed, that is inside the MsgBox call that
        // follows. By then this function has returned: press is therefore captured by value, and
        // seen by reference must belong to a caller that is still running.
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.format = box->textFormat();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                // The '&' marks the shortcut letter and is not part of the caption a user sees.
                const QString caption = button->text().remove(QLatin1Char('&'));
                seen.buttons << caption;
                if (caption == press)
                    target = button;
            }
            if (box->defaultButton())
                seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            // Clicking closes the box with that button's result. If the caption is not there,
            // done(0) closes it all the same, so the test fails on a comparison instead of waiting
            // for ever.
            if (target)
                target->click();
            else
                box->done(0);
        });
    }

private slots:
    // Run once with the toolkit's French texts, as installed, and once
    // without them (TAMBERLUNE_TEST_NO_TOOLKIT_FRENCH set), as on a system
    // without the translation package: the boxes read the same.
    void initTestCase()
    {
        // A failure here fails initTestCase(), after which QtTest runs none of the tests.
        if (!qEnvironmentVariableIsSet("TAMBERLUNE_TEST_NO_TOOLKIT_FRENCH"))
            QVERIFY(LoadFrenchToolkitTexts(*QCoreApplication::instance()));
    }

    void boxes_data()
    {
        // The result column holds the number MsgBox returns: 1 for OK, 6 for Oui and 7 for Non.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("warning") << 48 << "OK" << 1 << QMessageBox::Warning << QStringList{"OK"} << "OK";
        QTest::newRow("information") << 64 << "OK" << 1 << QMessageBox::Information << QStringList{"OK"} << "OK";
        // The two confirmation rows differ only in the button pressed. Non is the default in both,
        // so pressing Enter by mistake does not confirm.
        QTest::newRow("confirmation, yes")
            << 292 << "Oui" << 6 << QMessageBox::Question << QStringList{"Oui", "Non"} << "Non";
        QTest::newRow("confirmation, no")
            << 292 << "Non" << 7 << QMessageBox::Question << QStringList{"Oui", "Non"} << "Non";
    }

    void boxes()
    {
        QFETCH(int, flags);
        QFETCH(QString, press);
        QtPrompter prompter;
        Seen seen;
        // This must come before MsgBox, which returns only when the queued callback has closed the
        // box.
        ReadAndPress(seen, press);
        const int result =
            prompter.MsgBox(QStringLiteral("Ligne un\r\n\r\n<b>ligne</b> deux"), flags, QStringLiteral("Le titre"));
        QTEST(result, "result");
        QCOMPARE(seen.title, QStringLiteral("Le titre"));
        // CR LF arrives as a plain line feed, and the tags stay visible as typed.
        QCOMPARE(seen.text, QStringLiteral("Ligne un\n\n<b>ligne</b> deux"));
        // With the automatic format Qt could take "<b>" for markup, so a file name or word
        // containing such characters would not be shown as it is.
        QCOMPARE(seen.format, Qt::PlainText);
        QTEST(seen.icon, "icon");
        QTEST(seen.buttons, "buttons");
        QTEST(seen.defaultButton, "defaultButton");
    }

    // Once the system asked the program to end, no box is shown any more:
    // each is answered as its closing would answer it.
    void noBoxOnceAnEndIsAsked()
    {
        QtPrompter prompter;
        Platform::AskSessionEnd();
        // A box shown would wait for an answer that never comes.
        const int confirmation = prompter.MsgBox(QStringLiteral("Sûr ?"), 292, QStringLiteral("Confirmation"));
        const int warning = prompter.MsgBox(QStringLiteral("Erreur"), 48, QStringLiteral("Erreur"));
        // The request is state shared by the whole program. It is cleared before the comparisons,
        // since a failing QCOMPARE returns at once and would leave the later tests without boxes.
        Platform::ClearSessionEndAsked();
        // The confirmation is answered with Non, so nothing is confirmed by a program that is
        // ending; the warning is answered with OK.
        QCOMPARE(confirmation, 7);
        QCOMPARE(warning, 1);
    }

    // A long line without spaces wraps inside the box instead of running
    // past its edge. Where the toolkit copies a box's text (Ctrl+C, on
    // Windows), it copies the text given.
    void longLinesWrap_data()
    {
        QTest::addColumn<QString>("text");
        const QString failure = QStringLiteral("Impossible d'ouvrir la base de données: ");
        const QString tail = QStringLiteral("\n\nMoteur de base de données-->Le fichier est introuvable.");
        // The 300 letters offer no separator to break at, so the line can only be broken between
        // letters.
        QTest::newRow("path without separators")
            << failure + QString(300, QLatin1Char('x')) + QStringLiteral("/BD.mdb") + tail;
        QTest::newRow("path of long folder names") << failure
                + QStringLiteral("/srv/partages/service_comptabilité_et_ressources_humaines_2026/"
                                 "listes_de_mots_partagées_par_toute_l_équipe_de_rédaction/versions_archivées/"
                                 "liste_principale_ne_pas_supprimer_merci/BD.mdb")
                + tail;
        QTest::newRow("path longer than the engine takes")
            << failure + QStringLiteral("/home/") + QString(600, QChar(u'é')) + QStringLiteral("/BD.mdb") + tail;
        QTest::newRow("long word") << QStringLiteral("Le mot « ") + QString(200, QLatin1Char('W'))
                + QStringLiteral(" » existe déjà.");
        // Here the text already contains the marks of WholeName, and its folder of 150 letters is
        // wider than a line: the box must still hold it.
        QTest::newRow("name kept whole, one folder too long for a line") << QStringLiteral("Le fichier ")
                + FrenchText::WholeName(QStringLiteral("/home/") + QString(150, QLatin1Char('x'))
                                        + QStringLiteral("/BD (Access).mdb"))
                + QStringLiteral(" est là.");
    }

    void longLinesWrap()
    {
        QFETCH(QString, text);
        QtPrompter prompter;
        QString shown, copied;
        QRect box, screen, label, needed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // This is the name Qt itself gives the label inside a message box. If it is not found,
            // shown stays empty and the first check below fails.
            auto* textLabel = dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (textLabel) {
                shown = textLabel->text();
                label = textLabel->contentsRect();
                // Measures the text wrapped at the label's own width. Word wrap breaks only where
                // a break is allowed, so a run without one gives a width greater than the label's,
                // which the check below catches.
                needed = textLabel->fontMetrics().boundingRect(label, Qt::TextWordWrap, shown);
            }
            // The frame is included, because the whole window has to fit in the usable area of its
            // screen.
            box = dialog->frameGeometry();
            screen = dialog->screen()->availableGeometry();
            // Emptied first, so that an earlier test's text is not taken for what this box copied.
            QGuiApplication::clipboard()->clear();
            QTest::keySequence(dialog, QKeySequence::Copy);
            copied = QGuiApplication::clipboard()->text();
            dialog->done(0);
        });
        prompter.MsgBox(text, vbExclamation, QStringLiteral("Erreur"));
        // Checked first, because without a box the rectangles are empty and the later messages
        // would mislead.
        QVERIFY2(!shown.isEmpty(), "no box");
        QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1 px wide").arg(box.width())));
        QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(),
                 qPrintable(QStringLiteral("the text needs %1x%2, the label has %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(label.width())
                                .arg(label.height())));
        // Removing the wrap chances must give back exactly the text passed in. In the row with a
        // whole name that includes its joining marks, which are not wrap chances and have to
        // survive.
        QCOMPARE(WithoutWrapChances(shown), text);
#ifdef Q_OS_WIN
        // The copy leaves out the marks that keep a name whole.
        QVERIFY2(copied.contains(FrenchText::WithoutJoiners(text)), qPrintable(copied));
#endif
    }

    void wrapChances_data()
    {
        QTest::addColumn<int>("longestRun");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QChar z(kWrapChance);
        // "/a/b_c.d" has separators, but its 8 characters stay within the 12 allowed, so it gets
        // no mark.
        QTest::newRow("short lines unchanged") << 12 << QStringLiteral("Le mot « Chat » existe déjà.\n/a/b_c.d")
                                               << QStringLiteral("Le mot « Chat » existe déjà.\n/a/b_c.d");
        // The run up to the space has 30 characters, more than 12, so a chance follows each '/',
        // '_', '.' and '-'. The "ok" after the space is a run of its own and is left alone.
        QTest::newRow("after separators of a long run") << 12 << QStringLiteral("/un_dossier/assez.long-pour/BD ok")
                                                        << QStringLiteral("/") + z + QStringLiteral("un_") + z
                + QStringLiteral("dossier/") + z + QStringLiteral("assez.") + z + QStringLiteral("long-") + z
                + QStringLiteral("pour/") + z + QStringLiteral("BD ok");
        // Without separators a chance comes after every 5 letters: 13 letters give groups of 5, 5
        // and 3, with no mark at the end.
        QTest::newRow("every so many letters")
            << 5 << QStringLiteral("abcdefghijklm")
            << QStringLiteral("abcde") + z + QStringLiteral("fghij") + z + QStringLiteral("klm");
        // The length counts characters as a reader sees them. Four emoji and one accented letter
        // make 5, although they take 10 QChars, and the mark must fall neither inside a pair nor
        // between a letter and its accent.
        QTest::newRow("pairs and accents kept whole")
            << 5 << QStringLiteral("😀😀😀😀e\u0301e\u0301e\u0301")
            << QStringLiteral("😀😀😀😀e\u0301") + z + QStringLiteral("e\u0301e\u0301");
    }

    void wrapChances()
    {
        QFETCH(QString, text);
        QFETCH(int, longestRun);
        QFETCH(QString, expected);
        QCOMPARE(WithWrapChances(text, longestRun), expected);
        QCOMPARE(WithoutWrapChances(WithWrapChances(text, longestRun)), text);
    }

    // A name kept whole gets no wrap chance inside it, however long: its
    // line breaks only after one of its '/'.
    void namesKeptWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("short") << QStringLiteral("BD (Access).mdb");
        // The dots, the dash and the spaces would each allow a break in ordinary text; inside a
        // kept name none of them may.
        QTest::newRow("long, with dots, dashes and spaces")
            << QStringLiteral("/home/utilisatrice/.local/share/tamberlune/Mes mots d'avant/BD.mdb.sauvegarde-1");
        QTest::newRow("one long name") << QStringLiteral("/x/un_nom_de_fichier.bien-plus-long.que_trente_lettres.mdb");
    }

    void namesKeptWhole()
    {
        QFETCH(QString, path);
        const QString shown =
            WithWrapChances(QStringLiteral("Le fichier ") + FrenchText::WholeName(path) + QLatin1Char('.'));
        // Both kinds of mark are taken out, and what remains must be the plain sentence.
        QCOMPARE(FrenchText::WithoutJoiners(WithoutWrapChances(shown)), QStringLiteral("Le fichier ") + path + '.');
        const qsizetype start = QStringLiteral("Le fichier ").size();
        // The finder applies the Unicode line-breaking rules, so it also reports breaks that
        // spaces or punctuation allow, not only those at inserted marks.
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown);
        // toNextBoundary() gives -1 when there is nothing more, which ends the loop. The limit
        // leaves out the end of the text and the place just before its last character, the full
        // stop.
        for (qsizetype at = lines.toNextBoundary(); at > 0 && at < shown.size() - 1; at = lines.toNextBoundary()) {
            // Breaks in "Le fichier ", up to and including the one just before the name, are
            // allowed.
            if (at <= start)
                continue;
            // A wrap chance may stand between the '/' and the break, so it is removed before
            // looking at the last character.
            const QString before = WithoutWrapChances(shown.left(at));
            QVERIFY2(before.endsWith(QLatin1Char('/')),
                     qPrintable(QStringLiteral("a break before ") + FrenchText::WithoutJoiners(shown.mid(at))));
        }
    }

    // What leaves a box, its text as a screen reader reads it and the part
    // a user selects and copies (to paste a command into a terminal), is
    // the text as given: no mark that keeps a name whole or lets a line
    // wrap.
    void marksStayInTheBox_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("name");
        QTest::newRow("a command with a path of spaces")
            << QStringLiteral("Tamberlune fermé, tapez :\r\n")
            << QStringLiteral("tamberlune-mots convertir '/home/moi/Mes mots/BD.mdb'");
        QTest::newRow("a long path that wraps")
            << QStringLiteral("Le fichier ")
            << QStringLiteral(
                   "/srv/partages/service_comptabilité_et_ressources_humaines_2026/listes_de_mots/BD (Access).mdb");
    }

    void marksStayInTheBox()
    {
        QFETCH(QString, before);
        QFETCH(QString, name);
        QtPrompter prompter;
        QString spoken, copied;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            auto* label = dialog ? dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            // Without the label both texts stay empty and the comparisons fail, but an open box
            // must still be closed.
            if (!label) {
                if (dialog)
                    dialog->done(0);
                return;
            }
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label))
                spoken = accessible->text(QAccessible::Name);
            QGuiApplication::clipboard()->clear();
            label->setFocus();
            // The length is that of the label's own text, marks included, so the selection covers
            // all of it and the copying has to leave the marks out.
            label->setSelection(0, int(label->text().size()));
            // The keys go to the label and not to the box, so this tries the copying of a
            // selection rather than the box's own copy of its text.
            QTest::keySequence(label, QKeySequence::Copy);
            copied = QGuiApplication::clipboard()->text();
            dialog->done(0);
        });
        prompter.MsgBox(before + FrenchText::WholeName(name) + QLatin1Char('.'), vbInformation,
                        QStringLiteral("Tamberlune"));
        // The expected text has line feeds only, as in the box, and none of the marks that
        // WholeName added to the name.
        const QString text = QString(before).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + name + '.';
        QCOMPARE(spoken, text);
        QCOMPARE(copied, text);
    }

    void textBoxMenuInFrench()
    {
        QLineEdit edit;
        // createStandardContextMenu() leaves the menu to its caller, so the pointer deletes it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList captions;
        // An action's text may carry its shortcut after a tab; only the part before it is the
        // caption.
        for (QAction* action : menu->actions())
            captions << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(captions.contains(QStringLiteral("Copier")), qPrintable(captions.join(", ")));
        QVERIFY(captions.contains(QStringLiteral("Coller")));
    }

    // The box that asks for a password: its text and title, a field that
    // shows dots and gives nothing to copy, OK and Annuler in French; what
    // was typed comes back on OK only, and is gone from the box.
    void passwordBox_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("given");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("Annuler") << "Annuler" << false;
    }

    void passwordBox()
    {
        QFETCH(QString, press);
        QFETCH(bool, given);
        QtPrompter prompter;
        QString title, text, name;
        QStringList buttons;
        // Both start at the opposite of what is expected, so a field that was never reached fails
        // the test.
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        bool copyable = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->labelText();
            auto* field = box->findChild<QLineEdit*>(QStringLiteral("txtMotDePasse"));
            // The box is cancelled so that AskPassword returns, and the comparisons then report
            // the failure.
            if (!field) {
                box->reject();
                return;
            }
            echo = field->echoMode();
            name = field->accessibleName();
            QTest::keyClicks(field, QStringLiteral("s3same"));
            field->insert(QStringLiteral("é"));
            field->selectAll();
            // The clipboard is emptied first, so any text found after copy() can only have come
            // from the field, where everything is selected.
            QApplication::clipboard()->clear();
            field->copy();
            copyable = !QApplication::clipboard()->text().isEmpty();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : box->findChild<QDialogButtonBox*>()->buttons()) {
                buttons << button->text().remove(QLatin1Char('&'));
                if (buttons.last() == press)
                    target = button;
            }
            if (target)
                target->click();
            else
                box->reject();
        });
        // Starts with a value so that Annuler can be seen to empty it: the caller must not go on
        // with an old password.
        QString password = QStringLiteral("ancien");
        const PasswordAnswer answer =
            prompter.AskPassword(QStringLiteral("Le fichier est protégé.\r\n\r\nTapez-le\u00A0:"),
                                 QStringLiteral("Mot de passe requis"), password);
        QCOMPARE(title, QStringLiteral("Mot de passe requis"));
        // The label may hold wrap chances, which are removed for the comparison. The line breaks
        // become line feeds, while the no-break space before the colon stays.
        QCOMPARE(WithoutWrapChances(text), QStringLiteral("Le fichier est protégé.\n\nTapez-le\u00A0:"));
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(name, QStringLiteral("Mot de passe"));
        QVERIFY(!copyable);
        // The extra parentheses keep the commas of the list from splitting it into several macro
        // arguments.
        QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Annuler")}));
        QCOMPARE(answer, given ? PasswordAnswer::Given : PasswordAnswer::Cancelled);
        QCOMPARE(password, given ? QStringLiteral("s3sameé") : QString());

        // Once the system asked the program to end, none is shown.
        Platform::AskSessionEnd();
        // After the OK row password still holds what was typed, so finding it empty below shows
        // that the call clears it even when no box opens.
        const PasswordAnswer afterEnd = prompter.AskPassword(QStringLiteral("?"), QStringLiteral("?"), password);
        // Cleared before the comparisons, as in noBoxOnceAnEndIsAsked(), so that a failure here
        // does not suppress the boxes of later tests.
        Platform::ClearSessionEndAsked();
        QCOMPARE(afterEnd, PasswordAnswer::Cancelled);
        QVERIFY(password.isEmpty());
    }
};

// Unlike a guiless main, this one creates a QApplication, which widgets, the clipboard and the
// screen geometry need.
QTEST_MAIN(QtPrompterTest)
#include "tst_qtprompter.moc"
