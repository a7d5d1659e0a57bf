// How long the conversion of an Access word list of 3,000 words takes, in
// place as at start (read by the program's reader of Jet files, new file
// written and synced, the names swapped), with the reading alone for
// comparison; the same for a list of 100,000 words; and what the check for
// an Access file costs a start on a word file of the program's own.
// The goals: 3,000 words converted in no more than the 17 ms that libmdb's
// reading took, 100,000 words in under 0.5 s.
//
// Then the conversion of the 3,000 words against the same job done by hand
// with the command-line tools, `mdb-export | sqlite3` (AccessPipeline.h),
// in pairs of runs taken in alternating order; the goal: no slower than
// the pipeline, the median of the ratios within the pairs. The pipeline
// gets what the program's new file gets: the word table's own layout (the
// same indexes), the rows in one transaction, a rollback journal deleted
// at the commit and the engine's full syncs, a new file in a new folder of
// the same file system. It pays for what it is: two programs started and
// loaded, libmdb's reading, the rows as SQL text parsed by sqlite3. It does
// less than the program, never more: no lock against a second copy, no
// reading apart from the program, no choice of the words (empty ones,
// duplicates, keys), no second name for the Access file, no new file put
// in its place with the folder flushed around it. So the ratio is fair to
// the pipeline: all the program does beyond it counts against the program.
// It runs where both tools are on PATH, and says so when it cannot.
//
// Usage: bench_access_conversion [repeats] [--pipeline]
//   --pipeline   only the comparison with mdb-export | sqlite3

#include "AccessConversion.h"
#include "AccessPipeline.h"
#include "AccessWords.h"
#include "FileProbe.h"
#include "LargeAccessList.h"
#include "NewWordFile.h"
#include "Spread.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kFixture = QStringLiteral(TAMBERLUNE_ACCESS_FIXTURES "/access2000_3000_words.mdb");

struct Figures {
    double best = 0, median = 0, worst = 0;  // milliseconds
};

Figures Measure(int repeats, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

void Print(const char* what, const Figures& f, const char* unit = "ms", double scale = 1.0)
{
    std::printf("%-44s best %9.3f %s, median %9.3f %s, worst %9.3f %s\n", what, f.best * scale, unit, f.median * scale,
                unit, f.worst * scale, unit);
}

// The rows of the word table, in key order, one text a row; empty when
// the file cannot be read.
QStringList TableRows(const QString& path)
{
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT ID, Mot, IDType, Disponible FROM tblMots ORDER BY ID", -1, &select, nullptr)
            == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(sqlite3_column_int64(select, 0))
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))))
                        .arg(sqlite3_column_int64(select, 2))
                        .arg(sqlite3_column_int64(select, 3));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// The conversion in place against mdb-export | sqlite3, in alternating
// order; false when a run went wrong or the goal is not met.
bool AgainstPipeline(int pairs)
{
    QString missing;
    const PipelinePrograms programs = FindPipelinePrograms(&missing);
    if (!programs.Found()) {
        std::printf("against mdb-export | sqlite3: skipped, %s is not on PATH\n", qPrintable(missing));
        return true;
    }
    const QString layout = WordTable::CreateLayout();
    const auto program = [](QStringList* rows) {
        const QTemporaryDir folder;
        const QString db = QDir(folder.path()).filePath(QStringLiteral("BD.mdb"));
        QFile::copy(kFixture, db);
        ConversionReport report;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = ConvertInPlace(db, report) && report.words.Kept() == 3000;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (rows)
            *rows = TableRows(db);
        return ok ? ms : -1.0;
    };
    const auto pipeline = [&](QStringList* rows) {
        const QTemporaryDir folder;
        const QString access = QDir(folder.path()).filePath(QStringLiteral("BD.mdb"));
        const QString target = QDir(folder.path()).filePath(QStringLiteral("BD.sqlite"));
        QFile::copy(kFixture, access);
        const PipelineRun run = RunPipeline(programs, access, QStringLiteral("tblMots"), target, layout);
        if (!run.ok) {
            std::printf("mdb-export | sqlite3: %s\n", qPrintable(run.error));
            return -1.0;
        }
        const QStringList written = TableRows(target);
        if (written.size() != 3000) {
            std::printf("mdb-export | sqlite3 wrote %lld rows, not 3000\n", static_cast<long long>(written.size()));
            return -1.0;
        }
        if (rows)
            *rows = written;
        return run.ms;
    };

    // One unmeasured run of each, whose rows must be the same.
    QStringList programRows, pipelineRows;
    if (program(&programRows) < 0 || pipeline(&pipelineRows) < 0)
        return false;
    if (programRows != pipelineRows) {
        std::printf("FAULT: the program's new file and the pipeline's hold different rows\n");
        return false;
    }
    PairedRuns runs;  // program, pipeline
    for (int i = 0; i < pairs; ++i) {
        double ours = 0, theirs = 0;
        if (i % 2 == 0) {
            ours = program(nullptr);
            theirs = pipeline(nullptr);
        } else {
            theirs = pipeline(nullptr);
            ours = program(nullptr);
        }
        if (ours < 0 || theirs < 0)
            return false;
        runs.Add(ours, theirs);
    }
    const Spread o = SpreadOf(runs.first), t = SpreadOf(runs.second), r = SpreadOf(runs.ratio);
    std::printf("against mdb-export | sqlite3, 3000 words, %d pairs in alternating order, ms: median [min-max]\n",
                pairs);
    std::printf("  mdb-export | sqlite3                     %9.3f [%9.3f-%9.3f]\n", t.median, t.low, t.high);
    std::printf("  conversion in place                      %9.3f [%9.3f-%9.3f]\n", o.median, o.low, o.high);
    std::printf("  conversion/pipeline per pair: median %.3f [%.3f-%.3f]\n", r.median, r.low, r.high);
    const bool met = r.median <= 1.0;
    std::printf("goal: 3000 words converted in no more than 1.0 × mdb-export | sqlite3: %s\n", met ? "met" : "NOT MET");
    return met;
}

}  // namespace

