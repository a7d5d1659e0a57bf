// Two copies of the program on one word file at once. Each must finish its
// work, or report that the other holds the file (a busy error) and carry
// on; no batch of either may draw a word twice; afterwards no word may be
// lost or doubled and the file must be sound.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "ExpectedTexts.h"
#include "TempDatabase.h"
#include "WordEntry.h"
#include "WorkerRun.h"

#include <sqlite3.h>

#include <QTest>

namespace {

// What one worker reported, read from its lines.
struct Report {
    bool done = false;
    QStringList unknownLines;
    std::vector<ListedWord> added;    // ADDED
    std::vector<ListedWord> handled;  // ADDED, PRESENT or CLASH, in order
    int presentOrClash = 0;
    QList<int> totals;      // COUNT after each word
    QList<int> batchLines;  // lines of each finished batch
    int drawnTwice = 0;     // words drawn twice within one batch, over all batches
    int busy = 0;
};

Report Read(const QStringList& lines)
{
    Report report;
    report.added = worker::Reported(lines, QStringLiteral("ADDED"));
    for (const QString& line : lines) {
        const QString tag = line.section(QLatin1Char(' '), 0, 0);
        if (tag == QLatin1String("ADDED") || tag == QLatin1String("PRESENT") || tag == QLatin1String("CLASH")) {
            report.handled.push_back(worker::Reported({line}, tag).front());
            report.presentOrClash += tag == QLatin1String("ADDED") ? 0 : 1;
        } else if (line == QLatin1String("DONE")) {
            report.done = true;
        } else if (tag == QLatin1String("COUNT")) {
            report.totals << line.mid(6).toInt();
        } else if (tag == QLatin1String("BATCH")) {
            report.batchLines << line.section(QLatin1Char(' '), 2, 2).toInt();
            report.drawnTwice += line.section(QLatin1Char(' '), 3, 3).toInt();
        } else if (line.startsWith(QLatin1String("BUSY "))) {
            ++report.busy;
        } else if (line != QLatin1String("READY")) {
            report.unknownLines << line;
        }
    }
    return report;
}

// The other copy of the program, on its own connection, doing what the word
// entry does: look for the word, then add it when it is absent. It does not
// wait for the file: a busy file is reported and tried again later.
class OtherCopy {
public:
    enum Outcome { Added, Present, Busy };

    explicit OtherCopy(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherCopy() { sqlite3_close(db_); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    Outcome AddWord(const QString& word, qint16 type)
    {
        const QByteArray text = word.toUtf8();
        if (Step("SELECT ID FROM tblMots WHERE Mot = ? AND IDType = ?", text, type) == SQLITE_ROW)
            return Present;
        const int rc = Step("INSERT INTO tblMots (Mot, IDType) VALUES (?, ?)", text, type);
        if ((rc & 0xff) == SQLITE_BUSY)
            return Busy;
        return rc == SQLITE_DONE ? Added : Present;  // refused by the unique index
    }

private:
    int Step(const char* sql, const QByteArray& word, qint16 type)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, word.constData(), static_cast<int>(word.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 2, type);
            rc = sqlite3_step(stmt);
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    sqlite3* db_ = nullptr;
};

}  // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT

private slots:
    void bothAtOnce_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        const QStringList batches{QStringLiteral("batches"), QStringLiteral("12"), QStringLiteral("400")};
        const QStringList additionsA{QStringLiteral("addcount"), QStringLiteral("Copiea"), QStringLiteral("600")};
        const QStringList additionsB{QStringLiteral("addcount"), QStringLiteral("Copieb"), QStringLiteral("600")};
        QTest::newRow("batches and additions") << batches << additionsA;
        QTest::newRow("additions and additions") << additionsA << additionsB;
        // Both type the same words: each must end up stored once.
        QTest::newRow("the same additions twice") << additionsA << additionsA;
        QTest::newRow("batches and batches") << batches << batches;
        // Batches that use only some of the words: a reset of the other copy
        // in the middle of one would let it draw a word twice.
        const QStringList small{QStringLiteral("batches"), QStringLiteral("150"), QStringLiteral("20")};
        QTest::newRow("many small batches and many small batches") << small << small;
    }

    void bothAtOnce()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        const TempDatabase db(worker::ManyWords(100));
        const std::vector<StoredRow> before = db.Rows();
        const int base = static_cast<int>(before.size());

        worker::Worker a(QStringList{db.Path()} + first);
        worker::Worker b(QStringList{db.Path()} + second);
        a.Start();
        b.Start();
        QVERIFY2(a.Started() && b.Started(), "a worker did not start");
        QVERIFY2(a.WaitReady(30000), qPrintable(a.Errors()));
        QVERIFY2(b.WaitReady(30000), qPrintable(b.Errors()));
        a.Go();
        b.Go();
        QVERIFY2(a.Finish(240000) && b.Finish(240000), "a worker did not finish");
        for (worker::Worker* w : {&a, &b}) {
            QCOMPARE(w->Process().exitStatus(), QProcess::NormalExit);
            QVERIFY2(w->Process().exitCode() == 0, qPrintable(w->Errors()));
        }

