#include "Transaction.h"

#include "CommitCheck.h"
#include "EngineErrors.h"
#include "FileGuard.h"
#include "StatementClock.h"

#include <sqlite3.h>

namespace ADODB {

bool Transaction::Join()
{
    if (depth_ == 0)
        return false;
    ++depth_;
    return true;
}

bool Transaction::Leave()
{
    --depth_;
    return depth_ > 0;
}

void Transaction::RunPlain(sqlite3* db, const char* sql, const QString& path)
{
    const StatementClock::Span span(clock_);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseEngineError(db, rc, path);
}

bool Transaction::Begin(sqlite3* db, const QString& path)
{
    RunPlain(db, "BEGIN IMMEDIATE", path);
    // While it waited for the file, another program may have written it.
    // The guard's check before the commit must start from the file as this
    // transaction holds it, read anew when it changed.
    const FileGuard::Seen seen = guard_.Check();
    if (seen == FileGuard::Seen::Gone) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        RaiseKind(ErrorKind::FileGone);
    }
    if (seen == FileGuard::Seen::Changed) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    depth_ = 1;
    return true;
}

void Transaction::Resume(sqlite3* db, const QString& path)
{
    RunPlain(db, "BEGIN IMMEDIATE", path);
    guard_.Note();
    depth_ = 1;
}

void Transaction::Commit(sqlite3* db, const QString& path)
{
    const StatementClock::Span span(clock_);
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    commit_.Report();
    if (rc == SQLITE_OK) {
        // A copy put over the file while the commit wrote its pages holds
        // some of them: the commit is told as not kept, with what to do.
        // The file is noted as any commit notes it: unless it is as the
        // commit left it, the next statement reads it anew.
        const bool changed = commit_.ChangedDuringWrites();
        guard_.NoteCommitted();
        if (changed)
            RaiseKind(ErrorKind::ReplacedWhileWriting, kDuringCommitWrites);
        return;
    }
    // Not written: nothing of it may stay, and the caller must not report
    // it done. The file is not noted: whatever the failure left in it, the
    // next statement reads it anew.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    commit_.RaiseFailure(db, rc, path);
}

void Transaction::Rollback(sqlite3* db) noexcept
{
    depth_ = 0;
    // The changes were only in memory: undone, they leave the file as the
    // transaction found it, so nothing needs noting.
    if (db && !sqlite3_get_autocommit(db)) {
        const StatementClock::Span span(clock_);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

}  // namespace ADODB
