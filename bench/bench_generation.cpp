// What the user waits for after pressing Générer, against the least the
// same work can cost.
//
// For each word list, in pairs of runs taken in alternating order on fresh
// copies of one file, each copy synced to disk before its run:
//   floor, autocommit   the batch's 1 + 10 N statements, same texts, plain
//                       SQLite C API, prepared statements reused, each
//                       statement its own transaction (rollback journal,
//                       full syncing);
//   floor, one tx       the same inside one BEGIN IMMEDIATE … COMMIT;
//   floor, one read     the same job in one transaction with each type's
//                       rows read once, a drawn row taken out of them;
//   floor, one read, cached
//                       the same with a page cache that holds the file:
//                       no page is read from the system twice, the engine's
//                       own limit and the yardstick of both ratios;
//   batch               the program's SentenceGenerator::GenerateSentences
//                       and the text the window is given;
//   window              the whole Click of Générer in the real main window
//                       (offscreen), until the text box has been painted.
// The ratios (to the cached floor; the batch's to the floor that reads once
// with the engine's default cache, b/1r; the window's to the batch, w/b)
// are taken within each pair, then their median and spread. The
// two floors that read every draw's rows are left out where they would
// take minutes per pair.
//
// Usage: bench_generation [--smoke] [--quick] [--repeats N] [--only W:N]... [--words FILE] [--memory]
//   --smoke    tiny lists; checks the output (counts, five places, no word
//              twice, byte-identical to the floors for the same random
//              sequence, the same flags left in the file), not the time;
//              exits 1 on a fault
//   --quick    leaves out the largest lists and batches
//   --only     runs only the cases of W words per type (0: the starter list)
//              and N sentences; may be given more than once
//   --repeats  pairs per case (at least 9)
//   --words    the starter word list (default: the one in the source tree)
//   --memory   the peak memory of the program after a batch of 32,766
//              sentences over 3 × 30,000 words, with the rows kept in the
//              transaction and without, each in a process of its own

#include "BatchCheck.h"
#include "Floor.h"
#include "PeakMemory.h"
#include "ProgramSide.h"
#include "Spread.h"
#include "WordLists.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef TAMBERLUNE_STARTER_WORDS
#define TAMBERLUNE_STARTER_WORDS ""
#endif

