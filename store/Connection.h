#pragma once
// A connection of the data access layer: one open word file, and the
// running of statements and transactions on it. It ties together the
// units that each do one part: the handle's opening (EngineHandle.h), the
// prepared statements (StatementCache.h), their binding
// (StatementBinding.h) and reading (StatementRows.h), the engine's calls
// back (EngineCallbacks.h, StatementClock.h), the checks at a commit
// (CommitCheck.h), the transaction (Transaction.h) and the kept rows' rule
// (RowKeeping.h).

#include "AdoError.h"
#include "CommitCheck.h"
#include "EngineCallbacks.h"
#include "FileGuard.h"
#include "KeptRows.h"
#include "ResultRows.h"
#include "RowKeeping.h"
#include "StatementBinding.h"
#include "StatementCache.h"
#include "Transaction.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

struct sqlite3;

namespace ADODB {

enum ConnectOption : long { adConnectUnspecified = -1 };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file named by the connection string's Data Source with the
    // provider it names. Never creates a file: a missing file fails.
    void Open(const QString& connectionString, const QString& userId = QString(), const QString& password = QString(),
              long options = adConnectUnspecified);
    void Close();
    bool IsOpen() const { return db_ != nullptr || lost_; }

    // Which provider names are accepted; by default only
    // "Microsoft.Jet.OLEDB.4.0". Tests replace it to choose the versions
    // on offer; an empty function restores the default.
    using ProviderCheck = std::function<bool(const QString& provider)>;
    static void SetProviderCheck(ProviderCheck check);
    static bool DefaultProviderAccepted(const QString& provider);

    // How long a statement waits for another program holding the file;
    // 5 seconds unless set before Open.
    void SetWaitLimit(std::chrono::milliseconds limit) { callbacks_.SetWaitLimit(limit); }
    // The file was found held by another program a moment ago: Open raises
    // this error again instead of waiting once more.
    void SetBusyVerdict(const AdoError& busy) { busyVerdict_ = busy; }

    // Which selections may be answered from rows kept in a write
    // transaction, and which statement takes rows out of them (KeptRows.h).
    void SetKeeping(KeepingRule rule);
    // Whether connections keep rows at all; on unless set off. Tests set it
    // off to compare the same work done both ways.
    static void SetRowKeeping(bool on);

    // Runs one statement, with one text value bound to each marker, in
    // order, and returns its whole result.
    ResultRows Execute(const QString& sql, const QStringList& texts = QStringList());
    // A statement whose one marker takes a whole number: how many rows it
    // changed.
    int Change(const QString& sql, qint64 number);

    // A selection that binds nothing answered from the rows kept in the
    // write transaction (KeptRows.h), as Execute would answer it; unset
    // when its rows are not kept, and Execute is to run it.
    KeptView KeptAnswer(const QString& sql);

    // One transaction that writes: the file is held for writing from the
    // start, so that no other program changes it until it ends. Nested
    // calls join the transaction already begun; the outermost one ends it.
    void BeginTransaction();
    // Raises, with everything undone, when the changes could not be
    // written.
    void CommitTransaction();
    // Undoes every change since the transaction began. Never raises.
    void RollbackTransaction() noexcept;
    bool InTransaction() const { return transaction_.IsOpen(); }

    // What a transaction's commit found, told once it is over
    // (CommitCheck.h). For the measurements; an empty function stops it.
    using CommitFacts = ADODB::CommitFacts;
    using CommitObserver = ADODB::CommitObserver;
    static void SetCommitObserver(CommitObserver observer);

private:
    // Opens and checks the file; keeps the handle only when `keep` is set.
    void OpenEngine(const QString& path, bool keep);
    // Makes `db` the connection's handle, watched by the guard and the
    // commit check.
    void Watch(sqlite3* db);
    // Before a statement or transaction of its own: the guard's check, and
    // the file opened anew when it changed outside the connection.
    void CheckFile();
    // A new handle on the file, read from its start; the old one goes.
    void Reopen();
    // After a commit stopped at the gate, at the next statement: the
    // handle goes, and the file is opened anew.
    void Recover();
    // Before a statement: the connection ready to run it, and the statement
    // prepared; whether a transaction is open.
    StatementCache::Entry& Ready(const QString& sql, bool& inTransaction);
    ResultRows Run(const QString& sql, const StatementBinding& binding);
    // The same once Ready.
    ResultRows Run(StatementCache::Entry& ready, bool inTransaction, const QString& sql,
                   const StatementBinding& binding);

    sqlite3* db_ = nullptr;
    QString path_;
    bool lost_ = false;  // abandoned; opened anew at the next statement
    std::optional<AdoError> busyVerdict_;
    FileGuard guard_;
    StatementCache cache_;
    RowKeeping keeping_;
    EngineCallbacks callbacks_;
    CommitCheck commit_{guard_};
    Transaction transaction_{callbacks_.Clock(), guard_, commit_};
};

}  // namespace ADODB
