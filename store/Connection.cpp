#include "Connection.h"

#include "ConnectionString.h"
#include "EngineErrors.h"
#include "EngineHandle.h"
#include "FileProbe.h"
#include "FrenchText.h"
#include "StatementRows.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace ADODB {

namespace {

Connection::ProviderCheck& ProviderCheckSlot()
{
    static Connection::ProviderCheck check;
    return check;
}

// After a statement: its reset and its values let go, and, for a
// statement that was its own transaction and may have written, the file
// noted as its commit left it.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    int markers;
    bool textsBound;     // texts the statement points into, which go with the call
    FileGuard* written;  // a statement that was its own transaction and may have written
    bool done = false;   // it ran to its end, committed
    ~ResetOnExit()
    {
        sqlite3_reset(stmt);
        // A number is held by the statement itself, and each run binds its
        // markers anew before it steps.
        if (markers > 0 && textsBound)
            sqlite3_clear_bindings(stmt);
        if (written && done)
            written->NoteCommitted();
    }
};

}  // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    if (!db_)
        return;
    RollbackTransaction();
    cache_.Clear();
    sqlite3_close_v2(db_);
}

void Connection::SetProviderCheck(ProviderCheck check) { ProviderCheckSlot() = std::move(check); }

void Connection::SetRowKeeping(bool on) { RowKeeping::SetOn(on); }

void Connection::SetCommitObserver(CommitObserver observer) { CommitCheck::SetObserver(std::move(observer)); }

void Connection::SetKeeping(KeepingRule rule)
{
    cache_.ForgetKeeping();
    keeping_.SetRule(std::move(rule));
}

bool Connection::DefaultProviderAccepted(const QString& provider)
{
    return provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0;
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long options)
{
    Q_UNUSED(userId);
    Q_UNUSED(password);
    Q_UNUSED(options);
    if (db_)
        Raise(adErrObjectOpen, ConnectionSource(), QStringLiteral("La connexion est déjà ouverte."));

    const ConnectionSettings settings = ParseConnectionString(connectionString);
    if (!settings.hasDataSource || settings.dataSource.isEmpty())
        Raise(adErrInvalidArgument, ConnectionSource(),
              QStringLiteral("La chaîne de connexion ne nomme aucun fichier de base de données."));

    // The provider versions on offer are asked at every attempt, but the
    // file is judged first, so that every version tried reports what is
    // really wrong with the file.
    const ProviderCheck& check = ProviderCheckSlot();
    const bool accepted = check ? check(settings.provider) : DefaultProviderAccepted(settings.provider);
    if (busyVerdict_)
        Raise(*busyVerdict_);

    const QString& path = settings.dataSource;
    switch (ProbeFile(path)) {
    case FileKind::Missing:
        RaiseKind(ErrorKind::Missing);
    case FileKind::Folder:
        RaiseKind(ErrorKind::Folder);
    case FileKind::Special:
        RaiseKind(ErrorKind::NotAFile);
    case FileKind::Unreadable:
        RaiseKind(ErrorKind::Unreadable);
    case FileKind::Access:
        RaiseKind(ErrorKind::AccessFile);
    case FileKind::Other:
        RaiseKind(ErrorKind::NotADatabase);
    case FileKind::SQLite:
        break;
    }
    if (PathTooLongForEngine(path))
        RaiseKind(ErrorKind::PathTooLong);

    OpenEngine(path, accepted);
    if (!accepted)
        Raise(adErrProviderNotFound, ConnectionSource(), Describe(ErrorKind::ProviderNotFound, settings.provider),
              ErrorKind::ProviderNotFound);
}

void Connection::OpenEngine(const QString& path, bool keep)
{
    sqlite3* db = OpenEngineHandle(path, keep, callbacks_);
    if (!db)
        return;
    path_ = path;
    Watch(db);
}

void Connection::Watch(sqlite3* db)
{
    db_ = db;
    lost_ = false;
    guard_.Attach(db_, path_);
    commit_.Attach(db_, path_);
}

void Connection::Recover()
{
    if (commit_.Shut() && db_) {
        // Stopped at the gate: the handle goes, and its undoing of the
        // commit can write nothing. The file is opened anew.
        cache_.Clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        lost_ = true;
    }
    if (lost_)
        Watch(OpenEngineHandle(path_, true, callbacks_));
}

void Connection::CheckFile()
{
    switch (guard_.Check()) {
    case FileGuard::Seen::Gone:
        RaiseKind(ErrorKind::FileGone);
    case FileGuard::Seen::Unchanged:
        return;
    case FileGuard::Seen::Changed:
        break;
    }
    // Changed outside the connection: another program wrote it, or a copy
    // was put over it. The file is read anew from its start, tables and
    // all, through a new handle; the old one goes once the new one is open,
    // so that a failure leaves the connection as it was. No transaction is
    // open here, so the old handle holds no lock.
    Reopen();
}

void Connection::Reopen()
{
    sqlite3* fresh = OpenEngineHandle(path_, true, callbacks_);
    cache_.Clear();
    sqlite3_close_v2(db_);
    Watch(fresh);
}

void Connection::Close()
{
    if (lost_ && !db_) {
        lost_ = false;
        return;
    }
    if (!db_)
        Raise(adErrObjectClosed, ConnectionSource(),
              FrenchText::Punctuated(QStringLiteral("Opération impossible : la connexion est fermée.")));
    RollbackTransaction();
    keeping_.Drop();
    cache_.Clear();
    guard_.Detach();
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        // Nothing is left unfinished by the layer, so this is not expected;
        // the handle is released in any case.
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    if (rc != SQLITE_OK)
        RaiseEngineError(nullptr, rc);
}