namespace {

constexpr quint32 kSeed = 20240611u;
constexpr int kLeastPairs = 9;

struct Case {
    int perType;  // 0: the starter list
    Layout layout;
    int sentences;
    int repeats;
    bool large;          // left out by --quick
    bool perDrawFloors;  // the floors that read every draw's rows too
};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FloorRun {
    double ms = 0;
    std::string text;
    long statements = 0;
    std::string flags;  // of the file left behind, in smoke mode
};

FloorRun RunFloor(const QString& path, Floor::Commit commit, Floor::Reads reads, Floor::Cache cache, int sentences)
{
    FloorRun run;
    Floor floor(path.toStdString(), commit, kSeed, reads, cache);
    const Clock::time_point start = Clock::now();
    run.text = floor.Generate(sentences);
    run.ms = MillisecondsSince(start);
    run.statements = floor.Statements();
    return run;
}

QString CrLfToLf(const std::string& text)
{
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString WordsLabel(const Case& c)
{
    return c.perType == 0 ? QStringLiteral("starter") : QStringLiteral("%1/type").arg(c.perType);
}

// One case: its files, its pairs of runs, its line of figures. In smoke
// mode, its checks instead; returns false when one fails.
bool RunCase(const Case& c, const std::vector<ListedWord>& words, const QTemporaryDir& root, bool smoke)
{
    static int caseNumber = 0;
    ++caseNumber;
    const QString folder = root.filePath(QStringLiteral("case%1").arg(caseNumber));
    QDir().mkpath(folder + QStringLiteral("/run"));
    const QString original = folder + QStringLiteral("/original.mdb");
    MakeWordFile(original, words, c.layout);
    const QString runFolder = folder + QStringLiteral("/run");
    const QString runFile = runFolder + QStringLiteral("/BD.mdb");

    std::vector<double> autoMs, txMs, onceMs, cachedMs, batchMs, windowMs, batchRatio, windowRatio, txRatio, onceRatio,
        windowBatchRatio;
    for (int r = 0; r < c.repeats; ++r) {
        FloorRun floorAuto, floorTx, floorOnce, floorCached;
        ProgramRun batch, window;
        std::string batchFlags;
        auto floor = [&](Floor::Commit commit, Floor::Reads reads, Floor::Cache cache = Floor::Cache::Default) {
            CopyWordFile(original, runFile);
            FloorRun run = RunFloor(runFile, commit, reads, cache, c.sentences);
            if (smoke)
                run.flags = FlagsOf(runFile);
            return run;
        };
        auto measureFloors = [&] {
            if (c.perDrawFloors) {
                floorAuto = floor(Floor::Commit::EachStatement, Floor::Reads::EachDraw);
                floorTx = floor(Floor::Commit::OneTransaction, Floor::Reads::EachDraw);
            }
            floorOnce = floor(Floor::Commit::OneTransaction, Floor::Reads::OncePerType);
            floorCached = floor(Floor::Commit::OneTransaction, Floor::Reads::OncePerType, Floor::Cache::HoldsFile);
        };
        auto measureProgram = [&] {
            CopyWordFile(original, runFile);
            batch = RunGenerator(runFile, c.sentences, kSeed, smoke);
            if (smoke)
                batchFlags = FlagsOf(runFile);
            CopyWordFile(original, runFile);
            window = RunWindow(runFolder, c.sentences);
        };
        if (r % 2 == 0) {
            measureFloors();
            measureProgram();
        } else {
            measureProgram();
            measureFloors();
        }

        if (smoke) {
            const long expected = 1 + 10L * c.sentences;
            QStringList faults;
            if (floorAuto.statements != expected || floorTx.statements != expected || floorOnce.statements != expected
                || floorCached.statements != expected || batch.statements != expected)
                faults << QStringLiteral("statements: floors %1, %2, %3 and %4, program %5, expected %6")
                              .arg(floorAuto.statements)
                              .arg(floorTx.statements)
                              .arg(floorOnce.statements)
                              .arg(floorCached.statements)
                              .arg(batch.statements)
                              .arg(expected);
            if (floorAuto.text != floorTx.text || floorOnce.text != floorTx.text || floorCached.text != floorTx.text)
                faults << QStringLiteral("the floors differ");
            if (floorAuto.flags != floorTx.flags || floorOnce.flags != floorTx.flags
                || floorCached.flags != floorTx.flags)
                faults << QStringLiteral("the floors leave different flags");
            if (batch.text != CrLfToLf(floorTx.text))
                faults << QStringLiteral("the program's batch differs from the floor's for the same draws");
            if (batchFlags != floorTx.flags)
                faults << QStringLiteral("the program leaves other flags than the floor");
            for (const auto& [name, text] : {std::pair{"batch", batch.text}, std::pair{"window", window.text}}) {
                const QString fault = CheckBatch(text, c.sentences, words);
                if (!fault.isEmpty())
                    faults << QStringLiteral("%1: %2").arg(QLatin1String(name), fault);
            }
            std::printf("%-13s %-10s %6d sentences: %s\n", qPrintable(WordsLabel(c)), LayoutName(c.layout), c.sentences,
                        faults.isEmpty() ? "ok" : "FAULT");
            for (const QString& fault : faults)
                std::printf("    %s\n", qPrintable(fault));
            if (!faults.isEmpty())
                return false;
            continue;
        }

        if (c.perDrawFloors) {
            autoMs.push_back(floorAuto.ms);
            txMs.push_back(floorTx.ms);
            txRatio.push_back(batch.ms / floorTx.ms);
        }
        onceMs.push_back(floorOnce.ms);
        cachedMs.push_back(floorCached.ms);
        batchMs.push_back(batch.ms);
        windowMs.push_back(window.ms);
        batchRatio.push_back(batch.ms / floorCached.ms);
        windowRatio.push_back(window.ms / floorCached.ms);
        onceRatio.push_back(batch.ms / floorOnce.ms);
        windowBatchRatio.push_back(window.ms / batch.ms);
    }
    if (smoke)
        return true;

    const Spread a = SpreadOf(autoMs), t = SpreadOf(txMs), o = SpreadOf(onceMs), k = SpreadOf(cachedMs),
                 b = SpreadOf(batchMs), w = SpreadOf(windowMs);
    const Spread rb = SpreadOf(batchRatio), rw = SpreadOf(windowRatio), rt = SpreadOf(txRatio),
                 ro = SpreadOf(onceRatio), rwb = SpreadOf(windowBatchRatio);
    auto figure = [](bool measured, double value) {
        return measured ? QString::asprintf("%9.2f", value) : QStringLiteral("        -");
    };
    std::printf("%-12s %-10s %6d %3d | %s %s %9.2f %9.2f %9.2f [%9.2f-%9.2f] %9.2f [%9.2f-%9.2f] | "
                "%5.2f [%4.2f-%4.2f] %5.2f [%4.2f-%4.2f] %5.2f %5.2f %s\n",
                qPrintable(WordsLabel(c)), LayoutName(c.layout), c.sentences, c.repeats,
                qPrintable(figure(c.perDrawFloors, a.median)), qPrintable(figure(c.perDrawFloors, t.median)), o.median,
                k.median, b.median, b.low, b.high, w.median, w.low, w.high, rb.median, rb.low, rb.high, rw.median,
                rw.low, rw.high, ro.median, rwb.median,
                c.perDrawFloors ? qPrintable(QString::asprintf("%5.2f", rt.median)) : "    -");
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false, quick = false, memory = false;
    int repeats = 0;
    std::vector<std::pair<int, int>> only;
    QString starterPath = QString::fromUtf8(TAMBERLUNE_STARTER_WORDS);
    QString memoryChild;
    bool memoryKeeping = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            smoke = true;
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            memory = true;
        } else if (std::strcmp(argv[i], "--memory-child") == 0 && i + 2 < argc) {
            memoryChild = QString::fromLocal8Bit(argv[++i]);
            memoryKeeping = std::strcmp(argv[++i], "keeping") == 0;
        } else if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
            repeats = std::max(std::atoi(argv[++i]), kLeastPairs);
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            int perType = 0, sentences = 0;
            if (std::sscanf(argv[++i], "%d:%d", &perType, &sentences) != 2) {
                std::fprintf(stderr, "--only wants WORDS:SENTENCES, as 1000:1000\n");
                return 2;
            }
            only.emplace_back(perType, sentences);
        } else if (std::strcmp(argv[i], "--words") == 0 && i + 1 < argc) {
            starterPath = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--smoke] [--quick] [--repeats N] [--only W:N]... [--words FILE] [--memory]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFailingPrompter();
    if (!memoryChild.isEmpty())
        return PeakMemoryOfWindowBatch(memoryChild, kMemorySentences, memoryKeeping);

