// What the guard against a copy put over the word file costs and leaves
// open, on the lists of 1 000, 10 000 and 100 000 words per type:
//
// - the changed pages a batch's transaction had to write into the file
//   before its commit (none is the goal: until the commit the file is
//   untouched, so a copy put over it is seen and never written into), and
//   how much memory the engine's cache held at the commit;
// - the window still open: from the guard's last look at the file, just
//   before the commit's first page goes into it, to the commit's last page
//   written. Only a copy landing in that window can still mix with the
//   commit's pages. For comparison, the same from the commit hook, where
//   the look would be without the gate in the engine's file layer.
//
// Usage: bench_commit_guard [batches] [sentences]   (default 10 batches of 216)

#include "BD_Access97_Lib.h"
#include "Connection.h"
#include "SentenceGenerator.h"
#include "Spread.h"
#include "WordLists.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int batches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int sentences = argc > 2 ? std::max(1, std::atoi(argv[2])) : 216;
    int failures = 0;
    for (const int perType : {1000, 10000, 100000}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BD.mdb"));
        MakeWordFile(path, GeneratedWords(perType), Layout::Indexed);
        if (!BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0")).isEmpty()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        std::vector<double> windows;
        std::vector<double> fromHook;
        std::vector<double> batchTimes;
        long long spilled = 0;
        long long cacheBytes = 0;
        ADODB::Connection::SetCommitObserver([&](const ADODB::Connection::CommitFacts& facts) {
            spilled += facts.pagesWrittenEarly;
            cacheBytes = std::max(cacheBytes, facts.cacheBytes);
            windows.push_back(std::chrono::duration<double, std::micro>(facts.window).count());
            fromHook.push_back(std::chrono::duration<double, std::micro>(facts.windowFromHook).count());
        });
        SentenceGenerator generator;
        generator.Random().Seed(20261224);
        for (int i = 0; i < batches; ++i) {
            const auto start = std::chrono::steady_clock::now();
            generator.GenerateSentences(QString::number(sentences));
            batchTimes.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        ADODB::Connection::SetCommitObserver({});
        BD_Access97_Lib::CloseDatabase();
        BD_Access97_Lib::ReleaseConnection();
        const Spread window = SpreadOf(windows);
        const Spread hook = SpreadOf(fromHook);
        const Spread batch = SpreadOf(batchTimes);
        std::printf("%6d words per type, %d batches of %d: pages written before the commit %lld, cache at the "
                    "commit %.1f MB; window %.0f us (%.0f-%.0f), from the commit hook %.0f us (%.0f-%.0f); batch "
                    "%.0f ms\n",
                    perType, batches, sentences, spilled, double(cacheBytes) / 1e6, window.median, window.low,
                    window.high, hook.median, hook.low, hook.high, batch.median);
        failures += spilled > 0 ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}
