// The conversion of an Access word list killed outright (SIGKILL): at each
// of its steps, and at random moments. Afterwards BD.mdb is either the
// untouched Access file or the complete new word file with the Access file
// kept beside it, never half a file; and a conversion run again ends with
// every word in the new file and the Access file kept, once.
//
// Two copies of the program converting the same file at once convert it
// once.
//
// The moments come from a fixed seed so that a failing trial can be run
// again; TAMBERLUNE_KILL_SEED chooses another sequence.

#include "AccessConversion.h"
#include "AccessFixture.h"
#include "ConversionTexts.h"
#include "FileProbe.h"
#include "TestPlace.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {

const QString kFixture = QStringLiteral("access2000_3000_words.mdb");
const QString kKept = QStringLiteral("BD (Access).mdb");
constexpr int kRandomTrials = 40;

quint32 Seed()
{
    bool ok = false;
    const quint32 chosen = qEnvironmentVariable("TAMBERLUNE_KILL_SEED").toUInt(&ok);
    return ok ? chosen : 0x5eed0a11u;
}

// The names a stopped conversion may leave beside BD.mdb: its unfinished
// file, that file's journal and its lock.
bool Leftover(const QString& name) { return name.startsWith(QLatin1String("BD.mdb.conversion")); }

class Worker {
public:
    Worker(const QString& db, const QString& stopAt, bool links = true)
    {
        process_.setProgram(TestAsset(QStringLiteral(CONVERSION_WORKER_PATH)));
        QStringList arguments{db};
        if (!stopAt.isEmpty())
            arguments << stopAt;
        if (!links)
            arguments.prepend(QStringLiteral("--no-links"));
        process_.setArguments(arguments);
        process_.start();
    }
    ~Worker()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    bool WaitReady()
    {
        const QDeadlineTimer deadline(30000);
        while (!output_.contains("READY\n") && !deadline.hasExpired()) {
            process_.waitForReadyRead(100);
            output_ += process_.readAllStandardOutput();
        }
        return output_.contains("READY\n");
    }
    void Go()
    {
        process_.write("GO\n");
        process_.waitForBytesWritten(10000);
    }
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
        output_ += process_.readAllStandardOutput();
    }
    bool Finish()
    {
        const bool ended = process_.waitForFinished(30000);
        output_ += process_.readAllStandardOutput();
        return ended;
    }
    QByteArray Output() const { return output_; }

private:
    QProcess process_;
    QByteArray output_;
};

}  // namespace

class ConversionKillTest : public QObject {
    Q_OBJECT

    QByteArray access_;
    QStringList rows_;
    qint64 conversionMicroseconds_ = 0;
    int stoppedBefore_ = 0;
    int stoppedAfter_ = 0;

    // Empty when the folder is in one of the two allowed states.
    QString CheckFolder(const AccessFolder& folder, bool* converted)
    {
        const auto files = folder.Snapshot();
        const QByteArray db = files.value(QStringLiteral("BD.mdb"));
        *converted = db != access_;
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it.key() == QLatin1String("BD.mdb") || Leftover(it.key()))
                continue;
            if (it.key() != kKept)
                return QStringLiteral("unexpected file ") + it.key();
            if (it.value() != access_)
                return QStringLiteral("the kept Access file differs");
        }
        if (!*converted)
            return QString();
        if (!files.contains(kKept))
            return QStringLiteral("BD.mdb was replaced but the Access file is not kept");
        const QString path = folder.PathOf(QStringLiteral("BD.mdb"));
        if (ADODB::ProbeFile(path) != ADODB::FileKind::SQLite)
            return QStringLiteral("BD.mdb is neither the Access file nor a word file");
        if (IntegrityOf(path) != QLatin1String("ok"))
            return QStringLiteral("the new BD.mdb is not sound: ") + IntegrityOf(path);
        if (Described(RowsOf(path)) != rows_)
            return QStringLiteral("the new BD.mdb does not hold every word");
        return QString();
    }

    // After any stop, a conversion run again leaves the finished state.
    void ConvertAgainAndCheck(const AccessFolder& folder, bool converted)
    {
        const QString db = folder.PathOf(QStringLiteral("BD.mdb"));
        if (converted) {
            // The start that finds the new word file converts nothing, and
            // clears the lock that the stopped conversion left.
            ClearConversionLock(db);
            QCOMPARE(folder.Snapshot().keys(), (QStringList{kKept, QStringLiteral("BD.mdb")}));
        }
        ConversionReport report;
        const bool done = ConvertInPlace(db, report);
        if (converted)
            QCOMPARE(report.outcome, ConversionOutcome::AlreadyConverted);
        else
            QVERIFY2(done, qPrintable(ConversionFailure(report)));
        QCOMPARE(folder.Snapshot().keys(), (QStringList{kKept, QStringLiteral("BD.mdb")}));
        QCOMPARE(folder.Snapshot().value(kKept), access_);
        QCOMPARE(Described(RowsOf(db)), rows_);
        QCOMPARE(IntegrityOf(db), QStringLiteral("ok"));
    }

