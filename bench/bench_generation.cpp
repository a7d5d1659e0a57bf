// How long a batch of sentences takes through the program's data access
// layer, against the same statements written as a plain loop over the
// SQLite C API: each statement prepared, stepped and finalized in turn, its
// text built with snprintf. That loop is the least the design can cost, so
// the ratio between the two is the layer's own overhead.
//
// Usage: bench_generation [--quick]   (--quick leaves out the largest batch)

#include "BD_Access97_Lib.h"
#include "RandomSource.h"
#include "SentenceGenerator.h"
#include "WordFile.h"
#include "WordTable.h"

#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr quint32 kSeed = 20240611u;

struct Case {
    int nouns, adjectives, verbs;
    int sentences;
    int repeats;
    bool large;  // left out by --quick
};

struct Run {
    double ms = 0;
    long statements = 0;
    std::string batch;
};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Words with accents, as French words have, so that both sides convert
// real UTF-8.
std::vector<ListedWord> MakeWords(const Case& c)
{
    std::vector<ListedWord> words;
    const std::pair<qint16, int> counts[] = {{Nom, c.nouns}, {Adjectif, c.adjectives}, {Verbe, c.verbs}};
    const QString stems[] = {QString::fromUtf8("fenêtre"), QString::fromUtf8("élégant"), QString::fromUtf8("répète")};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < counts[k].second; ++i)
            words.push_back({counts[k].first, stems[k] + QString::number(i)});
    return words;
}

// A new BD.mdb in its own folder under `root`.
QString MakeFile(const QTemporaryDir& root, const QString& name, const std::vector<ListedWord>& words)
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/BD.mdb");
    QString error;
    if (!CreateWordFile(path, words, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        std::exit(2);
    }
    return path;
}

// --- The program's layer ---------------------------------------------------

Run RunLayer(const QString& path, int sentences)
{
    Run run;
    const QString failure = BD_Access97_Lib::TryConnect(path, QStringLiteral("4.0"));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(failure));
        std::exit(2);
    }
    BD_Access97_Lib::SetStatementObserver([&run](const QString&) { ++run.statements; });
    SentenceGenerator generator;
    generator.Random().Seed(kSeed);
    const QString count = QString::number(sentences);

    const Clock::time_point start = Clock::now();
    QString batch;
    try {
        batch = generator.GenerateSentences(count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layer failed: %s\n", e.what());
        std::exit(2);
    }
    run.ms = MillisecondsSince(start);

    BD_Access97_Lib::SetStatementObserver({});
    BD_Access97_Lib::CloseDatabase();
    BD_Access97_Lib::ReleaseConnection();
    run.batch = batch.toStdString();
    return run;
}

// --- The plain C loop --------------------------------------------------------

class PlainLoop {
public:
    explicit PlainLoop(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            Fail("open");
        Exec("PRAGMA busy_timeout=5000");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        random_.Seed(kSeed);
    }
    ~PlainLoop() { sqlite3_close(db_); }
    PlainLoop(const PlainLoop&) = delete;
    PlainLoop& operator=(const PlainLoop&) = delete;

    std::string Generate(int sentences)
    {
        Exec("Update tblMots SET Disponible = 1");
        std::string batch;
        for (int s = 0; s < sentences; ++s) {
            const std::string noun1 = Pick(Nom);
            const std::string noun2 = Pick(Nom);
            const std::string adjective1 = Pick(Adjectif);
            const std::string adjective2 = Pick(Adjectif);
            const std::string verb = Pick(Verbe);
            const std::string sentence = noun1 + ' ' + adjective1 + ' ' + verb + ' ' + noun2 + ' ' + adjective2;
            if (batch.empty())
                batch = sentence;
            else
                batch += "\r\n" + sentence;
        }
        return batch;
    }

    long statements = 0;

private:
    [[noreturn]] void Fail(const char* what)
    {
        std::fprintf(stderr, "plain loop: %s: %s\n", what, db_ ? sqlite3_errmsg(db_) : "out of memory");
        std::exit(2);
    }

