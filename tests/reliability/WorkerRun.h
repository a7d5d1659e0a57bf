#pragma once
// Shared by the tests that run word_worker in other processes: the fixture
// of a few hundred words, the start of a worker and the reading of what it
// reported, and the comparison of the rows left in the file with the
// fixture's.

#include "TempDatabase.h"
#include "TestPlace.h"
#include "WordTable.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace worker {

// perType words of each type: "Nom1".., "Adj1".., "Verbe1"..
inline std::vector<ListedWord> ManyWords(int perType) { return NumberedWords(perType, perType, perType); }

// The complete lines of a worker's output; a line cut by the end of the
// process is left out.
inline QStringList CompleteLines(const QByteArray& output)
{
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    lines.removeLast();  // empty after a final '\n', else an unfinished line
    return lines;
}

// The words a worker reported with "<tag> <type> <word>".
inline std::vector<ListedWord> Reported(const QStringList& lines, const QString& tag)
{
    std::vector<ListedWord> words;
    const QString start = tag + QLatin1Char(' ');
    for (const QString& line : lines) {
        if (!line.startsWith(start))
            continue;
        const QString rest = line.mid(start.size());
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        words.push_back({static_cast<qint16>(rest.left(space).toShort()), rest.mid(space + 1)});
    }
    return words;
}

// The n-th word that `add <prefix>` and `addcount <prefix> n` go through,
// for a prefix already in the stored form ("Tue": one capital, then lower
// case).
inline ListedWord SequenceWord(const QString& prefix, qint64 index)
{
    return {static_cast<qint16>(1 + index % 3), prefix + QString::number(index)};
}

// Empty when every row of `before` is still there with the same ID, word
// and type and a Disponible of 0 or 1, and no row has gone; else the first
// difference. The rows that are not in `before` are put in `added`.
inline QString CompareWithFixture(const std::vector<StoredRow>& before, const std::vector<StoredRow>& after,
                                  std::vector<StoredRow>* added)
{
    std::map<qint64, StoredRow> byId;
    for (const StoredRow& row : after)
        byId[row.id] = row;
    for (const StoredRow& row : before) {
        const auto found = byId.find(row.id);
        if (found == byId.end())
            return QStringLiteral("row %1 (%2) has gone").arg(row.id).arg(row.mot);
        const StoredRow& now = found->second;
        if (now.mot != row.mot || now.idType != row.idType)
            return QStringLiteral("row %1 was %2/%3, is %4/%5")
                .arg(row.id)
                .arg(row.mot)
                .arg(row.idType)
                .arg(now.mot)
                .arg(now.idType);
        byId.erase(found);
    }
    for (const StoredRow& row : after) {
        if (row.disponible != 0 && row.disponible != 1)
            return QStringLiteral("row %1 has Disponible = %2").arg(row.id).arg(row.disponible);
    }
    if (added) {
        added->clear();
        for (const auto& entry : byId)
            added->push_back(entry.second);
    }
    return QString();
}

// How many rows hold this word with this type.
inline int Occurrences(const std::vector<StoredRow>& rows, const ListedWord& word)
{
    int n = 0;
    for (const StoredRow& row : rows)
        n += (row.mot == word.word && row.idType == word.type) ? 1 : 0;
    return n;
}

// A worker in another process, its output gathered as it comes.
class Worker {
public:
    explicit Worker(const QStringList& arguments)
    {
        process_.setProgram(TestAsset(QStringLiteral(WORD_WORKER_PATH)));
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
    }
    ~Worker()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    void Start() { process_.start(); }
    bool Started() { return process_.waitForStarted(30000); }

    // Gathers the output until the worker has said READY; false when it
    // ended or took more than `limitMs`.
    bool WaitReady(int limitMs)
    {
        const QDeadlineTimer deadline(limitMs);
        while (!output_.contains("READY\n")) {
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }

    // Gathers the output for `ms` milliseconds, or until the worker ends.
    void Gather(int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            output_ += process_.readAllStandardOutput();
        }
    }

    // Ends it at once (SIGKILL), then takes what it had written.
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(30000);
        output_ += process_.readAllStandardOutput();
    }

    // Lets a worker that waits on its input go.
    void Go()
    {
        process_.write("GO\n");
        process_.waitForBytesWritten(10000);
    }

    // Waits for it to end by itself.
    bool Finish(int limitMs)
    {
        const QDeadlineTimer deadline(limitMs);
        while (process_.state() != QProcess::NotRunning) {
            if (deadline.hasExpired())
                return false;
            process_.waitForFinished(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        }
        output_ += process_.readAllStandardOutput();
        return true;
    }

    QProcess& Process() { return process_; }
    QStringList Lines() const { return CompleteLines(output_); }
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }

private:
    QProcess process_;
    QByteArray output_;
};

}  // namespace worker