private slots:
    void initTestCase()
    {
        QFile file(AccessFixturePath(kFixture));
        QVERIFY(file.open(QIODevice::ReadOnly));
        access_ = file.readAll();
        rows_ = ThreeThousandWordRows();

        // How long a whole conversion takes in the worker, from GO to DONE.
        const AccessFolder folder;
        Worker worker(folder.Place(kFixture), QString());
        QVERIFY(worker.WaitReady());
        QElapsedTimer clock;
        clock.start();
        worker.Go();
        QVERIFY(worker.Finish());
        conversionMicroseconds_ = clock.nsecsElapsed() / 1000;
        QVERIFY2(worker.Output().contains("DONE\n"), worker.Output().constData());
        qInfo("a conversion takes %lld us in the worker; kill moments from seed 0x%x", conversionMicroseconds_, Seed());
    }

    void cleanupTestCase()
    {
        qInfo("random kills: %d before BD.mdb was replaced, %d after", stoppedBefore_, stoppedAfter_);
        // Otherwise the random kills proved nothing about the conversion's
        // steps before the new file takes its place.
        if (stoppedBefore_ + stoppedAfter_ > 0)
            QVERIFY(stoppedBefore_ > 0);
    }

    void twoCopiesAtOnce()
    {
        const AccessFolder folder;
        const QString db = folder.Place(kFixture);
        Worker first(db, QString());
        Worker second(db, QString());
        QVERIFY(first.WaitReady());
        QVERIFY(second.WaitReady());
        first.Go();
        second.Go();
        QVERIFY(first.Finish());
        QVERIFY(second.Finish());
        const QByteArray both = first.Output() + second.Output();
        QCOMPARE(both.count("DONE\n"), 1);
        QCOMPARE(both.count("ALREADY\n"), 1);
        QCOMPARE(folder.Snapshot().keys(), (QStringList{kKept, QStringLiteral("BD.mdb")}));
        QCOMPARE(folder.Snapshot().value(kKept), access_);
        QCOMPARE(Described(RowsOf(db)), rows_);
    }

    void killedAtStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("links");
        for (const bool links : {true, false}) {
            for (const char* step : {"read", "written", "kept", "journals", "renamed", "synced"})
                QTest::addRow("%s, %s", step, links ? "hard links" : "no hard links")
                    << QString::fromLatin1(step) << links;
        }
    }

    void killedAtStep()
    {
        QFETCH(QString, step);
        QFETCH(bool, links);
        const AccessFolder folder;
        Worker worker(folder.Place(kFixture), step, links);
        QVERIFY(worker.WaitReady());
        worker.Go();
        QVERIFY(worker.Finish());
        QVERIFY2(worker.Output().contains("STEP " + step.toLatin1() + "\n"), worker.Output().constData());
        QVERIFY(!worker.Output().contains("DONE"));
        bool converted = false;
        const QString problem = CheckFolder(folder, &converted);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(converted, step == QLatin1String("renamed") || step == QLatin1String("synced"));
        ConvertAgainAndCheck(folder, converted);
    }

    void killedAtRandom_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("links");
        QRandomGenerator random(Seed());
        for (int trial = 0; trial < kRandomTrials; ++trial) {
            const double fraction = random.bounded(1.3);
            const bool links = trial % 4 != 3;
            QTest::addRow("trial %d, at %.0f%% of a conversion%s", trial, fraction * 100,
                          links ? "" : ", no hard links")
                << fraction << links;
        }
    }

    void killedAtRandom()
    {
        QFETCH(double, fraction);
        QFETCH(bool, links);
        const AccessFolder folder;
        Worker worker(folder.Place(kFixture), QString(), links);
        QVERIFY(worker.WaitReady());
        worker.Go();
        QThread::usleep(static_cast<unsigned long>(fraction * static_cast<double>(conversionMicroseconds_)));
        worker.Kill();
        bool converted = false;
        const QString problem = CheckFolder(folder, &converted);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\n") + QString::fromUtf8(worker.Output())));
        ++(converted ? stoppedAfter_ : stoppedBefore_);
        ConvertAgainAndCheck(folder, converted);
    }
};

QTEST_GUILESS_MAIN(ConversionKillTest)
#include "tst_conversion_kill.moc"
