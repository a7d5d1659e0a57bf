// A worker of the reliability tests, not a test itself: it opens a word
// file with the program's own connection and drives the sentence batch or
// the word entry, printing one line per step so that the driving test knows
// what the program has reported done.
//
//   word_worker <BD.mdb> batch [count]            batches of 32766 (or count) sentences, endlessly
//   word_worker <BD.mdb> add <prefix>             words <prefix>0, <prefix>1, ... endlessly
//   word_worker <BD.mdb> batches <k> <count>      k batches of <count> sentences
//   word_worker <BD.mdb> addcount <prefix> <n>    n words, the counts read after each
//   word_worker <BD.mdb> addstop <prefix>         one word, then an end without closing,
//                                                 at a known point, as if killed there
//
// batches and addcount wait, once the file is open, for a line on the
// standard input, so that two workers can be let go at the same moment.
//
// Lines written (each flushed at once):
//   READY                     the file is open
//   ADDED <type> <word>       AddWord returned Added for this word
//   PRESENT <type> <word>     AddWord found a word this worker had not yet added
//   CLASH <type> <word>       AddWord refused the word, stored meanwhile by another copy
//   COUNT <total>             the three counts, summed, after an addition
//   BATCH <i> <lines> <twice> batch i is done, had this many lines and this many
//                             words that it had drawn before in the same batch
//   BUSY <description>        a statement met the other program; carried on
//   DONE                      every step was done
// Any other error is written to the error output, with exit code 2.

#include "AdoError.h"
#include "BD_Access97_Lib.h"
#include "SentenceGenerator.h"
#include "WordCounts.h"
#include "WordEntry.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kAttempts = 50;

void Say(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
    std::exit(2);
}

// Runs the step; when the other program holds the file, says so and runs it
// again, a bounded number of times. Returns false only when it gave up.
bool WithRetry(const std::function<void()>& step)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            step();
            return true;
        } catch (const ADODB::AdoError& error) {
            if (error.Kind() != ADODB::ErrorKind::Busy)
                Fail(QStringLiteral("ERROR ") + ADODB::UserText(error));
            Say(QStringLiteral("BUSY ") + error.Description());
        }
    }
    return false;
}

// The line of a finished batch.
QString BatchLine(int index, const QString& batch)
{
    const QStringList lines = batch.isEmpty() ? QStringList() : batch.split(QStringLiteral("\r\n"));
    QSet<QString> seen;
    int twice = 0;
    for (const QString& line : lines) {
        for (const QString& word : line.split(QLatin1Char(' '))) {
            if (word.isEmpty())
                continue;
            if (seen.contains(word))
                ++twice;
            seen.insert(word);
        }
    }
    return QStringLiteral("BATCH %1 %2 %3").arg(index).arg(lines.size()).arg(twice);
}

qint16 TypeOf(qint64 index) { return static_cast<qint16>(1 + index % 3); }

QString WordOf(const QString& prefix, qint64 index) { return prefix + QString::number(index); }

// One word; returns false when the word could not be added at all.
bool AddOne(const QString& prefix, qint64 index)
{
    const qint16 type = TypeOf(index);
    AddResult result;
    bool clash = false;
    const auto add = [&] {
        try {
            result = AddWord(WordOf(prefix, index), type);
        } catch (const ADODB::AdoError& error) {
            if (error.Kind() != ADODB::ErrorKind::Duplicate)
                throw;
            clash = true;
            result.word = NormaliseWord(WordOf(prefix, index));
        }
    };
    if (!WithRetry(add))
        return false;
    const QString tail = QString::number(type) + QLatin1Char(' ') + result.word;
    if (clash) {
        Say(QStringLiteral("CLASH ") + tail);
        return true;
    }
    if (result.outcome == AddOutcome::Added)
        Say(QStringLiteral("ADDED ") + tail);
    else if (result.outcome == AddOutcome::AlreadyPresent)
        Say(QStringLiteral("PRESENT ") + tail);
    else
        Fail(QStringLiteral("ERROR the word was taken for an empty text"));
    return true;
}

int Run(const QStringList& args)
{
    if (args.size() < 2)
        Fail(QStringLiteral("usage: word_worker <BD.mdb> batch | add <prefix> | batches <k> <count> | "
                            "addcount <prefix> <n>"));
    const QString connectError = BD_Access97_Lib::TryConnect(args.at(0), QStringLiteral("4.0"));
    if (!connectError.isEmpty())
        Fail(QStringLiteral("ERROR ") + connectError);
    Say(QStringLiteral("READY"));

    const QString mode = args.at(1);
    SentenceGenerator generator;
    generator.Random().Seed(20261222);

    if (mode == QLatin1String("batch")) {
        const QString count = args.size() > 2 ? args.at(2) : QStringLiteral("32766");
        for (int i = 0;; ++i)
            Say(BatchLine(i, generator.GenerateSentences(count)));
    }
    if (mode == QLatin1String("add") && args.size() == 3) {
        for (qint64 index = 0;; ++index) {
            if (!AddOne(args.at(2), index))
                Fail(QStringLiteral("ERROR busy for too long"));
        }
    }
    const bool counted = mode == QLatin1String("batches") || mode == QLatin1String("addcount");
    if (counted) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            Fail(QStringLiteral("ERROR no signal to start"));
    }
    if (mode == QLatin1String("addstop") && args.size() == 3) {
        if (!AddOne(args.at(2), 0))
            Fail(QStringLiteral("ERROR busy for too long"));
        std::_Exit(0);
    }
    if (mode == QLatin1String("batches") && args.size() == 4) {
        const int batches = args.at(2).toInt();
        const QString count = args.at(3);
        for (int i = 0; i < batches; ++i) {
            QString batch;
            if (WithRetry([&] { batch = generator.GenerateSentences(count); }))
                Say(BatchLine(i, batch));
        }
        Say(QStringLiteral("DONE"));
        return 0;
    }
    if (mode == QLatin1String("addcount") && args.size() == 4) {
        const int words = args.at(3).toInt();
        for (int index = 0; index < words; ++index) {
            if (!AddOne(args.at(2), index))
                Fail(QStringLiteral("ERROR busy for too long"));
            WordCounts counts;
            if (!WithRetry([&] { counts = CountWords(); }))
                Fail(QStringLiteral("ERROR busy for too long"));
            Say(QStringLiteral("COUNT %1").arg(counts.noms + counts.adjectifs + counts.verbes));
        }
        Say(QStringLiteral("DONE"));
        return 0;
    }
    Fail(QStringLiteral("unknown mode"));
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        return Run(args);
    } catch (const ADODB::AdoError& error) {
        Fail(QStringLiteral("ERROR ") + ADODB::UserText(error));
    } catch (const std::exception& error) {
        Fail(QStringLiteral("ERROR ") + QString::fromLocal8Bit(error.what()));
    }
}
