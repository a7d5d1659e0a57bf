// Within a batch, the connection answers the selection of a type's
// available words from the rows its first run gave, less the words marked
// used since. Nobody may tell: the same batch run with this keeping and
// without gives the same text, the same statements and the same file.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "BatchProgress.h"
#include "Connection.h"
#include "EngineErrors.h"
#include "SentenceGenerator.h"
#include "StatementLog.h"
#include "TempDatabase.h"
#include "WordTable.h"
#include "WriteTransaction.h"

#include <QFile>
#include <QTest>

#include <optional>
#include <vector>

using BD_Access97_Lib::RunQuery;

namespace {

// The ways a file's table can differ from the project's own, set up with
// the engine directly before the batch.
const QString kNoIndex = QStringLiteral("DROP INDEX idxMotsTypeDisponible; DROP INDEX idxMotsMotType;");
// The table again, with nothing but its columns: any value in Disponible.
const QString kBareTable =
    QStringLiteral("CREATE TABLE copie (ID INTEGER PRIMARY KEY AUTOINCREMENT, Mot TEXT, IDType SMALLINT,"
                   " Disponible BOOLEAN);"
                   "INSERT INTO copie SELECT ID, Mot, IDType, Disponible FROM tblMots;"
                   "DROP TABLE tblMots; ALTER TABLE copie RENAME TO tblMots;");
const QString kDrawIndex = QStringLiteral("CREATE INDEX idxTirage ON tblMots (IDType, Disponible, Mot);");
// A table whose ID is no key: any value, the same one on several rows.
const QString kLooseKeys = QStringLiteral("CREATE TABLE copie (ID, Mot TEXT, IDType SMALLINT, Disponible BOOLEAN);"
                                          "INSERT INTO copie SELECT ID, Mot, IDType, Disponible FROM tblMots;"
                                          "DROP TABLE tblMots; ALTER TABLE copie RENAME TO tblMots;");

struct BatchOutcome {
    QString text;
    QString error;  // the description of the error that stopped it
    QStringList statements;
    std::vector<StoredRow> rows;
};

// Runs the batch on the file at `path` with the keeping on or off.
BatchOutcome RunBatch(const TempDatabase& db, bool keeping, quint32 seed, const QString& count)
{
    ADODB::Connection::SetRowKeeping(keeping);
    BatchOutcome outcome;
    {
        const ConnectionReleaser release;
        db.Open();
        SentenceGenerator generator;
        generator.Random().Seed(seed);
        StatementLog log;
        try {
            outcome.text = generator.GenerateSentences(count);
        } catch (const ADODB::AdoError& error) {
            outcome.error = error.Description();
        }
        outcome.statements = log.statements;
        BD_Access97_Lib::CloseDatabase();
    }
    ADODB::Connection::SetRowKeeping(true);
    outcome.rows = db.Rows();
    return outcome;
}

// The words of the recordset from its current row on.
QStringList WordsOf(ADODB::Recordset& rs)
{
    QStringList words;
    for (; !rs.Eof(); rs.MoveNext())
        words << rs.Fields().Item(QStringLiteral("Mot")).Value().toText();
    return words;
}

QStringList WordsOf(ADODB::Recordset&& rs) { return WordsOf(rs); }

// Two files alike to the byte: the words, then the setup.
struct TwinFiles {
    TempDatabase kept;
    TempDatabase plain;
    TwinFiles(const std::vector<ListedWord>& words, const QString& setup) : kept(words)
    {
        if (!setup.isEmpty())
            kept.Exec(setup);
        QFile::remove(plain.Path());
        QFile::copy(kept.Path(), plain.Path());
    }
};

}  // namespace

class KeptRowsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ADODB::Connection::SetRowKeeping(true);
        BD_Access97_Lib::SetStatementObserver({});
        BD_Access97_Lib::ReleaseConnection();
    }

    void sameBatchEitherWay_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("perType");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("fails");

        const QString homonyms = QStringLiteral(
            "INSERT INTO tblMots (Mot, IDType) SELECT Mot, 2 FROM tblMots WHERE IDType = 1 AND ID % 2 = 0;"
            "INSERT INTO tblMots (Mot, IDType) SELECT Mot, 3 FROM tblMots WHERE IDType = 1 AND ID % 3 = 0;");
        const QString otherTypes = QStringLiteral(
            "INSERT INTO tblMots (Mot, IDType) VALUES ('Zéro', 0), ('Quatre', 4), ('Moins', -1), ('Trois', 300),"
            " ('Nom1', 4);");
        const QString storedFlags = QStringLiteral("UPDATE tblMots SET Disponible = 2 WHERE ID % 3 = 0; UPDATE tblMots "
                                                   "SET Disponible = 'oui' WHERE ID % 3 = 1;"
                                                   "UPDATE tblMots SET Disponible = 0 WHERE ID % 7 = 0;");
        const QString nullFlags = kBareTable + kDrawIndex
            + QStringLiteral("UPDATE tblMots SET Disponible = NULL WHERE ID % 2 = 0;"
                             "UPDATE tblMots SET Disponible = 'non' WHERE ID % 5 = 0;");
        // Words that the marking leaves available: the same word may come
        // twice in a batch.
        const QString trigger =
            QStringLiteral("CREATE TRIGGER garde BEFORE UPDATE OF Disponible ON tblMots"
                           " WHEN NEW.Disponible = 0 AND OLD.ID % 4 = 0 BEGIN SELECT RAISE(IGNORE); END;");
        const QString sharedKeys = kLooseKeys
            + QStringLiteral("INSERT INTO tblMots SELECT ID, Mot || 'bis', 3 - (IDType % 3), 1 FROM tblMots"
                             " WHERE ID % 3 = 0;"
                             "INSERT INTO tblMots SELECT ID, Mot || 'ter', IDType, 1 FROM tblMots WHERE ID % 5 = 0;");
        const QString textKeys = kLooseKeys + QStringLiteral("UPDATE tblMots SET ID = CAST(ID AS TEXT) WHERE ID = 4;");
        const QString realKeys = kLooseKeys + QStringLiteral("UPDATE tblMots SET ID = ID + 0.0 WHERE ID % 2 = 0;");
        // The two nouns keyed by the smallest and the largest 64-bit whole
        // numbers: the draw cannot mark either.
        const QString widestKeys = QStringLiteral("UPDATE tblMots SET ID = -9223372036854775807 - 1 WHERE ID = 1;"
                                                  "UPDATE tblMots SET ID = 9223372036854775807 WHERE ID = 2;");
        // Among many verbs, twenty keyed by reals equal to the nouns' keys:
        // marking a noun marks its verb too.
        const QString realTwins = kLooseKeys
            + QStringLiteral("INSERT INTO tblMots SELECT ID + 0.0, 'Réel' || ID, 3, 1 FROM tblMots WHERE IDType = 1;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                             " INSERT INTO tblMots SELECT 1000 + i, 'Autre' || i, 3, 1 FROM n;");

        struct Row {
            const char* name;
            quint32 seed;
            int perType;
            QString setup;
            const char* count;
            bool fails;
        };
        const Row rows[] = {
            {"empty list", 11, 0, {}, "3", false},
            {"empty list, no sentence", 12, 0, {}, "0", false},
            {"one word of each type", 13, 1, {}, "2", false},
            {"one word of each type, one sentence", 14, 1, {}, "1", false},
            {"two of each", 15, 2, {}, "2", false},
            {"two of each, without index", 16, 2, kNoIndex, "217", false},
            {"five of each: the nouns run out", 17, 5, {}, "3", false},
            {"five of each, the largest count", 18, 5, {}, "32766", false},
            {"five of each, without index, the largest count", 19, 5, kNoIndex, "32766", false},
            {"a thousand of each, 216", 20, 1000, {}, "216", false},
            {"a thousand of each, 217, another seed", 21, 1000, {}, "217", false},
            {"a thousand of each, 217, without index", 22, 1000, kNoIndex, "217", false},
            {"a thousand of each, bare table", 23, 1000, kBareTable, "216", false},
            {"ten thousand of each, 217", 24, 10000, {}, "217", false},
            {"ten thousand of each, 1", 25, 10000, {}, "1", false},
            {"homonyms under two types", 26, 40, homonyms, "30", false},
            {"types outside 1 to 3", 27, 20, otherTypes, "25", false},
            {"flags stored as 2, as text, as 0", 28, 30, storedFlags, "20", false},
            {"flags NULL or text, with an index of its own", 29, 30, nullFlags, "20", false},
            {"flags NULL, without index", 30, 30, kBareTable + QStringLiteral("UPDATE tblMots SET Disponible = NULL;"),
             "20", false},
            {"a trigger keeps some words available", 31, 20, trigger, "30", false},
            {"keys shared by several rows", 32, 20, sharedKeys, "15", false},
            {"a key stored as text", 33, 6, textKeys, "4", true},
            {"keys stored as reals", 34, 6, realKeys, "4", true},
            {"keys at both ends of the 64-bit range", 36, 2, widestKeys, "1", true},
            {"reals equal to other rows' keys", 35, 20, realTwins, "3", false},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.seed << row.perType << row.setup << QString::fromLatin1(row.count)
                                    << row.fails;
    }

    // The same batch, with the keeping and without: the same text, the same
    // statements in the same order, and the same flags in every row.
    void sameBatchEitherWay()
    {
        QFETCH(quint32, seed);
        QFETCH(int, perType);
        QFETCH(QString, setup);
        QFETCH(QString, count);
        QFETCH(bool, fails);
        const TwinFiles files(NumberedWords(perType, perType, perType), setup);
        QCOMPARE(files.kept.Bytes(), files.plain.Bytes());
        const std::vector<StoredRow> before = files.kept.Rows();

        const BatchOutcome kept = RunBatch(files.kept, true, seed, count);
        const BatchOutcome plain = RunBatch(files.plain, false, seed, count);
        QCOMPARE(kept.error, plain.error);
        QCOMPARE(!kept.error.isEmpty(), fails);
        QCOMPARE(kept.text, plain.text);
        QCOMPARE(kept.statements.size(), plain.statements.size());
        QCOMPARE(kept.statements, plain.statements);
        QCOMPARE(kept.rows, plain.rows);
        if (fails) {
            QCOMPARE(kept.rows, before);
            return;
        }
        QCOMPARE(kept.statements.size(), 1 + 10 * qMax(0, count.toInt()));
        QCOMPARE(files.kept.IntegrityCheck(), QStringLiteral("ok"));
    }

    // A batch stopped by Annuler or by a failing statement leaves the file
    // as it was, with the keeping as without.
    void givenUpLeavesTheFile_data()
    {
        QTest::addColumn<bool>("keeping");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("kept, Annuler") << true << true;
        QTest::newRow("kept, a statement fails") << true << false;
        QTest::newRow("not kept, Annuler") << false << true;
        QTest::newRow("not kept, a statement fails") << false << false;
    }

    void givenUpLeavesTheFile()
    {
        QFETCH(bool, keeping);
        QFETCH(bool, cancelled);
        TempDatabase db(NumberedWords(30, 30, 30));
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID % 4 = 0"));
        const std::vector<StoredRow> before = db.Rows();
        ADODB::Connection::SetRowKeeping(keeping);
        db.Open();
        SentenceGenerator generator;
        generator.Random().Seed(7);
        int seen = 0;
        if (!cancelled)
            BD_Access97_Lib::SetStatementObserver([&seen](const QString&) {
                if (++seen == 27)
                    ADODB::RaiseKind(ADODB::ErrorKind::DiskFull);
            });
        const BatchProgress progress = [cancelled](qint32 done, qint32) { return !cancelled || done < 4; };
        bool stopped = false;
        try {
            generator.GenerateSentences(QStringLiteral("10"), progress);
        } catch (const BatchCancelled&) {
            stopped = cancelled;
        } catch (const ADODB::AdoError& error) {
            stopped = !cancelled && error.Kind() == ADODB::ErrorKind::DiskFull;
        }
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(stopped);
        QCOMPARE(db.Rows(), before);
        // The next batch starts afresh.
        QCOMPARE(generator.GenerateSentences(QStringLiteral("3")).count(QStringLiteral("\r\n")), 2);
    }

    // A recordset answered from kept rows is static: it keeps the rows it
    // was given while later statements mark them used, and the next answer
    // leaves them out.
    void answerStaysAsGiven()
    {
        const OpenWordFile db(NumberedWords(4, 0, 0));
        WriteTransaction transaction;
        RunQuery(WordTable::MarkAllAvailable());
        ADODB::Recordset first = RunQuery(WordTable::SelectAvailable(Nom));   // from the engine, kept
        ADODB::Recordset second = RunQuery(WordTable::SelectAvailable(Nom));  // from what was kept
        QCOMPARE(second.RecordCount(), 4);
        second.MoveNext();
        const qint32 marked = second.Fields().Item(QStringLiteral("ID")).Value().toInt32();
        BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), marked, &WordTable::MarkUsed);
        BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), 1, &WordTable::MarkUsed);

        ADODB::Recordset third = RunQuery(WordTable::SelectAvailable(Nom));
        QCOMPARE(second.Fields().Item(QStringLiteral("ID")).Value().toInt32(), marked);
        QCOMPARE(WordsOf(second), (QStringList{"Nom2", "Nom3", "Nom4"}));
        QCOMPARE(WordsOf(first), (QStringList{"Nom1", "Nom2", "Nom3", "Nom4"}));
        QCOMPARE(third.RecordCount(), 2);
        QCOMPARE(WordsOf(third), (QStringList{"Nom3", "Nom4"}));
        transaction.Commit();
        // Still as given, after the transaction.
        ADODB::Recordset again = RunQuery(WordTable::SelectAvailable(Nom));
        QCOMPARE(WordsOf(again), (QStringList{"Nom3", "Nom4"}));
    }

    // Any other statement that writes, in the transaction, is answered by the
    // engine from then on: the rows it changed are not missed.
    void otherWritesAreSeen_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("the marking as plain text") << WordTable::MarkUsed(2) << QStringList{"Nom1", "Nom3", "Nom4"};
        QTest::newRow("another update") << QStringLiteral("Update tblMots SET Disponible = 0 Where Mot = 'Nom3'")
                                        << QStringList{"Nom1", "Nom2", "Nom4"};
        QTest::newRow("an insertion") << QStringLiteral("Insert into tblMots (Mot, IDType) Values ('Nom0', 1)")
                                      << QStringList{"Nom0", "Nom1", "Nom2", "Nom3", "Nom4"};
        QTest::newRow("the reset after a marking")
            << WordTable::MarkAllAvailable() << QStringList{"Nom1", "Nom2", "Nom3", "Nom4"};
        QTest::newRow("the emptying") << WordTable::DeleteAll() << QStringList{};
    }

    void otherWritesAreSeen()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, after);
        const OpenWordFile db(NumberedWords(4, 2, 0));
        WriteTransaction transaction;
        RunQuery(WordTable::MarkAllAvailable());
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Nom)).RecordCount(), 4);
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Adjectif)).RecordCount(), 2);
        if (statement == WordTable::MarkAllAvailable())
            BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), 1, &WordTable::MarkUsed);
        RunQuery(statement);
        ADODB::Recordset rs = RunQuery(WordTable::SelectAvailable(Nom));
        QCOMPARE(WordsOf(rs), after);
        transaction.Commit();
    }

    // Rows are kept only while the file is held for this connection's
    // transaction: once it is not, another program's changes are seen.
    void othersChangesSeenOnceTheFileIsFree_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("outside a transaction") << QStringLiteral("none");
        QTest::newRow("after a commit") << QStringLiteral("commit");
        QTest::newRow("after a rollback") << QStringLiteral("rollback");
        QTest::newRow("after a statement that undid the transaction") << QStringLiteral("undone");
    }

    void othersChangesSeenOnceTheFileIsFree()
    {
        QFETCH(QString, between);
        const bool ended = between == QLatin1String("commit") || between == QLatin1String("rollback");
        const OpenWordFile db(NumberedWords(4, 0, 0));
        std::optional<WriteTransaction> transaction;
        if (between != QLatin1String("none"))
            transaction.emplace();
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Nom)).RecordCount(), 4);
        if (between == QLatin1String("commit"))
            transaction->Commit();
        if (ended)
            transaction.reset();
        if (between == QLatin1String("undone")) {
            // The key given to the third row is the first row's: the engine
            // undoes the whole transaction and lets the file go.
            QVERIFY_THROWS_EXCEPTION(ADODB::AdoError,
                                     RunQuery(QStringLiteral("Update or rollback tblMots SET ID = 1 Where ID = 3")));
        }
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID = 1"));
        if (ended)
            transaction.emplace();
        QCOMPARE(WordsOf(RunQuery(WordTable::SelectAvailable(Nom))), (QStringList{"Nom2", "Nom3", "Nom4"}));
        if (ended)
            return;
        db.Exec(QStringLiteral("UPDATE tblMots SET Disponible = 0 WHERE ID = 2"));
        QCOMPARE(WordsOf(RunQuery(WordTable::SelectAvailable(Nom))), (QStringList{"Nom3", "Nom4"}));
    }

    // A statement that fails after it changed rows, and whose changes stay,
    // leaves the engine to answer.
    void failedWriteIsSeen()
    {
        const OpenWordFile db(NumberedWords(4, 0, 0));
        WriteTransaction transaction;
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Nom)).RecordCount(), 4);
        // The first two rows are marked, the third clashes with the first.
        QVERIFY_THROWS_EXCEPTION(
            ADODB::AdoError,
            RunQuery(
                QStringLiteral("Update or fail tblMots SET Disponible = 0, ID = CASE WHEN ID = 3 THEN 1 ELSE ID END")));
        QCOMPARE(WordsOf(RunQuery(WordTable::SelectAvailable(Nom))), (QStringList{"Nom3", "Nom4"}));
        transaction.Commit();
    }

    // Move passes rows as MoveNext does, and stops at the end.
    void moveLikeMoveNext_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("engine's rows") << false;
        QTest::newRow("kept rows") << true;
    }

    void moveLikeMoveNext()
    {
        QFETCH(bool, inTransaction);
        const OpenWordFile db(NumberedWords(5, 0, 0));
        std::optional<WriteTransaction> transaction;
        if (inTransaction) {
            transaction.emplace();
            RunQuery(WordTable::SelectAvailable(Nom));
        }
        ADODB::Recordset rs = RunQuery(WordTable::SelectAvailable(Nom));
        rs.Move(0);
        QCOMPARE(rs.Fields().Item(QStringLiteral("Mot")).Value().toText(), QStringLiteral("Nom1"));
        rs.Move(3);
        QCOMPARE(rs.Fields().Item(QStringLiteral("Mot")).Value().toText(), QStringLiteral("Nom4"));
        QVERIFY_THROWS_EXCEPTION(ADODB::AdoError, rs.Move(-1));
        rs.Move(7);
        QVERIFY(rs.Eof());
        rs.Move(0);
        QVERIFY_THROWS_EXCEPTION(ADODB::AdoError, rs.Move(1));
        QVERIFY_THROWS_EXCEPTION(ADODB::AdoError, rs.MoveNext());
        QVERIFY_THROWS_EXCEPTION(ADODB::AdoError, rs.Fields().Item(QStringLiteral("Mot")).Value());

        ADODB::Recordset empty = RunQuery(WordTable::SelectAvailable(4));
        empty.Move(0);
        QVERIFY(empty.Eof());
        rs.Close();
        QVERIFY_THROWS_EXCEPTION(ADODB::AdoError, rs.Move(0));
        if (transaction)
            transaction->Commit();
    }
};

QTEST_GUILESS_MAIN(KeptRowsTest)
#include "tst_kept_rows.moc"
