// The word management window on the offscreen platform: its start, the
// additions with their status text and timer, the emptying, and closing.

#include "AccessibleName.h"
#include "BD_Access97_Lib.h"
#include "EngineErrors.h"
#include "Permissions.h"
#include "ScriptedPrompter.h"
#include "TabWalk.h"
#include "TempDatabase.h"
#include "WordEntry.h"
#include "WordTable.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

namespace {

// Two nouns, one adjective and one verb, so the captions of a new window read 2, 1 and 1, and one
// addition brings the table to five rows. A word added here shifts the counts, the row totals and
// the lowest free key that the tests below expect.
std::vector<ListedWord> Fixture()
{
    return {{Nom, QStringLiteral("Chien")},
            {Nom, QStringLiteral("Maison")},
            {Adjectif, QStringLiteral("Rouge")},
            {Verbe, QStringLiteral("Mange")}};
}

}  // namespace

// Each test starts from its own database, prompter, main window and management window, all built
// in init and taken down in cleanup. A test drives the controls by object name, then compares
// captions, status text, stored rows and recorded boxes. An answer is queued with Answer before
// the action that opens its box, because click() returns only once the handler has finished.
class FrmGestionBDTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db_;
    // Stands in for the user at the message boxes. Boxes() keeps what was shown and adds up over
    // the whole test: emptying goes from 3 to 4.
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<frmMain> main_;
    // Declared after main_, whose pointer it receives. Members are destroyed in reverse order, so
    // this window goes before the main one.
    std::unique_ptr<frmGestionBD> window_;

    // Finds a control by object name at any depth, and only if it really has type T.
    template <typename T>
    T* Get(const char* name) const
    {
        T* widget = window_->findChild<T*>(QLatin1String(name));
        // qFatal ends the whole run with the name printed, so callers can dereference the result
        // without a test of their own.
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString Caption(const char* name) const { return Get<QLabel>(name)->text(); }
    // currentMessage() is the temporary message alone. It is empty once cleared, which is how the
    // tests recognise an idle bar.
    QString Status() const { return Get<QStatusBar>("StatBar")->currentMessage(); }
    QTimer* Timer() const { return Get<QTimer>("tiResetStatBar"); }

    // Adds a word through the controls, as a user would. The option is set on each call, so
    // without a second argument the word is a noun whatever was selected before. The status, the
    // captions and any box can be checked as soon as this returns.
    void Add(const QString& text, const char* option = "optNom")
    {
        Get<QRadioButton>(option)->setChecked(true);
        Get<QLineEdit>("txtMot")->setText(text);
        Get<QPushButton>("cmdAjouter")->click();
    }

    // Opens the window with show(), which returns at once and leaves the test in control, unlike
    // the menu in freshAtEachOpening. The wait for activation matters because focus and key
    // presses depend on an active window.
    void OpenWindow()
    {
        window_ = std::make_unique<frmGestionBD>(main_.get());
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

private slots:
    // Qt Test runs this before each test function, and again for each data row. The database comes
    // first because the main window opens its folder, and the prompter exists before the windows
    // so that a box raised while one loads can be answered.
    void init()
    {
        db_ = std::make_unique<TempDatabase>(Fixture());
        prompter_ = std::make_unique<ScriptedPrompter>();
        main_ = std::make_unique<frmMain>(db_->Folder());
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        OpenWindow();
    }

    // Runs after each test and each data row, in the reverse order of init: windows, prompter,
    // connection, then the database they used.
    void cleanup()
    {
        window_.reset();
        main_.reset();
        // Compared only once both windows are gone, so that a box raised while they close counts
        // too.
        QCOMPARE(prompter_->UnansweredBoxes(), 0);
        prompter_.reset();
        // The connection is reached through a static call and does not end with the windows. It is
        // released before the temporary database it points to is removed.
        BD_Access97_Lib::ReleaseConnection();
        db_.reset();
    }

    void startState()
    {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Gestion des mots de la base de données"));
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // The mask joins three flags, so a single one of them left on the window makes the check
        // fail.
        QVERIFY(
            !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        // The two spaces before the colon belong to the caption. The three counts are those of
        // Fixture.
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 2"));
        QCOMPARE(Caption("lblAdjectifs"), QStringLiteral("Adjectifs  : 1"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : 1"));
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QString());
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(Get<QLineEdit>("txtMot")));
        QVERIFY(Get<QRadioButton>("optNom")->isChecked());
        QVERIFY(Get<QCheckBox>("chkResetMot")->isChecked());
        QCOMPARE(Status(), QString());
        QVERIFY(!Timer()->isActive());
        QCOMPARE(Timer()->interval(), 2500);
        // A precise timer keeps to the millisecond, where Qt's default coarse type may drift by
        // about five percent of the interval.
        QCOMPARE(Timer()->timerType(), Qt::PreciseTimer);
        QCOMPARE(Get<QGroupBox>("Frame1")->title(), QStringLiteral("Un mot à la fois"));
        QCOMPARE(Get<QGroupBox>("Frame2")->title(), QStringLiteral("Stats"));
        QCOMPARE(Caption("Label1"), QStringLiteral("Mot :"));
        QCOMPARE(Get<QCheckBox>("chkResetMot")->text(), QStringLiteral("Reset le mot après un ajout"));
        QCOMPARE(Get<QPushButton>("cmdAjouter")->text(), QStringLiteral("Ajouter"));
        // The default button is what lets Enter add the word from another control, as
        // enterAddsEscapeDoesNothing checks.
        QVERIFY(Get<QPushButton>("cmdAjouter")->isDefault());
        QCOMPARE(Get<QPushButton>("cmdFermer")->text(), QStringLiteral("Fermer"));
        auto* empty = Get<QPushButton>("cmdViderBD");
        QCOMPARE(empty->text(), QStringLiteral("Vider la base de données"));
        QCOMPARE(empty->toolTip(), QStringLiteral("*** ATTENTION ***"));
        QVERIFY(empty->font().underline());
        // The three options are one group.
        Get<QRadioButton>("optVerbe")->click();
        QVERIFY(!Get<QRadioButton>("optNom")->isChecked() && !Get<QRadioButton>("optAdjectif")->isChecked());
        // The order of the Tab key: tabWalk.
        // Every caption is whole.
        for (QAbstractButton* button : window_->findChildren<QAbstractButton*>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                     qPrintable(button->objectName()));
    }

    // The Tab key as the user presses it, from the word: the check box,
    // Ajouter, Fermer, Vider, then each of the three options in turn (the
    // toolkit gives the focus to each, the selected one or not), and back
    // to the word. The frames, the label and the status bar take none.
    void tabWalk()
    {
        // Selects an option other than the initial one, so the last check can tell a selection
        // left alone from one moved or reset by the walk.
        Get<QRadioButton>("optAdjectif")->click();
        // Eight steps for eight stops: the last one lands on the starting control, which shows
        // that the walk is a closed ring.
        QCOMPARE(TabWalk(window_.get(), Get<QLineEdit>("txtMot"), 8),
                 (QStringList{"chkResetMot", "cmdAjouter", "cmdFermer", "cmdViderBD", "optNom", "optAdjectif",
                              "optVerbe", "txtMot"}));
        QVERIFY(Get<QRadioButton>("optAdjectif")->isChecked());  // moving the focus selects nothing
    }

    // What a screen reader hears for each control.
    void accessibleNames_data()
    {
        // The first column is the object name used to look the control up, the second the name
        // expected from it. accessibleNames runs once for each row.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("word box") << "txtMot"
                                  << "Mot :";
        QTest::newRow("word label") << "Label1"
                                    << "Mot :";
        QTest::newRow("word frame") << "Frame1"
                                    << "Un mot à la fois";
        QTest::newRow("counts frame") << "Frame2"
                                      << "Stats";
        QTest::newRow("noun") << "optNom"
                              << "Nom";
        QTest::newRow("adjective") << "optAdjectif"
                                   << "Adjectif";
        QTest::newRow("verb") << "optVerbe"
                              << "Verbe";
        QTest::newRow("reset") << "chkResetMot"
                               << "Reset le mot après un ajout";
        QTest::newRow("add") << "cmdAjouter"
                             << "Ajouter";
        QTest::newRow("empty") << "cmdViderBD"
                               << "Vider la base de données";
        QTest::newRow("close") << "cmdFermer"
                               << "Fermer";
        // The names of the three counts are their caption texts, so these rows depend on Fixture
        // as startState does.
        QTest::newRow("nouns") << "lblNoms"
                               << "Noms  : 2";
        QTest::newRow("adjectives") << "lblAdjectifs"
                                    << "Adjectifs  : 1";
        QTest::newRow("verbs") << "lblVerbes"
                               << "Verbes  : 1";
        // This is the name of the idle bar. While a status text shows, that text takes its place,
        // as screenReader checks.
        QTest::newRow("status bar") << "StatBar"
                                    << "Barre d'état";
        QTest::newRow("options") << "TypeDuMot"
                                 << "Type du mot";
    }

    // For a screen reader: the three options are the group « Type du mot »,
    // Vider says what it does (its tip stays « *** ATTENTION *** »), and the
    // status bar's name is the status text while it shows, so that each
    // text is announced with the change of that name. (The event itself: the
    // test in the accessibility bus, accessibility.py.)
    void screenReader()
    {
        // Qt keeps and owns the interfaces it returns here, so the test must not delete them.
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(Get<QWidget>("TypeDuMot"));
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->childCount(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(group->child(i)->role(), QAccessible::RadioButton);
        QCOMPARE(Get<QWidget>("optNom")->parentWidget(), Get<QWidget>("TypeDuMot"));
        QCOMPARE(Get<QWidget>("TypeDuMot")->parentWidget(), static_cast<QWidget*>(Get<QGroupBox>("Frame1")));

        QAccessibleInterface* empty = QAccessible::queryAccessibleInterface(Get<QPushButton>("cmdViderBD"));
        QCOMPARE(empty->text(QAccessible::Description),
                 QStringLiteral("Supprime tous les mots de la liste, après deux confirmations\u202F; cela ne peut pas "
                                "être annulé."));
        QCOMPARE(Get<QPushButton>("cmdViderBD")->toolTip(), QStringLiteral("*** ATTENTION ***"));

        QAccessibleInterface* status = QAccessible::queryAccessibleInterface(Get<QStatusBar>("StatBar"));
        QCOMPARE(status->role(), QAccessible::StatusBar);
        Add(QStringLiteral("Chat"));
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("\"Chat\" a été ajouté"));
        // The same word again gives another text, so the name is seen to follow a change from one
        // message to the next without passing through the idle name.
        Add(QStringLiteral("Chat"));
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("\"Chat\" déjà présent"));
        // Calls the timer's slot by name, at once and in this thread, which spares the 2500 ms
        // wait. invokeMethod returns false if no such slot exists, so a renamed slot fails here.
        QVERIFY(QMetaObject::invokeMethod(window_.get(), "tiResetStatBar_Timer"));
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Barre d'état"));
    }

    void accessibleNames()
    {
        QFETCH(QString, control);
        // QTEST compares the value with the "name" column of the current row.
        QTEST(AccessibleName(window_.get(), control), "name");
    }

    // No option is lower than its style needs, and the three circles lie on
    // one line.
    void optionsWholeAndAligned()
    {
        // Minus one means that no circle has been measured yet. The first option sets the
        // reference line and the other two are compared with it.
        int middle = -1;
        for (const char* name : {"optNom", "optAdjectif", "optVerbe"}) {
            auto* option = Get<QRadioButton>(name);
            QVERIFY2(option->height() >= option->sizeHint().height(), name);
            QStyleOptionButton style;
            style.initFrom(option);
            // The style gives the circle in the option's own coordinates, so it can be checked
            // against rect() directly. It has to be mapped to the window before it is compared
            // with the other options.
            const QRect circle = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
            QVERIFY2(option->rect().contains(circle), name);
            const int centre = option->mapTo(window_.get(), circle.center()).y();
            if (middle < 0)
                middle = centre;
            // One pixel of rounding is allowed: with a reference of 40, centres from 39 to 41 pass
            // and 42 fails.
            QVERIFY2(qAbs(centre - middle) <= 1, name);
        }
    }

    // Alt with a letter types nothing into the word; AltGr characters type.
    void altLettersInTheWord()
    {
        auto* word = Get<QLineEdit>("txtMot");
        word->setFocus();
        QTest::keyClicks(word, QStringLiteral("ab"));
        QTest::keyClick(word, Qt::Key_X, Qt::AltModifier);
        // AltGr is sent as the group switch modifier together with the text it produces. The Alt+X
        // just before must leave no trace, hence "ab€" and not "abx€".
        QTest::sendKeyEvent(QTest::Click, word, Qt::Key_unknown, QStringLiteral("€"), Qt::GroupSwitchModifier);
        QCOMPARE(word->text(), QStringLiteral("ab€"));
    }

    // A word too long for the status bar: shortened in the middle, so that
    // the outcome shows; the whole text in the tool tip.
    void longWordInTheStatusBar_data()
    {
        QTest::addColumn<QString>("outcome");
        // The outcome starts with a space because it is joined straight after the closing quote of
        // the word.
        QTest::newRow("added") << " a été ajouté";
        QTest::newRow("already present") << " déjà présent";
    }

    void longWordInTheStatusBar()
    {
        QFETCH(QString, outcome);
        // 25 letters and three times 25 more make 100, too wide for the bar. Only the first is a
        // capital, so the stored form equals the typed one and can be used as it stands in the
        // expected text.
        const QString word =
            QStringLiteral("Anticonstitutionnellement") + QStringLiteral("anticonstitutionnellement").repeated(3);
        // For this row the word is added twice: the first time stores it, the second finds it.
        if (outcome == QStringLiteral(" déjà présent"))
            Add(word);
        Add(word);
        auto* bar = Get<QStatusBar>("StatBar");
        const QString whole = QLatin1Char('"') + word + QLatin1Char('"') + outcome;
        QCOMPARE(bar->toolTip(), whole);
        const QString shown = Status();
        // The ending must be the closing quote and the full outcome, so only the word itself may
        // lose letters. The checks below want its beginning, the ellipsis U+2026 in between, and a
        // width that fits the bar.
        QVERIFY2(shown.endsWith(QStringLiteral("\"") + outcome), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("\"Anticonst")));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(bar->fontMetrics().horizontalAdvance(shown) <= bar->width() - 18);
        // Clearing the status must clear the tool tip as well, or the old word would stay readable
        // over an empty bar.
        QVERIFY(QMetaObject::invokeMethod(window_.get(), "tiResetStatBar_Timer"));
        QCOMPARE(bar->toolTip(), QString());
        // A short word is shown whole.
        Add(QStringLiteral("Loup"));
        QCOMPARE(Status(), QStringLiteral("\"Loup\" a été ajouté"));
        QCOMPARE(bar->toolTip(), Status());
    }

    void emptyWordRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("nothing") << "";
    }

    // Spaces alone count as no word. The earlier addition of "Loup" is there to show that a
    // refusal leaves its status text and running timer untouched.
    void emptyWordRefused()
    {
        QFETCH(QString, typed);
        Add(QStringLiteral("Loup"));
        const QString status = Status();
        prompter_->Answer(vbOK);
        Add(typed);
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].text, QStringLiteral("Vous devez entrer un mot"));
        QCOMPARE(prompter_->Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), typed);  // kept, though the box is ticked
        QCOMPARE(Status(), status);
        QVERIFY(Timer()->isActive());
        // Four rows from Fixture and "Loup": the refused text added nothing.
        QCOMPARE(db_->Rows().size(), size_t(5));
    }

    void additions()
    {
        // The outer spaces are dropped, the first letter becomes a capital and the others small: "
        // cHAT  " is stored and shown as "Chat".
        Add(QStringLiteral("  cHAT  "));
        QCOMPARE(Status(), QStringLiteral("\"Chat\" a été ajouté"));
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 3"));
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QString());
        QVERIFY(Timer()->isActive());
        QCOMPARE(db_->Rows().back().mot, QStringLiteral("Chat"));
        QCOMPARE(db_->Rows().back().idType, 1);

        // Found again in any case; the counts are not read again.
        db_->Exec(QStringLiteral("INSERT INTO tblMots (Mot, IDType) VALUES ('Autre', 1)"));
        for (const QString& typed : {QStringLiteral("  cHAT  "), QStringLiteral("CHAT"), QStringLiteral("chat")}) {
            Add(typed);
            QCOMPARE(Status(), QStringLiteral("\"Chat\" déjà présent"));
            QCOMPARE(Get<QLineEdit>("txtMot")->text(), QString());
            QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 3"));
        }

        // The same word as an adjective is another word.
        Add(QStringLiteral("chat"), "optAdjectif");
        QCOMPARE(Status(), QStringLiteral("\"Chat\" a été ajouté"));
        // This addition succeeds, so the counts are read again and "Autre" appears at last: Chien,
        // Maison, Chat and Autre make 4.
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 4"));
        QCOMPARE(Caption("lblAdjectifs"), QStringLiteral("Adjectifs  : 2"));
        QVERIFY(Get<QRadioButton>("optAdjectif")->isChecked());

        // Unticked: the text stays as typed.
        Get<QCheckBox>("chkResetMot")->setChecked(false);
        Add(QStringLiteral("  vOLE "), "optVerbe");
        // The box keeps the raw text, spaces and capitals included, while the status shows the
        // stored form "Vole".
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QStringLiteral("  vOLE "));
        QCOMPARE(Status(), QStringLiteral("\"Vole\" a été ajouté"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : 2"));
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Once the highest key is taken, Ajouter stores under the lowest free
    // key, and a batch reads every key; with none free, a box refuses.
    void keysCeiling()
    {
        // 2147483647 is the largest signed 32-bit number, so no key can follow it. The next word
        // must go into a gap: 1 to 4 are taken by Fixture, which leaves 5 for "Loup".
        db_->Exec(QStringLiteral("INSERT INTO tblMots (ID, Mot, IDType) VALUES (2147483647, 'Haut', 1)"));
        Add(QStringLiteral("loup"));
        QCOMPARE(Status(), QStringLiteral("\"Loup\" a été ajouté"));
        // Returns the key stored for a word, or 0 if the word is not in the table. The 0 is
        // written as qint64 because the returns of a lambda without a declared type must agree.
        const auto Key = [this](const char* word) {
            for (const StoredRow& row : db_->Rows()) {
                if (row.mot == QLatin1String(word))
                    return row.id;
            }
            return qint64(0);
        };
        QCOMPARE(Key("Loup"), 5);

        // Lowers the ceiling so that running out of keys needs no huge table. With 1 to 5 taken
        // and a limit of 6, "Ours" gets 6 and "Lynx" finds nothing left.
        WordTable::SetKeyCeiling(6);
        Add(QStringLiteral("ours"));
        QCOMPARE(Status(), QStringLiteral("\"Ours\" a été ajouté"));
        QCOMPARE(Key("Ours"), 6);
        prompter_->Answer(vbOK);
        Add(QStringLiteral("lynx"));
        // The ceiling is static and would carry over into later tests. It is put back before the
        // checks because a failing QCOMPARE leaves the function at once.
        WordTable::SetKeyCeiling(WordTable::kHighestKey);
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes().front().text, NoFreeKeyText());
        QVERIFY(prompter_->Boxes().front().text.contains(QStringLiteral("n'a plus de numéro libre")));
        QCOMPARE(prompter_->Boxes().front().title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes().front().flags, 48);
        // Chien, Maison, Haut, Loup and Ours: the refused "Lynx" is not counted.
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 5"));
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QStringLiteral("lynx"));
        QCOMPARE(Key("Lynx"), 0);

        window_.reset();
        main_->findChild<QLineEdit*>(QStringLiteral("txtNbGenere"))->setText(QStringLiteral("3"));
        main_->findChild<QPushButton*>(QStringLiteral("cmdGenerer"))->click();
        // Still the one box of the refused addition: the batch raised none of its own.
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(main_->findChild<QPlainTextEdit*>(QStringLiteral("txtPhrases"))->toPlainText().count(QLatin1Char(' ')),
                 12);
    }

    // Text with line breaks entering the word box, however it comes: one
    // line in the box, and one line stored.
    void lineBreaksBecomeSpaces_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("pasted with Ctrl+V") << "paste";
        QTest::newRow("pasted from the context menu") << "paste slot";
        QTest::newRow("inserted at the cursor") << "insert";
        QTest::newRow("set whole") << "set";
    }

    void lineBreaksBecomeSpaces()
    {
        QFETCH(QString, how);
        auto* word = Get<QLineEdit>("txtMot");
        // Holds a tab, a CR LF pair and a Unicode paragraph separator. The tab is kept, the pair
        // becomes one space and not two, and the separator becomes one space.
        const QString pasted = QStringLiteral("ligne\tun\r\nligne\u2029deux");
        word->setFocus();
        QTest::keyClicks(word, QStringLiteral("x"));
        if (how == "paste" || how == "paste slot") {
            QGuiApplication::clipboard()->setText(pasted);
            // The key press goes through the box's key handling, while paste() calls the slot
            // directly. Both have to give the same text.
            if (how == "paste")
                QTest::keyClick(word, Qt::Key_V, Qt::ControlModifier);
            else
                word->paste();
        } else if (how == "insert") {
            word->insert(pasted);
        } else {
            word->setText(QStringLiteral("x") + pasted);
        }
        QCOMPARE(word->text(), QStringLiteral("xligne\tun ligne deux"));
        // Text put in at the cursor must leave the cursor behind it, so that typing goes on after
        // the paste even though the breaks were replaced.
        if (how != "set")
            QCOMPARE(word->cursorPosition(), word->text().size());
        Get<QPushButton>("cmdAjouter")->click();
        QCOMPARE(db_->Rows().back().mot, QStringLiteral("Xligne\tun ligne deux"));
    }

    // A pasted NUL or other control character never reaches the list, and
    // a word far longer than the toolkit's usual limit is taken whole.
    void pastedCharactersAndLength_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        // The length of 9 is given because the text has a NUL inside: three letters, the NUL, five
        // letters. Without it the string would end at "nul".
        QTest::newRow("NUL") << QString::fromUtf8("nul\0apres", 9) << "Nulapres";
        // The literal is cut before "b" because a hex escape takes in every hex digit that follows
        // and would read \x7fb. Only the escape and delete characters are dropped; the printable
        // "[0m" stays.
        QTest::newRow("escape and delete") << QString::fromUtf8("a\x1b[0m\x7f"
                                                                "b")
                                           << "A[0mb";
        // Goes past the 32767 characters that a QLineEdit accepts by default. The expected value
        // is one capital and 99999 small letters, the same length as the pasted text.
        QTest::newRow("100 000 characters")
            << QString(100000, QLatin1Char('a')) << QLatin1Char('A') + QString(99999, QLatin1Char('a'));
    }

    void pastedCharactersAndLength()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        auto* word = Get<QLineEdit>("txtMot");
        word->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(word, Qt::Key_V, Qt::ControlModifier);
        // Compared before Ajouter is pressed, so the control characters must already be gone from
        // the box itself and not just from the stored word.
        QCOMPARE(word->text().size(), stored.size());
        Get<QPushButton>("cmdAjouter")->click();
        QCOMPARE(db_->Rows().back().mot, stored);
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Markup and quotes are plain text here: neither the status nor the table may interpret,
    // escape or drop them.
    void wordShownAsTyped()
    {
        Add(QStringLiteral("<b>gras</b> \"x\""));
        QCOMPARE(Status(), QStringLiteral("\"<b>gras</b> \"x\"\" a été ajouté"));
        QCOMPARE(db_->Rows().back().mot, QStringLiteral("<b>gras</b> \"x\""));
    }

    void enterAddsEscapeDoesNothing()
    {
        auto* word = Get<QLineEdit>("txtMot");
        word->setFocus();
        QTest::keyClicks(word, QStringLiteral("hibou"));
        QTest::keyClick(word, Qt::Key_Return);
        QCOMPARE(Status(), QStringLiteral("\"Hibou\" a été ajouté"));
        // keyClicks sends its events straight to the word box, even though the check box has the
        // focus. Enter is then sent to the check box, to show that it adds the word from there
        // too.
        Get<QCheckBox>("chkResetMot")->setFocus();
        QTest::keyClicks(word, QStringLiteral("x"));
        QTest::keyClick(Get<QCheckBox>("chkResetMot"), Qt::Key_Enter);
        QCOMPARE(Status(), QStringLiteral("\"X\" a été ajouté"));
        // A QDialog closes on Escape by default, so the window staying visible is behaviour of its
        // own that has to be kept.
        QTest::keyClick(word, Qt::Key_Escape);
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->result(), 0);
    }

    void timerClearsTheStatus()
    {
        Add(QStringLiteral("Renard"));
        QVERIFY(Timer()->isActive());
        // Calls the slot directly instead of waiting. It must both clear the text and stop the
        // timer.
        QVERIFY(QMetaObject::invokeMethod(window_.get(), "tiResetStatBar_Timer"));
        QCOMPARE(Status(), QString());
        QVERIFY(!Timer()->isActive());
    }

    // A second addition restarts the wait: its text stays 2500 ms after it.
    void secondAdditionRestartsTheWait()
    {
        Add(QStringLiteral("Renard"));
        QTest::qWait(1200);
        Add(QStringLiteral("Renard"));
        QCOMPARE(Status(), QStringLiteral("\"Renard\" déjà présent"));
        // Had the timer not restarted, at most 2500 - 1200 = 1300 ms would be left. More than 1300
        // is therefore possible only if the second addition began the wait anew.
        QVERIFY(Timer()->remainingTime() > 1300);
        // Polls until the text is gone and goes on at once when it is. The ten seconds are only an
        // upper limit for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(Status(), QString(), 10000);
        QVERIFY(!Timer()->isActive());
    }

    void emptying()
    {
        // Two confirmations, then the closing information box, which takes the third answer.
        prompter_->Answer(vbYes);
        prompter_->Answer(vbYes);
        prompter_->Answer(vbOK);
        Get<QPushButton>("cmdViderBD")->click();
        QCOMPARE(prompter_->Boxes().size(), 3);
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 0"));
        QCOMPARE(Caption("lblAdjectifs"), QStringLiteral("Adjectifs  : 0"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : 0"));
        QVERIFY(db_->Rows().empty());
        // A No to the first question ends the sequence, so the total grows by one box only, from 3
        // to 4.
        prompter_->Answer(vbNo);
        Get<QPushButton>("cmdViderBD")->click();
        QCOMPARE(prompter_->Boxes().size(), 4);
    }

    void failingAdditionKeepsWindowUsable()
    {
        // The trigger makes SQLite refuse each insertion while reading still works, so the failure
        // comes from the write alone.
        db_->Exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblMots BEGIN SELECT RAISE(ABORT, 'refus'); END"));
        prompter_->Answer(vbOK);
        Add(QStringLiteral("Loup"));
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        // The word stays although the check box is ticked: only a word that was dealt with is
        // cleared. That is what lets the click below succeed without typing it again.
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QStringLiteral("Loup"));
        QCOMPARE(Status(), QString());
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 2"));
        db_->Exec(QStringLiteral("DROP TRIGGER refuse"));
        Get<QPushButton>("cmdAjouter")->click();
        QCOMPARE(Status(), QStringLiteral("\"Loup\" a été ajouté"));
    }

    void failingCountsKeepCaptions()
    {
        Add(QStringLiteral("Loup"));
        // Removes the table under the open window, so the next reading of the counts must fail.
        db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        prompter_->Answer(vbOK);
        window_->ShowStats();
        QCOMPARE(prompter_->Boxes().size(), 1);
        // Only the start is compared, which leaves room for details after the general description.
        QVERIFY(prompter_->Boxes()[0].text.startsWith(
            ADODB::Describe(ADODB::ErrorKind::MissingTable, QStringLiteral("tblMots"))));
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 3"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : 1"));
    }

    // The captions are written only once all three counts are read.
    void countFailingLastKeepsEveryCaption()
    {
        Add(QStringLiteral("Loup"));
        // The observer is given the SQL of a statement. It drops the table when the verb count
        // comes up, so the first two counts succeed and the third fails.
        BD_Access97_Lib::SetStatementObserver([&](const QString& sql) {
            if (sql == WordTable::CountType(Verbe))
                db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        });
        prompter_->Answer(vbOK);
        window_->ShowStats();
        // Removed before the checks: the observer is static and its lambda refers to this test, so
        // a failing comparison must not leave it in place.
        BD_Access97_Lib::SetStatementObserver({});
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 3"));
        QCOMPARE(Caption("lblAdjectifs"), QStringLiteral("Adjectifs  : 1"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : 1"));
    }

    // Counts that fail while the window loads: one box, and captions that
    // say the counts are unknown, never the design-time texts.
    void failingCountsAtLoad_data()
    {
        QTest::addColumn<int>("failingCount");
        QTest::newRow("nouns") << int(Nom);
        QTest::newRow("verbs, the last") << int(Verbe);
    }

    void failingCountsAtLoad()
    {
        QFETCH(int, failingCount);
        // The window opened by init has already read its counts. It is closed so that the one
        // opened below meets the failure while loading.
        window_.reset();
        BD_Access97_Lib::SetStatementObserver([&](const QString& sql) {
            if (sql == WordTable::CountType(static_cast<qint16>(failingCount)))
                db_->Exec(QStringLiteral("DROP TABLE tblMots"));
        });
        // Queued before the window opens, because the box appears during the loading itself.
        prompter_->Answer(vbOK);
        OpenWindow();
        BD_Access97_Lib::SetStatementObserver({});
        QCOMPARE(prompter_->Boxes().size(), 1);
        QCOMPARE(prompter_->Boxes()[0].flags, 48);
        // All three captions show the question mark, even in the row where only the last count
        // fails: a count read before the failure is not shown.
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : ?"));
        QCOMPARE(Caption("lblAdjectifs"), QStringLiteral("Adjectifs  : ?"));
        QCOMPARE(Caption("lblVerbes"), QStringLiteral("Verbes  : ?"));
    }

    // A deletion that fails: no refresh, no closing information box.
    void failingDeletion()
    {
        // The rows can still be read but not deleted. Both confirmations are answered Yes, so the
        // third box is the error and not the closing information.
        db_->Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tblMots BEGIN SELECT RAISE(ABORT, 'non'); END"));
        prompter_->Answer(vbYes);
        prompter_->Answer(vbYes);
        prompter_->Answer(vbOK);
        Get<QPushButton>("cmdViderBD")->click();
        QCOMPARE(prompter_->Boxes().size(), 3);
        QCOMPARE(prompter_->Boxes()[2].title, QStringLiteral("Erreur"));
        QCOMPARE(prompter_->Boxes()[2].flags, 48);
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 2"));
        QCOMPARE(db_->Rows().size(), size_t(4));
    }

    void readOnlyFileDuringAnAddition()
    {
        // The superuser can write to a file whatever its permission bits say, so the refusal could
        // not be provoked.
        if (!PermissionsBind())
            QSKIP("permissions do not bind the superuser; run as another user");
        // Both windows and the connection go before the permissions change, so that the file is
        // opened afresh as read-only and no earlier writable handle is used.
        window_.reset();
        main_.reset();
        BD_Access97_Lib::ReleaseConnection();
        const QByteArray before = db_->Bytes();
        QFile::setPermissions(db_->Path(), QFileDevice::ReadOwner);
        main_ = std::make_unique<frmMain>(db_->Folder());
        OpenWindow();
        // Reading still works on the read-only file; only the addition below is refused.
        QCOMPARE(Caption("lblNoms"), QStringLiteral("Noms  : 2"));
        prompter_->Answer(vbOK);
        Add(QStringLiteral("Loup"));
        QCOMPARE(prompter_->Boxes().size(), 1);
        QVERIFY(prompter_->Boxes()[0].text.startsWith(ADODB::Describe(ADODB::ErrorKind::ReadOnly)));
        QCOMPARE(Get<QLineEdit>("txtMot")->text(), QStringLiteral("Loup"));
        window_.reset();
        main_.reset();
        QFile::setPermissions(db_->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The file must be identical byte for byte: the refused addition wrote nothing at all.
        QCOMPARE(db_->Bytes(), before);
    }

    // Opened from the menu: created afresh each time, whatever the last
    // opening left, and no timer event once it is closed.
    void freshAtEachOpening()
    {
        window_.reset();
        QAction* menu = main_->findChild<QAction*>(QStringLiteral("mnuGestionBD"));
        // A QPointer turns null when its object is destroyed, which makes it possible to ask after
        // closing whether the dialog's timer still exists.
        QPointer<QTimer> firstTimer;
        bool firstTimerRan = false;
        // trigger() does not return until the dialog is closed. The steps inside the dialog are
        // therefore queued first and run once its event loop starts.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmGestionBD*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QCheckBox*>(QStringLiteral("chkResetMot"))->setChecked(false);
            dialog->findChild<QRadioButton*>(QStringLiteral("optVerbe"))->setChecked(true);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtMot"))->setText(QStringLiteral("court"));
            dialog->findChild<QPushButton*>(QStringLiteral("cmdAjouter"))->click();
            firstTimer = dialog->findChild<QTimer*>(QStringLiteral("tiResetStatBar"));
            // Noted while the dialog is open, since the timer is gone afterwards. It also stays
            // false if no dialog was found, so that case fails below as well.
            firstTimerRan = firstTimer->isActive();
            dialog->close();  // the title bar's close button
        });
        menu->trigger();
        QVERIFY(firstTimerRan);
        QVERIFY(firstTimer.isNull());

        // Gathers what the second dialog shows, to be compared after it has closed. A failing
        // QCOMPARE inside the lambda would leave only the lambda, with the dialog still open and
        // trigger() still waiting.
        struct Seen {
            QString word, status, verbs;
            bool nom = false, reset = false, focus = false;
        } seen;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmGestionBD*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* word = dialog->findChild<QLineEdit*>(QStringLiteral("txtMot"));
            seen.word = word->text();
            (void)QTest::qWaitForWindowActive(dialog);
            // Compares with the focus of the whole application, which is set only while the window
            // is active; hence the wait just before.
            seen.focus = QApplication::focusWidget() == word;
            seen.nom = dialog->findChild<QRadioButton*>(QStringLiteral("optNom"))->isChecked();
            seen.reset = dialog->findChild<QCheckBox*>(QStringLiteral("chkResetMot"))->isChecked();
            seen.status = dialog->findChild<QStatusBar*>(QStringLiteral("StatBar"))->currentMessage();
            seen.verbs = dialog->findChild<QLabel*>(QStringLiteral("lblVerbes"))->text();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdFermer"))->click();
        });
        menu->trigger();
        QCOMPARE(seen.word, QString());
        QVERIFY(seen.focus);
        QVERIFY(seen.nom);
        QVERIFY(seen.reset);
        QCOMPARE(seen.status, QString());
        // One verb from Fixture and "court" from the first opening: the settings are forgotten
        // between openings, but the counts are read anew from the table.
        QCOMPARE(seen.verbs, QStringLiteral("Verbes  : 2"));
    }
};

// Creates the application and runs the private slots as tests, apart from init, cleanup and the
// _data functions. The .moc include must follow the class, because Q_OBJECT is used in a source
// file here and not in a header.
QTEST_MAIN(FrmGestionBDTest)
#include "tst_frmgestionbd.moc"