        const bool shared = first == second && first.at(0) == QLatin1String("addcount");
        const QStringList* arguments[2] = {&first, &second};
        const Report reports[2] = {Read(a.Lines()), Read(b.Lines())};
        std::vector<ListedWord> expectedNew;
        int sawTheOther = 0;  // workers that counted words of the other while they worked
        for (int i = 0; i < 2; ++i) {
            const Report& report = reports[i];
            const QStringList& args = *arguments[i];
            QVERIFY2(report.done, "a worker did not get to the end");
            QVERIFY2(report.unknownLines.isEmpty(), qPrintable(report.unknownLines.join(QLatin1Char('\n'))));
            if (report.busy > 0)
                qInfo("worker %d met the other one %d time(s)", i + 1, report.busy);

            if (args.at(0) == QLatin1String("batches")) {
                QCOMPARE(report.batchLines.size(), args.at(1).toInt());
                for (int lines : report.batchLines)
                    QCOMPARE(lines, args.at(2).toInt());
                QCOMPARE(report.drawnTwice, 0);
                continue;
            }
            // A word of its own found already stored would be one that was
            // reported failed although it had been added.
            if (!shared)
                QCOMPARE(report.presentOrClash, 0);
            const int n = args.at(2).toInt();
            QCOMPARE(int(report.handled.size()), n);
            QCOMPARE(report.totals.size(), n);
            const int otherAdds = static_cast<int>(reports[1 - i].added.size());
            bool saw = false;
            for (int k = 0; k < n; ++k) {
                const ListedWord expected = worker::SequenceWord(args.at(1), k);
                QCOMPARE(report.handled[k].word, expected.word);
                QCOMPARE(report.handled[k].type, expected.type);
                if (i == 0 || !shared)
                    expectedNew.push_back(expected);
                // Every word it has handled is stored, and at most all those
                // the other has added besides.
                const int total = report.totals.at(k);
                QVERIFY2(total >= base + k + 1 && total <= base + k + 1 + otherAdds,
                         qPrintable(QStringLiteral("count %1 after %2 words").arg(total).arg(k + 1)));
                saw = saw || total > base + k + 1;
            }
            sawTheOther += saw ? 1 : 0;
        }
        // Let go together, two workers adding words usually run side by
        // side, each seeing words of the other appear while it works; the
        // engine promises no fairness, though, so this is only told.
        if (first.at(0) == QLatin1String("addcount") && second.at(0) == QLatin1String("addcount"))
            qInfo("%d of the 2 workers counted words of the other while they worked", sawTheOther);
        // Typing the same words, exactly one of the two added each.
        if (shared)
            QCOMPARE(reports[0].added.size() + reports[1].added.size(), expectedNew.size());

        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
        const std::vector<StoredRow> after = db.Rows();
        std::vector<StoredRow> added;
        const QString difference = worker::CompareWithFixture(before, after, &added);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(added.size(), expectedNew.size());
        for (const ListedWord& word : expectedNew)
            QVERIFY2(worker::Occurrences(after, word) == 1, qPrintable(word.word));
    }

    void sameWordFromBothCopies_data()
    {
        QTest::addColumn<bool>("plainIndex");
        QTest::newRow("file made with the unique index") << false;
        // A word file of the user's own, with no unique index: the program
        // must not rely on one.
        QTest::newRow("file made with a plain index") << true;
    }

    // The other copy adds the same word in the instant between this copy's
    // look-up and its insertion, the one moment when the two can cross. The
    // word must be stored once; this copy may say it is already there, or
    // report the clash in French.
    void sameWordFromBothCopies()
    {
        QFETCH(bool, plainIndex);
        const TempDatabase db(SmallWordList());
        if (plainIndex)
            db.Exec(QStringLiteral("DROP INDEX idxMotsMotType; CREATE INDEX idxMotsMotType ON tblMots (Mot, IDType)"));
        db.Open();
        const ConnectionReleaser release;
        OtherCopy other(db.Path());
        bool crossed = false;
        OtherCopy::Outcome otherOutcome = OtherCopy::Busy;
        BD_Access97_Lib::SetStatementObserver([&](const QString& sql) {
            if (!crossed && sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) {
                crossed = true;
                otherOutcome = other.AddWord(QStringLiteral("Loup"), Nom);
            }
        });
        AddResult result;
        const ADODB::ErrorKind clash = KindRaisedBy([&] { result = AddWord(QStringLiteral("loup"), Nom); });
        BD_Access97_Lib::SetStatementObserver({});
        QVERIFY(crossed);
        // Kept out while this copy held the file: it tries again now.
        if (otherOutcome == OtherCopy::Busy)
            otherOutcome = other.AddWord(QStringLiteral("Loup"), Nom);
        QVERIFY(otherOutcome != OtherCopy::Busy);
        QVERIFY(clash == ADODB::ErrorKind::None || clash == ADODB::ErrorKind::Duplicate);
        QVERIFY(clash != ADODB::ErrorKind::None || result.outcome != AddOutcome::Empty);

        QCOMPARE(worker::Occurrences(db.Rows(), {Nom, QStringLiteral("Loup")}), 1);
        QCOMPARE(db.IntegrityCheck(), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TwoCopiesTest)
#include "tst_two_copies.moc"
