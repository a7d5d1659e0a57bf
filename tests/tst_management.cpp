// Word entry, the counts and the emptying of the list, without the window.

#include "BD_Access97_Lib.h"
#include "ScriptedPrompter.h"
#include "TempDatabase.h"
#include "WordCounts.h"
#include "WordEntry.h"

#include <QTest>

// Drives word entry, the counts and the emptying as plain function calls, each data row against
// its own OpenWordFile. QtTest runs init() before and cleanup() after every row, so what one row
// stores is not left to the next by way of db_. Most tests come in pairs: the _data slot fills a
// table, and the slot of the same name fetches the columns by name, makes the call, then compares
// both the returned value and the rows stored. The functions called are handed no database, so db_
// must be in place first. AddOutcome is declared a metatype so that it can be a column.
Q_DECLARE_METATYPE(AddOutcome)

class ManagementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenWordFile> db_;

private slots:
    void init() { db_ = std::make_unique<OpenWordFile>(); }
    // The old file is closed here rather than by the next init(): assigning a new make_unique
    // result would build the new OpenWordFile while the old one still lived.
    void cleanup() { db_.reset(); }

    // The rule the rows pin down: plain spaces go from both ends, the first character is put in
    // upper case and all the others in lower case.
    void normalise_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaces and mixed case") << "  cHAT  "
                                               << "Chat";
        QTest::newRow("inner words kept lower") << "pomme de TERRE"
                                                << "Pomme de terre";
        // A digit has no upper case, and the capital does not move on to the next letter: "1ER"
        // gives "1er", not "1Er".
        QTest::newRow("digit first") << "1ER"
                                     << "1er";
        QTest::newRow("accented first letter") << "élan"
                                               << "Élan";
        QTest::newRow("accents inside") << "ÉTÉ"
                                        << "Été";
        QTest::newRow("one letter") << "a"
                                    << "A";
        QTest::newRow("only spaces") << "    "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        // Only the plain space is trimmed. The tab stays and counts as the first character, so the
        // "c" after it remains lower case.
        QTest::newRow("tabs are kept") << "\tchat\t"
                                       << "\tchat\t";
        QTest::newRow("inner spaces kept") << " a  B "
                                           << "A  b";
        QTest::newRow("no-break space kept") << QString::fromUtf8("\u00a0chat") << QString::fromUtf8("\u00a0chat");
        QTest::newRow("apostrophe") << "aUJOURD'HUI"
                                    << "Aujourd'hui";
        // Each of these letters takes two QChars, so changing case one QChar at a time would leave
        // them as they are. The small letter comes first and must become the capital, and the
        // reverse for the second.
        QTest::newRow("letter outside the basic plane") << QString::fromUtf8("𐐨𐐀") << QString::fromUtf8("𐐀𐐨");
        // The accent is a character of its own after the "e": it must stay behind the capital, and
        // the letters after it must still be lowered.
        QTest::newRow("combining accent") << QString::fromUtf8("e\u0301LAN") << QString::fromUtf8("E\u0301lan");
        QTest::newRow("greek") << "ΣΟΦΊΑ"
                               << "Σοφία";
        QTest::newRow("emoji first") << "😺CHAT"
                                     << "😺chat";
    }

    void normalise()
    {
        QFETCH(QString, typed);
        QTEST(NormaliseWord(typed), "expected");
    }

    // Text pasted into the word box: every line break becomes one space,
    // and a control character no word holds is dropped, before the word is
    // normalised and stored.
    void pastedText_data()
    {
        // The three columns follow the text on its way: as pasted, as WordText leaves it in the
        // box, and as NormaliseWord makes it for storage.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("stored");
        QTest::newRow("tab and line feed") << "ligne\tun\nligne deux"
                                           << "ligne\tun ligne deux"
                                           << "Ligne\tun ligne deux";
        QTest::newRow("CR LF is one break") << "pomme\r\nde terre"
                                            << "pomme de terre"
                                            << "Pomme de terre";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a b"
                                 << "A b";
        // Only CR followed by LF makes a pair. In the other order each counts alone, hence two
        // spaces, and inner spaces are not merged afterwards.
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a  b"
                                             << "A  b";
        QTest::newRow("vertical tab and form feed") << "a\vb\fc"
                                                    << "a b c"
                                                    << "A b c";
        QTest::newRow("next line, line and paragraph separators")
            << QString::fromUtf8("a\u0085b\u2028c\u2029d") << "a b c d"
            << "A b c d";
        // The breaks are LF, CR LF and, after the word, LF: two spaces before "loup" and one
        // after, all of which the trimming then removes.
        QTest::newRow("breaks at both ends are trimmed as spaces") << "\n\r\nloup\n"
                                                                   << "  loup "
                                                                   << "Loup";
        QTest::newRow("only breaks") << "\n\n"
                                     << "  "
                                     << "";
        QTest::newRow("tabs stay") << "\tchat"
                                   << "\tchat"
                                   << "\tchat";
        // No word holds a control character but the tab: NUL and the other
        // C0 controls and DEL go as the text enters the box.
        QTest::newRow("NUL dropped") << QString::fromUtf8("nul\0apres", 9) << "nulapres"
                                     << "Nulapres";
        // The literal is split before "b" because a hexadecimal escape takes every hex digit that
        // follows: "\x7fb" would be read as one character.
        QTest::newRow("C0 controls and DEL dropped") << QString::fromUtf8("a\x01\x08\x0e\x1b\x1f\x7f"
                                                                          "b")
                                                     << "ab"
                                                     << "Ab";
        // U+0080 and U+009F are kept, although U+0085, which lies between them, counts as a line
        // break and becomes a space in an earlier row.
        QTest::newRow("C1 controls stay") << QString::fromUtf8("a\u0080\u009fb") << QString::fromUtf8("a\u0080\u009fb")
                                          << QString::fromUtf8("A\u0080\u009fb");
        // The length is given because the text starts with a NUL, at which a plain C string would
        // end. Nothing is left after the dropping, so the word counts as empty.
        QTest::newRow("only control characters") << QString::fromUtf8("\0\x01", 2) << ""
                                                 << "";
    }

    void pastedText()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        const QString boxText = WordText(pasted);
        QTEST(boxText, "boxText");
        // Whoever gives the text, the word stored is the same.
        QCOMPARE(NormaliseWord(WordText(boxText)), stored);
        // The words of the rows must not already be nouns in the list when a row starts, or the
        // outcome would be AlreadyPresent instead of Added.
        const AddResult result = AddWord(boxText, Nom);
        QCOMPARE(result.word, stored);
        QCOMPARE(result.outcome, stored.isEmpty() ? AddOutcome::Empty : AddOutcome::Added);
        if (!stored.isEmpty())
            QCOMPARE(db_->Rows().back().mot, stored);
    }

    void addWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type");
        QTest::addColumn<AddOutcome>("outcome");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("newRows");
        QTest::newRow("new noun") << "  loup  " << int(Nom) << AddOutcome::Added << "Loup" << 1;
        // The comparison with the list is made on the normalised word: "CHAT" becomes "Chat",
        // which the list already has as a noun. The returned word is the normalised one even when
        // nothing is added.
        QTest::newRow("present, other case") << "CHAT" << int(Nom) << AddOutcome::AlreadyPresent << "Chat" << 0;
        QTest::newRow("present, lower case") << "chat" << int(Nom) << AddOutcome::AlreadyPresent << "Chat" << 0;
        // A word is a duplicate only together with its type, so "Chat" can be both a noun and an
        // adjective.
        QTest::newRow("same word, other type") << "chat" << int(Adjectif) << AddOutcome::Added << "Chat" << 1;
        QTest::newRow("only spaces") << "   " << int(Verbe) << AddOutcome::Empty << "" << 0;
        QTest::newRow("nothing") << "" << int(Verbe) << AddOutcome::Empty << "" << 0;
        QTest::newRow("tab only is a word") << "\t" << int(Verbe) << AddOutcome::Added << "\t" << 1;
        // Both kinds of quote must reach the table unchanged, and neither stops the word from
        // being added.
        QTest::newRow("quotes") << "l'\"arbre\"" << int(Nom) << AddOutcome::Added << "L'\"arbre\"" << 1;
    }

    void addWord()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, word);
        QFETCH(int, newRows);
        const auto before = db_->Rows();
        const AddResult result = AddWord(typed, static_cast<qint16>(type));
        QTEST(result.outcome, "outcome");
        QCOMPARE(result.word, word);
        const auto after = db_->Rows();
        QCOMPARE(int(after.size()), int(before.size()) + newRows);
        // Rows() is relied on to give the newest row last.
        if (newRows == 1) {
            QCOMPARE(after.back().mot, word);
            QCOMPARE(after.back().idType, type);
        }
        // The rows present before must be untouched and in the same order. std::equal reads as
        // many elements of after as before has, so the size comparison above must come first: it
        // leaves the test if rows are missing.
        QVERIFY(std::equal(before.begin(), before.end(), after.begin()));
    }

    // Keys stay within what the draw reads: once the highest key is taken,
    // a word takes the lowest free one, and none free refuses it.
    void keysBelowTheCeiling_data()
    {
        // A newKey of 0 means that no row is expected. The ceiling column stands in for
        // kHighestKey, so that "every key taken" can be tried with five rows.
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<qint32>("ceiling");
        QTest::addColumn<AddOutcome>("outcome");
        QTest::addColumn<qint64>("newKey");
        QTest::newRow("below: the next key")
            << QList<qint64>{1, 2, 40} << WordTable::kHighestKey << AddOutcome::Added << qint64(41);
        QTest::newRow("highest taken: the first gap") << QList<qint64>{1, 2, 4, qint64(WordTable::kHighestKey)}
                                                      << WordTable::kHighestKey << AddOutcome::Added << qint64(3);
        QTest::newRow("highest taken: key 1 free") << QList<qint64>{2, 3, qint64(WordTable::kHighestKey)}
                                                   << WordTable::kHighestKey << AddOutcome::Added << qint64(1);
        QTest::newRow("every key taken") << QList<qint64>{1, 2, 3, 4, 5} << qint32(5) << AddOutcome::NoFreeKey
                                         << qint64(0);
        // Key 7 lies above the ceiling of 5: it neither counts as a free place nor leads to key 8.
        // Keys 1 to 5 are all taken, so the word is refused.
        QTest::newRow("keys above the ceiling left aside")
            << QList<qint64>{1, 2, 3, 4, 5, 7} << qint32(5) << AddOutcome::NoFreeKey << qint64(0);
        QTest::newRow("one free below a small ceiling")
            << QList<qint64>{1, 2, 4, 5} << qint32(5) << AddOutcome::Added << qint64(3);
        // The counter of the highest key ever given stays when that word
        // goes (a word taken out, the list emptied).
        QTest::newRow("highest given, then taken out") << QList<qint64>{1, 2, 3, -qint64(WordTable::kHighestKey)}
                                                       << WordTable::kHighestKey << AddOutcome::Added << qint64(4);
    }

    void keysBelowTheCeiling()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(qint32, ceiling);
        QFETCH(AddOutcome, outcome);
        QFETCH(qint64, newKey);
        db_->Exec(QStringLiteral("DELETE FROM tblMots"));
        // A negative key: given once, its word gone since.
        for (const qint64 key : keys)
            db_->Exec(
                QStringLiteral("INSERT INTO tblMots (ID, Mot, IDType) VALUES (%1, 'Mot%1', 1)").arg(std::abs(key)));
        // The word is stored first and deleted only now, because a key never inserted would not
        // count as given.
        for (const qint64 key : keys) {
            if (key < 0)
                db_->Exec(QStringLiteral("DELETE FROM tblMots WHERE ID = %1").arg(-key));
        }
        // The ceiling is shared by all tests, so it is put back right after the call and before
        // any comparison: a failing QCOMPARE returns at once and would leave the small ceiling to
        // later tests.
        WordTable::SetKeyCeiling(ceiling);
        const AddResult result = AddWord(QStringLiteral("loup"), Nom);
        WordTable::SetKeyCeiling(WordTable::kHighestKey);
        QCOMPARE(result.outcome, outcome);
        const auto rows = db_->Rows();
        const auto gone = std::count_if(keys.begin(), keys.end(), [](qint64 key) { return key < 0; });
        // For the keys 1, 2, 3 and a negative one, with a new key expected: 4 keys less 1 gone
        // plus 1 added gives 4 rows.
        QCOMPARE(int(rows.size()), int(keys.size() - gone) + (newKey ? 1 : 0));
        for (const StoredRow& row : rows) {
            if (row.mot == QLatin1String("Loup"))
                QCOMPARE(row.id, newKey);
        }
    }

    void statusTexts()
    {
        // Quotes inside the word are neither doubled nor escaped between the outer ones, as the
        // second text shows.
        QCOMPARE(StatusText({AddOutcome::Added, QStringLiteral("Chat")}), QStringLiteral("\"Chat\" a été ajouté"));
        QCOMPARE(StatusText({AddOutcome::AlreadyPresent, QStringLiteral("Dit \"oui\"")}),
                 QStringLiteral("\"Dit \"oui\"\" déjà présent"));
    }

    void counts()
    {
        // These figures are those of the list that init() provides, so a change to its words must
        // be followed here.
        WordCounts counts = CountWords();
        QCOMPARE(counts.noms, 6);
        QCOMPARE(counts.adjectifs, 6);
        QCOMPARE(counts.verbes, 3);
        AddWord(QStringLiteral("Court"), Verbe);
        counts = CountWords();
        QCOMPARE(counts.noms, 6);
        QCOMPARE(counts.adjectifs, 6);
        QCOMPARE(counts.verbes, 4);
        QCOMPARE(NounsCaption(0), QStringLiteral("Noms  : 0"));
        QCOMPARE(AdjectivesCaption(12), QStringLiteral("Adjectifs  : 12"));
        QCOMPARE(VerbsCaption(3), QStringLiteral("Verbes  : 3"));
        // No value is not the same as zero: a count that is not known shows "?", while an empty
        // type shows 0.
        QCOMPARE(NounsCaption(std::nullopt), QStringLiteral("Noms  : ?"));
        QCOMPARE(AdjectivesCaption(std::nullopt), QStringLiteral("Adjectifs  : ?"));
        QCOMPARE(VerbsCaption(std::nullopt), QStringLiteral("Verbes  : ?"));
    }

    void emptying_data()
    {
        // The answers are given in the order the boxes open. The boxes column includes the closing
        // information box, which vbOK answers, so a full run has three.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("no") << QList<int>{vbNo} << false << 1 << false;
        QTest::newRow("yes then no") << QList<int>{vbYes, vbNo} << false << 2 << false;
        QTest::newRow("yes twice") << QList<int>{vbYes, vbYes, vbOK} << false << 3 << true;
        QTest::newRow("yes twice on an empty table") << QList<int>{vbYes, vbYes, vbOK} << true << 3 << true;
    }

    void emptying()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, emptyFirst);
        QFETCH(int, boxes);
        QFETCH(bool, emptied);
        if (emptyFirst)
            db_->Exec(QStringLiteral("DELETE FROM tblMots"));
        // EmptyWordList is handed no prompter, so this object must exist with its answers queued
        // before the call.
        ScriptedPrompter prompter;
        for (int answer : answers)
            prompter.Answer(answer);
        int refreshed = 0;
        QCOMPARE(EmptyWordList([&] { ++refreshed; }), emptied);
        QCOMPARE(prompter.Boxes().size(), boxes);
        QCOMPARE(prompter.UnansweredBoxes(), 0);
        // The callback runs once when the list was emptied and not at all when the user refused.
        QCOMPARE(refreshed, emptied ? 1 : 0);
        QCOMPARE(db_->Rows().empty(), emptied || emptyFirst);

        const QList<ScriptedPrompter::Box> expected{
            {QStringLiteral("Êtes-vous sûr de vouloir supprimer TOUS les mots de la base de données?"),
             QStringLiteral("Demande de confirmation"), 292},
            {QStringLiteral("Êtes-vous VRAIMENT sûr?"), QStringLiteral("Confirmation"), 292},
            {QStringLiteral("La base de données a été vidée."), QStringLiteral("Information"), 64},
        };
        // Just the boxes that were opened are compared: after a first "no" that is the first text
        // alone. The size was checked above, so the index stays within Boxes().
        for (int i = 0; i < boxes; ++i) {
            QCOMPARE(prompter.Boxes()[i].text, expected[i].text);
            QCOMPARE(prompter.Boxes()[i].title, expected[i].title);
            QCOMPARE(prompter.Boxes()[i].flags, expected[i].flags);
        }
    }
};

// This main creates a QCoreApplication without a window system, so nothing tested here may open a
// widget.
QTEST_GUILESS_MAIN(ManagementTest)
#include "tst_management.moc"
