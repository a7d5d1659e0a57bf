// The word file harmed while the program has it open: deleted, replaced by
// a text file, overwritten in place, its table or a column gone, made
// read-only. Every statement must then fail with an ADODB error in plain
// French, the program must stay usable, and it must write nothing into a
// file the user did not ask it to change.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "ExpectedTexts.h"
#include "SentenceGenerator.h"
#include "TempDatabase.h"
#include "WordCounts.h"
#include "WordEntry.h"
#include "WordTable.h"
#include "WorkerRun.h"

#include <QFile>
#include <QTest>
#include <QThread>

#include <cstdio>

#ifdef __linux__
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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

// The superuser's right to write any file, set aside while it lives, so
// that a read-only file binds it too. Only the calling thread is affected,
// which is the one that runs the statements.
class NoOverride {
public:
    NoOverride()
    {
#ifdef __linux__
        if (geteuid() != 0) {
            active_ = true;
            return;
        }
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
        dropped_ = active_;
#endif
    }
    ~NoOverride()
    {
#ifdef __linux__
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
#endif
    }
    NoOverride(const NoOverride&) = delete;
    NoOverride& operator=(const NoOverride&) = delete;

    // Whether permissions now bind this thread: a read-only file cannot be
    // opened for writing.
    bool Binds(const QString& readOnlyPath) const
    {
#ifdef __linux__
        if (!active_)
            return false;
        const int fd = ::open(QFile::encodeName(readOnlyPath).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
#else
        Q_UNUSED(readOnlyPath);
        return false;
#endif
    }

private:
    bool active_ = false;
#ifdef __linux__
    bool dropped_ = false;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
#endif
};

}  // namespace

Q_DECLARE_METATYPE(Harm)
Q_DECLARE_METATYPE(QList<ADODB::ErrorKind>)

class RuntimeFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void harmedWhileOpen_data()
    {
        QTest::addColumn<Harm>("harm");
        QTest::addColumn<QStringList>("failing");   // the statements that must fail
        QTest::addColumn<Kinds>("accepted");  // the kinds of error they may give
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
        // Some use first, so that the file's journal holds changes, as it
        // does in any session: a word added, then a batch drawn.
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
            QVERIFY2(accepted.contains(outcome), qPrintable(statement + QStringLiteral(": ")
                                                            + QString::number(int(outcome))));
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
        const TempDatabase saved({{Nom, QStringLiteral("Hibou")}, {Adjectif, QStringLiteral("Gris")},
                                  {Verbe, QStringLiteral("Vole")}});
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
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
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
        const NoOverride noOverride;
        if (!noOverride.Binds(db.Path())) {
            QFile::setPermissions(db.Path(), writable);
            QTest::qSkip("file permissions cannot be made to bind this process", __FILE__, __LINE__);
            return;
        }
        if (geteuid() == 0)
            qInfo("the superuser's right to write any file is set aside for this");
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
};

QTEST_GUILESS_MAIN(RuntimeFaultsTest)
#include "tst_runtime_faults.moc"
