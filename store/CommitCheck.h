#pragma once
// The guard's looks at the word file while a commit runs: in the engine's
// commit hook, and once the journal is on the disk, just before the
// commit's first page goes into the file (WriteGate.h). When the file is no
// longer as the transaction found it, the commit becomes a rollback that
// writes nothing into the file, and the statement or commit that failed
// raises what the guard saw.

#include "AdoError.h"
#include "Files.h"
#include "WriteGate.h"

#include <QString>

#include <chrono>
#include <functional>

struct sqlite3;

namespace ADODB {

class FileGuard;

// What a transaction's commit found, told once it is over: how many
// changed pages the engine had to write into the file before it (none is
// expected), how much its cache held then, and how long a copy put over
// the file could still mix with the commit's pages: from the gate's look
// at the file to the commit's last page written into it.
struct CommitFacts {
    long long pagesWrittenEarly = 0;
    long long cacheBytes = 0;
    std::chrono::nanoseconds window{0};
    // The same from the commit hook, before the journal is on the disk:
    // the window were the gate not there.
    std::chrono::nanoseconds windowFromHook{0};
    bool refused = false;
};
using CommitObserver = std::function<void(const CommitFacts&)>;

class CommitCheck {
public:
    explicit CommitCheck(const FileGuard& guard) : guard_(guard) {}
    CommitCheck(const CommitCheck&) = delete;
    CommitCheck& operator=(const CommitCheck&) = delete;

    // Watches the commits of `db` on the file at `path`: its commit hook,
    // and the gate of its file, opened anew.
    void Attach(sqlite3* db, const QString& path);
    // After a commit that the engine reports done: whether the file was
    // changed while the commit wrote its pages into it, so that what is at
    // the path now is not what the commit wrote (another file, another
    // header, another size).
    bool ChangedDuringWrites() const;
    // The gate stopped a commit before its first write into the file: the
    // handle must go, and its undoing can write nothing.
    bool Shut() const { return gate_.shut; }
    // After a transaction's commit: tells the observer what it found.
    void Report();
    // A statement's or commit's failure `rc` as an error of the layer: what
    // the guard saw, when it refused the commit; else the engine's error.
    [[noreturn]] void RaiseFailure(sqlite3* db, int rc, const QString& path);

    // For the measurements; an empty function stops it.
    static void SetObserver(CommitObserver observer);

private:
    // What became of the file since the transaction began: None, FileGone
    // or ReplacedWhileWriting.
    ErrorKind ChangeBeforeCommit() const;
    // Just before every commit: the guard looks at the file again.
    static int OnCommit(void* self);

    const FileGuard& guard_;
    sqlite3* db_ = nullptr;
    QString path_;
    Platform::EntryStatus atGate_;  // the file as the gate let the commit write it
    WriteGate gate_;
    ErrorKind refused_ = ErrorKind::None;
    CommitFacts facts_;
    std::chrono::steady_clock::time_point hooked_{};
};

}  // namespace ADODB
