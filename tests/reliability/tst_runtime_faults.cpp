// The word file harmed while the program has it open: deleted, replaced by
// a text file, overwritten in place, its table or a column gone, made
// read-only. Every statement must then fail with an ADODB error in plain
// French, the program must stay usable, and it must write nothing into a
// file the user did not ask it to change.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "ExpectedTexts.h"
#include "OtherProgram.h"
#include "ScriptedPrompter.h"
#include "SentenceGenerator.h"
#include "SmallDisk.h"
#include "TempDatabase.h"
#include "WordCounts.h"
#include "WordEntry.h"
#include "WordTable.h"
#include "WorkerRun.h"

#include "EngineErrors.h"
#include "StatementActivity.h"
#include "WriteGate.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Harm { Deleted, Replaced, OverwrittenInPlace, TableMissing, ColumnMissing };

using ADODB::ErrorKind;
using Kinds = QList<ErrorKind>;
const QByteArray kUserText = "Liste de courses :\npain\nlait\nconfiture\n";

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The statements of the two windows, by name.
const QStringList kStatements{QStringLiteral("count"), QStringLiteral("add"), QStringLiteral("draw")};

// The words "add" gives, a new one each time: Ajout1, Ajout2, ...
int addedWords = 0;

// Runs one; the kind of the ADODB error it raised, or ErrorKind::None.
ErrorKind Outcome(const QString& statement)
{
    ADODB::Err().Clear();
    bool added = true;
    const ErrorKind kind = KindRaisedBy([&] {
        if (statement == QLatin1String("count")) {
            CountWords();
        } else if (statement == QLatin1String("add")) {
            added = AddWord(QStringLiteral("Ajout%1").arg(++addedWords), Adjectif).outcome == AddOutcome::Added;
        } else {
            SentenceGenerator generator;
            generator.GenerateSentences(QStringLiteral("2"));
        }
    });
    // The last-error record holds the error.
    if (ADODB::Err().Kind != kind)
        return ErrorKind::Usage;
    if (!added)
        return ErrorKind::Duplicate;
    return kind;
}

// The word file's table again, as it was made, with these rows.
QString RebuildTable(const std::vector<StoredRow>& rows)
{
    QString sql = QStringLiteral("DROP TABLE IF EXISTS tblMots; ") + WordTable::CreateLayout();
    for (const StoredRow& row : rows)
        sql += QStringLiteral("INSERT INTO tblMots (ID, Mot, IDType, Disponible) VALUES (%1, '%2', %3, %4);")
                   .arg(row.id)
                   .arg(QString(row.mot).replace(QLatin1Char('\''), QStringLiteral("''")))
                   .arg(row.idType)
                   .arg(row.disponible);
    return sql;
}

// The file's change counter, which the engine raises at every commit.
quint32 ChangeCounter(const QByteArray& bytes)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + 24);
}

// The words of the rows, in order.
QStringList Words(const std::vector<StoredRow>& rows)
{
    QStringList words;
    for (const StoredRow& row : rows)
        words << row.mot;
    return words;
}

// Stops the looks' seam when the case ends, however it ends.
struct LookSeam {
    LookSeam() = default;
    LookSeam(const LookSeam&) = delete;
    LookSeam& operator=(const LookSeam&) = delete;
    ~LookSeam() { ADODB::SetBeforeGatedLook({}); }
};

// Counts what the statements tell the windows while it lives.
struct ActivityCount {
    int waiting = 0;
    int running = 0;
    int finished = 0;
    ActivityCount()
    {
        StatementActivity::SetObserver([this](StatementActivity::Event event) {
            switch (event) {
            case StatementActivity::Event::Waiting:
                ++waiting;
                break;
            case StatementActivity::Event::Running:
                ++running;
                break;
            case StatementActivity::Event::Finished:
                ++finished;
                break;
            }
        });
    }
    ~ActivityCount() { StatementActivity::SetObserver({}); }
};

// Whether the folder refuses new files to this thread.
bool FolderRefusesFiles(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

enum class Ending { Closed, KilledInABatch, KilledAfterAnAddition };

// Words of each type in the lists restored during a write: enough for a
// batch to take a good part of a second.
constexpr int kRestoredPerType = 2000;

}  // namespace

Q_DECLARE_METATYPE(Harm)
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(QList<ADODB::ErrorKind>)

class RuntimeFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void harmedWhileOpen_data()
    {
        QTest::addColumn<Harm>("harm");
        QTest::addColumn<QStringList>("failing");  // the statements that must fail
        QTest::addColumn<Kinds>("accepted");       // the kinds of error they may give
        QTest::newRow("deleted") << Harm::Deleted << kStatements << Kinds{ErrorKind::FileGone};
        QTest::newRow("replaced by a text file") << Harm::Replaced << kStatements << Kinds{ErrorKind::FileGone};
        QTest::newRow("overwritten in place by a text file")
            << Harm::OverwrittenInPlace << kStatements << Kinds{ErrorKind::FileGone, ErrorKind::NotADatabase};
        QTest::newRow("table missing") << Harm::TableMissing << kStatements << Kinds{ErrorKind::MissingTable};
        // Only the draw reads Disponible; counting and adding do without it.
        QTest::newRow("column missing") << Harm::ColumnMissing << QStringList{QStringLiteral("draw")}
                                        << Kinds{ErrorKind::MissingColumn};
    }

    void harmedWhileOpen()
    {
        QFETCH(Harm, harm);
        QFETCH(QStringList, failing);
        QFETCH(Kinds, accepted);
        const bool inPlace = harm == Harm::OverwrittenInPlace;

        TempDatabase db(SmallWordList());
        db.Open();
        // Some use first, so that the connection has pages of the file in
        // its cache, as in any session: a word added, then a batch drawn.
        QCOMPARE(AddWord(QStringLiteral("Renard"), Nom).outcome, AddOutcome::Added);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
        const std::vector<StoredRow> rowsBefore = db.Rows();

        const QString path = db.Path();
        switch (harm) {
        case Harm::Deleted:
            QVERIFY(QFile::remove(path));
            break;
        case Harm::Replaced: {
            const QString other = path + QStringLiteral(".txt");
            QVERIFY(WriteFile(other, kUserText));
            // In one step, as a program saving its file does.
            QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
            break;
        }
        case Harm::OverwrittenInPlace:
            QVERIFY(WriteFile(path, kUserText));
            break;
        case Harm::TableMissing:
            db.Exec(QStringLiteral("DROP TABLE tblMots"));
            break;
        case Harm::ColumnMissing:
            db.Exec(QStringLiteral("DROP INDEX idxMotsTypeDisponible; ALTER TABLE tblMots DROP COLUMN Disponible"));
            break;
        }
        const bool userFile = harm == Harm::Replaced || inPlace;

        for (const QString& statement : kStatements) {
            const ErrorKind outcome = Outcome(statement);
            if (!failing.contains(statement)) {
                QCOMPARE(outcome, ErrorKind::None);
                continue;
            }
            QVERIFY2(accepted.contains(outcome),
                     qPrintable(statement + QStringLiteral(": ") + QString::number(int(outcome))));
        }
        if (harm == Harm::TableMissing || harm == Harm::ColumnMissing) {
            // The table put back while the program runs: the next
            // statements work on the same connection.
            db.Exec(RebuildTable(rowsBefore));
            for (const QString& statement : kStatements)
                QCOMPARE(Outcome(statement), ErrorKind::None);
            BD_Access97_Lib::ReleaseConnection();
            QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
            return;
        }
        if (userFile)
            QCOMPARE(Contents(path), kUserText);

        // Closing must not write either.
        try {
            BD_Access97_Lib::CloseDatabase();
        } catch (const ADODB::AdoError& error) {
            qInfo("closing: %s", qPrintable(error.Description()));
        }
        BD_Access97_Lib::ReleaseConnection();
        if (userFile)
            QCOMPARE(Contents(path), kUserText);

        // The user copies another word file in its place (a saved list, say);
        // the program, opened again, must see that file and only that file.
        QFile::remove(path);
        const TempDatabase saved(
            {{Nom, QStringLiteral("Hibou")}, {Adjectif, QStringLiteral("Gris")}, {Verbe, QStringLiteral("Vole")}});
        QVERIFY(QFile::copy(saved.Path(), path));
        db.Open();
        const WordCounts counts = CountWords();
        // The journal left beside the file that went away is not applied to
        // the file put in its place.
        QVERIFY2(counts.noms == 1 && counts.adjectifs == 1 && counts.verbes == 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(counts.noms).arg(counts.adjectifs).arg(counts.verbes)));
        BD_Access97_Lib::ReleaseConnection();
        QStringList words;
        for (const StoredRow& row : db.Rows())
            words << row.mot;
        QCOMPARE(words, (QStringList{QStringLiteral("Hibou"), QStringLiteral("Gris"), QStringLiteral("Vole")}));
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }

    void madeReadOnly_data()
    {
        QTest::addColumn<bool>("killedFirst");
        QTest::newRow("while the program runs") << false;
        QTest::newRow("after the program ended without closing") << true;
    }

    // Permissions are looked at when a file is opened: made read-only under
    // a running program, the file goes on taking the words it is given
    // through the access the program already has. From the next opening on,
    // reading works and every writing statement is refused, and once the
    // file is writable again, so is the list.
    void madeReadOnly()
    {
        QFETCH(bool, killedFirst);
        TempDatabase db(SmallWordList());
        const QFileDevice::Permissions writable = QFile::permissions(db.Path());
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        std::vector<ListedWord> reported;
        if (killedFirst) {
            worker::Worker helper({db.Path(), QStringLiteral("addstop"), QStringLiteral("Tue")});
            helper.Start();
            QVERIFY2(helper.Started() && helper.Finish(30000), qPrintable(helper.Errors()));
            reported = worker::Reported(helper.Lines(), QStringLiteral("ADDED"));
            QCOMPARE(int(reported.size()), 1);
            QVERIFY(QFile::setPermissions(db.Path(), readOnly));
        } else {
            db.Open();
            QVERIFY(QFile::setPermissions(db.Path(), readOnly));
            addedWords = 0;
            const ErrorKind whileOpen = Outcome(QStringLiteral("add"));
            QVERIFY(whileOpen == ErrorKind::None || whileOpen == ErrorKind::ReadOnly);
            QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
            BD_Access97_Lib::ReleaseConnection();
            if (whileOpen == ErrorKind::None)
                reported.push_back({Adjectif, QStringLiteral("Ajout1")});
        }
        for (const ListedWord& word : reported)
            QVERIFY2(worker::Occurrences(db.Rows(), word) == 1, qPrintable(word.word));

        // The next opening, with the file still read-only; then made
        // writable again; with the owner's rights only.
        const QByteArray bytes = db.Bytes();
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser; run as another user");
        db.Open();
        QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
        QCOMPARE(Outcome(QStringLiteral("add")), ErrorKind::ReadOnly);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::ReadOnly);
        QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(db.Bytes(), bytes);

        QVERIFY(QFile::setPermissions(db.Path(), writable));
        db.Open();
        QCOMPARE(Outcome(QStringLiteral("add")), ErrorKind::None);
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        for (const ListedWord& word : reported)
            QVERIFY2(worker::Occurrences(db.Rows(), word) == 1, qPrintable(word.word));
    }

    // A backup copied over the open file (cp writes into the same file, in
    // place). The program must go on with the restored words, never with
    // pages it kept of the file before, even when the backup carries the
    // same change counter and size as the file it replaces.
    void restoredWithCopy_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::newRow("backup taken before the last addition") << "earlier";
        QTest::newRow("other list with the same change counter and size") << "same counter";
        // The engine keeps where each table starts while the schema's own
        // counter stays the same.
        QTest::newRow("other layout, same schema cookie") << "other layout";
        // The same words with the indexes made in the other order: the same
        // header to the byte, change and schema counters included, only the
        // indexes on each other's pages.
        QTest::newRow("other layout, the same header to the byte") << "same header";
    }

    void restoredWithCopy()
    {
        QFETCH(QString, backup);
        const bool sameCounter = backup == QLatin1String("same counter");
        const bool sameHeader = backup == QLatin1String("same header");
        const bool otherLayout = backup == QLatin1String("other layout") || sameHeader;
        TempDatabase db(SmallWordList());
        db.Open();
        if (sameHeader) {
            // The file as made, its tables known to the connection.
            QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
        } else {
            QCOMPARE(AddWord(QStringLiteral("Avant"), Nom).outcome, AddOutcome::Added);
            QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
        }
        QTemporaryDir elsewhere;
        const QString backupPath = elsewhere.filePath(QStringLiteral("sauvegarde.mdb"));
        if (sameHeader) {
            QStringList layout;
            for (const QString& statement : WordTable::CreateLayout().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!statement.trimmed().isEmpty())
                    layout << statement;
            }
            QVERIFY(layout.size() >= 3);
            std::reverse(layout.begin() + 1, layout.end());
            QString sql = QStringLiteral("BEGIN;") + layout.join(QLatin1Char(';')) + QLatin1Char(';');
            for (const ListedWord& word : SmallWordList())
                sql += QStringLiteral("INSERT INTO tblMots (Mot, IDType) VALUES ('%1', %2);")
                           .arg(QString(word.word).replace(QLatin1Char('\''), QStringLiteral("''")))
                           .arg(word.type);
            sql += QStringLiteral("COMMIT;");
            sqlite3* other = nullptr;
            QCOMPARE(sqlite3_open(backupPath.toUtf8().constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        } else if (otherLayout) {
            // Another table first, and one index more, so that the word
            // table and its indexes start on other pages.
            QString sql = QStringLiteral("CREATE TABLE Notes (Texte TEXT);") + WordTable::CreateLayout()
                + QStringLiteral("CREATE INDEX idxMot ON tblMots (Mot);");
            for (const ListedWord& word : SmallWordList())
                sql += QStringLiteral("INSERT INTO tblMots (Mot, IDType) VALUES ('%1', %2);")
                           .arg(word.word)
                           .arg(word.type);
            const quint32 cookie = qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(db.Bytes().constData()) + 40);
            sql += QStringLiteral("PRAGMA schema_version = %1;").arg(cookie);
            sqlite3* other = nullptr;
            QCOMPARE(sqlite3_open(backupPath.toUtf8().constData(), &other), SQLITE_OK);
            QCOMPARE(sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        } else {
            QVERIFY(QFile::copy(db.Path(), backupPath));
        }
        if (sameCounter) {
            // One commit in the copy, one in the open file: the same counter.
            sqlite3* other = nullptr;
            QCOMPARE(sqlite3_open(backupPath.toUtf8().constData(), &other), SQLITE_OK);
            QCOMPARE(
                sqlite3_exec(other, "INSERT INTO tblMots (Mot, IDType) VALUES ('Sauvé', 1)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(other);
        }
        if (!sameHeader)
            QCOMPARE(AddWord(QStringLiteral("Perdu"), Nom).outcome, AddOutcome::Added);
        const QByteArray restored = Contents(backupPath);
        if (sameHeader) {
            if (restored.left(100) != db.Bytes().left(100))
                QSKIP("this engine gives the copy another header");
            QVERIFY(restored != db.Bytes());
        }
        if (sameCounter) {
            QCOMPARE(ChangeCounter(restored), ChangeCounter(db.Bytes()));
            QCOMPARE(restored.size(), db.Bytes().size());
        }
        if (otherLayout)
            QCOMPARE(restored.mid(40, 4), db.Bytes().mid(40, 4));
        QVERIFY(WriteFile(db.Path(), restored));

        QCOMPARE(AddWord(QStringLiteral("Nouveau"), Nom).outcome, AddOutcome::Added);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
        const WordCounts counts = CountWords();
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();

        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        QStringList expected;
        for (const ListedWord& word : SmallWordList())
            expected << word.word;
        if (!otherLayout)
            expected << QStringLiteral("Avant");
        if (sameCounter)
            expected << QStringLiteral("Sauvé");
        expected << QStringLiteral("Nouveau");
        QCOMPARE(Words(db.Rows()), expected);
        QCOMPARE(counts.noms + counts.adjectifs + counts.verbes, int(expected.size()));
    }

    // A whole word file named over the open one in one step, as an editor
    // saves, is opened anew by the next statement, as a copy over it is.
    // Moved away, the file is missed with a box that says so; put back, it
    // is used again.
    void replacedByRenameOrMovedAway()
    {
        TempDatabase db(SmallWordList());
        db.Open();
        QCOMPARE(AddWord(QStringLiteral("Avant"), Nom).outcome, AddOutcome::Added);
        const QString path = db.Path();
        const QString aside = path + QStringLiteral(".ailleurs");

        QVERIFY(std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0);
        for (const QString& statement : kStatements) {
            QCOMPARE(Outcome(statement), ErrorKind::FileGone);
            QCOMPARE(ADODB::Err().Description, ADODB::Describe(ErrorKind::FileGone));
        }
        QVERIFY(ADODB::Err().Description.contains(QStringLiteral("relancez le programme")));
        QVERIFY(std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) == 0);
        QCOMPARE(AddWord(QStringLiteral("Revenu"), Nom).outcome, AddOutcome::Added);

        const TempDatabase saved(
            {{Nom, QStringLiteral("Hibou")}, {Adjectif, QStringLiteral("Gris")}, {Verbe, QStringLiteral("Vole")}});
        QVERIFY(QFile::copy(saved.Path(), aside));
        QVERIFY(std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) == 0);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
        QCOMPARE(AddWord(QStringLiteral("Nouveau"), Nom).outcome, AddOutcome::Added);
        const WordCounts counts = CountWords();
        QCOMPARE(counts.noms, 2);
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        QCOMPARE(Words(db.Rows()),
                 (QStringList{QStringLiteral("Hibou"), QStringLiteral("Gris"), QStringLiteral("Vole"),
                              QStringLiteral("Nouveau")}));
    }

    // A backup copied over the file with `cp` at a random moment of a long
    // batch, an addition or an emptying. Whatever the moment, the file
    // passes the engine's check and holds the restored words: the
    // operation went into them whole when it came after the copy, and
    // wrote nothing at all when the copy landed while it ran.
    void restoredDuringAWrite_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("trials");
        QTest::newRow("batches of 1 000 sentences") << "batch" << 8;
        QTest::newRow("additions") << "addition" << 6;
        QTest::newRow("emptyings") << "emptying" << 6;
    }

    void restoredDuringAWrite()
    {
        QFETCH(QString, operation);
        QFETCH(int, trials);
        const TempDatabase original(worker::ManyWords(kRestoredPerType));
        const QByteArray originalBytes = original.Bytes();
        std::vector<ListedWord> saved;
        for (int i = 1; i <= kRestoredPerType; ++i) {
            saved.push_back({Nom, QStringLiteral("Sauvé%1").arg(i)});
            saved.push_back({Adjectif, QStringLiteral("Gardé%1").arg(i)});
            saved.push_back({Verbe, QStringLiteral("Remis%1").arg(i)});
        }
        const TempDatabase backup(saved);
        const std::vector<StoredRow> backupRows = backup.Rows();
        const QString path = original.Path();

        // One operation on the open list; false when it reported a failure.
        const auto run = [&](ErrorKind& kind) {
            kind = KindRaisedBy([&] {
                if (operation == QLatin1String("batch")) {
                    SentenceGenerator generator;
                    generator.GenerateSentences(QStringLiteral("1000"));
                } else if (operation == QLatin1String("addition")) {
                    QCOMPARE(AddWord(QStringLiteral("Ajouté"), Nom).outcome, AddOutcome::Added);
                } else {
                    ScriptedPrompter prompter;
                    prompter.Answer(vbYes);
                    prompter.Answer(vbYes);
                    prompter.Answer(vbOK);
                    QVERIFY(EmptyWordList([] {}));
                }
            });
            return kind == ErrorKind::None;
        };
        // How many looks at the file the operation takes here, its commit
        // included: the moments the copy is put at. A copy that lands
        // between the gate's look and the commit's last page mixes with the
        // commit's pages, whatever a program does; that is told, and is
        // checked by copiedDuringTheCommitsWrites. The copy is put whole at
        // one of the looks, so that no trial lands in that window by chance.
        QVERIFY(WriteFile(path, originalBytes));
        original.Open();
        int looks = 0;
        const LookSeam seam;
        ADODB::SetBeforeGatedLook([&] { ++looks; });
        ErrorKind kind = ErrorKind::None;
        QVERIFY(run(kind));
        ADODB::SetBeforeGatedLook({});
        QVERIFY(looks > 0);
        BD_Access97_Lib::ReleaseConnection();
        const QByteArray backupBytes = backup.Bytes();

        QRandomGenerator random(20261224);
        int refused = 0;
        for (int trial = 0; trial < trials; ++trial) {
            QVERIFY(WriteFile(path, originalBytes));
            original.Open();
            // Some use first, so that the connection keeps pages of the file.
            QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
            // The copy comes before the operation (0), just before one of
            // its looks (1 to looks), or after it.
            const int moment = int(random.bounded(looks + 2));
            const bool restoredFirst = moment == 0;
            bool copied = false;
            if (restoredFirst)
                QVERIFY(copied = WriteFile(path, backupBytes));
            int look = 0;
            ADODB::SetBeforeGatedLook([&] {
                if (++look == moment && !copied)
                    copied = WriteFile(path, backupBytes);
            });
            const bool done = run(kind);
            ADODB::SetBeforeGatedLook({});
            if (!copied)
                QVERIFY(WriteFile(path, backupBytes));
            if (!done) {
                ++refused;
                QVERIFY2(kind == ErrorKind::ReplacedWhileWriting || kind == ErrorKind::FileGone
                             || kind == ErrorKind::Damaged || kind == ErrorKind::NotADatabase,
                         qPrintable(ADODB::Err().Description));
            }
            // The next statement reads the restored list.
            const ErrorKind after = Outcome(QStringLiteral("count"));
            BD_Access97_Lib::ReleaseConnection();
            QCOMPARE(after, ErrorKind::None);
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
            QCOMPARE(original.IntegrityCheck(), QStringLiteral("ok"));

            std::vector<StoredRow> rows = original.Rows();
            if (operation == QLatin1String("addition") && done
                && (restoredFirst || rows.size() == backupRows.size() + 1)) {
                QCOMPARE(rows.size(), backupRows.size() + 1);
                QCOMPARE(rows.back().mot, QStringLiteral("Ajouté"));
                rows.pop_back();
            }
            if (operation == QLatin1String("emptying") && done && (restoredFirst || rows.empty())) {
                QVERIFY(rows.empty());
                continue;
            }
            QCOMPARE(rows.size(), backupRows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                QCOMPARE(rows[i].id, backupRows[i].id);
                QCOMPARE(rows[i].mot, backupRows[i].mot);
                QCOMPARE(rows[i].idType, backupRows[i].idType);
            }
        }
        qInfo("%d of %d %s trials refused, the copy landing while they wrote (%d looks)", refused, trials,
              qPrintable(operation), looks);
    }

    // Another program reads the file, in a transaction, while a word is
    // added: the addition waits for it, telling the windows so, and the
    // word is in BD.mdb itself once reported added: moved away and the
    // program closed, the file holds it. A reader that stays longer than
    // the wait makes the addition fail as busy, and then nothing is added.
    // A copy put over the file right after the commit's first page went
    // into it: the commit's other pages mix with the copy. The operation
    // is then told as not done, the box says that the copy may be
    // damaged, and the next statement reads the file anew.
    void copiedDuringTheCommitsWrites_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("batch") << "batch";
        QTest::newRow("addition") << "addition";
        QTest::newRow("emptying") << "emptying";
    }

    void copiedDuringTheCommitsWrites()
    {
        QFETCH(QString, operation);
        const TempDatabase original(worker::ManyWords(200));
        const TempDatabase backup(SmallWordList());
        const QByteArray backupBytes = backup.Bytes();
        const QString path = original.Path();
        original.Open();
        QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
        int writes = 0;
        ADODB::SetAfterGatedWrite([&](long long) {
            if (++writes == 1)
                QVERIFY(WriteFile(path, backupBytes));
        });
        QString description;
        const ErrorKind kind = KindRaisedBy(
            [&] {
                if (operation == QLatin1String("batch")) {
                    SentenceGenerator generator;
                    generator.GenerateSentences(QStringLiteral("50"));
                } else if (operation == QLatin1String("addition")) {
                    AddWord(QStringLiteral("Ajouté"), Nom);
                } else {
                    ScriptedPrompter prompter;
                    prompter.Answer(vbYes);
                    prompter.Answer(vbYes);
                    prompter.Answer(vbOK);
                    EmptyWordList([] {});
                }
            },
            &description);
        ADODB::SetAfterGatedWrite({});
        QVERIFY(writes > 0);
        QCOMPARE(kind, ErrorKind::ReplacedWhileWriting);
        QCOMPARE(description, ADODB::Describe(ErrorKind::ReplacedWhileWriting, ADODB::kDuringCommitWrites));
        QVERIFY(description.contains(QStringLiteral("peut-être abîmée")));
        // Taken from now on as another file: read anew, never written with
        // the pages kept from before.
        const ErrorKind after = Outcome(QStringLiteral("count"));
        QVERIFY2(after == ErrorKind::None || after == ErrorKind::Damaged, qPrintable(ADODB::Err().Description));
        BD_Access97_Lib::ReleaseConnection();
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void foreignReaderDuringAnAddition_data()
    {
        QTest::addColumn<int>("readMs");
        QTest::addColumn<bool>("added");
        QTest::newRow("reader for 1.5 s") << 1500 << true;
        QTest::newRow("reader for 7 s") << 7000 << false;
    }

    void foreignReaderDuringAnAddition()
    {
        QFETCH(int, readMs);
        QFETCH(bool, added);
        TempDatabase db(SmallWordList());
        db.Open();
        OtherProgram reader;
        QVERIFY(reader.Start(db.Path(), OtherProgram::Hold::Reading, readMs));
        ErrorKind kind = ErrorKind::None;
        int waiting = 0;
        int finished = 0;
        {
            const ActivityCount activity;
            addedWords = 0;
            kind = Outcome(QStringLiteral("add"));
            waiting = activity.waiting;
            finished = activity.finished;
        }
        QVERIFY(reader.Finish());
        QCOMPARE(kind, added ? ErrorKind::None : ErrorKind::Busy);
        QVERIFY(waiting > 0);
        QVERIFY(finished > 0);

        QTemporaryDir elsewhere;
        const QString moved = elsewhere.filePath(QStringLiteral("BD.mdb"));
        QVERIFY(QFile::rename(db.Path(), moved));
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BD.mdb")});
        QVERIFY(QFile::rename(moved, db.Path()));
        QCOMPARE(worker::Occurrences(db.Rows(), {Adjectif, QStringLiteral("Ajout1")}), added ? 1 : 0);
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }

    // A long batch over a long list while another program reads the file in
    // a transaction: the batch's changes stay in memory until it ends, so it
    // waits for the reader once, as it commits, and not each time its
    // changes would otherwise spill into the file, five seconds at a time.
    void foreignReaderDuringALongBatch()
    {
        TempDatabase db(NumberedWords(30000, 30000, 30000));
        db.Open();
        OtherProgram reader;
        QVERIFY(reader.Start(db.Path(), OtherProgram::Hold::Reading, 3000));
        int statements = 0;
        int statementsAtFirstWait = -1;
        BD_Access97_Lib::SetStatementObserver([&statements](const QString&) { ++statements; });
        StatementActivity::SetObserver([&](StatementActivity::Event event) {
            if (event == StatementActivity::Event::Waiting && statementsAtFirstWait < 0)
                statementsAtFirstWait = statements;
        });
        const ErrorKind kind = KindRaisedBy([] {
            SentenceGenerator generator;
            generator.GenerateSentences(QStringLiteral("100"));
        });
        StatementActivity::SetObserver({});
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(reader.Finish());
        QCOMPARE(kind, ErrorKind::None);
        QCOMPARE(statements, 1 + 10 * 100);
        QVERIFY2(statementsAtFirstWait < 0 || statementsAtFirstWait == statements,
                 qPrintable(QStringLiteral("waited after statement %1").arg(statementsAtFirstWait)));
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }

    // The file alone, copied after the program closed or was killed, into
    // a folder that cannot be written (a CD, a read-only share): it opens
    // and is read; writing is refused, naming the folder when only the
    // folder is read-only.
    void copiedAloneToAReadOnlyFolder_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("fileWritable");
        QTest::newRow("closed, file read-only too") << Ending::Closed << false;
        QTest::newRow("closed, file writable") << Ending::Closed << true;
        QTest::newRow("killed in a batch, file read-only too") << Ending::KilledInABatch << false;
        QTest::newRow("killed in a batch, file writable") << Ending::KilledInABatch << true;
        QTest::newRow("killed after an addition, file read-only too") << Ending::KilledAfterAnAddition << false;
        QTest::newRow("killed after an addition, file writable") << Ending::KilledAfterAnAddition << true;
    }

    void copiedAloneToAReadOnlyFolder()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, fileWritable);
        TempDatabase db(worker::ManyWords(100));
        switch (ending) {
        case Ending::Closed:
            db.Open();
            QCOMPARE(Outcome(QStringLiteral("add")), ErrorKind::None);
            QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
            BD_Access97_Lib::CloseDatabase();
            BD_Access97_Lib::ReleaseConnection();
            break;
        case Ending::KilledInABatch:
        case Ending::KilledAfterAnAddition: {
            const bool batch = ending == Ending::KilledInABatch;
            worker::Worker helper(batch ? QStringList{db.Path(), QStringLiteral("batch")}
                                        : QStringList{db.Path(), QStringLiteral("addstop"), QStringLiteral("Tue")});
            helper.Start();
            QVERIFY2(helper.Started() && helper.WaitReady(30000), qPrintable(helper.Errors()));
            if (batch) {
                helper.Gather(150);
                helper.Kill();
            } else {
                QVERIFY2(helper.Finish(30000), qPrintable(helper.Errors()));
            }
            break;
        }
        }
        const std::vector<StoredRow> rows = db.Rows();

        QTemporaryDir place;
        const QString folder = place.filePath(QStringLiteral("lecture seule"));
        QVERIFY(QDir().mkdir(folder));
        const QString copy = folder + QStringLiteral("/BD.mdb");
        QVERIFY(QFile::copy(db.Path(), copy));
        const QFileDevice::Permissions readable =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(copy, fileWritable ? readable | QFileDevice::WriteOwner : readable));
        QVERIFY(QFile::setPermissions(
            folder, readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        struct Restore {
            QString folder;
            ~Restore()
            {
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        } restore{folder};
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser; run as another user");
        if (!FolderRefusesFiles(folder))
            QSKIP("file permissions cannot be made to bind this process");

        const QString error = BD_Access97_Lib::TryConnect(copy, QStringLiteral("4.0"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const WordCounts counts = CountWords();
        QCOMPARE(size_t(counts.noms + counts.adjectifs + counts.verbes), rows.size());
        QString description;
        const ErrorKind kind = KindRaisedBy([] { AddWord(QStringLiteral("Refusé"), Nom); }, &description);
        QCOMPARE(kind, fileWritable ? ErrorKind::ReadOnlyFolder : ErrorKind::ReadOnly);
        if (fileWritable)
            QCOMPARE(description, ADODB::Describe(ErrorKind::ReadOnlyFolder, QFileInfo(folder).absoluteFilePath()));
        QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BD.mdb")});
    }

    // Word files of the user's own whose layout the statements cannot work
    // with: the first statement that fails because of it names the column
    // and what it needs.
    void foreignLayouts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("failing");  // the first of add, draw, count to fail; empty: none
        QTest::addColumn<QString>("column");
        const QString rest = QStringLiteral(" Mot TEXT, IDType SMALLINT, Disponible BOOLEAN DEFAULT 1)");
        QTest::newRow("ID a plain integer column")
            << QStringLiteral("CREATE TABLE tblMots (ID INTEGER,") + rest << "draw"
            << "ID";
        QTest::newRow("ID required but not numbered")
            << QStringLiteral("CREATE TABLE tblMots (ID INTEGER NOT NULL,") + rest << "add"
            << "ID";
        QTest::newRow("ID a text key") << QStringLiteral("CREATE TABLE tblMots (ID TEXT PRIMARY KEY,") + rest << "draw"
                                       << "ID";
        QTest::newRow("Disponible required, no default")
            << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot TEXT, IDType SMALLINT, Disponible BOOLEAN NOT NULL)"
            << "add"
            << "Disponible";
        QTest::newRow("IDType a blob, strict table") << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot TEXT, "
                                                        "IDType BLOB, Disponible INTEGER DEFAULT 1) STRICT"
                                                     << "add"
                                                     << "IDType";
        QTest::newRow("Mot a number, strict table") << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot INTEGER, "
                                                       "IDType INTEGER, Disponible INTEGER DEFAULT 1) "
                                                       "STRICT"
                                                    << "add"
                                                    << "Mot";
        // Stored and compared as text, the type numbers still match.
        QTest::newRow("IDType text") << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot TEXT, IDType TEXT, "
                                        "Disponible BOOLEAN DEFAULT 1)"
                                     << ""
                                     << "";
        QTest::newRow("IDType text, strict table") << "CREATE TABLE tblMots (ID INTEGER PRIMARY KEY, Mot TEXT, IDType "
                                                      "TEXT, Disponible INTEGER DEFAULT 1) STRICT"
                                                   << ""
                                                   << "";
    }

    void foreignLayouts()
    {
        QFETCH(QString, table);
        QFETCH(QString, failing);
        QFETCH(QString, column);
        TempDatabase db;
        db.Exec(QStringLiteral("DROP TABLE tblMots; ") + table);
        db.Open();
        addedWords = 0;
        QString firstFailing;
        for (const QString& statement : {QStringLiteral("add"), QStringLiteral("draw"), QStringLiteral("count")}) {
            const ErrorKind kind = Outcome(statement);
            if (kind == ErrorKind::None)
                continue;
            firstFailing = statement;
            QCOMPARE(kind, ErrorKind::Layout);
            QCOMPARE(ADODB::Err().Description, ADODB::Describe(ErrorKind::Layout, column));
            break;
        }
        QCOMPARE(firstFailing, failing);
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }

    // The disk fills up while the program is open: adding a word and
    // drawing a batch fail as a full disk, reading goes on, nothing is
    // half written, and once there is room again the program goes on.
    void diskFull()
    {
        SmallDisk disk;
        if (!disk.Mounted())
            QSKIP("a small file system can be mounted by the superuser only");
        const TempDatabase fixture(worker::ManyWords(100));
        const QString path = disk.Path(QStringLiteral("BD.mdb"));
        QVERIFY(QFile::copy(fixture.Path(), path));
        QCOMPARE(BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0")), QString());
        QCOMPARE(AddWord(QStringLiteral("Avant"), Nom).outcome, AddOutcome::Added);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);

        disk.Fill();
        QCOMPARE(KindRaisedBy([] { AddWord(QStringLiteral("Plein"), Nom); }), ErrorKind::DiskFull);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::DiskFull);
        QCOMPARE(Outcome(QStringLiteral("count")), ErrorKind::None);

        disk.Free();
        QCOMPARE(AddWord(QStringLiteral("Après"), Nom).outcome, AddOutcome::Added);
        QCOMPARE(Outcome(QStringLiteral("draw")), ErrorKind::None);
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();

        // Read where the fixture was made.
        QVERIFY(QFile::remove(fixture.Path()));
        QVERIFY(QFile::copy(path, fixture.Path()));
        QCOMPARE(fixture.IntegrityCheck(), QStringLiteral("ok"));
        const QStringList words = Words(fixture.Rows());
        QVERIFY(words.contains(QStringLiteral("Avant")));
        QVERIFY(words.contains(QStringLiteral("Après")));
        QVERIFY(!words.contains(QStringLiteral("Plein")));
        QCOMPARE(words.size(), 302);
    }
};

QTEST_GUILESS_MAIN(RuntimeFaultsTest)
#include "tst_runtime_faults.moc"
