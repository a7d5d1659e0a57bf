#include "CommitCheck.h"

#include "EngineErrors.h"
#include "FileGuard.h"

#include <sqlite3.h>

#include <QFile>

#include <utility>

namespace ADODB {

namespace {

CommitObserver& ObserverSlot()
{
    static CommitObserver observer;
    return observer;
}

}  // namespace

void CommitCheck::SetObserver(CommitObserver observer) { ObserverSlot() = std::move(observer); }

void CommitCheck::Attach(sqlite3* db)
{
    db_ = db;
    sqlite3_commit_hook(db_, &CommitCheck::OnCommit, this);
    gate_.shut = false;
    gate_.armed = false;
    gate_.mayWrite = [this] {
        refused_ = ChangeBeforeCommit();
        return refused_ == ErrorKind::None;
    };
    SetWriteGate(db_, &gate_);
}

ErrorKind CommitCheck::ChangeBeforeCommit() const
{
    switch (guard_.BeforeCommit()) {
    case FileGuard::Seen::Gone:
        return ErrorKind::FileGone;
    case FileGuard::Seen::Changed:
        return ErrorKind::ReplacedWhileWriting;
    case FileGuard::Seen::Unchanged:
        break;
    }
    return ErrorKind::None;
}

int CommitCheck::OnCommit(void* self)
{
    auto* check = static_cast<CommitCheck*>(self);
    check->refused_ = check->ChangeBeforeCommit();
    // Looked at again once the journal is on the disk, just before the
    // first page goes into the file.
    check->gate_.Arm();
    check->gate_.asked = check->gate_.lastWrite = {};
    if (ObserverSlot()) {
        check->hooked_ = std::chrono::steady_clock::now();
        CommitFacts& facts = check->facts_;
        int current = 0;
        int highest = 0;
        sqlite3_db_status(check->db_, SQLITE_DBSTATUS_CACHE_SPILL, &current, &highest, 1);
        facts.pagesWrittenEarly = current;
        sqlite3_db_status(check->db_, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        facts.cacheBytes = current;
    }
    return check->refused_ == ErrorKind::None ? 0 : 1;
}

void CommitCheck::Report()
{
    const CommitObserver& observer = ObserverSlot();
    if (!observer)
        return;
    facts_.refused = refused_ != ErrorKind::None;
    const bool written = gate_.lastWrite > gate_.asked;
    facts_.window = written ? gate_.lastWrite - gate_.asked : std::chrono::nanoseconds(0);
    facts_.windowFromHook = written ? gate_.lastWrite - hooked_ : std::chrono::nanoseconds(0);
    observer(facts_);
}

void CommitCheck::RaiseFailure(sqlite3* db, int rc, const QString& path)
{
    if (refused_ != ErrorKind::None) {
        // The guard turned the commit into a rollback, in memory only, or
        // stopped it before its first write into the file.
        const ErrorKind kind = refused_;
        refused_ = ErrorKind::None;
        // The journal holds the pages of the list that was there before:
        // it must never be applied to the file now at the path. It goes
        // while the handle still holds the file.
        if (gate_.shut)
            QFile::remove(path + QStringLiteral("-journal"));
        RaiseKind(kind);
    }
    RaiseEngineError(db, rc, path);
}

}  // namespace ADODB
