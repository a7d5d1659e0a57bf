#include "CommitCheck.h"

#include "EngineErrors.h"
#include "FileGuard.h"

#include <sqlite3.h>

#include <QFile>

#include <cstring>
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

void CommitCheck::Attach(sqlite3* db, const QString& path)
{
    db_ = db;
    path_ = path;
    sqlite3_commit_hook(db_, &CommitCheck::OnCommit, this);
    gate_.shut = false;
    gate_.armed = false;
    gate_.mayWrite = [this] {
        refused_ = ChangeBeforeCommit();
        if (!Platform::Examine(path_, atGate_))
            atGate_ = Platform::EntryStatus();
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

bool CommitCheck::ChangedDuringWrites() const
{
    if (!gate_.wrotePageOne || !db_)
        return false;
    Platform::EntryStatus now;
    if (!Platform::Examine(path_, now))
        return false;  // nothing at the path: the next statement tells it
    if (now.identity != atGate_.identity)
        return true;
    // The header as the commit wrote it, read through the engine's own
    // handle (another handle's closing would drop the engine's locks).
    unsigned char header[sizeof gate_.pageOne] = {};
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods
        || file->pMethods->xRead(file, header, int(sizeof header), 0) != SQLITE_OK)
        return true;
    if (std::memcmp(header, gate_.pageOne, sizeof header) != 0)
        return true;
    // The size the header gives: its page count times its page size.
    const auto number = [&header](int at, int bytes) {
        long long value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | header[at + i];
        return value;
    };
    const long long pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    return now.size != number(28, 4) * pageSize;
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
