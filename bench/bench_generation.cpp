// What the user waits for after pressing Générer, against the least the
// same work can cost.
//
// For each word list, in pairs of runs taken in alternating order on fresh
// copies of one file:
//   floor, autocommit   the batch's 1 + 10 N statements, same texts, plain
//                       SQLite C API, prepared statements reused, each
//                       statement its own transaction (rollback journal,
//                       full syncing);
//   floor, one tx       the same inside one BEGIN IMMEDIATE … COMMIT;
//   batch               the program's SentenceGenerator::GenerateSentences
//                       and the text the window is given;
//   window              the whole Click of Générer in the real main window
//                       (offscreen), until the text box has been painted.
// The ratios are taken within each pair, then their median and spread.
//
// Usage: bench_generation [--smoke] [--quick] [--repeats N] [--only W:N]... [--words FILE]
//   --smoke    tiny lists; checks the output (counts, five places, no word
//              twice, byte-identical to the floor for the same random
//              sequence), not the time; exits 1 on a fault
//   --quick    leaves out the largest lists and batches
//   --only     runs only the cases of W words per type (0: the starter list)
//              and N sentences; may be given more than once
//   --words    the starter word list (default: the one in the source tree)

#include "BatchCheck.h"
#include "Floor.h"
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

struct Case {
    int perType;  // 0: the starter list
    Layout layout;
    int sentences;
    int repeats;
    bool large;  // left out by --quick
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
};

FloorRun RunFloor(const QString& path, Floor::Commit commit, int sentences)
{
    FloorRun run;
    Floor floor(path.toStdString(), commit, kSeed);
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

    std::vector<double> autoMs, txMs, batchMs, windowMs, batchRatio, windowRatio, autoRatio;
    for (int r = 0; r < c.repeats; ++r) {
        FloorRun floorAuto, floorTx;
        ProgramRun batch, window;
        auto measureFloors = [&] {
            CopyWordFile(original, runFile);
            floorAuto = RunFloor(runFile, Floor::Commit::EachStatement, c.sentences);
            CopyWordFile(original, runFile);
            floorTx = RunFloor(runFile, Floor::Commit::OneTransaction, c.sentences);
        };
        auto measureProgram = [&] {
            CopyWordFile(original, runFile);
            batch = RunGenerator(runFile, c.sentences, kSeed, smoke);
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
            if (floorAuto.statements != expected || floorTx.statements != expected || batch.statements != expected)
                faults << QStringLiteral("statements: floor %1 and %2, program %3, expected %4")
                              .arg(floorAuto.statements)
                              .arg(floorTx.statements)
                              .arg(batch.statements)
                              .arg(expected);
            if (floorAuto.text != floorTx.text)
                faults << QStringLiteral("the two floors differ");
            if (batch.text != CrLfToLf(floorTx.text))
                faults << QStringLiteral("the program's batch differs from the floor's for the same draws");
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

        autoMs.push_back(floorAuto.ms);
        txMs.push_back(floorTx.ms);
        batchMs.push_back(batch.ms);
        windowMs.push_back(window.ms);
        batchRatio.push_back(batch.ms / floorTx.ms);
        windowRatio.push_back(window.ms / floorTx.ms);
        autoRatio.push_back(batch.ms / floorAuto.ms);
    }
    if (smoke)
        return true;

    const Spread a = SpreadOf(autoMs), t = SpreadOf(txMs), b = SpreadOf(batchMs), w = SpreadOf(windowMs);
    const Spread rb = SpreadOf(batchRatio), rw = SpreadOf(windowRatio), ra = SpreadOf(autoRatio);
    std::printf("%-12s %-10s %6d %3d | %9.2f %9.2f %9.2f %9.2f | %5.2f [%4.2f-%4.2f] %5.2f [%4.2f-%4.2f] %5.2f\n",
                qPrintable(WordsLabel(c)), LayoutName(c.layout), c.sentences, c.repeats, a.median, t.median, b.median,
                w.median, rb.median, rb.low, rb.high, rw.median, rw.low, rw.high, ra.median);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false, quick = false;
    int repeats = 0;
    std::vector<std::pair<int, int>> only;
    QString starterPath = QString::fromUtf8(TAMBERLUNE_STARTER_WORDS);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            smoke = true;
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
            repeats = std::atoi(argv[++i]);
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
            std::fprintf(stderr, "usage: %s [--smoke] [--quick] [--repeats N] [--only W:N]... [--words FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFailingPrompter();

    std::vector<ListedWord> starter;
    QString error;
    if (!ReadWordList(starterPath, starter, &error)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 2;
    }

    std::vector<Case> cases;
    if (smoke) {
        for (const Layout layout : {Layout::Indexed, Layout::TableOnly}) {
            cases.push_back({0, layout, 2, 2, false});
            cases.push_back({20, layout, 3, 2, false});
            cases.push_back({3, layout, 3, 2, false});  // the words run out
            cases.push_back({5, layout, 0, 1, false});
        }
    } else {
        cases = {
            {0, Layout::Indexed, 2, 31, false},
            {0, Layout::TableOnly, 2, 31, false},
            {1000, Layout::Indexed, 2, 21, false},
            {1000, Layout::Indexed, 1000, 7, false},
            {1000, Layout::TableOnly, 1000, 7, false},
            // Without an index each of its 163,830 selections reads the
            // whole table: minutes per pair, and no news.
            {1000, Layout::Indexed, 32766, 5, true},
            {10000, Layout::Indexed, 100, 5, false},
            {10000, Layout::TableOnly, 100, 5, false},
            {100000, Layout::Indexed, 10, 5, true},
            {100000, Layout::TableOnly, 10, 5, true},
        };
    }

    // Beside the build, on the disk the program's files live on: a
    // temporary file system would make syncing free.
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "bench: cannot make a folder under %s\n", qPrintable(QDir::currentPath()));
        return 2;
    }

    if (!smoke) {
        const QString probe = root.filePath(QStringLiteral("probe"));
        QDir().mkpath(probe);
        MakeWordFile(probe + QStringLiteral("/BD.mdb"), starter, Layout::Indexed);
        std::printf("SQLite %s; the program leaves its file in journal mode \"%s\"\n", sqlite3_libversion(),
                    qPrintable(JournalModeAfterProgram(probe)));
        std::printf("times in ms, medians; ratios: per pair, median [min-max]\n");
        std::printf("%-12s %-10s %6s %3s | %9s %9s %9s %9s | %-17s %-17s %5s\n", "words", "layout", "N", "rep",
                    "floor:ac", "floor:tx", "batch", "window", "batch/floor:tx", "window/floor:tx", "b/ac");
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
