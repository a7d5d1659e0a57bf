#pragma once
// A connection of the data access layer: one open word file, and the
// running of statements and transactions on it.

#include "AdoError.h"
#include "FileGuard.h"
#include "KeptRows.h"
#include "ResultRows.h"
#include "WriteGate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    void SetWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }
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
    // The same for a statement whose one marker takes a whole number.
    ResultRows Execute(const QString& sql, qint64 number);

    // One transaction that writes: the file is held for writing from the
    // start, so that no other program changes it until it ends. Nested
    // calls join the transaction already begun; the outermost one ends it.
    void BeginTransaction();
    // Raises, with everything undone, when the changes could not be
    // written.
    void CommitTransaction();
    // Undoes every change since the transaction began. Never raises.
    void RollbackTransaction() noexcept;
    bool InTransaction() const { return depth_ > 0; }

    // What a transaction's commit found, told once it is over: how many
    // changed pages the engine had to write into the file before it (none
    // is expected), how much its cache held then, and how long a copy put
    // over the file could still mix with the commit's pages: from the
    // gate's look at the file to the commit's last page written into it.
    // For the measurements; an empty function stops it.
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
    static void SetCommitObserver(CommitObserver observer);

private:
    struct Cache;
    struct Binding;
    // What a statement is to the keeping of rows.
    enum class Keeping : unsigned char { Unknown, None, Selection, Marking };
    Keeping KeepingOf(const QString& sql, sqlite3_stmt* stmt) const;
    // No trigger can change rows behind the statements' backs; asked once
    // per transaction.
    bool KeepingAllowed();
    void DropKept() noexcept;
    // Opens and checks the file; keeps the handle only when `keep` is set.
    void OpenEngine(const QString& path, bool keep);
    // Makes `db` the connection's handle, watched by the guard.
    void Watch(sqlite3* db);
    // A handle on the file, opened and checked; nullptr when not kept.
    sqlite3* OpenHandle(const QString& path, bool keep);
    // Before a statement or transaction of its own: the guard's check, and
    // the file opened anew when it changed outside the connection.
    void CheckFile();
    // A new handle on the file, read from its start; the old one goes.
    void Reopen();
    // After a commit stopped at the gate, at the next statement: the
    // handle goes, and the file is opened anew.
    void Recover();
    ResultRows Run(const QString& sql, const Binding& binding);
    // One text to each marker; `bound` keeps the texts while the statement
    // runs.
    Q_NEVER_INLINE void BindTexts(sqlite3_stmt* stmt, int markers, const QStringList* texts,
                                  std::vector<QByteArray>& bound);
    // A statement of the layer's own, such as BEGIN.
    void RunPlain(const char* sql);
    // A statement's or commit's failure as an error of the layer.
    [[noreturn]] void RaiseStepError(int rc);
    static int OnBusy(void* self, int attempt);
    // What became of the file since the transaction began: None, FileGone
    // or ReplacedWhileWriting.
    ErrorKind ChangeBeforeCommit() const;
    // Just before every commit: the guard looks at the file again.
    static int OnCommit(void* self);
    static int OnProgress(void* self);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Cache> cache_;
    QString path_;
    FileGuard guard_;
    int depth_ = 0;
    KeepingRule keeping_;
    KeptRows kept_;
    int keepable_ = -1;  // whether KeepingAllowed, once asked in this transaction
    ErrorKind refusedCommit_ = ErrorKind::None;
    CommitFacts facts_;
    std::chrono::steady_clock::time_point hooked_{};
    WriteGate gate_;
    bool lost_ = false;  // abandoned; opened anew at the next statement
    std::chrono::milliseconds waitLimit_{5000};
    std::optional<AdoError> busyVerdict_;
    // The statement now running: when it began (taken at the engine's
    // first call back), when it last told that it runs, whether it told
    // anything.
    std::chrono::steady_clock::time_point statementStart_{};
    std::chrono::steady_clock::time_point lastRunning_{};
    std::chrono::steady_clock::time_point waitStart_{};
    bool reported_ = false;
};

}  // namespace ADODB
