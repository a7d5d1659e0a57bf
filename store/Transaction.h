#pragma once
// The connection's one transaction that writes: begun holding the file for
// writing, joined by the transactions nested in it, and committed or
// undone by the outermost one.

#include <QString>

struct sqlite3;

namespace ADODB {

class CommitCheck;
class FileGuard;
class StatementClock;

class Transaction {
public:
    Transaction(StatementClock& clock, FileGuard& guard, CommitCheck& commit)
        : clock_(clock), guard_(guard), commit_(commit)
    {
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool IsOpen() const { return depth_ > 0; }
    // A transaction nested in one already open joins it: true. False when
    // none is open.
    bool Join();
    // Ends a nested transaction: true. False when it was the outermost one,
    // which is then no longer open and is to be committed.
    bool Leave();

    // Begins the outermost transaction on `db`, holding the file for
    // writing. Raises when the file is gone. False, with nothing begun,
    // when another program wrote the file while this one waited for it:
    // the file is to be opened anew and the transaction begun with Resume.
    bool Begin(sqlite3* db, const QString& path);
    // Begins it on a handle just opened on the file.
    void Resume(sqlite3* db, const QString& path);
    // Commits what the outermost transaction changed, after Leave; raises,
    // with everything undone, when the changes could not be written.
    void Commit(sqlite3* db, const QString& path);
    // Undoes every change since the transaction began.
    void Rollback(sqlite3* db) noexcept;

private:
    // A statement of the transaction's own, such as BEGIN.
    void RunPlain(sqlite3* db, const char* sql, const QString& path);

    StatementClock& clock_;
    FileGuard& guard_;
    CommitCheck& commit_;
    int depth_ = 0;
};

}  // namespace ADODB
