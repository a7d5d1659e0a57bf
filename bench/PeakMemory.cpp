/*
 * Compares the peak memory of a batch with row keeping on and off by starting this program again
 * as a child for each measurement. CompareMemory prepares the word file and collects pairs of
 * figures; ChildPeak starts a child and parses the single number that PeakMemoryOfWindowBatch
 * prints there. Standard output is therefore the channel between the two processes, and other text
 * on it would spoil the figure.
 */
#include "PeakMemory.h"

#include "Connection.h"
#include "ProgramSide.h"
#include "ResidentPeak.h"
#include "Spread.h"
#include "WordLists.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

// The child's figure, or a negative number when it failed.
double ChildPeak(const QString& self, const QString& folder, bool keeping)
{
    QProcess child;
    // The child's error text goes straight to the parent's, leaving standard output for the figure
    // alone.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        self,
        {QStringLiteral("--memory-child"), folder, keeping ? QStringLiteral("keeping") : QStringLiteral("plain")});
    // The limit is ten minutes, in milliseconds.
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double kb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? kb : -1;
}

}  // namespace

int PeakMemoryOfWindowBatch(const QString& folder, int sentences, bool keeping)
{
    // The setting has to be in place before the window runs its batch.
    ADODB::Connection::SetRowKeeping(keeping);
    RunWindow(folder, sentences);
    std::printf("%ld\n", ResidentPeakKb());
    return 0;
}

int CompareMemory(const QString& self, const QTemporaryDir& root)
{
    const QString original = root.filePath(QStringLiteral("memory.mdb"));
    MakeWordFile(original, GeneratedWords(kMemoryWordsPerType), Layout::Indexed);
    const QString folder = root.filePath(QStringLiteral("memory"));
    QDir().mkpath(folder);
    PairedRuns runs;  // kept, then not
    for (int r = 0; r < kRuns; ++r) {
        double k = 0, p = 0;
        // Even runs measure keeping first and odd runs plain first, so a drift over time doesn't
        // favour one side.
        for (const bool keeping : {r % 2 == 0, r % 2 != 0}) {
            CopyWordFile(original, folder + QStringLiteral("/BD.mdb"));
            (keeping ? k : p) = ChildPeak(self, folder, keeping);
        }
        // This also catches a child that ended well but printed -1 because its peak couldn't be
        // read.
        if (k < 0 || p < 0) {
            std::fprintf(stderr, "bench: a measuring child failed\n");
            return 2;
        }
        runs.Add(k, p);
    }
    const Spread sk = SpreadOf(runs.first), sp = SpreadOf(runs.second), sr = SpreadOf(runs.ratio);
    std::printf("peak resident size after the window's batch of %d sentences over 3 × %d words, %d runs each:\n",
                kMemorySentences, kMemoryWordsPerType, kRuns);
    std::printf("  rows kept in the transaction %8.0f kB [%.0f-%.0f]\n", sk.median, sk.low, sk.high);
    std::printf("  every selection on the engine %7.0f kB [%.0f-%.0f]\n", sp.median, sp.low, sp.high);
    std::printf("  kept/engine per pair: median %.3f [%.3f-%.3f]\n", sr.median, sr.low, sr.high);
    return 0;
}