int main(int argc, char* argv[])
{
    int repeats = 20;
    bool pipelineOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pipeline") == 0)
            pipelineOnly = true;
        else
            repeats = std::max(1, std::atoi(argv[i]));
    }
    if (pipelineOnly)
        return AgainstPipeline(std::max(9, repeats)) ? 0 : 1;
    int failures = 0;

    std::unique_ptr<QTemporaryDir> dir;
    QString db;
    const auto place = [&] {
        dir = std::make_unique<QTemporaryDir>();
        db = QDir(dir->path()).filePath(QStringLiteral("BD.mdb"));
        QFile::copy(kFixture, db);
    };
    const Figures convert = Measure(repeats, place, [&] {
        ConversionReport report;
        if (!ConvertInPlace(db, report) || report.words.Kept() != 3000)
            ++failures;
    });
    const Figures read = Measure(
        repeats, [] {},
        [&] {
            if (ReadAccessWords(kFixture).rows.size() != 3000)
                ++failures;
        });

    // 100,000 words, made from the 3,000.
    constexpr int kManyWords = 100'000;
    const QTemporaryDir manyDir;
    const QString manyList = QDir(manyDir.path()).filePath(QStringLiteral("cent-mille.mdb"));
    {
        QFile fixture(kFixture);
        QFile many(manyList);
        const QByteArray bytes =
            fixture.open(QIODevice::ReadOnly) ? LargeAccessList(fixture.readAll(), kManyWords) : QByteArray();
        if (bytes.isEmpty() || !many.open(QIODevice::WriteOnly) || many.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot make the list of %d words\n", kManyWords);
            return 1;
        }
    }
    const int manyRepeats = std::max(3, repeats / 4);
    const Figures convertMany = Measure(
        manyRepeats,
        [&] {
            dir = std::make_unique<QTemporaryDir>();
            db = QDir(dir->path()).filePath(QStringLiteral("BD.mdb"));
            QFile::copy(manyList, db);
        },
        [&] {
            ConversionReport report;
            if (!ConvertInPlace(db, report) || report.words.Kept() != kManyWords)
                ++failures;
        });
    const Figures readMany = Measure(
        manyRepeats, [] {},
        [&] {
            if (ReadAccessWords(manyList).rows.size() != std::size_t(kManyWords))
                ++failures;
        });

    // A start on an SQLite word file only probes its first bytes.
    place();
    QFile::remove(db);
    QString error;
    CreateWordFile(db, {{1, QStringLiteral("Chat")}}, &error);
    const Figures probe = Measure(
        repeats * 50, [] {},
        [&] {
            if (ADODB::ProbeFile(db) != ADODB::FileKind::SQLite)
                ++failures;
        });

    std::printf("Access word list of 3000 words, %d runs each\n", repeats);
    Print("conversion in place (read, write, sync)", convert);
    Print("reading alone", read);
    std::printf("Access word list of %d words, %d runs each\n", kManyWords, manyRepeats);
    Print("conversion in place (read, write, sync)", convertMany);
    Print("reading alone", readMany);
    Print("check of an SQLite BD.mdb at start", probe, "us", 1000.0);
    // The median: a single slow run on a shared machine is not the reader.
    const bool fewMet = convert.median <= 17.0, manyMet = convertMany.worst < 500.0;
    std::printf("goal: 3000 words in no more than 17 ms (libmdb's reading): %s\n", fewMet ? "met" : "NOT MET");
    std::printf("goal: %d words in under 500 ms: %s\n", kManyWords, manyMet ? "met" : "NOT MET");
    if (failures)
        std::printf("%d run(s) went wrong\n", failures);
    const bool pipelineMet = AgainstPipeline(std::max(9, repeats));
    return failures == 0 && fewMet && manyMet && pipelineMet ? 0 : 1;
}