    // Beside the build, on the disk the program's files live on: a
    // temporary file system would make syncing free.
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "bench: cannot make a folder under %s\n", qPrintable(QDir::currentPath()));
        return 2;
    }
    if (memory)
        return CompareMemory(QString::fromLocal8Bit(argv[0]), root);

    std::vector<ListedWord> starter;
    QString error;
    if (!ReadWordList(starterPath, starter, &error)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 2;
    }

    std::vector<Case> cases;
    if (smoke) {
        for (const Layout layout : {Layout::Indexed, Layout::TableOnly}) {
            cases.push_back({0, layout, 2, 2, false, true});
            cases.push_back({20, layout, 3, 2, false, true});
            cases.push_back({3, layout, 3, 2, false, true});  // the words run out
            cases.push_back({5, layout, 0, 1, false, true});
        }
    } else {
        cases = {
            {0, Layout::Indexed, 2, 31, false, true},
            {0, Layout::TableOnly, 2, 31, false, true},
            {1000, Layout::Indexed, 2, 21, false, true},
            {1000, Layout::Indexed, 1000, kLeastPairs, false, true},
            {1000, Layout::TableOnly, 1000, kLeastPairs, false, true},
            {10000, Layout::Indexed, 100, kLeastPairs, false, true},
            {10000, Layout::TableOnly, 100, kLeastPairs, false, true},
            // Where a floor that reads every draw's rows takes seconds, or
            // minutes, per pair, the one that reads once per type is the
            // yardstick alone.
            {10000, Layout::Indexed, 1000, kLeastPairs, false, false},
            {1000, Layout::Indexed, 32766, kLeastPairs, true, false},
            {30000, Layout::Indexed, 32766, kLeastPairs, true, false},
            {100000, Layout::Indexed, 100, kLeastPairs, true, false},
            {100000, Layout::Indexed, 10, kLeastPairs, true, true},
            {100000, Layout::TableOnly, 10, kLeastPairs, true, true},
        };
    }

    if (!smoke) {
        const QString probe = root.filePath(QStringLiteral("probe"));
        QDir().mkpath(probe);
        MakeWordFile(probe + QStringLiteral("/BD.mdb"), starter, Layout::Indexed);
        std::printf("SQLite %s; the program leaves its file in journal mode \"%s\"\n", sqlite3_libversion(),
                    qPrintable(JournalModeAfterProgram(probe)));
        std::printf("times in ms, medians [min-max]; ratios: per pair, median [min-max]\n");
        std::printf("%-12s %-10s %6s %3s | %9s %9s %9s %9s %-31s %-31s | %-17s %-17s %5s %5s %5s\n", "words", "layout",
                    "N", "rep", "floor:ac", "floor:tx", "floor:1r", "fl:1r+c", "batch", "window", "batch/fl:1r+c",
                    "window/fl:1r+c", "b/1r", "w/b", "b/tx");
    }

    bool sound = true;
    for (const Case& c : cases) {
        if (quick && c.large)
            continue;
        if (!only.empty() && std::find(only.begin(), only.end(), std::pair{c.perType, c.sentences}) == only.end())
            continue;
        Case run = c;
        if (repeats > 0 && !smoke)
            run.repeats = repeats;
        sound = RunCase(run, run.perType == 0 ? starter : GeneratedWords(run.perType), root, smoke) && sound;
    }
    return sound ? 0 : 1;
}
