// A journal beside the word file when it is opened: the program's own,
// left by a kill during a commit, is played; another file's (a backup
// copied over BD.mdb after such a kill, a journal brought from elsewhere)
// is set aside under a name that says so, with a box, and the list stays
// as it is; a stale one goes.
//
// A kill leaves the files as they are at that moment, the system's cache
// included: the state a kill would leave is taken from the files
// themselves, at the moment the commit's first page has gone into the file
// (the write gate's seam), or while a transaction runs.

#include "BD_Access97_Lib.h"
#include "EngineErrors.h"
#include "ForeignJournal.h"
#include "Permissions.h"
#include "ScriptedPrompter.h"
#include "SentenceGenerator.h"
#include "StrayJournal.h"
#include "TempDatabase.h"
#include "WordEntry.h"
#include "WriteGate.h"
#include "WriteTransaction.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The word file and its journal as a kill would leave them.
struct Killed {
    QByteArray before;   // the file before the operation
    QByteArray file;     // the file at the kill
    QByteArray journal;  // its journal at the kill
    std::vector<StoredRow> rowsBefore;
};

// Runs an addition on `db` and takes the files as a kill would leave them:
// at the commit's first page written into the file ("first page"), just
// before it ("journal synced"), once its last page is in ("all pages"), or
// during the transaction, before its commit ("in the transaction").
Killed KillDuring(const TempDatabase& db, const QString& moment)
{
    Killed killed;
    killed.before = db.Bytes();
    killed.rowsBefore = db.Rows();
    const QString journal = db.Path() + QStringLiteral("-journal");
    db.Open();
    if (moment == QLatin1String("in the transaction")) {
        {
            WriteTransaction transaction;
            AddWord(QStringLiteral("Pendant"), Nom);
            killed.journal = Contents(journal);
            killed.file = db.Bytes();
            transaction.Commit();
        }
    } else {
        bool taken = false;
        ADODB::SetAfterGatedWrite([&](long long) {
            if (taken && moment != QLatin1String("all pages"))
                return;
            taken = true;
            killed.journal = Contents(journal);
            killed.file = moment == QLatin1String("journal synced") ? killed.before : Contents(db.Path());
        });
        AddWord(QStringLiteral("Pendant"), Nom);
        ADODB::SetAfterGatedWrite({});
    }
    BD_Access97_Lib::ReleaseConnection();
    return killed;
}

}  // namespace

class StrayJournalTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ADODB::SetAfterGatedWrite({});
        BD_Access97_Lib::ReleaseConnection();
    }

    // What the open finds beside the file, and what it leaves.
    void atTheOpen_data()
    {
        QTest::addColumn<QString>("moment");  // of the kill
        QTest::addColumn<QString>("file");    // what is then at the path
        QTest::addColumn<bool>("setAside");
        QTest::newRow("own journal, killed after the first page") << "first page"
                                                                  << "as killed" << false;
        QTest::newRow("own journal, killed before the first page") << "journal synced"
                                                                   << "as killed" << false;
        QTest::newRow("own journal, killed after the last page") << "all pages"
                                                                 << "as killed" << false;
        QTest::newRow("killed after the last page, then a backup") << "all pages"
                                                                   << "backup" << true;
        QTest::newRow("own journal, killed in the transaction") << "in the transaction"
                                                                << "as killed" << false;
        QTest::newRow("killed, then a backup copied over") << "first page"
                                                           << "backup" << true;
        QTest::newRow("killed before the first page, then a backup") << "journal synced"
                                                                     << "backup" << true;
        // Until the commit syncs it, a journal's header is zeros: nothing
        // to play, whatever file is there, and it goes.
        QTest::newRow("killed in the transaction, then a backup") << "in the transaction"
                                                                  << "backup" << false;
        QTest::newRow("killed, then the file as it was before") << "first page"
                                                                << "before" << false;
        QTest::newRow("a journal of another file") << "first page"
                                                   << "other file" << true;
        QTest::newRow("a journal of another file, in the transaction") << "in the transaction"
                                                                       << "other file" << false;
    }

    void atTheOpen()
    {
        QFETCH(QString, moment);
        QFETCH(QString, file);
        QFETCH(bool, setAside);
        const TempDatabase db(NumberedWords(300, 300, 300));
        const TempDatabase backup(SmallWordList());
        const QString path = db.Path();
        const QString journal = path + QStringLiteral("-journal");
        Killed killed;
        if (file == QLatin1String("other file")) {
            // The journal of another list, beside this one.
            const TempDatabase other(NumberedWords(40, 40, 40));
            killed = KillDuring(other, moment);
            killed.file = db.Bytes();
            killed.rowsBefore = db.Rows();
        } else {
            killed = KillDuring(db, moment);
        }
        QVERIFY(!killed.journal.isEmpty());
        QCOMPARE(killed.journal.at(0) == '\0', moment == QLatin1String("in the transaction"));
        if (file == QLatin1String("backup")) {
            killed.file = backup.Bytes();
            killed.rowsBefore = backup.Rows();
        } else if (file == QLatin1String("before")) {
            killed.file = killed.before;
        }
        QVERIFY(WriteFile(path, killed.file));
        QVERIFY(WriteFile(journal, killed.journal));

        ScriptedPrompter prompter;
        if (setAside)
            prompter.Answer(vbOK);
        db.Open();
        const QStringList left = QDir(db.Folder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(prompter.Boxes().size(), setAside ? 1 : 0);
        QVERIFY(!QFileInfo::exists(journal));
        // The list as it was: the words before the killed addition, or
        // those of the backup put there.
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        QCOMPARE(db.Rows(), killed.rowsBefore);
        QCOMPARE(AddWord(QStringLiteral("Après"), Nom).outcome, AddOutcome::Added);
        if (setAside) {
            QCOMPARE(left.size(), 2);
            const QString aside =
                db.Folder() + QLatin1Char('/') + left.at(left.at(0) == QLatin1String("BD.mdb") ? 1 : 0);
            QVERIFY2(aside.startsWith(path + QStringLiteral("-journal.autre-liste-")), qPrintable(aside));
            QCOMPARE(Contents(aside), killed.journal);
            const ScriptedPrompter::Box& box = prompter.Boxes().front();
            QCOMPARE(box.text, ADODB::StrayJournalText(path, aside));
            QVERIFY(box.text.contains(QStringLiteral("la liste a été gardée telle qu'elle était")));
            QVERIFY(box.text.contains(QDir::toNativeSeparators(aside)));
            QCOMPARE(box.title, QStringLiteral("Information"));
            QCOMPARE(box.flags, 64);
        } else {
            QCOMPARE(left, QStringList{QStringLiteral("BD.mdb")});
        }
    }

    // A journal whose header is gone is played by no one: it goes at the
    // open, while no other program holds the file.
    void staleJournal_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::newRow("header zeroed") << QByteArray(9 * 1024 * 1024, '\0');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("zeroed header, pages after it") << QByteArray(512, '\0') + QByteArray(8192, 'p');
    }

    void staleJournal()
    {
        QFETCH(QByteArray, journal);
        const TempDatabase db(SmallWordList());
        const std::vector<StoredRow> rows = db.Rows();
        QVERIFY(WriteFile(db.Path() + QStringLiteral("-journal"), journal));
        ScriptedPrompter prompter;
        db.Open();
        QVERIFY(!QFileInfo::exists(db.Path() + QStringLiteral("-journal")));
        QCOMPARE(prompter.Boxes().size(), 0);
        QCOMPARE(db.Rows(), rows);
    }

    // Another list's journal in a folder that cannot be written cannot be
    // set aside: the file is not opened, so that it is never played, and
    // the reason is told.
    void anotherListsJournalInAReadOnlyFolder()
    {
        if (!PermissionsBind())
            QSKIP("a folder cannot be read-only for this user: run as an ordinary user");
        const TempDatabase db(SmallWordList());
        const TempDatabase other(NumberedWords(500, 500, 500));
        const QByteArray journal = ForeignJournal(other.Bytes());
        const QString path = db.Path();
        // Read before the journal is there: the engine would play it.
        const QByteArray bytes = db.Bytes();
        QVERIFY(WriteFile(path + QStringLiteral("-journal"), journal));
        QVERIFY(QFile::setPermissions(db.Folder(), QFile::ReadOwner | QFile::ExeOwner));
        const QString error = BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0"));
        QFile::setPermissions(db.Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(error.contains(ADODB::StrayJournalText(path, QString())), qPrintable(error));
        QCOMPARE(Contents(path + QStringLiteral("-journal")), journal);
        QCOMPARE(db.Bytes(), bytes);
    }

    // A journal that another program is writing is its own: left alone.
    void journalOfAProgramWriting()
    {
        const TempDatabase db(SmallWordList());
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2(db.Path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO tblMots (Mot, IDType) VALUES ('Autre', 1)", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        const QString journal = db.Path() + QStringLiteral("-journal");
        QVERIFY(QFileInfo::exists(journal));
        const QByteArray held = Contents(journal);
        QCOMPARE(int(ADODB::SettleStrayJournal(db.Path()).kind), int(ADODB::JournalVerdict::Kind::None));
        QCOMPARE(Contents(journal), held);
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        QVERIFY(!QFileInfo::exists(journal));
    }
};

QTEST_GUILESS_MAIN(StrayJournalTest)
#include "tst_stray_journal.moc"
