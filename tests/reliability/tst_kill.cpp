// The program killed outright (SIGKILL) in the middle of a sentence batch
// or of a stream of word additions. The largest batch spends most of its
// time past the last available word, reading only; batches of 50 sentences,
// which use up the fixture's words exactly, keep writing the Disponible
// flags all the time, so that kills land in the middle of writes too.
// Afterwards the file must be sound, every word the program had reported
// added must be in it once with its type, and no other row may have
// changed; the Disponible flags must be those of the fixture or of a whole
// batch, never of part of one.
//
// The kill delays come from a fixed seed so that a failing trial can be run
// again; TAMBERLUNE_KILL_SEED chooses another sequence.

#include "BD_Access97_Lib.h"
#include "TempDatabase.h"
#include "WordCounts.h"
#include "WordEntry.h"
#include "WorkerRun.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kTrials = 22;
constexpr int kWordsPerType = 100;  // a batch of 50 sentences uses every noun and adjective
const QString kPrefix = QStringLiteral("Tue");

quint32 Seed()
{
    bool ok = false;
    const quint32 chosen = qEnvironmentVariable("TAMBERLUNE_KILL_SEED").toUInt(&ok);
    return ok ? chosen : 0x7a3b2612u;
}

}  // namespace

class KillTest : public QObject {
    Q_OBJECT

    std::vector<StoredRow> fixtureRows_;
    int reportedInAll_ = 0;
    int storedUnreported_ = 0;
    int wholeBatches_ = 0;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(TestAsset(QStringLiteral(WORD_WORKER_PATH))).isExecutable(), WORD_WORKER_PATH);
        const TempDatabase db(worker::ManyWords(kWordsPerType));
        fixtureRows_ = db.Rows();
        QCOMPARE(fixtureRows_.size(), size_t(3 * kWordsPerType));
        qInfo("kill delays from seed 0x%x", Seed());
    }

    void cleanup() { BD_Access97_Lib::ReleaseConnection(); }

    void cleanupTestCase()
    {
        // Otherwise the additions were never reached and the trials proved
        // nothing about them.
        QVERIFY2(reportedInAll_ > 0, "no trial got as far as adding a word");
        qInfo("%d word(s) reported added in all; %d trial(s) killed between storing a word and reporting it",
              reportedInAll_, storedUnreported_);
        qInfo("%d batch trial(s) found the flags of a whole batch, the others those of the fixture", wholeBatches_);
    }

    void killed_data()
    {
        QTest::addColumn<QStringList>("work");
        QTest::addColumn<int>("delayMs");
        const QStringList kinds[] = {{QStringLiteral("batch")},
                                     {QStringLiteral("add"), kPrefix},
                                     {QStringLiteral("batch"), QStringLiteral("50")},
                                     {QStringLiteral("add"), kPrefix}};
        QRandomGenerator random(Seed());
        for (int trial = 0; trial < kTrials; ++trial) {
            const QStringList& work = kinds[trial % 4];
            const int delay = static_cast<int>(random.bounded(50, 601));
            QTest::addRow("%s, trial %d, killed after %d ms", qPrintable(work.join(QLatin1Char(' '))), trial, delay)
                << work << delay;
        }
    }

    void killed()
    {
        QFETCH(QStringList, work);
        QFETCH(int, delayMs);

        const TempDatabase db(worker::ManyWords(kWordsPerType));
        worker::Worker helper(QStringList{db.Path()} + work);
        helper.Start();
        QVERIFY2(helper.Started(), qPrintable(helper.Process().errorString()));
        QVERIFY2(helper.WaitReady(30000), qPrintable(helper.Errors()));
        helper.Gather(delayMs);
        QVERIFY2(helper.Process().state() == QProcess::Running,
                 qPrintable(QStringLiteral("the worker ended by itself: ") + helper.Errors()));
        helper.Kill();
        QCOMPARE(helper.Process().exitStatus(), QProcess::CrashExit);

        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        const std::vector<StoredRow> rows = db.Rows();
        std::vector<StoredRow> added;
        const QString difference = worker::CompareWithFixture(fixtureRows_, rows, &added);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        if (work.at(0) == QLatin1String("batch")) {
            // A batch is written whole or not at all: the flags are those of
            // the fixture (all available) or those a whole batch leaves.
            int used[4] = {0, 0, 0, 0};
            for (const StoredRow& row : rows)
                used[row.idType] += row.disponible == 0 ? 1 : 0;
            const int sentences = work.size() > 1 ? work.at(1).toInt() : 32766;
            const int nouns = std::min(2 * sentences, kWordsPerType);
            const int verbs = std::min(sentences, kWordsPerType);
            const bool untouched = used[Nom] == 0 && used[Adjectif] == 0 && used[Verbe] == 0;
            const bool whole = used[Nom] == nouns && used[Adjectif] == nouns && used[Verbe] == verbs;
            QVERIFY2(untouched || whole,
                     qPrintable(QStringLiteral("%1 nouns, %2 adjectives, %3 verbs used")
                                    .arg(used[Nom])
                                    .arg(used[Adjectif])
                                    .arg(used[Verbe])));
            wholeBatches_ += whole ? 1 : 0;
        }

        const std::vector<ListedWord> reported = worker::Reported(helper.Lines(), QStringLiteral("ADDED"));
        reportedInAll_ += static_cast<int>(reported.size());
        for (size_t i = 0; i < reported.size(); ++i) {
            const ListedWord expected = worker::SequenceWord(kPrefix, static_cast<qint64>(i));
            QCOMPARE(reported[i].word, expected.word);
            QCOMPARE(reported[i].type, expected.type);
            QVERIFY2(worker::Occurrences(rows, expected) == 1, qPrintable(expected.word));
        }
        // Beyond the reported words, only the one whose addition was under
        // way may be there: stored, but killed before it could be reported.
        QVERIFY2(added.size() == reported.size() || added.size() == reported.size() + 1,
                 qPrintable(QStringLiteral("%1 rows added, %2 reported").arg(added.size()).arg(reported.size())));
        storedUnreported_ += added.size() > reported.size() ? 1 : 0;
        for (size_t i = 0; i < added.size(); ++i) {
            const ListedWord expected = worker::SequenceWord(kPrefix, static_cast<qint64>(i));
            QCOMPARE(added[i].mot, expected.word);
            QCOMPARE(added[i].idType, qint64(expected.type));
        }

        // The next start of the program opens the file and works with it;
        // once it is closed, the file stands alone again.
        db.Open();
        QCOMPARE(AddWord(QStringLiteral("Revenu"), Nom).outcome, AddOutcome::Added);
        const WordCounts counts = CountWords();
        QCOMPARE(size_t(counts.noms + counts.adjectifs + counts.verbes), rows.size() + 1);
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();
        QCOMPARE(QDir(db.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BD.mdb")});
    }
};

QTEST_GUILESS_MAIN(KillTest)
#include "tst_kill.moc"
