// The statements of the word table through RunQuery, on a small file: what
// they return and what they leave in the file.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "EngineErrors.h"
#include "ExpectedTexts.h"
#include "Permissions.h"
#include "ScriptedPrompter.h"
#include "SessionEnd.h"
#include "StatementActivity.h"
#include "StatementLog.h"
#include "TempDatabase.h"
#include "WordTable.h"
#include "WriteTransaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QTest>
#include <sqlite3.h>

#include <sys/stat.h>

using BD_Access97_Lib::RunQuery;

namespace {

// Runs `work` and returns the description of the AdoError it raised; the
// test fails when it raises none.
template <typename Work>
QString ErrorOf(Work&& work)
{
    try {
        work();
    } catch (const ADODB::AdoError& error) {
        return error.Description();
    }
    return QStringLiteral("(no error)");
}

qint32 Count(qint16 type)
{
    ADODB::Recordset rs = RunQuery(WordTable::CountType(type));
    return rs.Fields().Item(QStringLiteral("Compte")).Value().toInt32();
}

}  // namespace

class WordStatementsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenWordFile> db_;

private slots:
    void init() { db_ = std::make_unique<OpenWordFile>(); }
    void cleanup() { db_.reset(); }

    void statementTexts()
    {
        QCOMPARE(WordTable::SelectAvailable(Nom),
                 QStringLiteral("Select Mot, id from tblMots Where Disponible = true AND IDType = 1"));
        QCOMPARE(WordTable::MarkUsed(42), QStringLiteral("Update tblMots SET Disponible = 0 Where ID = 42"));
        QCOMPARE(WordTable::MarkAllAvailable(), QStringLiteral("Update tblMots SET Disponible = 1"));
        QCOMPARE(WordTable::CountType(Verbe),
                 QStringLiteral("Select COUNT(*) AS Compte from tblMots where IDType = 3"));
        QCOMPARE(WordTable::DeleteAll(), QStringLiteral("DELETE from tblMots"));
        // The typed word is only ever a marker; the type is the one number.
        QCOMPARE(WordTable::FindWord(Adjectif), QStringLiteral("Select ID from tblMots Where Mot = ? AND IDType = 2"));
        QCOMPARE(WordTable::InsertWord(Verbe),
                 QStringLiteral("Insert into tblMots (ID, Mot, IDType) Select Cle, ?1, 3 from (Select Case When "
                                "IfNull((Select MAX(ID) from tblMots), 0) < 2147483647 AND IfNull((Select MAX(seq) "
                                "from temp.tamberlune_cle), 0) < 2147483647 Then Null Else "
                                "Coalesce((Select 1 Where Not Exists (Select ID from tblMots Where ID = 1)), "
                                "(Select t.ID + 1 from tblMots AS t Where t.ID >= 1 AND t.ID < 2147483647 AND Not "
                                "Exists (Select ID from tblMots Where ID = t.ID + 1) Order By t.ID Limit 1)) End AS "
                                "Cle) Where (Cle Is Not Null Or IfNull((Select MAX(ID) from tblMots), 0) < 2147483647 "
                                "AND IfNull((Select MAX(seq) from temp.tamberlune_cle), 0) < 2147483647) "
                                "AND Not Exists (Select ID from tblMots Where Mot = ?1 AND IDType = 3)"));
    }

    void selectionOfAvailableWords()
    {
        ADODB::Recordset rs = RunQuery(WordTable::SelectAvailable(Verbe));
        QVERIFY(rs.IsOpen());
        QCOMPARE(rs.RecordCount(), 3);
        QStringList words;
        QList<qint32> keys;
        while (!rs.Eof()) {
            // "id" in the statement, "ID" and "mot" asked for: names match in any case.
            words << rs.Fields().Item(QStringLiteral("mot")).Value().toText();
            keys << rs.Fields().Item(QStringLiteral("ID")).Value().toInt32();
            rs.MoveNext();
        }
        // In the order of the index that holds them, by word.
        QCOMPARE(words, (QStringList{"Mange", "Prend", "Voit"}));
        QCOMPARE(keys, (QList<qint32>{13, 15, 14}));
        rs.Close();
        QVERIFY(!rs.IsOpen());
    }

    // The draw's marking runs one prepared form with the key bound, and is
    // told to the observer with the key written in.
    void markUsedAndReset()
    {
        ADODB::Recordset update;
        {
            const StatementLog log;
            update = BD_Access97_Lib::RunKeyed(WordTable::MarkUsedForm(), 14, &WordTable::MarkUsed);
            QCOMPARE(log.statements, QStringList{QStringLiteral("Update tblMots SET Disponible = 0 Where ID = 14")});
        }
        QVERIFY(!update.IsOpen());  // a statement that changes rows comes back closed
        QCOMPARE(update.RecordsAffected(), 1);
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Verbe)).RecordCount(), 2);
        QCOMPARE(RunQuery(WordTable::MarkUsed(13)).RecordsAffected(), 1);  // the same as plain text
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Verbe)).RecordCount(), 1);
        RunQuery(WordTable::MarkAllAvailable());
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Verbe)).RecordCount(), 3);
        for (const StoredRow& row : db_->Rows())
            QCOMPARE(row.disponible, 1);
    }

    void keyZeroChangesNothing()
    {
        const auto before = db_->Rows();
        RunQuery(WordTable::MarkUsed(0));
        QCOMPARE(db_->Rows(), before);
    }

    // Words with quotes, apostrophes, semicolons or SQL in them are stored
    // and found exactly as typed; the statement text never changes.
    void hostileWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("double quote") << "Dit \"bonjour\"";
        QTest::newRow("apostrophe") << "Aujourd'hui";
        QTest::newRow("semicolon") << "Un;deux";
        QTest::newRow("sql") << "X'); DELETE from tblMots; --";
        QTest::newRow("sql or") << "' OR '1'='1";
        QTest::newRow("percent and underscore") << "100%_sûr";
        QTest::newRow("emoji") << "Chat😺";
        QTest::newRow("right to left") << "כלב";
        QTest::newRow("control characters") << QString::fromUtf8("A\tB\x01\x1f");
        QTest::newRow("inner NUL") << QString::fromUtf8("A\0B", 3);
        QTest::newRow("long paste") << QString(100000, QLatin1Char('x'));
    }

    void hostileWords()
    {
        QFETCH(QString, word);
        const int rowsBefore = static_cast<int>(db_->Rows().size());
        QVERIFY(RunQuery(WordTable::FindWord(Nom), {word}).Eof());
        QCOMPARE(RunQuery(WordTable::InsertWord(Nom), {word}).RecordsAffected(), 1);
        QCOMPARE(RunQuery(WordTable::InsertWord(Nom), {word}).RecordsAffected(), 0);
        ADODB::Recordset found = RunQuery(WordTable::FindWord(Nom), {word});
        QVERIFY(!found.Eof());
        QCOMPARE(found.RecordCount(), 1);
        QVERIFY(RunQuery(WordTable::FindWord(Adjectif), {word}).Eof());
        const auto rows = db_->Rows();
        QCOMPARE(static_cast<int>(rows.size()), rowsBefore + 1);
        QCOMPARE(rows.back().mot, word);
        QCOMPARE(rows.back().idType, 1);
        QCOMPARE(rows.back().disponible, 1);  // the table's default
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    void insertionGetsANewKeyNeverReused()
    {
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Étoile")});
        const qint64 first = db_->Rows().back().id;
        QCOMPARE(first, 16);
        RunQuery(WordTable::DeleteAll());
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Étoile")});
        QCOMPARE(db_->Rows().back().id, 17);
    }

    void sameWordUnderTwoTypes()
    {
        RunQuery(WordTable::InsertWord(Adjectif), {QStringLiteral("Chat")});
        QCOMPARE(Count(Nom), 6);
        QCOMPARE(Count(Adjectif), 7);
        QCOMPARE(Count(Verbe), 3);
    }

    void emptyTable()
    {
        RunQuery(WordTable::DeleteAll());
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Nom)).RecordCount(), 0);
        QVERIFY(RunQuery(WordTable::SelectAvailable(Nom)).Eof());
        for (qint16 type : {Nom, Adjectif, Verbe})
            QCOMPARE(Count(type), 0);
        RunQuery(WordTable::DeleteAll());
        QVERIFY(db_->Rows().empty());
    }

    void otherTypesNeitherDrawnNorCounted()
    {
        db_->Exec(QStringLiteral("INSERT INTO tblMots (Mot, IDType) VALUES ('Bizarre', 7)"));
        QCOMPARE(Count(Nom) + Count(Adjectif) + Count(Verbe), 15);
    }

    void twoResultsAreIndependent()
    {
        ADODB::Recordset nouns = RunQuery(WordTable::SelectAvailable(Nom));
        ADODB::Recordset verbs = RunQuery(WordTable::SelectAvailable(Verbe));
        nouns.MoveNext();
        QCOMPARE(nouns.Fields().Item(QStringLiteral("Mot")).Value().toText(), QStringLiteral("Chat"));
        QCOMPARE(verbs.Fields().Item(QStringLiteral("Mot")).Value().toText(), QStringLiteral("Mange"));
        verbs.Close();
        QCOMPARE(nouns.RecordCount(), 6);
        // A result stays as it was read, whatever changes after.
        RunQuery(WordTable::DeleteAll());
        QCOMPARE(nouns.Fields().Item(QStringLiteral("Mot")).Value().toText(), QStringLiteral("Chat"));
    }

    void misuseRaisesErrors()
    {
        ADODB::Recordset rs = RunQuery(WordTable::SelectAvailable(Verbe));
        for (int i = 0; i < 3; ++i)
            rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(ErrorOf([&] { rs.Fields().Item(QStringLiteral("Mot")).Value(); }),
                 QStringLiteral("Aucun enregistrement courant\u00A0: la fin du jeu d'enregistrements est atteinte."));
        QCOMPARE(ADODB::Err().Number, long(ADODB::adErrNoCurrentRecord));
        QCOMPARE(ErrorOf([&] { rs.MoveNext(); }),
                 QStringLiteral("Aucun enregistrement suivant\u00A0: la fin du jeu d'enregistrements est atteinte."));
        QCOMPARE(ErrorOf([&] { rs.Fields().Item(QStringLiteral("Nom")); }),
                 QStringLiteral("Le champ «\u00A0Nom\u00A0» n'existe pas dans le résultat."));
        rs.Close();
        QCOMPARE(ErrorOf([&] { rs.RecordCount(); }),
                 QStringLiteral("Opération impossible\u00A0: le jeu d'enregistrements est fermé."));
        QCOMPARE(ErrorOf([&] { rs.Close(); }),
                 QStringLiteral("Opération impossible\u00A0: le jeu d'enregistrements est fermé."));
        QCOMPARE(ErrorOf([&] { RunQuery(QStringLiteral("Select 'x'; DELETE from tblMots")); }),
                 QStringLiteral("Le texte contient plus d'une instruction."));
        QCOMPARE(ErrorOf([&] { RunQuery(WordTable::FindWord(Nom)); }),
                 QStringLiteral("L'instruction attend 1 valeur(s), 0 donnée(s)."));
        QCOMPARE(db_->Rows().size(), size_t(15));
    }

    void missingTableOrColumn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<ADODB::ErrorKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("table") << "DROP TABLE tblMots" << WordTable::CountType(Nom) << ADODB::ErrorKind::MissingTable
                               << "tblMots";
        QTest::newRow("column") << "ALTER TABLE tblMots DROP COLUMN Disponible" << WordTable::SelectAvailable(Nom)
                                << ADODB::ErrorKind::MissingColumn << "Disponible";
    }

    void missingTableOrColumn()
    {
        QFETCH(QString, change);
        QFETCH(QString, statement);
        BD_Access97_Lib::ReleaseConnection();
        db_->Exec(QStringLiteral("DROP INDEX idxMotsTypeDisponible; ") + change);
        db_->Open();
        QFETCH(ADODB::ErrorKind, kind);
        QFETCH(QString, name);
        QString description;
        QCOMPARE(KindRaisedBy([&] { RunQuery(statement); }, &description), kind);
        QCOMPARE(description, ADODB::Describe(kind, name));
        QCOMPARE(db_->IntegrityCheck(), QStringLiteral("ok"));
    }

    // Words added reach BD.mdb itself at once: a copy of the file alone,
    // taken while the program still runs, holds them.
    void addedWordsAreInTheFileItself()
    {
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")});
        RunQuery(WordTable::MarkAllAvailable());
        QTemporaryDir elsewhere;
        const QString copy = elsewhere.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(QFile::copy(db_->Path(), copy));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT count(*) FROM tblMots WHERE Mot = 'Loup'", -1, &stmt, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(stmt, 0), 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    // Closed, the file stands alone: no journal beside it, and the plain
    // rollback journal recorded in its header.
    void closedFileIsWhole()
    {
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")});
        RunQuery(WordTable::MarkUsed(3));
        BD_Access97_Lib::CloseDatabase();
        QCOMPARE(QDir(db_->Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"BD.mdb"});
        const QByteArray bytes = db_->Bytes();
        QCOMPARE(int(bytes.at(18)), 1);
        QCOMPARE(int(bytes.at(19)), 1);
        QCOMPARE(db_->Rows().size(), size_t(16));
        QCOMPARE(db_->Rows()[2].disponible, 0);
    }

    // Journals left beside a file that is gone are not applied to a new one.
    void newFileIgnoresStaleJournals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            QFile stale(path + QLatin1String(suffix));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write(QByteArray(8192, 'x'));
        }
        QString error;
        QVERIFY2(CreateWordFile(path, SmallWordList(), &error), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BD.mdb"});
    }

    // A transaction holds the file for writing from its start to its end:
    // the statements in it, and the checks of the file, never drop the
    // engine's lock, or another copy of the program could write in the
    // middle. Once it is committed, the file is free for the others.
    void keepsItsLockOnTheFile()
    {
#ifdef __linux__
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(db_->Path()).constData(), &st), 0);
        auto locked = [&] {
            QFile locks(QStringLiteral("/proc/locks"));
            if (!locks.open(QIODevice::ReadOnly))
                return false;
            const QByteArray inode = ":" + QByteArray::number(qulonglong(st.st_ino)) + " ";
            const QByteArray pid = " " + QByteArray::number(QCoreApplication::applicationPid()) + " ";
            for (const QByteArray& line : locks.readAll().split('\n')) {
                if (line.contains(pid) && line.contains(inode))
                    return true;
            }
            return false;
        };
        QVERIFY(!locked());
        {
            WriteTransaction transaction;
            QVERIFY(locked());
            RunQuery(WordTable::CountType(Nom));
            RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")});
            {
                WriteTransaction joined;
                RunQuery(WordTable::MarkUsed(3));
                joined.Commit();
            }
            QVERIFY(locked());
            transaction.Commit();
        }
        QVERIFY(!locked());
        QCOMPARE(db_->Rows().size(), size_t(16));
