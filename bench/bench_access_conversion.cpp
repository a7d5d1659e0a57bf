// How long the conversion of an Access word list of 3,000 words takes, in
// place as at start (read by the program's reader of Jet files, new file
// written and synced, the names swapped), with the reading alone for
// comparison; the same for a list of 100,000 words; and what the check for
// an Access file costs a start on a word file of the program's own.
// The goals: 3,000 words converted in no more than the 17 ms that libmdb's
// reading took, 100,000 words in under 0.5 s.
//
// Usage: bench_access_conversion [repeats]

#include "AccessConversion.h"
#include "AccessWords.h"
#include "FileProbe.h"
#include "LargeAccessList.h"
#include "NewWordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char* argv[])
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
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
    return failures == 0 && fewMet && manyMet ? 0 : 1;
}