ResultRows Connection::Execute(const QString& sql, const QStringList& texts)
{
    StatementBinding binding;
    binding.texts = &texts;
    return Run(sql, binding);
}

KeptView Connection::KeptAnswer(const QString& sql)
{
    // Rows are kept only in a write transaction that the engine still
    // holds; a statement that failed or wrote anything else since let
    // them go.
    if (!transaction_.IsOpen() || !db_ || lost_ || sqlite3_get_autocommit(db_))
        return KeptView();
    return keeping_.View(sql);
}

StatementCache::Entry& Connection::Ready(const QString& sql, bool& inTransaction)
{
    Recover();
    if (!db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));

    // Outside a transaction each statement is one; a transaction was
    // checked when it began.
    inTransaction = transaction_.IsOpen();
    if (!inTransaction)
        CheckFile();

    StatementCache::Entry* entry = cache_.Find(sql);
    if (!entry)
        entry = &cache_.Prepare(db_, sql, path_);
    if (entry->keeping == StatementKeeping::Unknown)
        entry->keeping = keeping_.Of(sql, entry->stmt);
    return *entry;
}

int Connection::Change(const QString& sql, qint64 number)
{
    StatementBinding binding;
    binding.hasNumber = true;
    binding.number = number;
    bool inTransaction = false;
    StatementCache::Entry& entry = Ready(sql, inTransaction);
    sqlite3_stmt* stmt = entry.stmt;
    if (sqlite3_column_count(stmt) > 0)
        return Run(entry, inTransaction, sql, binding).affected;

    // As Run does it for a statement without rows, with nothing to read.
    const bool writes = !sqlite3_stmt_readonly(stmt);
    RowKeeping::Upkeep upkeep(inTransaction ? &keeping_ : nullptr, writes, entry.keeping == StatementKeeping::Marking,
                              number);
    ResetOnExit reset{stmt, sqlite3_bind_parameter_count(stmt), false, !inTransaction && writes ? &guard_ : nullptr};
    std::vector<QByteArray> bound;
    BindValues(db_, stmt, reset.markers, binding, bound, path_);

    const StatementClock::Span span(callbacks_.Clock());
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        commit_.RaiseFailure(db_, rc, path_);
    upkeep.Done();
    reset.done = true;
    entry.lastRows = 0;
    return sqlite3_changes(db_);
}

ResultRows Connection::Run(const QString& sql, const StatementBinding& binding)
{
    bool inTransaction = false;
    StatementCache::Entry& entry = Ready(sql, inTransaction);
    return Run(entry, inTransaction, sql, binding);
}

ResultRows Connection::Run(StatementCache::Entry& ready, bool inTransaction, const QString& sql,
                           const StatementBinding& binding)
{
    StatementCache::Entry* entry = &ready;
    sqlite3_stmt* stmt = entry->stmt;

    // In a write transaction a selection that ran before is answered from
    // what it gave then.
    const bool keep = keeping_.MayKeep(db_, entry->keeping, binding.BindsNothing(), inTransaction);
    if (keep) {
        bool found = false;
        ResultRows answer = keeping_.Answer(sql, found);
        if (found)
            return answer;
    }
    const bool writes = !sqlite3_stmt_readonly(stmt);
    RowKeeping::Upkeep upkeep(inTransaction ? &keeping_ : nullptr, writes,
                              entry->keeping == StatementKeeping::Marking && binding.hasNumber, binding.number);
    ResetOnExit reset{stmt, sqlite3_bind_parameter_count(stmt), !binding.hasNumber,
                      !inTransaction && writes ? &guard_ : nullptr};

    std::vector<QByteArray> bound;  // outlives the statement's use of it
    BindValues(db_, stmt, reset.markers, binding, bound, path_);

    const StatementClock::Span span(callbacks_.Clock());
    const int columns = sqlite3_column_count(stmt);
    ResultRows result = columns > 0 ? ResultRows::Spare() : ResultRows();
    // As many rows as the last time this statement ran, as a first guess.
    result.cells.reserve(static_cast<size_t>(entry->lastRows) * static_cast<size_t>(columns));
    const int rc = ReadRows(stmt, columns, result);
    if (rc != SQLITE_DONE)
        commit_.RaiseFailure(db_, rc, path_);
    upkeep.Done();
    reset.done = true;
    entry->lastRows = result.rows;
    result.columns = columns;
    if (columns == 0) {
        result.affected = sqlite3_changes(db_);
        return result;
    }
    // The same statement gives the same columns; they are named again when
    // the engine prepared it anew for a changed table.
    if (entry->names.size() != columns) {
        entry->names.clear();
        for (int c = 0; c < columns; ++c)
            entry->names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    }
    result.names = entry->names;
    if (keep)
        return keeping_.Keep(sql, std::move(result));
    return result;
}

void Connection::BeginTransaction()
{
    if (!transaction_.IsOpen())
        Recover();
    if (!db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("La connexion n'est pas ouverte."));
    if (transaction_.Join())
        return;
    CheckFile();
    if (!transaction_.Begin(db_, path_)) {
        // Another program wrote the file while the transaction waited for
        // it: read anew, and the transaction begun on it.
        Reopen();
        transaction_.Resume(db_, path_);
    }
    keeping_.Drop();
}

void Connection::CommitTransaction()
{
    if (!transaction_.IsOpen() || !db_)
        Raise(adErrInvalidConnection, RecordsetSource(), QStringLiteral("Aucune transaction n'est en cours."));
    if (transaction_.Leave())
        return;
    keeping_.Drop();
    transaction_.Commit(db_, path_);
}

void Connection::RollbackTransaction() noexcept
{
    if (!transaction_.IsOpen())
        return;
    keeping_.Drop();
    transaction_.Rollback(db_);
}

}  // namespace ADODB