#else
        QSKIP("the locks are read from /proc/locks");
#endif
    }

    // A file left in write-ahead mode (by another program, or an older
    // version of this one) is switched back to the rollback journal when
    // it is opened, and closed it stands alone.
    void fileInWriteAheadModeSwitchedBack()
    {
        BD_Access97_Lib::ReleaseConnection();
        db_->Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QCOMPARE(int(db_->Bytes().at(18)), 2);
        db_->Open();
        QCOMPARE(int(db_->Bytes().at(18)), 1);
        QCOMPARE(int(db_->Bytes().at(19)), 1);
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")});
        QCOMPARE(QDir(db_->Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"BD.mdb"});
        BD_Access97_Lib::CloseDatabase();
        QCOMPARE(QDir(db_->Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"BD.mdb"});
        QCOMPARE(db_->Rows().size(), size_t(16));
    }

    // A statement that runs long tells the windows, every few milliseconds
    // once it has run a tenth of a second, and then that it is done; the
    // short ones tell nothing.
    void longStatementTellsItRuns()
    {
        QList<StatementActivity::Event> events;
        StatementActivity::SetObserver([&](StatementActivity::Event event) { events << event; });
        RunQuery(WordTable::CountType(Nom));
        const QList<StatementActivity::Event> quiet = events;
        QElapsedTimer timer;
        timer.start();
        RunQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) "
                                "SELECT count(*) AS Compte FROM n"));
        const qint64 elapsed = timer.elapsed();
        StatementActivity::SetObserver({});
        QVERIFY(quiet.isEmpty());
        if (elapsed < 150)
            QSKIP("the statement ran too fast to be long here");
        QVERIFY(events.size() >= 2);
        QCOMPARE(events.count(StatementActivity::Event::Running), events.size() - 1);
        QCOMPARE(events.back(), StatementActivity::Event::Finished);
    }

    // A statement asked to stop while it runs (the windows give the batch
    // up, or the system asks the program to end) stops at the engine's next
    // look, fails as stopped, and the transaction it was in is undone: every
    // flag stays as it was. The connection goes on once the ask is taken
    // back.
    void statementAskedToStop_data()
    {
        QTest::addColumn<bool>("endOfSession");
        QTest::newRow("the windows ask") << false;
        QTest::newRow("the end of the session") << true;
    }

    void statementAskedToStop()
    {
        QFETCH(bool, endOfSession);
        db_.reset();
        db_ = std::make_unique<OpenWordFile>(NumberedWords(2000, 2000, 2000));
        db_->Exec(QStringLiteral("UPDATE tblMots SET Disponible = (ID % 7 <> 0)"));
        const std::vector<StoredRow> before = db_->Rows();
        const auto takeBack = qScopeGuard([] {
            StatementActivity::AskStop(false);
            Platform::ClearSessionEndAsked();
        });
        ADODB::ErrorKind kind = ADODB::ErrorKind::None;
        try {
            WriteTransaction transaction;
            RunQuery(WordTable::SelectAvailable(Nom));
            if (endOfSession)
                Platform::AskSessionEnd();
            else
                StatementActivity::AskStop(true);
            RunQuery(WordTable::MarkAllAvailable());
            transaction.Commit();
        } catch (const ADODB::AdoError& error) {
            kind = error.Kind();
        }
        QCOMPARE(int(kind), int(ADODB::ErrorKind::Stopped));
        QVERIFY(db_->Rows() == before);
        StatementActivity::AskStop(false);
        Platform::ClearSessionEndAsked();
        RunQuery(WordTable::MarkAllAvailable());
        QCOMPARE(RunQuery(WordTable::SelectAvailable(Nom)).RecordCount(), 2000);
    }

    // The path of the file may be as long as the engine takes: 504 bytes,
    // or on Windows 251 characters (the system's 259 with the journal's
    // name).
    void longestPathOpens()
    {
#ifdef Q_OS_WIN
        const int longest = 251;
        const auto length = [](const QString& name) { return int(QDir::toNativeSeparators(name).size()); };
#else
        const int longest = 504;
        const auto length = [](const QString& name) { return int(QFile::encodeName(name).size()); };
#endif
        QTemporaryDir dir;
        QString folder = dir.path();
        while (length(folder) + 1 + 100 + 7 < longest)
            folder += QLatin1Char('/') + QString(100, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(folder));
        const int pad = longest - length(folder) - 1 - 6;
        const QString path = folder + QLatin1Char('/') + QString(pad, QLatin1Char('x')) + QStringLiteral("BD.mdb");
        QCOMPARE(length(path), longest);
        QVERIFY(QFile::copy(db_->Path(), path));
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0")), QString());
        RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")});
        QCOMPARE(Count(Nom), 7);
    }

    void readOnlyFileUnchanged()
    {
        if (!PermissionsBind())
            QSKIP("permissions do not bind the superuser");
        BD_Access97_Lib::ReleaseConnection();
        const QByteArray before = db_->Bytes();
        QFile::setPermissions(db_->Path(), QFileDevice::ReadOwner);
        db_->Open();
        QCOMPARE(RunQuery(WordTable::CountType(Nom)).Fields().Item(QStringLiteral("Compte")).Value().toInt32(), 6);
        QCOMPARE(KindRaisedBy([] { RunQuery(WordTable::InsertWord(Nom), {QStringLiteral("Loup")}); }),
                 ADODB::ErrorKind::ReadOnly);
        QCOMPARE(KindRaisedBy([] { RunQuery(WordTable::DeleteAll()); }), ADODB::ErrorKind::ReadOnly);
        BD_Access97_Lib::CloseDatabase();
        QFile::setPermissions(db_->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(db_->Bytes(), before);
    }
};

QTEST_GUILESS_MAIN(WordStatementsTest)
#include "tst_word_statements.moc"