    sqlite3_stmt* Prepare(const char* sql)
    {
        ++statements;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            Fail(sql);
        return stmt;
    }

    void Exec(const char* sql)
    {
        sqlite3_stmt* stmt = Prepare(sql);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            Fail(sql);
        sqlite3_finalize(stmt);
    }

    std::string Pick(int type)
    {
        char sql[128];
        std::snprintf(sql, sizeof sql, "Select Mot, id from tblMots Where Disponible = true AND IDType = %d", type);
        sqlite3_stmt* stmt = Prepare(sql);
        rows_.clear();
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows_.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))),
                               sqlite3_column_int(stmt, 1));
        }
        if (rc != SQLITE_DONE)
            Fail(sql);
        sqlite3_finalize(stmt);

        // The same draw as the program's: floor(r * count), 0 when there is none.
        const double count = static_cast<double>(rows_.size());
        const auto target = static_cast<size_t>(std::floor(static_cast<double>(random_.Next()) * count));
        std::string word;
        int id = 0;
        if (!rows_.empty()) {
            word = rows_[target].first;
            id = rows_[target].second;
        }
        std::snprintf(sql, sizeof sql, "Update tblMots SET Disponible = 0 Where ID = %d", id);
        Exec(sql);
        return word;
    }

    sqlite3* db_ = nullptr;
    RandomSource random_;
    std::vector<std::pair<std::string, int>> rows_;
};

Run RunPlainLoop(const QString& path, int sentences)
{
    Run run;
    PlainLoop loop(path);
    loop.statements = 0;  // the pragmas are not part of the batch
    const Clock::time_point start = Clock::now();
    run.batch = loop.Generate(sentences);
    run.ms = MillisecondsSince(start);
    run.statements = loop.statements;
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else {
            std::fprintf(stderr, "usage: %s [--quick]\n", argv[0]);
            return 2;
        }
    }

    const Case cases[] = {
        {100, 100, 100, 2, 5, false},
        {215, 190, 124, 2, 5, false},
        {1000, 1000, 1000, 1000, 3, false},
        {1000, 1000, 1000, 32766, 3, true},
    };

    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 2;
    }

    std::printf("%-13s %9s %11s %12s %12s %12s\n", "words n/a/v", "sentences", "statements", "layer (ms)",
                "floor (ms)", "layer/floor");
    int fileNumber = 0;
    for (const Case& c : cases) {
        if (quick && c.large)
            continue;
        const std::vector<ListedWord> words = MakeWords(c);
        Run bestLayer, bestFloor;
        for (int r = 0; r < c.repeats; ++r) {
            ++fileNumber;
            const Run layer = RunLayer(MakeFile(root, QStringLiteral("layer%1").arg(fileNumber), words), c.sentences);
            const Run plain = RunPlainLoop(MakeFile(root, QStringLiteral("floor%1").arg(fileNumber), words), c.sentences);
            if (layer.batch != plain.batch || layer.statements != plain.statements) {
                std::printf("MISMATCH for %d/%d/%d words, %d sentences: %ld and %ld statements, batches %s\n",
                            c.nouns, c.adjectives, c.verbs, c.sentences, layer.statements, plain.statements,
                            layer.batch == plain.batch ? "equal" : "differ");
                return 1;
            }
            if (r == 0 || layer.ms < bestLayer.ms)
                bestLayer = layer;
            if (r == 0 || plain.ms < bestFloor.ms)
                bestFloor = plain;
        }
        char label[32];
        std::snprintf(label, sizeof label, "%d/%d/%d", c.nouns, c.adjectives, c.verbs);
        std::printf("%-13s %9d %11ld %12.3f %12.3f %12.2f\n", label, c.sentences, bestLayer.statements, bestLayer.ms,
                    bestFloor.ms, bestLayer.ms / bestFloor.ms);
        std::fflush(stdout);
    }
    return 0;
}
