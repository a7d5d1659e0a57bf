// What the user waits for when the word management window opens over a
// long list, against the least its counts can cost.
//
// In pairs of runs taken in alternating order, over a word file of
// 3 × 1,000,000 words (or the size asked):
//   counts   the three COUNT statements of the window, same texts, on a
//            plain SQLite handle opened on the file beforehand;
//   window   frmGestionBD built over the open main window (its Load reads
//            the three counts), shown and painted.
// Each run opens the file anew (a new handle, a new main window), so that
// neither side finds the pages the other read in its own cache; the
// system's cache is warm for both after one unmeasured run of each.
//
// Usage: bench_management [--smoke] [--repeats N] [--words N] [--memory]
//   --smoke    a small file; checks that both sides read the same counts
//   --memory   the peak memory of the program once the window is open, in
//              a process of its own, five times

#include "ProgramSide.h"
#include "ResidentPeak.h"
#include "Spread.h"
#include "WordLists.h"
#include "WordTable.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include "BD_Access97_Lib.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double ms = 0;
    QString counts;  // "n a v"
};

Run PlainCounts(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench: cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    Run run;
    QStringList counts;
    const Clock::time_point start = Clock::now();
    for (const qint16 type : {Nom, Adjectif, Verbe}) {
        const QByteArray sql = WordTable::CountType(type).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK
            || sqlite3_step(stmt) != SQLITE_ROW) {
            std::fprintf(stderr, "bench: %s: %s\n", sql.constData(), sqlite3_errmsg(db));
            std::exit(2);
        }
        counts << QString::number(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
    run.ms = MillisecondsSince(start);
    run.counts = counts.join(QLatin1Char(' '));
    sqlite3_close(db);
    return run;
}

Run ManagementWindow(const QString& folder)
{
    Run run;
    {
        frmMain main(folder);
        main.show();
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        {
            frmGestionBD window(&main);
            window.show();
            window.repaint();
            run.ms = MillisecondsSince(start);
            QStringList counts;
            for (const char* name : {"lblNoms", "lblAdjectifs", "lblVerbes"}) {
                const auto* label = window.findChild<QLabel*>(QLatin1String(name));
                counts << (label ? label->text().section(QLatin1Char(':'), 1).trimmed() : QStringLiteral("?"));
            }
            run.counts = counts.join(QLatin1Char(' '));
        }
        main.close();
    }
    BD_Access97_Lib::ReleaseConnection();
    return run;
}

int MemoryChild(const QString& folder)
{
    ManagementWindow(folder);
    std::printf("%ld\n", ResidentPeakKb());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    bool smoke = false, memory = false;
    int repeats = 9, words = 1000000;
    QString memoryChild;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            smoke = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            memory = true;
        } else if (std::strcmp(argv[i], "--memory-child") == 0 && i + 1 < argc) {
            memoryChild = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
            repeats = std::max(std::atoi(argv[++i]), 9);
        } else if (std::strcmp(argv[i], "--words") == 0 && i + 1 < argc) {
            words = std::max(std::atoi(argv[++i]), 1);
        } else {
            std::fprintf(stderr, "usage: %s [--smoke] [--repeats N] [--words N] [--memory]\n", argv[0]);
            return 2;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFailingPrompter();
    if (!memoryChild.isEmpty())
        return MemoryChild(memoryChild);
    if (smoke) {
        words = 50;
        repeats = 1;
    }

    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    if (!root.isValid()) {
        std::fprintf(stderr, "bench: cannot make a folder under %s\n", qPrintable(QDir::currentPath()));
        return 2;
    }
    const QString folder = root.filePath(QStringLiteral("run"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/BD.mdb");
    MakeWordFile(file, GeneratedWords(words), Layout::Indexed);

    if (memory) {
        std::vector<double> peaks;
        for (int r = 0; r < 5; ++r) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--memory-child"), folder});
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                std::fprintf(stderr, "bench: a measuring child failed\n");
                return 2;
            }
            peaks.push_back(QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble());
        }
        const Spread s = SpreadOf(peaks);
        std::printf("peak resident size with the management window open over 3 × %d words: %.0f kB [%.0f-%.0f]\n",
                    words, s.median, s.low, s.high);
        return 0;
    }

    // Unmeasured: the system's cache warm for both.
    const Run warmCounts = PlainCounts(file);
    const Run warmWindow = ManagementWindow(folder);
    const QString expected = QStringLiteral("%1 %1 %1").arg(words);
    if (warmCounts.counts != expected || warmWindow.counts != expected) {
        std::printf("FAULT: counts \"%s\", window \"%s\", expected \"%s\"\n", qPrintable(warmCounts.counts),
                    qPrintable(warmWindow.counts), qPrintable(expected));
        return 1;
    }
    if (smoke) {
        std::printf("3 × %d words: ok\n", words);
        return 0;
    }
    PairedRuns pairs;  // window, counts
    for (int r = 0; r < repeats; ++r) {
        double counts = 0, window = 0;
        if (r % 2 == 0) {
            counts = PlainCounts(file).ms;
            window = ManagementWindow(folder).ms;
        } else {
            window = ManagementWindow(folder).ms;
            counts = PlainCounts(file).ms;
        }
        pairs.Add(window, counts);
    }
    const Spread w = SpreadOf(pairs.first), c = SpreadOf(pairs.second), r = SpreadOf(pairs.ratio);
    std::printf("the management window's opening over 3 × %d words, %d pairs, ms: median [min-max]\n", words, repeats);
    std::printf("  three COUNTs    %9.2f [%9.2f-%9.2f]\n", c.median, c.low, c.high);
    std::printf("  window          %9.2f [%9.2f-%9.2f]\n", w.median, w.low, w.high);
    std::printf("  window/COUNTs per pair: median %.2f [%.2f-%.2f]\n", r.median, r.low, r.high);
    return 0;
}
